/*
 * Turns the raw bytes of a failed reply into an envelope in two steps: decode() checks that the
 * body is a JSON object, then fromJson() reads the fields through one shared reader. Either step
 * can end in nullopt.
 */
#include "net/APIErrorEnvelope.h"

#include <QJsonDocument>

std::optional<APIErrorEnvelope> APIErrorEnvelope::fromJson(const QJsonObject &object)
{
    // This reader matches the server's key spellings, so "request_id" and "requestId" both fill
    // requestId.
    auto r = APIResponses::reader(object);
    APIErrorEnvelope e;
    e.success = r.optional<bool>(u"success");
    e.active = r.optional<bool>(u"active");
    e.status = r.optional<QString>(u"status");
    e.error = r.optional<QString>(u"error");
    e.message = r.optional<QString>(u"message");
    e.code = r.optional<QString>(u"code");
    e.requestId = r.optional<QString>(u"requestId");
    e.retryAfterSeconds = r.optional<qint64>(u"retryAfterSeconds");
    e.actionType = r.optional<QString>(u"actionType");
    e.monthlyLimit = r.optional<int>(u"monthlyLimit");
    e.baseMonthlyLimit = r.optional<int>(u"baseMonthlyLimit");
    e.bonusActions = r.optional<int>(u"bonusActions");
    e.bonusActionsAvailable = r.optional<int>(u"bonusActionsAvailable");
    e.monthlyUsed = r.optional<int>(u"monthlyUsed");
    e.resetAt = r.optional<QString>(u"resetAt");
    e.survey = r.optional<ConnectionActionLimitSurvey>(u"survey");
    // Read failures collect in the reader, so this test has to follow the last read; a field read
    // after it would go unchecked.
    if (!r.ok())
        return std::nullopt;
    return e;
}

std::optional<APIErrorEnvelope> APIErrorEnvelope::decode(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Valid JSON with another top level, such as an array, is turned away here too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}
