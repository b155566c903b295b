#pragma once

#include "FakeBackend.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A second sample account that has not been through onboarding yet, for running the
// onboarding wizard: sign in with `email()` and the sample password. Its tokens start with
// "newuser-". The account is onboarded once a preference save carrying an onboarding
// session arrives (the wizard's completion); the server gates it reports (voice onboarding,
// the experience filter) are switchable, by the backend's options or by a test.
namespace NewAccount {

QString email();
QString tokenPrefix();
bool owns(const RecordedRequest &request);

struct Gates
{
    bool voiceOnboarding = false;
    bool experienceFilter = true;
    // How long the account read takes, so the wizard's flag gate can be seen (0: at once).
    int accountDelayMs = 0;
};
// Process-wide: the gates reported from now on, and back to not onboarded.
void configure(Gates gates);
Gates gates();
bool isOnboarded();

// The account's own replies ("/api/roleseek/me", the completion); none for the rest,
// which the sample data answers as for the sample account.
std::optional<FakeReply> answer(const RecordedRequest &request);
QJsonObject currentUser();

} // namespace NewAccount
