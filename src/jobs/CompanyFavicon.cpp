/*
 * Builds a favicon request for a domain and vets logo addresses that arrive as text. Both paths
 * parse strictly and report failure as nullopt.
 */
#include "jobs/CompanyFavicon.h"

#include "core/UrlBuilder.h"

namespace CompanyFavicon {

std::optional<QUrl> url(const QString &domain)
{
    const QString text = QStringLiteral("https://t1.gstatic.com/faviconV2"
                                        "?client=SOCIAL&type=FAVICON&fallback_opts=TYPE,SIZE,URL&url=http://")
        + QString::fromLatin1(UrlBuilder::encodeQueryComponent(domain)) + QStringLiteral("&size=128");
    // Strict mode refuses malformed text, where QUrl's default tolerant mode would try to correct
    // it.
    const QUrl address(text, QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    return address;
}

std::optional<QUrl> webAddress(const QString &text)
{
    const QUrl address(text, QUrl::StrictMode);
    const QString scheme = address.scheme();
    // A relative address has no scheme and fails here, as does "//host/a.png", which has a host
    // but no scheme.
    if (!address.isValid() || (scheme != u"https" && scheme != u"http") || address.host().isEmpty())
        return std::nullopt;
    return address;
}

QString retiredLogoServiceHost()
{
    return QStringLiteral("logo.clearbit.com");
}

} // namespace CompanyFavicon
