/*
 * Reads and writes the reply that carries a drafted message, keeping the draft as a nested value
 * beside the facts about how it was made.
 */
#include "network/ConnectionDraftResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ConnectionDraftResponse> ConnectionDraftResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // Only success must be there, so a reply can stand without a draft and a caller has to test
    // for one. The three optional flags have three states: limitedProfile absent means that the
    // server said nothing, which is not the same as false.
    ConnectionDraftResponse out{r.required<bool>(u"success"),
                                r.optional<QString>(u"status"),
                                r.optional<OutreachContent>(u"draft"),
                                r.optional<QString>(u"sendMode"),
                                r.optional<bool>(u"limitedProfile"),
                                r.optional<bool>(u"usedContactResearch"),
                                r.optional<bool>(u"cached"),
                                r.optional<qint64>(u"creditsUsed"),
                                r.optional<QString>(u"error")};
    // The answer covers all the reads above, so one bad field drops the whole reply, including a
    // draft that was read well.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ConnectionDraftResponse::toJson() const
{
    QJsonObject out{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(out, "status", status);
    WireJson::putIfPresent(out, "draft", draft);
    WireJson::putIfPresent(out, "sendMode", sendMode);
    WireJson::putIfPresent(out, "limitedProfile", limitedProfile);
    WireJson::putIfPresent(out, "usedContactResearch", usedContactResearch);
    WireJson::putIfPresent(out, "cached", cached);
    WireJson::putIfPresent(out, "creditsUsed", creditsUsed);
    WireJson::putIfPresent(out, "error", error);
    return out;
}
