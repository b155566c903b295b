#pragma once

#include "net/ConnectionActionLimitSurvey.h"

#include <QUuid>

#include <optional>

// The user's monthly quota of connection actions, carried by APIError's monthly-limit case.
// Every instance gets a fresh id, so two limits read from the same reply are distinct.
class ConnectionActionMonthlyLimit
{
public:
    ConnectionActionMonthlyLimit(std::optional<QString> message, std::optional<QString> actionType,
                                 std::optional<int> monthlyLimit, std::optional<int> baseMonthlyLimit,
                                 std::optional<int> bonusActions, std::optional<int> bonusActionsAvailable,
                                 std::optional<int> monthlyUsed, std::optional<QString> resetAt,
                                 std::optional<ConnectionActionLimitSurvey> survey);

    QUuid id;
    std::optional<QString> message;
    std::optional<QString> actionType;
    std::optional<int> monthlyLimit;
    std::optional<int> baseMonthlyLimit;
    std::optional<int> bonusActions;
    std::optional<int> bonusActionsAvailable;
    std::optional<int> monthlyUsed;
    std::optional<QString> resetAt;
    std::optional<ConnectionActionLimitSurvey> survey;

    // The survey's title, else "You reached this month's beta limit".
    QString title() const;
    // The survey's prompt, else the offer to unlock the available bonus actions.
    QString prompt() const;

    bool operator==(const ConnectionActionMonthlyLimit &) const = default;
};
