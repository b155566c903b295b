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

// An address refused here is told as the gate tells the ones it refuses: a button that
// opens nothing and says nothing looks broken.
bool ConnectionLinks::openProfile(const QString &address)
{
    const std::optional<QUrl> url = profileURL(address);
    if (!url) {
        LinkGate::refuse(address);
        return false;
    }
    return LinkGate::open(*url);
}

bool ConnectionLinks::openReference(const QUrl &url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    const std::optional<QUrl> checked = ConnectionInfoFormatter::webURL(address);
    if (!checked) {
        LinkGate::refuse(address);
        return false;
    }
    return LinkGate::open(*checked);
}

bool ConnectionLinks::canOpenJob(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return !address.isEmpty() && url.isValid() && LinkGate::isAllowed(url);
}

bool ConnectionLinks::openJob(const QString &address)
{
    if (!canOpenJob(address)) {
        LinkGate::refuse(address);
        return false;
    }
    return LinkGate::open(QUrl(address, QUrl::StrictMode));
}
