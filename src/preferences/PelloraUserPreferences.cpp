/*
 * Converts the account preferences between JSON and a plain struct. Reading goes through one
 * reader that gathers failures and is checked once at the end, so the caller gets a whole value or
 * nothing. Writing emits the required keys unconditionally and an optional key only when its field
 * holds a value.
 */
#include "preferences/PelloraUserPreferences.h"

#include <QJsonArray>

namespace {
// Passes on "no list" as nullopt instead of an empty list, so toJson can leave the key out again.
std::optional<QStringList> strings(Json::ObjectReader &r, QStringView field)
{
    auto list = r.optional<QList<QString>>(field);
    return list ? std::optional(QStringList(*list)) : std::nullopt;
}
} // namespace

std::optional<PelloraUserPreferences> PelloraUserPreferences::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    PelloraUserPreferences p;
    p.wantsPM = r.required<bool>(u"wantsPM");
    p.wantsStrategyOps = r.required<bool>(u"wantsStrategyOps");
    p.wantsPartnerships = r.required<bool>(u"wantsPartnerships");
    p.locationFilter = r.required<QString>(u"locationFilter");
    p.needsSponsorship = r.required<bool>(u"needsSponsorship");
    // Modality, ranges, levels and roles stay raw text here, so a value this client does not know
    // does not fail the read.
    p.jobModality = r.optional<QString>(u"jobModality");
    p.experienceRange = r.optional<QString>(u"experienceRange");
    p.experienceRanges = strings(r, u"experienceRanges");
    p.candidateExperienceYears = r.optional<int>(u"candidateExperienceYears");
    p.experienceFilterVersion = r.optional<int>(u"experienceFilterVersion");
    p.experienceFilterActive = r.optional<bool>(u"experienceFilterActive");
    p.wantedJobFunctions = strings(r, u"wantedJobFunctions");
    p.internshipLevels = strings(r, u"internshipLevels");
    p.favoritesDailyDigest = r.optional<bool>(u"favoritesDailyDigest");
    p.notificationsFavoritesOnly = r.optional<bool>(u"notificationsFavoritesOnly");
    p.notificationFrequency = r.optional<QString>(u"notificationFrequency");
    p.usStates = strings(r, u"usStates");
    p.caProvinces = strings(r, u"caProvinces");
    p.discoveryPreferenceRevision = r.optional<int>(u"discoveryPreferenceRevision");
    // A failed read may have left p partly filled with defaults, so it is dropped as a whole.
    return r.ok() ? std::optional(p) : std::nullopt;
}

QJsonObject PelloraUserPreferences::toJson() const
{
    QJsonObject o{{"wantsPM", wantsPM},
                  {"wantsStrategyOps", wantsStrategyOps},
                  {"wantsPartnerships", wantsPartnerships},
                  {"locationFilter", locationFilter},
                  {"needsSponsorship", needsSponsorship}};
    // Tests whether the optional holds a value, not the value itself: false, 0 and an empty list
    // are still written. The QVariant step lets one lambda serve text, numbers, flags and lists; a
    // field of a type JSON cannot represent would end up as a string or null.
    auto put = [&o](const char *key, const auto &value) {
        if (value)
            o.insert(QLatin1String(key), QJsonValue::fromVariant(QVariant::fromValue(*value)));
    };
    put("jobModality", jobModality);
    put("experienceRange", experienceRange);
    put("experienceRanges", experienceRanges);
    put("candidateExperienceYears", candidateExperienceYears);
    put("experienceFilterVersion", experienceFilterVersion);
    put("experienceFilterActive", experienceFilterActive);
    put("wantedJobFunctions", wantedJobFunctions);
    put("internshipLevels", internshipLevels);
    put("favoritesDailyDigest", favoritesDailyDigest);
    put("notificationsFavoritesOnly", notificationsFavoritesOnly);
    put("notificationFrequency", notificationFrequency);
    put("usStates", usStates);
    put("caProvinces", caProvinces);
    put("discoveryPreferenceRevision", discoveryPreferenceRevision);
    return o;
}
