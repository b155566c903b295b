/*
 * Holds the network's fixed addresses and checks profile links against its domain, by parsed
 * scheme and host and not by searching the text.
 */
#include "network/LinkedInAddresses.h"

namespace LinkedInAddresses {

const QString &domain()
{
    static const QString name = QStringLiteral("linkedin.com");
    return name;
}

QUrl dataExportPage() { return QUrl(QStringLiteral("https://www.linkedin.com/mypreferences/d/download-my-data")); }

std::optional<QUrl> validatedProfileURL(const std::optional<QString> &address)
{
    if (!address)
        return std::nullopt;
    const QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != u"https")
        return std::nullopt;
    const QString host = url.host().toLower();
    if (host.isEmpty() || !(host == domain() || host.endsWith(u'.' + domain())))
        return std::nullopt;
    return url;
}

} // namespace LinkedInAddresses
