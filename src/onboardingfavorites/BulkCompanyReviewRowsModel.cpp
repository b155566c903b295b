/*
 * Holds the review items in one list and turns each into display roles, while three section models
 * built on this list split it by kind. User changes go through changeFirst, which refuses them
 * during a commit and ends in itemsEdited when a row really changed. The owner's bulk changes go
 * through setItems, removeWhere and changeWhere, which also work during a commit and do not emit
 * itemsEdited. Reasons for left-out rows are kept apart from the items, keyed by row id, and
 * replace the disposition text when a row is read.
 */
#include "onboardingfavorites/BulkCompanyReviewRowsModel.h"

#include "onboardingfavorites/BulkCompanyReviewSectionModel.h"
#include "companies/CompanyListItem.h"

#include <QUrl>

#include <utility>

using Kind = CompanySearchResolutionKind;
using DispositionKind = BulkCompanyReviewDisposition::Kind;

// The sections take this object as source and parent while it is still being built. That works
// because the base class and m_items, declared ahead of the section pointers, already exist and
// the list is still empty.
BulkCompanyReviewRowsModel::BulkCompanyReviewRowsModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_found(new BulkCompanyReviewSectionModel(Kind::Exact, this, this))
    , m_similar(new BulkCompanyReviewSectionModel(Kind::Corrected, this, this))
    , m_missing(new BulkCompanyReviewSectionModel(Kind::Missing, this, this))
{
}

int BulkCompanyReviewRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant BulkCompanyReviewRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const BulkCompanyReviewItem &item = m_items.at(index.row());
    const std::optional<BulkCompanyIdentity> &company = item.result.company;
    switch (role) {
    case RowIdRole: return item.id;
    case KindRole: return CompanySearchResolution::kindName(item.result.kind);
    case InputRole: return item.result.input;
    // A row without a matched company falls back to the pasted text, so the card still has a
    // title.
    case NameRole: return company ? company->name : item.result.input;
    case HasCompanyRole: return company.has_value();
    case LogoURLRole: return company ? CompanyListItem(*company).logoURL().value_or(QUrl()) : QUrl();
    case FallbackLogoURLRole: return company ? CompanyListItem(*company).fallbackLogoURL().value_or(QUrl()) : QUrl();
    case DetailRole: return rowDetail(item);
    case DispositionRole:
        switch (item.disposition.kind) {
        case DispositionKind::Favorite: return QStringLiteral("favorite");
        case DispositionKind::Request: return QStringLiteral("request");
        case DispositionKind::Suggestion: return QStringLiteral("suggestion");
        case DispositionKind::Removed: return QStringLiteral("removed");
        }
        return {};
    case OutcomeRole: return outcome(item);
    case EditedNameRole: return item.editedName;
    case CanRequestRole: return item.hasValidEditedName();
    case ActionsRole:
        // A left-out request offers no "Will request" beside its remove control.
        return m_leftOut.contains(item.id) && actions(item) == u"willRequest" ? QStringLiteral("remove") : actions(item);
    default: return {};
    }
}

QHash<int, QByteArray> BulkCompanyReviewRowsModel::roleNames() const
{
    return {{RowIdRole, "rowId"},
            {KindRole, "kind"},
            {InputRole, "input"},
            {NameRole, "name"},
            {HasCompanyRole, "hasCompany"},
            {LogoURLRole, "logoURL"},
            {FallbackLogoURLRole, "fallbackLogoURL"},
            {DetailRole, "detail"},
            {DispositionRole, "disposition"},
            {OutcomeRole, "outcome"},
            {EditedNameRole, "editedName"},
            {CanRequestRole, "canRequest"},
            {ActionsRole, "actions"}};
}

void BulkCompanyReviewRowsModel::setItems(QList<BulkCompanyReviewItem> items)
{
    if (items == m_items)
        return;
    const bool countChanges = items.size() != m_items.size();
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    // Sent after the reset has ended, so a listener that reads count() gets the new size; a
    // replacement list of equal length resets without it.
    if (countChanges)
        emit countChanged();
}

// Walks from the last row up, so a removal shifts only rows already examined. With rows 0 to 4 and
// rows 1, 2 and 4 selected, it removes 4 alone, keeps 3, removes 1 to 2 in one step and keeps 0.
void BulkCompanyReviewRowsModel::removeWhere(const std::function<bool(const BulkCompanyReviewItem &)> &leaves)
{
    bool removed = false;
    for (int last = int(m_items.size()) - 1; last >= 0;) {
        if (!leaves(m_items.at(last))) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && leaves(m_items.at(first - 1)))
            --first;
        // The range is inclusive and has to be announced before m_items changes, since the section
        // models map their rows from it.
        beginRemoveRows({}, first, last);
        m_items.remove(first, last - first + 1);
        endRemoveRows();
        removed = true;
        last = first - 1;
    }
    if (removed)
        emit countChanged();
}

// Unlike changeFirst, this runs during a commit too and does not emit itemsEdited, so the caller
// has to refresh whatever else depends on the rows. The dataChanged signal names no roles, which
// tells views to reread them all.
void BulkCompanyReviewRowsModel::changeWhere(const std::function<bool(const BulkCompanyReviewItem &)> &applies,
                                             const std::function<void(BulkCompanyReviewItem &)> &change)
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (!applies(m_items.at(row)))
            continue;
        BulkCompanyReviewItem before = m_items.at(row);
        change(m_items[row]);
        if (!(m_items.at(row) == before))
            emit dataChanged(index(row), index(row));
    }
}

void BulkCompanyReviewRowsModel::setCommitting(bool committing)
{
    if (committing == m_isCommitting)
        return;
    m_isCommitting = committing;
    emit isCommittingChanged();
}

void BulkCompanyReviewRowsModel::setLeftOutRows(const QHash<qint64, QString> &reasons)
{
    if (reasons == m_leftOut)
        return;
    // The new map is in place before a signal goes out, because a view may reread the outcome as
    // soon as dataChanged arrives. A missing id reads as an empty string, so a row is reported
    // when its reason appears, goes or changes its wording.
    const QHash<qint64, QString> before = std::exchange(m_leftOut, reasons);
    for (int row = 0; row < m_items.size(); ++row) {
        const qint64 id = m_items.at(row).id;
        if (before.value(id) != m_leftOut.value(id))
            emit dataChanged(index(row), index(row), {OutcomeRole, ActionsRole});
    }
}

QString BulkCompanyReviewRowsModel::outcome(const BulkCompanyReviewItem &item) const
{
    const auto reason = m_leftOut.constFind(item.id);
    return reason != m_leftOut.cend() ? reason.value() : dispositionLabel(item);
}

QObject *BulkCompanyReviewRowsModel::foundRows() const { return m_found; }
QObject *BulkCompanyReviewRowsModel::similarRows() const { return m_similar; }
QObject *BulkCompanyReviewRowsModel::missingRows() const { return m_missing; }

// Compares the row with a copy taken beforehand, so a change that does nothing, such as using the
// match of a row without a company, emits no signal. Otherwise views hear dataChanged first, and
// then itemsEdited lets the owner recompute what depends on the rows.
void BulkCompanyReviewRowsModel::changeFirst(qint64 rowId, const std::function<void(BulkCompanyReviewItem &)> &change)
{
    if (m_isCommitting)
        return;
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).id != rowId)
            continue;
        const BulkCompanyReviewItem before = m_items.at(row);
        change(m_items[row]);
        if (m_items.at(row) == before)
            return;
        emit dataChanged(index(row), index(row));
        emit itemsEdited();
        return;
    }
}

void BulkCompanyReviewRowsModel::useMatch(qint64 rowId)
{
    changeFirst(rowId, [](BulkCompanyReviewItem &item) {
        if (item.result.company)
            item.disposition = BulkCompanyReviewDisposition::favorite(*item.result.company);
    });
}

void BulkCompanyReviewRowsModel::requestEditedName(qint64 rowId)
{
    changeFirst(rowId, [](BulkCompanyReviewItem &item) {
        if (item.hasValidEditedName())
            item.requestEditedName();
    });
}

void BulkCompanyReviewRowsModel::remove(qint64 rowId)
{
    changeFirst(rowId, [](BulkCompanyReviewItem &item) { item.disposition = BulkCompanyReviewDisposition::removed(); });
}

void BulkCompanyReviewRowsModel::restore(qint64 rowId)
{
    // Only a row with a company comes back this way, as a favorite; a removed missing row offers
    // "request" instead.
    useMatch(rowId);
}

void BulkCompanyReviewRowsModel::editName(qint64 rowId, const QString &text)
{
    changeFirst(rowId, [&text](BulkCompanyReviewItem &item) {
        if (item.result.kind != Kind::Exact)
            item.editName(text);
    });
}

QString BulkCompanyReviewRowsModel::rowDetail(const BulkCompanyReviewItem &item)
{
    switch (item.result.kind) {
    case Kind::Exact: return tr("Monitored by Pellora");
    case Kind::Corrected:
        return tr("Did you mean %1?").arg(item.result.company ? item.result.company->name : tr("this company"));
    case Kind::Missing:
        if (item.result.similarCompanies.isEmpty())
            return tr("Pellora doesn’t monitor this company yet");
        return tr("Not monitored. Similar name: %1").arg(item.result.similarCompanies.constFirst().name);
    }
    return {};
}

QString BulkCompanyReviewRowsModel::dispositionLabel(const BulkCompanyReviewItem &item)
{
    switch (item.disposition.kind) {
    case DispositionKind::Favorite: return tr("Will add %1").arg(item.disposition.company ? item.disposition.company->name : QString());
    case DispositionKind::Request: return tr("Will request %1").arg(item.disposition.requestName);
    case DispositionKind::Suggestion: return tr("Choose Use or Request");
    case DispositionKind::Removed: return tr("Removed");
    }
    return {};
}

// The order of the tests matters. A corrected row with a company keeps "choice" even when removed,
// so its match can still be picked, and a missing row is settled before the restore test. An exact
// row with a company gives "remove" until it is removed, then "restore".
QString BulkCompanyReviewRowsModel::actions(const BulkCompanyReviewItem &item)
{
    const bool removed = item.disposition.kind == DispositionKind::Removed;
    if (item.result.kind == Kind::Corrected && item.result.company)
        return QStringLiteral("choice");
    if (item.result.kind == Kind::Missing)
        return removed ? QStringLiteral("request") : QStringLiteral("willRequest");
    if (removed && item.result.company)
        return QStringLiteral("restore");
    return QStringLiteral("remove");
}
