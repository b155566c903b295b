/*
 * Converts a saved search focus to and from JSON, and its status to and from text. Both status
 * conversions search one shared table, so names read and names written stay matched. Reading
 * collects failures in a reader and checks them once, after the last field.
 */
#include "preferences/SearchFocus.h"

#include "net/APIResponses.h"

#include <QJsonArray>

namespace {

// A new Status value needs a row here; without one its name is not recognised on reading, and
// rawValue writes it as "unknown".
const std::pair<SearchFocus::Status, QStringView> statusNames[] = {
    {SearchFocus::Status::Pending, u"pending"},
    {SearchFocus::Status::Ready, u"ready"},
    {SearchFocus::Status::Failed, u"failed"},
    {SearchFocus::Status::Unknown, u"unknown"},
};

} // namespace

// The match is exact, including case: "ready" is found, "Ready" is not.
std::optional<SearchFocus::Status> SearchFocus::statusFromRawValue(const QString &raw)
{
    for (const auto &[status, name] : statusNames)
        if (raw == name)
            return status;
    return std::nullopt;
}

QString SearchFocus::rawValue(Status status)
{
    for (const auto &[known, name] : statusNames)
        if (known == status)
            return name.toString();
    return QStringLiteral("unknown");
}

// Identity, name and query are required; the rest fall back to their defaults when
// missing or null, but a present value of the wrong type fails the focus. Only the status
// is read leniently, so a server that adds a preparation stage breaks no list.
std::optional<SearchFocus> SearchFocus::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SearchFocus focus;
    focus.id = r.required<qint64>(u"id");
    focus.name = r.required<QString>(u"name");
    focus.query = r.required<QString>(u"query");
    focus.titleExclusions = r.optional<QList<QString>>(u"titleExclusions").value_or(QStringList());
    // A focus without this key counts as switched on, the same default as the struct's own.
    focus.enabled = r.optional<bool>(u"enabled").value_or(true);
    focus.displayOrder = r.optional<qint64>(u"displayOrder").value_or(0);
    focus.revision = r.optional<qint64>(u"revision").value_or(0);
    // Two cases end as Unknown: no readable status, and text outside the table such as "queued".
    focus.status = statusFromRawValue(r.lenient<QString>(u"status").value_or(QString())).value_or(Status::Unknown);
    focus.alertsEligibleAfter = r.optional<QString>(u"alertsEligibleAfter");
    focus.createdAt = r.optional<QString>(u"createdAt");
    focus.updatedAt = r.optional<QString>(u"updatedAt");
    // The check waits until every field has been read, because any of the reads above may have
    // failed.
    if (!r.ok())
        return std::nullopt;
    return focus;
}

// Defaults filled in by fromJson are written out as real values, so a round trip can add keys. A
// status read as Unknown goes out as "unknown", not as the server's original text.
QJsonObject SearchFocus::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("query"), query},
                       {QStringLiteral("titleExclusions"), QJsonArray::fromStringList(titleExclusions)},
                       {QStringLiteral("enabled"), enabled},
                       {QStringLiteral("displayOrder"), displayOrder},
                       {QStringLiteral("revision"), revision},
                       {QStringLiteral("status"), rawValue(status)}};
    // The three optional texts are left out when absent instead of being written as null.
    if (alertsEligibleAfter)
        object.insert(QStringLiteral("alertsEligibleAfter"), *alertsEligibleAfter);
    if (createdAt)
        object.insert(QStringLiteral("createdAt"), *createdAt);
    if (updatedAt)
        object.insert(QStringLiteral("updatedAt"), *updatedAt);
    return object;
}
