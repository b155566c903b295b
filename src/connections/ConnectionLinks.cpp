#include "connections/ConnectionLinks.h"

#include "connections/ConnectionInfoFormatter.h"
#include "core/LinkGate.h"
#include "network/LinkedInAddresses.h"

std::optional<QUrl> ConnectionLinks::profileURL(const QString &address)
{
    // The scheme is compared as written: "HTTPS:" does not pass.
    if (!address.startsWith(u"https:"))
        return std::nullopt;
    const std::optional<QUrl> url = LinkedInAddresses::validatedProfileURL(address);
    // A name or password in the address is a way to dress up another page; the gate refuses it too.
    if (!url || !url->userInfo().isEmpty())
        return std::nullopt;
    return url;
}

bool ConnectionLinks::openProfile(const QString &address)
{
    const std::optional<QUrl> url = profileURL(address);
    return url && LinkGate::open(*url);
}

bool ConnectionLinks::openReference(const QUrl &url)
{
    const std::optional<QUrl> checked = ConnectionInfoFormatter::webURL(url.toString(QUrl::FullyEncoded));
    return checked && LinkGate::open(*checked);
}

bool ConnectionLinks::canOpenJob(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return !address.isEmpty() && url.isValid() && LinkGate::isAllowed(url);
}

bool ConnectionLinks::openJob(const QString &address)
{
    return canOpenJob(address) && LinkGate::open(QUrl(address, QUrl::StrictMode));
}
