#pragma once

#include "preferences/JobPreferences.h"

#include <QByteArray>

#include <optional>

// The stored form of an onboarding completion the server has not confirmed yet: its
// preferences, the server copy they were built on and the account that recorded them.
// JSON {"preferences", "baseline" (optional), "accountId" (optional)}; other keys ignored.
struct PendingServerCompletionEnvelope
{
    JobPreferences preferences;
    std::optional<JobPreferences> baseline;
    std::optional<qint64> accountId;

    // None when the data is not a JSON object or "preferences" is missing or invalid. A
    // baseline or account id of the wrong type reads as absent.
    static std::optional<PendingServerCompletionEnvelope> decode(const QByteArray &data);
    QByteArray encode() const;

    bool operator==(const PendingServerCompletionEnvelope &) const = default;
};
