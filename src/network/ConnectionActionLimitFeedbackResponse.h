#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The reply to a rating of the paid contact actions, with any bonus actions it granted.
// Strict; "success" false is a reply, not an error.
struct ConnectionActionLimitFeedbackResponse
{
    bool success = false;
    std::optional<QString> status;
    std::optional<QString> actionType;
    std::optional<qint64> rating;
    std::optional<bool> granted;
    std::optional<qint64> bonusActions;
    std::optional<QString> resetAt;
    std::optional<QString> error;

    static std::optional<ConnectionActionLimitFeedbackResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
