#pragma once

#include "companies/CompanySearchResolution.h"

#include <QSortFilterProxyModel>

// The rows of one kind of the review ("Found", "Similar", "Not Monitored"), in the
// review's order, with row-level changes passed through; removed rows stay counted.
class BulkCompanyReviewSectionModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    BulkCompanyReviewSectionModel(CompanySearchResolutionKind kind, QAbstractItemModel *source, QObject *parent);

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    CompanySearchResolutionKind m_kind;
};
