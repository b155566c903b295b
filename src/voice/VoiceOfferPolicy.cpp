/*
 * Judges an offer address by its form first, then by its scheme, and last by whether it is
 * loopback, against a flag taken from the API base URL at construction.
 */
#include "voice/VoiceOfferPolicy.h"

#include "core/ApplicationInfo.h"

VoiceOfferPolicy::VoiceOfferPolicy(const QUrl &apiBaseUrl)
    : m_baseIsLoopback(ApplicationInfo::isLoopback(apiBaseUrl))
{
}

VoiceOfferPolicy VoiceOfferPolicy::configured()
{
    return VoiceOfferPolicy(ApplicationInfo::apiBaseUrl());
}

bool VoiceOfferPolicy::plainHttpAllowed()
{
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    return true;
#else
    return false;
#endif
}

bool VoiceOfferPolicy::permits(const QUrl &url) const
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const bool https = url.scheme() == u"https";
    if (!https && url.scheme() != u"http")
        return false;
    // Has to come before the final https test, which would otherwise let an https loopback address
    // through under a remote base.
    if (ApplicationInfo::isLoopback(url))
        return m_baseIsLoopback && (https || plainHttpAllowed());
    return https;
}
