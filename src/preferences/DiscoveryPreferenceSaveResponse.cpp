/*
 * Decodes a save reply in two steps: the flag, message and top-level revision are read first, then
 * the preferences are picked from one of three places and the winning revision is written into
 * them. A failure in either step ends the decode with an error, so a caller never gets a
 * half-filled response.
 */
#include "preferences/DiscoveryPreferenceSaveResponse.h"

#include "net/APIResponses.h"

namespace {

Json::DecodeError failure(const QString &message) { return Json::DecodeError{message}; }

std::optional<JobPreferences> preferencesFrom(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return JobPreferences::fromJson(APIResponses::camelCaseKeys(value.toObject()));
}

struct ChosenPreferences
{
    JobPreferences preferences;
    std::optional<qint64> snapshotRevision;
};

// The first key present decides: a null or malformed "authoritativePreferences" is an error even
// if a good "preferences" follows. Only the snapshot hands back a revision beside its preferences.
Result<ChosenPreferences, Json::DecodeError> choosePreferences(const QJsonObject &object)
{
    for (const char *key : {"authoritativePreferences", "preferences"}) {
        if (!object.contains(QLatin1String(key)))
            continue;
        if (auto preferences = preferencesFrom(object.value(QLatin1String(key))))
            return ChosenPreferences{*preferences, std::nullopt};
        return failure(QStringLiteral("Malformed preferences in \"%1\"").arg(QLatin1String(key)));
    }
    if (object.contains(QStringLiteral("authoritativeSnapshot"))) {
        const QJsonValue snapshot = object.value(QStringLiteral("authoritativeSnapshot"));
        if (!snapshot.isObject())
            return failure(QStringLiteral("Malformed authoritative preference snapshot"));
        auto r = APIResponses::reader(snapshot.toObject());
        const auto revision = r.optional<qint64>(u"discoveryPreferenceRevision");
        const auto preferences = preferencesFrom(r.object().value(QStringLiteral("preferences")));
        if (!r.ok() || !preferences)
            return failure(QStringLiteral("Malformed authoritative preference snapshot"));
        return ChosenPreferences{*preferences, revision};
    }
    return failure(QStringLiteral("Missing authoritative preference snapshot"));
}

} // namespace

Result<DiscoveryPreferenceSaveResponse, Json::DecodeError>
DiscoveryPreferenceSaveResponse::decode(const QJsonObject &raw)
{
    auto r = APIResponses::reader(raw);
    DiscoveryPreferenceSaveResponse response;
    // A reply with no flag counts as not successful.
    response.success = r.optional<bool>(u"success").value_or(false);
    response.message = r.has(u"error") ? r.optional<QString>(u"error") : r.optional<QString>(u"message");
    const auto topRevision = r.optional<qint64>(u"discoveryPreferenceRevision");
    if (!r.ok())
        return failure(QStringLiteral("Malformed \"%1\"").arg(r.failure()));

    auto chosen = choosePreferences(r.object());
    if (!chosen.ok())
        return chosen.error();
    response.authoritativePreferences = chosen.value().preferences;
    // With 7 at the top and 5 in the snapshot, 7 is stored; a top-level 0 also wins, since
    // presence is what is tested. With neither, the revision decoded with the preferences stays.
    if (const auto revision = topRevision ? topRevision : chosen.value().snapshotRevision)
        response.authoritativePreferences.discoveryPreferenceRevision = *revision < 1 ? 0 : *revision;
    return response;
}
