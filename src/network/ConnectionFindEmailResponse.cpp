/*
 * Reads and writes the reply to an e-mail lookup, from the chosen address down to the list of
 * single attempts. The fields for source, confidence and usability here speak of the reply as a
 * whole, while each attempt carries its own.
 */
#include "network/ConnectionFindEmailResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ConnectionFindEmailResponse> ConnectionFindEmailResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // An address isn't mandatory: {"success": true} alone is a valid reply with no e-mail, so
    // success doesn't prove that one was found. The order follows the header, as the struct is
    // filled by position.
    ConnectionFindEmailResponse out{r.required<bool>(u"success"),
                                    r.optional<QString>(u"status"),
                                    r.optional<QString>(u"email"),
                                    r.optional<QString>(u"source"),
                                    r.optional<double>(u"confidence"),
                                    r.optional<QString>(u"verificationStatus"),
                                    r.optional<bool>(u"acceptAll"),
                                    r.optional<bool>(u"usable"),
                                    r.optional<QList<ConnectionEmailProviderAttempt>>(u"providerAttempts"),
                                    r.optional<bool>(u"cached"),
                                    r.optional<qint64>(u"creditsUsed"),
                                    r.optional<QString>(u"error")};
    // All or nothing: a malformed attempt costs the caller the address as well, even when the
    // address itself was read.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ConnectionFindEmailResponse::toJson() const
{
    // Written even when false, so that the object can be read back by fromJson.
    QJsonObject out{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(out, "status", status);
    WireJson::putIfPresent(out, "email", email);
    WireJson::putIfPresent(out, "source", source);
    WireJson::putIfPresent(out, "confidence", confidence);
    WireJson::putIfPresent(out, "verificationStatus", verificationStatus);
    WireJson::putIfPresent(out, "acceptAll", acceptAll);
    WireJson::putIfPresent(out, "usable", usable);
    WireJson::putIfPresent(out, "providerAttempts", providerAttempts);
    WireJson::putIfPresent(out, "cached", cached);
    WireJson::putIfPresent(out, "creditsUsed", creditsUsed);
    WireJson::putIfPresent(out, "error", error);
    return out;
}
