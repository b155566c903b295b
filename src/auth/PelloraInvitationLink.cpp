/*
 * Recognises an invitation link and extracts its secrets, refusing the URL at the first of scheme,
 * host, path or parameters that does not fit.
 */
#include "auth/PelloraInvitationLink.h"

#include "core/UrlQueryItems.h"

const QSet<QString> &PelloraInvitationLink::verifiedHosts()
{
    // Entries must be in lower case, because parse lowers the host before it looks it up.
    static const QSet<QString> hosts{QStringLiteral("pellora.app"), QStringLiteral("www.pellora.app")};
    return hosts;
}

std::optional<PelloraInvitationLink> PelloraInvitationLink::parse(const QUrl &url)
{
    if (!url.isValid() || url.scheme().toLower() != u"https")
        return std::nullopt;
    if (url.host().isEmpty() || !verifiedHosts().contains(url.host().toLower()))
        return std::nullopt;
    // The match is exact and case-sensitive: "/invite/" and "/Invite" are both refused.
    if (url.path(QUrl::FullyDecoded) != u"/invite")
        return std::nullopt;
    // The parameters live in the fragment; a query is not read.
    const QList<UrlQueryItem> items = UrlQueryItems::parse(url.fragment(QUrl::FullyEncoded));
    PelloraInvitationLink link{UrlQueryItems::firstValue(items, u"token"),
                               UrlQueryItems::firstValue(items, u"signupIntent")};
    if (!link.invitation && !link.signupIntent)
        return std::nullopt;
    return link;
}
