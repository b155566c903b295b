#pragma once

#include <QUrl>

// Where a realtime voice offer may be sent. The offer carries the call's ephemeral key as
// bearer. Its address is the realtime service's, named by our own authenticated backend in
// the call's credential, so any https host is taken as it comes (with its certificate
// checked and no redirect followed, SdpExchange's session); what is refused is an address
// that would put the key somewhere else: plain http, user info, and a loopback address,
// which passes only while the API base URL is loopback itself (a developer pointed at a
// local backend and peer). Plain http to that loopback peer only in developer and test
// builds.
class VoiceOfferPolicy
{
public:
    explicit VoiceOfferPolicy(const QUrl &apiBaseUrl);

    // The process's policy, over ApplicationInfo's API base URL.
    static VoiceOfferPolicy configured();

    bool permits(const QUrl &url) const;

private:
    static bool plainHttpAllowed();

    bool m_baseIsLoopback = false;
};
