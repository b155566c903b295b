#pragma once

#include "network/ConnectionActionReference.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Whether a contact studied at Berkeley Haas: the answer as sent ("Yes!", "No" or
// other words), the researched text behind it and its sources. Strict like the brief.
struct ConnectionAlumniResponse
{
    bool success = false;
    std::optional<QString> status;
    std::optional<QString> answer;
    std::optional<QString> rawAnswer;
    std::optional<QList<ConnectionActionReference>> references;
    std::optional<bool> cached;
    std::optional<qint64> creditsUsed;
    std::optional<QString> error;

    static std::optional<ConnectionAlumniResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
