/*
 * Converts an unconfirmed completion to compact JSON and back. Decoding gives up when the
 * preferences are unusable, but a bad baseline or account id only leaves that field empty, so the
 * preferences still come through.
 */
#include "onboarding/PendingServerCompletionEnvelope.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

std::optional<PendingServerCompletionEnvelope> PendingServerCompletionEnvelope::decode(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue preferencesValue = object.value(QStringLiteral("preferences"));
    if (!preferencesValue.isObject())
        return std::nullopt;
    auto preferences = JobPreferences::fromJsonValue(preferencesValue);
    if (!preferences)
        return std::nullopt;

    PendingServerCompletionEnvelope envelope{*preferences, std::nullopt, std::nullopt};
    const QJsonValue baseline = object.value(QStringLiteral("baseline"));
    if (baseline.isObject())
        envelope.baseline = JobPreferences::fromJsonValue(baseline);
    const QJsonValue accountId = object.value(QStringLiteral("accountId"));
    if (accountId.isDouble()) {
        const double number = accountId.toDouble();
        // Below 9.0e15 a double holds whole numbers exactly (the limit is 2^53, about 9.007e15),
        // so the cast loses nothing. 2.5 fails the floor test and leaves the id absent.
        if (std::floor(number) == number && std::abs(number) < 9.0e15)
            envelope.accountId = qint64(number);
    }
    return envelope;
}

QByteArray PendingServerCompletionEnvelope::encode() const
{
    QJsonObject object{{QStringLiteral("preferences"), preferences.toJson()}};
    // Empty fields are left out, which decode reads back as absent.
    if (baseline)
        object.insert(QStringLiteral("baseline"), baseline->toJson());
    if (accountId)
        object.insert(QStringLiteral("accountId"), *accountId);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
