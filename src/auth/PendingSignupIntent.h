#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// The signup intent held between an invitation and the next sign-in. It is a bearer
// secret, so it is stored only in the keychain (account "pellora_pending_signup_intent"),
// as Base64 of the JSON {"value": text, "expiresAt": seconds since 2001-01-01T00:00:00Z},
// the form other copies of the application read.
struct PendingSignupIntent
{
    QString value;
    QDateTime expiresAt;

    bool operator==(const PendingSignupIntent &) const = default;

    static const QString storageAccount; // "pellora_pending_signup_intent"
    static constexpr std::chrono::seconds fallbackLifetime{900};

    // True when the trimmed text has 32 to 512 characters.
    static bool hasAcceptedLength(const QString &trimmed);

    // The stored text; nothing when it cannot be encoded.
    static std::optional<QString> encoded(const QString &value, const QDateTime &expiresAt);
    // The stored record; nothing when the text is not Base64 of such a JSON object.
    static std::optional<PendingSignupIntent> decoded(const QString &stored);
    // The intent of a stored text while it is unexpired at `now` and of accepted length.
    static std::optional<QString> restored(const QString &stored, const QDateTime &now);
};
