#pragma once

#include "net/ConnectionActionLimitSurvey.h"

#include <QByteArray>

#include <optional>

// The server's error body as the client reads it. Read on a try-and-ignore basis: a body
// that is not JSON, is empty or has one mistyped field gives no envelope at all.
struct APIErrorEnvelope
{
    std::optional<bool> success;
    std::optional<bool> active;
    std::optional<QString> status;
    std::optional<QString> error;
    std::optional<QString> message;
    std::optional<QString> code;
    std::optional<QString> requestId;
    std::optional<qint64> retryAfterSeconds;
    std::optional<QString> actionType;
    std::optional<int> monthlyLimit;
    std::optional<int> baseMonthlyLimit;
    std::optional<int> bonusActions;
    std::optional<int> bonusActionsAvailable;
    std::optional<int> monthlyUsed;
    std::optional<QString> resetAt;
    std::optional<ConnectionActionLimitSurvey> survey;

    static std::optional<APIErrorEnvelope> fromJson(const QJsonObject &object);
    static std::optional<APIErrorEnvelope> decode(const QByteArray &body);

    // `error`, else `message`.
    std::optional<QString> serverMessage() const { return error ? error : message; }
};
