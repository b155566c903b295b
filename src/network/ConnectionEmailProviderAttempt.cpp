/*
 * Converts one provider's attempt at an e-mail lookup to and from JSON and hashes it. Its fields
 * are all optional, so an attempt records just what the server reported about it.
 */
#include "network/ConnectionEmailProviderAttempt.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ConnectionEmailProviderAttempt> ConnectionEmailProviderAttempt::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // Filled in the header's order. The flags emailFound and usable sit side by side with the same
    // type, so swapping them would compile and exchange their meanings. The credits are read as a
    // whole number, whereas the confidence may have a fraction.
    ConnectionEmailProviderAttempt out{r.optional<QString>(u"provider"),
                                       r.optional<QString>(u"status"),
                                       r.optional<bool>(u"emailFound"),
                                       r.optional<bool>(u"usable"),
                                       r.optional<qint64>(u"creditsUsed"),
                                       r.optional<QString>(u"verificationStatus"),
                                       r.optional<double>(u"confidence"),
                                       r.optional<bool>(u"employmentVerified"),
                                       r.optional<QString>(u"errorCode")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ConnectionEmailProviderAttempt::toJson() const
{
    QJsonObject out;
    WireJson::putIfPresent(out, "provider", provider);
    WireJson::putIfPresent(out, "status", status);
    // A flag that is present but false is still written: the test is whether the optional holds a
    // value, not what the value is.
    WireJson::putIfPresent(out, "emailFound", emailFound);
    WireJson::putIfPresent(out, "usable", usable);
    WireJson::putIfPresent(out, "creditsUsed", creditsUsed);
    WireJson::putIfPresent(out, "verificationStatus", verificationStatus);
    WireJson::putIfPresent(out, "confidence", confidence);
    WireJson::putIfPresent(out, "employmentVerified", employmentVerified);
    WireJson::putIfPresent(out, "errorCode", errorCode);
    return out;
}

size_t qHash(const ConnectionEmailProviderAttempt &value, size_t seed)
{
    FieldHasher h(seed);
    // Takes in all nine fields, matching the defaulted equality; attempts by the same provider
    // with different outcomes are separate keys.
    h << value.provider << value.status << value.emailFound << value.usable << value.creditsUsed << value.verificationStatus << value.confidence << value.employmentVerified << value.errorCode;
    return h.result();
}
