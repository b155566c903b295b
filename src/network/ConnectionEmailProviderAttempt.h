#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One lookup provider the e-mail search tried, kept as sent. Two attempts are the same
// exactly when every field is.
struct ConnectionEmailProviderAttempt
{
    std::optional<QString> provider;
    std::optional<QString> status;
    std::optional<bool> emailFound;
    std::optional<bool> usable;
    std::optional<qint64> creditsUsed;
    std::optional<QString> verificationStatus;
    std::optional<double> confidence;
    std::optional<bool> employmentVerified;
    std::optional<QString> errorCode;

    bool operator==(const ConnectionEmailProviderAttempt &) const = default;
    static std::optional<ConnectionEmailProviderAttempt> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};

size_t qHash(const ConnectionEmailProviderAttempt &value, size_t seed = 0);
