#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class UserDefaults;

// The finishing save of a voice onboarding that failed in the background, kept in the
// settings for the account it belongs to and sent again after an account sync. It holds
// answers the user gave once, not a standing order: sign-out drops it, and so does
// anything that makes it stale, the account onboarded by any path or a later preference
// save accepted, so it can never overwrite newer preferences.
namespace PendingVoiceCompletion {

struct Kept
{
    qint64 accountId = 0;
    // The preference save's body, as sent.
    QJsonObject body;
    // How often it was sent again without an answer (a failure, never a refusal); the
    // resend gives up after a few.
    int failedResends = 0;
};

QString key();
void keep(UserDefaults &defaults, qint64 accountId, const QJsonObject &body, int failedResends = 0);
std::optional<Kept> read(const UserDefaults &defaults);
void drop(UserDefaults &defaults);

} // namespace PendingVoiceCompletion
