/*
 * Maps the referral reply to and from JSON, with the message and the person it addresses as two
 * nested objects beside the flag and the error text.
 */
#include "network/ReferralDraftResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ReferralDraftResponse> ReferralDraftResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ReferralDraftResponse out{r.required<bool>(u"success"),
                              r.optional<ReferralDraftOutreach>(u"outreach"),
                              r.optional<ReferralDraftContact>(u"contact"),
                              r.optional<QString>(u"error")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ReferralDraftResponse::toJson() const
{
    QJsonObject out{{QStringLiteral("success"), success}};
    // ReferralDraftOutreach declares no toJson of its own; it inherits the one of OutreachContent,
    // and with it the keys.
    WireJson::putIfPresent(out, "outreach", outreach);
    WireJson::putIfPresent(out, "contact", contact);
    WireJson::putIfPresent(out, "error", error);
    return out;
}
