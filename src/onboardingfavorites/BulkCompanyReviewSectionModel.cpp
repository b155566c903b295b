/*
 * Shows one kind of review row by comparing each source row's kind name with its own, and reports
 * a count change when its filtered rows come, go or reset.
 */
#include "onboardingfavorites/BulkCompanyReviewSectionModel.h"

#include "onboardingfavorites/BulkCompanyReviewRowsModel.h"

BulkCompanyReviewSectionModel::BulkCompanyReviewSectionModel(CompanySearchResolutionKind kind,
                                                             QAbstractItemModel *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_kind(kind)
{
    setSourceModel(source);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &BulkCompanyReviewSectionModel::countChanged);
    // Connected apart from the loop above, since modelReset carries no row arguments and so has a
    // different signature.
    connect(this, &QAbstractItemModel::modelReset, this, &BulkCompanyReviewSectionModel::countChanged);
}

bool BulkCompanyReviewSectionModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return index.data(BulkCompanyReviewRowsModel::KindRole).toString() == CompanySearchResolution::kindName(m_kind);
}
