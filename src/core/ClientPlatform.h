#pragma once

#include <QString>

// The platform words the server's contract fixes for this client. The server knows the
// desktop client by these values whatever system it runs on, so they live in one place.
namespace ClientPlatform {

// "X-Pellora-Client", "platform" of bodies and analytics, "registration_source".
inline QString platform() { return QStringLiteral("macos"); }
// Distribution channel and sign-in source.
inline QString distributionChannel() { return QStringLiteral("dmg"); }
inline QString capabilities() { return QStringLiteral("current_listing_description_v1"); }
inline QString authCallbackURL() { return QStringLiteral("pellora://auth/callback"); }
// The voice client version the credential mints, the session close and the voice answers
// carry; the voice service picks its agent by it.
inline QString voiceClientVersion() { return QStringLiteral("macos-voice-v3-build139"); }

} // namespace ClientPlatform
