/*
 * Turns a mode and a feed address, both given as text, into a checked configuration, which then
 * decides on download addresses, redirects and request headers. The text is parsed first, then put
 * through the authority check shared by both modes, then through the rules of its own mode;
 * failing any step yields no configuration. Later decisions compare against the stored feed
 * address and, for a canary, the run directory cut from its path.
 */
#include "settings/UpdateFeedConfiguration.h"

#include "core/ApplicationInfo.h"

#include <QLocale>

#include <algorithm>

namespace {

const QString feedFileSuffix = QStringLiteral("/appcast.xml");

} // namespace

UpdateFeedConfiguration::UpdateFeedConfiguration(UpdateFeedMode mode, QUrl feedURL, std::optional<QString> runDirectory,
                                                 UpdateDeployment deployment)
    : m_mode(mode), m_feedURL(std::move(feedURL)), m_canaryRunDirectory(std::move(runDirectory)),
      m_deployment(std::move(deployment))
{
}

std::optional<UpdateFeedMode> UpdateFeedConfiguration::modeFromRawValue(const QString &raw)
{
    if (raw == u"production")
        return UpdateFeedMode::production;
    if (raw == u"canary-baseline")
        return UpdateFeedMode::canaryBaseline;
    return std::nullopt;
}

QString UpdateFeedConfiguration::rawValue(UpdateFeedMode mode)
{
    return mode == UpdateFeedMode::production ? QStringLiteral("production") : QStringLiteral("canary-baseline");
}

std::optional<UpdateFeedConfiguration> UpdateFeedConfiguration::fromEntries(const QString &modeEntry,
                                                                            const QString &feedEntry,
                                                                            const UpdateDeployment &deployment)
{
    const std::optional<UpdateFeedMode> mode = modeFromRawValue(modeEntry);
    const std::optional<QUrl> address = addressFromText(feedEntry);
    if (!mode || !address)
        return std::nullopt;
    const QUrl &url = *address;
    // The query is refused here and not in the shared check, because production downloads and feed
    // redirects go through that check too and may carry one.
    if (!hasSafeHTTPSAuthority(url, deployment) || url.hasQuery())
        return std::nullopt;

    if (*mode == UpdateFeedMode::canaryBaseline) {
        if (url.host() != deployment.canaryHost || !hasAllowedPort(url, deployment))
            return std::nullopt;
        std::optional<QString> runDirectory = canaryRunDirectory(url.path());
        if (!runDirectory)
            return std::nullopt;
        return UpdateFeedConfiguration(*mode, url, std::move(runDirectory), deployment);
    }
    // Production compares the whole address, not just the host, so another path on the same host
    // is refused.
    if (url != deployment.canonicalFeedURL && !isLoopbackFeedAddress(url, deployment))
        return std::nullopt;
    return UpdateFeedConfiguration(*mode, url, std::nullopt, deployment);
}

std::optional<UpdateFeedConfiguration> UpdateFeedConfiguration::fromApplicationInfo()
{
    return fromEntries(ApplicationInfo::updateFeedMode(), ApplicationInfo::updateFeedURL(),
                       UpdateDeployment::forThisBuild());
}

std::optional<UpdateFeedConfiguration::Headers>
UpdateFeedConfiguration::authorizationHeaders(const std::optional<QString> &canaryToken, const QDateTime &requestDate) const
{
    // An empty token counts as none; otherwise the request would carry a bare "Bearer " with
    // nothing after it.
    if (m_mode == UpdateFeedMode::production || !canaryToken || canaryToken->isEmpty())
        return std::nullopt;
    return Headers{
        {QByteArrayLiteral("Authorization"), "Bearer " + canaryToken->toUtf8()},
        {QByteArrayLiteral("x-ms-version"), QByteArrayLiteral("2023-11-03")},
        {QByteArrayLiteral("x-ms-date"), azureRequestDateHeader(requestDate).toLatin1()},
    };
}

bool UpdateFeedConfiguration::allowsEnclosureURL(const std::optional<QUrl> &url) const
{
    if (!url || !url->isValid() || !hasSafeHTTPSAuthority(*url, m_deployment))
        return false;
    // Path and query are left open here. A port left out reads as -1, so an address with ":443"
    // written out does not match a feed without a port.
    if (m_mode == UpdateFeedMode::production)
        return url->host() == m_feedURL.host() && url->port() == m_feedURL.port();
    // Ties the download to the feed's own run: a feed under one run directory cannot offer a
    // package from another.
    return m_canaryRunDirectory && url->host() == m_deployment.canaryHost && hasAllowedPort(*url, m_deployment)
        && !url->hasQuery() && url->path() == *m_canaryRunDirectory + u'/' + canaryPackageFileName();
}

bool UpdateFeedConfiguration::allowsFeedRedirect(const QUrl &target) const
{
    return target.isValid() && hasSafeHTTPSAuthority(target, m_deployment) && target.host() == m_feedURL.host()
        && target.port() == m_feedURL.port();
}

// The pattern writes GMT as literal text, so the time must be converted first: 14:05:00 at UTC+2
// becomes "12:05:00 GMT".
QString UpdateFeedConfiguration::azureRequestDateHeader(const QDateTime &date)
{
    // The C locale writes English day and month names whatever the user's language.
    return QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
}

std::optional<QUrl> UpdateFeedConfiguration::addressFromText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Strict mode rejects malformed text, where the default tolerant mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // The path as written: from the first "/" after the authority to a query or fragment.
    const qsizetype authority = text.indexOf(u"://");
    // Skips the three characters of "://" so that its slashes are not taken for the path. With no
    // slash after the host the result is -1 and there is no path to check.
    const qsizetype pathStart = authority < 0 ? 0 : text.indexOf(u'/', authority + 3);
    if (pathStart >= 0) {
        qsizetype pathEnd = text.size();
        for (const QChar end : {u'?', u'#'}) {
            const qsizetype at = text.indexOf(end, pathStart);
            if (at >= 0)
                pathEnd = std::min(pathEnd, at);
        }
        // The text is searched, not the parsed address, because parsing may decode an escape such
        // as "%61" to "a" and hide it. A percent sign in the query does not count.
        if (QStringView(text).mid(pathStart, pathEnd - pathStart).contains(u'%'))
            return std::nullopt;
    }
    return url;
}

// Requiring the encoded and decoded paths to be equal refuses any path that needs escaping, such
// as one with a space ("%20"). Path comparisons elsewhere then deal with a single spelling, also
// for addresses that did not come through addressFromText.
bool UpdateFeedConfiguration::hasSafeHTTPSAuthority(const QUrl &url, const UpdateDeployment &deployment)
{
    const bool secure = url.scheme() == u"https"
        || (url.scheme() == u"http" && deployment.acceptsLoopbackFeeds && ApplicationInfo::isLoopback(url));
    // An authority with an "@" carries a user part, even an empty one.
    return secure && !url.host().isEmpty() && !url.authority(QUrl::FullyEncoded).contains(u'@') && !url.hasFragment()
        && url.path(QUrl::FullyEncoded) == url.path(QUrl::FullyDecoded);
}

bool UpdateFeedConfiguration::isLoopbackFeedAddress(const QUrl &url, const UpdateDeployment &deployment)
{
    return deployment.acceptsLoopbackFeeds && ApplicationInfo::isLoopback(url) && url.path() == feedFileSuffix;
}

bool UpdateFeedConfiguration::hasAllowedPort(const QUrl &url, const UpdateDeployment &deployment)
{
    // A loopback server listens on a port of its own.
    return url.port() == -1 || (deployment.acceptsLoopbackFeeds && ApplicationInfo::isLoopback(url));
}

std::optional<QString> UpdateFeedConfiguration::canaryRunDirectory(const QString &feedPath)
{
    const QString prefix = canaryContainerPath() + u'/';
    if (!feedPath.startsWith(prefix) || !feedPath.endsWith(feedFileSuffix))
        return std::nullopt;
    // Where prefix and suffix overlap ("/update-canary/runs/appcast.xml") the identifier is empty.
    const qsizetype length = feedPath.size() - prefix.size() - feedFileSuffix.size();
    // The overlapping path gives 31 - 20 - 12 = -1, and a doubled slash before the file name gives
    // 0; both mean there is no identifier.
    if (length <= 0)
        return std::nullopt;
    const QByteArray identifier = feedPath.mid(prefix.size(), length).toUtf8();
    // The limit counts UTF-8 bytes, not characters.
    if (identifier.size() > maximumRunIdentifierLength)
        return std::nullopt;
    for (const char byte : identifier) {
        if (!isSafeRunIdentifierByte(byte))
            return std::nullopt;
    }
    // Only ASCII is left by now, so Latin-1 loses nothing. "/update-canary/runs/run-7/appcast.xml"
    // gives "/update-canary/runs/run-7", without a final slash because allowsEnclosureURL adds its
    // own.
    return prefix + QString::fromLatin1(identifier);
}

bool UpdateFeedConfiguration::isSafeRunIdentifierByte(char byte)
{
    // Neither "/" nor "." passes, so an identifier stays one path segment and cannot be "..". Each
    // byte of a non-ASCII character falls outside these ranges too.
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-'
        || byte == '_';
}
