/*
 * Converts the prepared person's reply from JSON and back. Reading goes through one reader that
 * gathers failures across the fields, and the outcome is checked once at the end; writing mirrors
 * the same keys.
 */
#include "network/EnsureConnectionPersonResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<EnsureConnectionPersonResponse> EnsureConnectionPersonResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // The values fill the struct by position, so their order must match the declaration. Swapping
    // the two ids or two of the `has...` flags would still compile and put values in the wrong
    // fields.
    EnsureConnectionPersonResponse out{r.required<bool>(u"success"),
                                       r.optional<qint64>(u"planId"),
                                       r.optional<qint64>(u"personId"),
                                       r.optional<ConnectionActionContact>(u"contact"),
                                       r.optional<bool>(u"hasJobDescription"),
                                       r.optional<bool>(u"hasResume"),
                                       r.optional<bool>(u"hasProfile"),
                                       r.optional<ConnectionActionStatuses>(u"actionStatuses"),
                                       r.optional<QString>(u"error")};
    // Fields read before a failure may already be filled, so `out` counts only when the reader is
    // content.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject EnsureConnectionPersonResponse::toJson() const
{
    // "success" is written even when false, since `fromJson` requires it.
    QJsonObject out{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(out, "planId", planId);
    WireJson::putIfPresent(out, "personId", personId);
    WireJson::putIfPresent(out, "contact", contact);
    WireJson::putIfPresent(out, "hasJobDescription", hasJobDescription);
    WireJson::putIfPresent(out, "hasResume", hasResume);
    WireJson::putIfPresent(out, "hasProfile", hasProfile);
    WireJson::putIfPresent(out, "actionStatuses", actionStatuses);
    WireJson::putIfPresent(out, "error", error);
    return out;
}
