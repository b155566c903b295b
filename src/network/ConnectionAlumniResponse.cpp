/*
 * Reads and writes the reply to an alumni check, with its success flag mandatory and its sources
 * as a nested list.
 */
#include "network/ConnectionAlumniResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ConnectionAlumniResponse> ConnectionAlumniResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // An absent list of references and an empty one are different values here, so a caller has to
    // test the optional before walking the list. The braces run the reads from top to bottom, in
    // the order in which the header declares the fields.
    ConnectionAlumniResponse out{r.required<bool>(u"success"),
                                 r.optional<QString>(u"status"),
                                 r.optional<QString>(u"answer"),
                                 r.optional<QString>(u"rawAnswer"),
                                 r.optional<QList<ConnectionActionReference>>(u"references"),
                                 r.optional<bool>(u"cached"),
                                 r.optional<qint64>(u"creditsUsed"),
                                 r.optional<QString>(u"error")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ConnectionAlumniResponse::toJson() const
{
    // Put in directly because success is a plain bool, with no absent state to leave out.
    QJsonObject out{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(out, "status", status);
    WireJson::putIfPresent(out, "answer", answer);
    WireJson::putIfPresent(out, "rawAnswer", rawAnswer);
    WireJson::putIfPresent(out, "references", references);
    WireJson::putIfPresent(out, "cached", cached);
    WireJson::putIfPresent(out, "creditsUsed", creditsUsed);
    WireJson::putIfPresent(out, "error", error);
    return out;
}
