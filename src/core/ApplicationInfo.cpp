/*
 * Hands out values fixed at build time and lets the command line replace the API address.
 * applyCommandLine stores an accepted address in the static behind overrideUrl, and apiBaseUrl
 * reads it at each call, so code that asked earlier keeps the built-in address.
 */
#include "core/ApplicationInfo.h"

#include "ApplicationInfoValues.h"

#include <QHostAddress>

QUrl &ApplicationInfo::overrideUrl()
{
    static QUrl url;
    return url;
}

QUrl ApplicationInfo::apiBaseUrl()
{
    if (!overrideUrl().isEmpty())
        return overrideUrl();
    return QUrl(QStringLiteral(PELLORA_INFO_API_BASE_URL));
}

QString ApplicationInfo::bundleIdentifier() { return QStringLiteral(PELLORA_INFO_BUNDLE_ID); }
QString ApplicationInfo::desktopEntryId() { return QStringLiteral(PELLORA_INFO_DESKTOP_ID); }
QString ApplicationInfo::version() { return QStringLiteral(PELLORA_INFO_VERSION); }
QString ApplicationInfo::build() { return QStringLiteral(PELLORA_INFO_BUILD); }
QString ApplicationInfo::supportMailbox() { return QStringLiteral(PELLORA_INFO_SUPPORT_MAILBOX); }
QString ApplicationInfo::updateFeedMode() { return QStringLiteral(PELLORA_INFO_UPDATE_FEED_MODE); }
QString ApplicationInfo::updateFeedURL() { return QStringLiteral(PELLORA_INFO_UPDATE_FEED_URL); }

bool ApplicationInfo::isLoopback(const QUrl &url)
{
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return false;
    if (url.host() == u"localhost")
        return true;
    // A host name other than localhost does not parse as an address and is refused without a DNS
    // lookup, even if it would resolve to this machine.
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

bool ApplicationInfo::applyCommandLine(const QStringList &arguments, QString *error)
{
    const qsizetype index = arguments.indexOf(QStringLiteral("--api-base-url"));
    if (index < 0)
        return true;
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    if (index + 1 >= arguments.size())
        return fail(QStringLiteral("--api-base-url needs a URL"));
    const QUrl url(arguments.at(index + 1), QUrl::StrictMode);
    if (!url.isValid() || !isLoopback(url) || !url.userInfo().isEmpty())
        return fail(QStringLiteral("--api-base-url accepts only a loopback http(s) address"));
    // Written only after the tests above pass, so a refused URL leaves the previous address in
    // force.
    overrideUrl() = url;
    return true;
#else
    // Here the mere presence of the option is an error, whatever follows it.
    return fail(QStringLiteral("--api-base-url is not available in release builds"));
#endif
}
