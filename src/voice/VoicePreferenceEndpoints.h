#pragma once

#include "net/APIClient.h"
#include "voice/VoiceOnboardingAnswers.h"

// The voice onboarding answers written to the preferences: only the answers actually
// given, marked as coming from voice and stamped with the voice client version. Not
// revision-checked.
namespace VoicePreferenceEndpoints {

QJsonObject makeVoicePreferencesBody(const VoiceOnboardingAnswers &answers, bool completed,
                                     const std::optional<QString> &clientVersionOverride);
// Fails on a reply whose "success" is false, with the server's text or "Voice preferences
// were not saved."; clears the cached counts after a successful write.
QCoro::Task<Outcome<APIError>> saveVoicePreferences(APIClient &api, VoiceOnboardingAnswers answers, bool completed,
                                                    std::optional<QString> clientVersionOverride);

} // namespace VoicePreferenceEndpoints
