#include "preferences/SearchFocus.h"

#include "net/APIResponses.h"

std::optional<SearchFocus> SearchFocus::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SearchFocus reply;
    reply.id = r.required<qint64>(u"id");
    reply.name = r.lenient<QString>(u"name").value_or(QString());
    reply.query = r.lenient<QString>(u"query").value_or(QString());
    reply.titleExclusions = r.lenient<QList<QString>>(u"titleExclusions").value_or(QStringList());
    reply.enabled = r.lenient<bool>(u"enabled").value_or(true);
    reply.displayOrder = r.lenient<qint64>(u"displayOrder").value_or(0);
    reply.revision = r.lenient<qint64>(u"revision").value_or(0);
    reply.status = r.lenient<QString>(u"status").value_or(QString());
    reply.alertsEligibleAfter = r.lenient<QString>(u"alertsEligibleAfter");
    reply.createdAt = r.lenient<QString>(u"createdAt");
    reply.updatedAt = r.lenient<QString>(u"updatedAt");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
