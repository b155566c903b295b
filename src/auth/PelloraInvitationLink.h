#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// A private invitation link: https on the service's web host (bare or "www."), path
// exactly "/invite", with "token" and/or "signupIntent" in the fragment, so that neither
// reaches a server log. Every parsed link carries at least one of the two.
struct PelloraInvitationLink
{
    std::optional<QString> invitation;
    std::optional<QString> signupIntent;

    bool operator==(const PelloraInvitationLink &) const = default;

    static std::optional<PelloraInvitationLink> parse(const QUrl &url);

    // The two host names of the service's public web site.
    static const QSet<QString> &verifiedHosts();
};
