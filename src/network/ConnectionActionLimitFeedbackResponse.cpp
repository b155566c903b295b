/*
 * Reads and writes the reply to a rating of the contact actions, where only the success flag is
 * mandatory.
 */
#include "network/ConnectionActionLimitFeedbackResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ConnectionActionLimitFeedbackResponse> ConnectionActionLimitFeedbackResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // A reply of {"success": false, "error": "x"} is read in full: it yields a value with the
    // other six fields absent. An empty result therefore means a malformed reply, and a caller has
    // to look at success itself to learn of a refusal.
    ConnectionActionLimitFeedbackResponse out{r.required<bool>(u"success"),
                                              r.optional<QString>(u"status"),
                                              r.optional<QString>(u"actionType"),
                                              r.optional<qint64>(u"rating"),
                                              r.optional<bool>(u"granted"),
                                              r.optional<qint64>(u"bonusActions"),
                                              r.optional<QString>(u"resetAt"),
                                              r.optional<QString>(u"error")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ConnectionActionLimitFeedbackResponse::toJson() const
{
    // The flag is written even when false, since fromJson would turn down an object without it.
    QJsonObject out{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(out, "status", status);
    WireJson::putIfPresent(out, "actionType", actionType);
    WireJson::putIfPresent(out, "rating", rating);
    WireJson::putIfPresent(out, "granted", granted);
    WireJson::putIfPresent(out, "bonusActions", bonusActions);
    WireJson::putIfPresent(out, "resetAt", resetAt);
    WireJson::putIfPresent(out, "error", error);
    return out;
}
