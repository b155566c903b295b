#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Where a realtime voice offer may be sent. The offer carries the call's ephemeral key as
// bearer, so a credential response naming some other address must not be able to collect
// it: the address has to be https to a listed host and port (the API base URL's own host,
// plus the configured extras), with no user info. A loopback address passes only while
// the API base URL is loopback itself (a developer pointed at a local backend and peer);
// plain http only then, and only in developer builds.
class VoiceOfferAllowList
{
public:
    // extraHosts: "host" (port 443) or "host:port"; malformed entries are ignored.
    VoiceOfferAllowList(const QUrl &apiBaseUrl, const QStringList &extraHosts);

    // The process's list: ApplicationInfo's API base URL and its voice offer hosts.
    static VoiceOfferAllowList configured();

    bool permits(const QUrl &url) const;

private:
    struct Origin
    {
        QString host;
        int port = 443;
    };

    static bool plainHttpAllowed();

    bool m_baseIsLoopback = false;
    QList<Origin> m_origins;
};
