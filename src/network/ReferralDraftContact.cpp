/*
 * Moves the four optional texts that describe a contact between JSON and the struct.
 */
#include "network/ReferralDraftContact.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ReferralDraftContact> ReferralDraftContact::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // Filled by position, so the reads must keep the struct's member order; with four members of
    // one type the compiler would not notice a swap.
    ReferralDraftContact out{r.optional<QString>(u"name"),
                             r.optional<QString>(u"title"),
                             r.optional<QString>(u"email"),
                             r.optional<QString>(u"engagementStatus")};
    // Asked after the last read, so that one mistyped field discards the whole contact.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ReferralDraftContact::toJson() const
{
    QJsonObject out;
    WireJson::putIfPresent(out, "name", name);
    WireJson::putIfPresent(out, "title", title);
    WireJson::putIfPresent(out, "email", email);
    WireJson::putIfPresent(out, "engagementStatus", engagementStatus);
    return out;
}
