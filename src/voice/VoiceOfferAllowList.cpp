#include "voice/VoiceOfferAllowList.h"

#include "core/ApplicationInfo.h"

namespace {

constexpr int httpsPort = 443;

QString hostKey(const QUrl &url)
{
    return url.host(QUrl::FullyEncoded).toLower();
}

} // namespace

VoiceOfferAllowList::VoiceOfferAllowList(const QUrl &apiBaseUrl, const QStringList &extraHosts)
    : m_baseIsLoopback(ApplicationInfo::isLoopback(apiBaseUrl))
{
    // The base's own origin: its port when it is https itself, else the https default.
    if (apiBaseUrl.isValid() && !apiBaseUrl.host().isEmpty()) {
        const int port = apiBaseUrl.scheme() == u"https" ? apiBaseUrl.port(httpsPort) : httpsPort;
        m_origins.append(Origin{hostKey(apiBaseUrl), port});
    }
    for (const QString &entry : extraHosts) {
        const QUrl parsed(QStringLiteral("https://") + entry.trimmed(), QUrl::StrictMode);
        // Only a bare host with an optional port: anything with a path, query or user info
        // is a mistake in the configuration, not a wider grant.
        if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty() || !parsed.path().isEmpty()
            || parsed.hasQuery() || parsed.hasFragment())
            continue;
        m_origins.append(Origin{hostKey(parsed), parsed.port(httpsPort)});
    }
}

VoiceOfferAllowList VoiceOfferAllowList::configured()
{
    return VoiceOfferAllowList(ApplicationInfo::apiBaseUrl(), ApplicationInfo::voiceOfferHosts());
}

bool VoiceOfferAllowList::plainHttpAllowed()
{
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    return true;
#else
    return false;
#endif
}

bool VoiceOfferAllowList::permits(const QUrl &url) const
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const bool https = url.scheme() == u"https";
    if (!https && url.scheme() != u"http")
        return false;
    if (ApplicationInfo::isLoopback(url))
        return m_baseIsLoopback && (https || plainHttpAllowed());
    if (!https)
        return false;
    const QString host = hostKey(url);
    const int port = url.port(httpsPort);
    for (const Origin &origin : m_origins)
        if (origin.host == host && origin.port == port)
            return true;
    return false;
}
