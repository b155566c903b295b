#pragma once

#include "network/ConnectionEmailProviderAttempt.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The work address an e-mail lookup found, how sure the service is of it and every
// provider it tried. Strict, the attempts whole.
struct ConnectionFindEmailResponse
{
    bool success = false;
    // "privacy_blocked" is the one word a caller reads.
    std::optional<QString> status;
    std::optional<QString> email;
    std::optional<QString> source;
    // In percent.
    std::optional<double> confidence;
    std::optional<QString> verificationStatus;
    std::optional<bool> acceptAll;
    std::optional<bool> usable;
    std::optional<QList<ConnectionEmailProviderAttempt>> providerAttempts;
    std::optional<bool> cached;
    std::optional<qint64> creditsUsed;
    std::optional<QString> error;

    static std::optional<ConnectionFindEmailResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
