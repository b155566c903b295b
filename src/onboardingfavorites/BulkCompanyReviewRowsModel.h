#pragma once

#include "companies/BulkCompanyReviewItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class BulkCompanyReviewSectionModel;

// The review rows of a pasted company list: what the service made of each line and what
// confirming will do with it. The grid changes a row through the invokables, each naming
// the row by its id and changing only the first row with that id; while the step commits
// nothing changes. Rows leave one by one (a committed row), or all at once when a new
// list is resolved.
class BulkCompanyReviewRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the favourite-companies step")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(bool isCommitting READ isCommitting NOTIFY isCommittingChanged FINAL)
    Q_PROPERTY(QObject *foundRows READ foundRows CONSTANT FINAL)
    Q_PROPERTY(QObject *similarRows READ similarRows CONSTANT FINAL)
    Q_PROPERTY(QObject *missingRows READ missingRows CONSTANT FINAL)

public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        KindRole,
        InputRole,
        NameRole,
        HasCompanyRole,
        LogoURLRole,
        FallbackLogoURLRole,
        DetailRole,
        DispositionRole,
        OutcomeRole,
        EditedNameRole,
        CanRequestRole,
        ActionsRole,
    };

    explicit BulkCompanyReviewRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<BulkCompanyReviewItem> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    void setItems(QList<BulkCompanyReviewItem> items);
    // Drops each row `leaves` selects, one row-level removal per run.
    void removeWhere(const std::function<bool(const BulkCompanyReviewItem &)> &leaves);
    // Applies `change` to every row `applies` selects.
    void changeWhere(const std::function<bool(const BulkCompanyReviewItem &)> &applies,
                     const std::function<void(BulkCompanyReviewItem &)> &change);
    bool isCommitting() const { return m_isCommitting; }
    void setCommitting(bool committing);
    // Rows a confirmation would leave out although they read as added or requested (the
    // company already picked, the name already requested, a line repeated), by row id,
    // with the reason the card shows instead, so that the card and the confirmation agree.
    void setLeftOutRows(const QHash<qint64, QString> &reasons);

    QObject *foundRows() const;
    QObject *similarRows() const;
    QObject *missingRows() const;

    // The grid's changes, by row id.
    Q_INVOKABLE void useMatch(qint64 rowId);
    Q_INVOKABLE void requestEditedName(qint64 rowId);
    Q_INVOKABLE void remove(qint64 rowId);
    Q_INVOKABLE void restore(qint64 rowId);
    Q_INVOKABLE void editName(qint64 rowId, const QString &text);

    static QString rowDetail(const BulkCompanyReviewItem &item);
    static QString dispositionLabel(const BulkCompanyReviewItem &item);
    // Which controls the card offers: "choice" (use match, request typed, remove),
    // "request" (request again), "willRequest" (remove), "restore", or "remove".
    static QString actions(const BulkCompanyReviewItem &item);
    // What the card says will happen: the disposition's label, or why the row is left out.
    QString outcome(const BulkCompanyReviewItem &item) const;

signals:
    void countChanged();
    void isCommittingChanged();
    // A row was changed by the user.
    void itemsEdited();

private:
    void changeFirst(qint64 rowId, const std::function<void(BulkCompanyReviewItem &)> &change);

    QList<BulkCompanyReviewItem> m_items;
    QHash<qint64, QString> m_leftOut;
    bool m_isCommitting = false;
    BulkCompanyReviewSectionModel *m_found = nullptr;
    BulkCompanyReviewSectionModel *m_similar = nullptr;
    BulkCompanyReviewSectionModel *m_missing = nullptr;
};
