/*
 * Turns timeline items into role values for the views, and turns each new item list into row
 * signals. setItems() compares the new list with the held one by id, then either resets the model
 * or updates rows in place and appends the rest. data() and changedRoles() both read through
 * valueOf(), so the roles announced for a changed row are judged by the same values a view reads.
 */
#include "chat/ChatTimelineModel.h"

#include "chat/AgentVocabulary.h"

namespace {

// An absent value becomes an invalid QVariant, which QML reads as undefined, so a view can tell
// "not given" from zero or an empty string.
template<typename T>
QVariant optionalValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariantList idList(const QList<qint64> &ids)
{
    QVariantList out;
    for (qint64 id : ids)
        out.append(id);
    return out;
}

// Each optional field keeps its key even when absent, with an invalid value, so the map has the
// same keys for every job card.
QVariantMap jobCardMap(const JobCardEvent &card)
{
    QVariantMap map{{QStringLiteral("jobId"), card.jobId},
                    {QStringLiteral("title"), card.title},
                    {QStringLiteral("company"), card.company}};
    map.insert(QStringLiteral("postedAt"), optionalValue(card.postedAt));
    map.insert(QStringLiteral("region"), optionalValue(card.region));
    map.insert(QStringLiteral("salaryMinCents"), optionalValue(card.salaryMinCents));
    map.insert(QStringLiteral("salaryMaxCents"), optionalValue(card.salaryMaxCents));
    map.insert(QStringLiteral("salaryCurrency"), optionalValue(card.salaryCurrency));
    map.insert(QStringLiteral("salaryPeriod"), optionalValue(card.salaryPeriod));
    map.insert(QStringLiteral("sponsorshipStatus"), optionalValue(card.sponsorshipStatus));
    map.insert(QStringLiteral("jobUrl"), optionalValue(card.jobUrl));
    map.insert(QStringLiteral("descriptionPreview"), optionalValue(card.descriptionPreview));
    map.insert(QStringLiteral("fitScore"), optionalValue(card.fitScore));
    map.insert(QStringLiteral("badges"), optionalValue(card.badges));
    return map;
}

QVariantMap companyCardMap(const CompanyCardEvent &card)
{
    QVariantMap map{{QStringLiteral("companyId"), card.companyId}, {QStringLiteral("name"), card.name}};
    map.insert(QStringLiteral("domain"), optionalValue(card.domain));
    map.insert(QStringLiteral("industry"), optionalValue(card.industry));
    map.insert(QStringLiteral("companyStage"), optionalValue(card.companyStage));
    map.insert(QStringLiteral("fundingStage"), optionalValue(card.fundingStage));
    map.insert(QStringLiteral("openRoleCount"), optionalValue(card.openRoleCount));
    return map;
}

// The names stand in the order of the alternatives in Kind, because index() picks one by position:
// a ToolRun is the fifth alternative, index 4, "toolRun". Adding or moving an alternative needs
// the same change here, or rows get a wrong name or a read past the end.
QString kindName(const ChatTimelineItem::Kind &kind)
{
    static const char *const names[] = {"userMessage", "assistantMessage", "jobCard", "companyCard",
                                        "toolRun",     "planChecklist",    "error"};
    return QString::fromLatin1(names[kind.index()]);
}

} // namespace

ChatTimelineModel::ChatTimelineModel(QObject *parent) : QAbstractListModel(parent) {}

int ChatTimelineModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QHash<int, QByteArray> ChatTimelineModel::roleNames() const
{
    return {{IdRole, "itemId"},         {KindRole, "kind"},         {TextRole, "text"},
            {StreamingRole, "streaming"}, {AnimateTextRole, "animateText"}, {CitedJobIdsRole, "citedJobIds"},
            {ToolIdRole, "toolId"},     {ToolNameRole, "toolName"}, {RunningRole, "running"},
            {SucceededRole, "succeeded"}, {SummaryRole, "summary"},  {LatencyMsRole, "latencyMs"},
            {StepsRole, "steps"},       {ErrorCodeRole, "errorCode"}, {CardRole, "card"}};
}

QVariant ChatTimelineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    return valueOf(m_items[index.row()], role);
}

QList<int> ChatTimelineModel::changedRoles(const ChatTimelineItem &before, const ChatTimelineItem &after)
{
    QList<int> roles;
    // Walks the enum by number, so a new role must sit between IdRole and CardRole to be compared.
    // A bubble growing from "Hel" to "Hello" with nothing else changed gives just TextRole.
    for (int role = IdRole; role <= CardRole; ++role) {
        if (valueOf(before, role) != valueOf(after, role))
            roles.append(role);
    }
    return roles;
}

// Id and kind are answered for every item. Any other role depends on the item's kind, and one that
// does not belong to it gives an invalid value, so delegates may ask for every role on every row.
QVariant ChatTimelineModel::valueOf(const ChatTimelineItem &item, int role)
{
    if (role == IdRole)
        return item.id;
    if (role == KindRole)
        return kindName(item.kind);
    // TextRole is shared: it is the text of a user message, of an assistant bubble and of an
    // error.
    if (const auto *user = item.as<ChatTimelineItem::UserMessage>())
        return role == TextRole ? QVariant(user->text) : QVariant();
    if (const auto *bubble = item.as<ChatTimelineItem::AssistantMessage>()) {
        switch (role) {
        case TextRole:
            return bubble->text;
        case StreamingRole:
            return bubble->streaming;
        case AnimateTextRole:
            return bubble->animateText;
        case CitedJobIdsRole:
            return idList(bubble->citedJobIds);
        default:
            return {};
        }
    }
    if (const auto *run = item.as<ChatTimelineItem::ToolRun>()) {
        switch (role) {
        case ToolIdRole:
            return run->toolId;
        case ToolNameRole:
            return run->name;
        case RunningRole:
            return run->running;
        case SucceededRole:
            // Three states reach the view: undefined while there is no outcome, then true or
            // false.
            return optionalValue(run->succeeded);
        case SummaryRole:
            return optionalValue(run->summary);
        case LatencyMsRole:
            return optionalValue(run->latencyMs);
        default:
            return {};
        }
    }
    if (const auto *checklist = item.as<ChatTimelineItem::PlanChecklist>()) {
        if (role != StepsRole)
            return {};
        QVariantList steps;
        for (const PlanStep &step : checklist->steps)
            steps.append(QVariantMap{{QStringLiteral("text"), step.text},
                                     {QStringLiteral("status"), AgentVocabulary::rawValue(step.status)}});
        return steps;
    }
    if (const auto *error = item.as<ChatTimelineItem::Error>()) {
        if (role == ErrorCodeRole)
            return AgentVocabulary::rawValue(error->code);
        return role == TextRole ? QVariant(error->message) : QVariant();
    }
    if (const auto *job = item.as<JobCardEvent>())
        return role == CardRole ? QVariant(jobCardMap(*job)) : QVariant();
    if (const auto *company = item.as<CompanyCardEvent>())
        return role == CardRole ? QVariant(companyCardMap(*company)) : QVariant();
    return {};
}

// Ids decide between the two paths. Old ids a, b and new ids a, b, c extend the list; a, c or a
// alone reset it. An empty model is extended by any list, so its first rows arrive as an insert.
void ChatTimelineModel::setItems(const QList<ChatTimelineItem> &items)
{
    const qsizetype oldCount = m_items.size();
    bool extendsOld = items.size() >= oldCount;
    for (qsizetype i = 0; extendsOld && i < oldCount; ++i)
        extendsOld = items[i].id == m_items[i].id;
    if (!extendsOld) {
        beginResetModel();
        m_items = items;
        endResetModel();
        // Sent after every reset, even when the new list happens to have as many rows as the old
        // one.
        emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < oldCount; ++i) {
        // Unchanged rows send no signal, so their delegates are left alone.
        if (items[i] == m_items[i])
            continue;
        // Must run before the assignment below, which overwrites the old item it compares with.
        const QList<int> roles = changedRoles(m_items[i], items[i]);
        m_items[i] = items[i];
        emit dataChanged(index(int(i)), index(int(i)), roles);
    }
    if (items.size() > oldCount) {
        // The last row is inclusive: growing from 2 items to 5 announces rows 2 to 4. The items
        // have to be appended between the begin and end calls, since views rely on the row count
        // matching the announced change.
        beginInsertRows(QModelIndex(), int(oldCount), int(items.size() - 1));
        for (qsizetype i = oldCount; i < items.size(); ++i)
            m_items.append(items[i]);
        endInsertRows();
        emit countChanged();
    }
}
