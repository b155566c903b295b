/*
 * Reads saved preferences from JSON, writes them back in one form, and keeps the location scope
 * and its stored text in step. Reading handles each key separately, so an unusable value costs
 * only its own field, which then takes a fallback. Older key names and shapes are accepted for
 * experience and for state and province codes, but only the current ones are written, so loading
 * and saving moves an older copy forward. The fields are public and can be assigned without
 * checks, which is why toJson cleans the codes and the revision a second time.
 */
#include "preferences/JobPreferences.h"

#include "core/Json.h"

#include <QJsonArray>

#include <algorithm>

namespace {

using Reader = Json::ObjectReader;

// No list and an empty list are different results here: readCodes falls back to the older key only
// for the first.
std::optional<QStringList> stringList(const QJsonObject &object, QLatin1StringView key)
{
    return Json::decodeValue<QList<QString>>(object.value(key));
}

// Every element must name a band; one bad element drops the whole array.
std::optional<QSet<ExperienceRange>> rangeArray(const QJsonValue &value)
{
    const auto texts = Json::decodeValue<QList<QString>>(value);
    if (!texts)
        return std::nullopt;
    QSet<ExperienceRange> ranges;
    for (const QString &text : *texts) {
        const auto range = ExperienceRanges::fromRawValue(text);
        if (!range)
            return std::nullopt;
        ranges.insert(*range);
    }
    return ranges;
}

// The array wins whenever it can be read, even if it is empty. If one of its names is unknown, the
// whole array is rejected and the older single value is tried; if that names no band either, the
// set stays empty.
QSet<ExperienceRange> readExperienceRanges(const QJsonObject &object)
{
    if (auto ranges = rangeArray(object.value(QLatin1StringView("experienceRanges"))))
        return *ranges;
    const auto single = Json::fromValue<QString>(object.value(QLatin1StringView("experienceRange")));
    if (const auto range = single ? ExperienceRanges::fromRawValue(*single) : std::nullopt)
        return {*range};
    return {};
}

// The current key first, then the older one; a comma-separated string is no list.
QStringList readCodes(const QJsonObject &object, QLatin1StringView key, QLatin1StringView legacyKey)
{
    // An empty list under the current key is returned as it is, so a filter the user has cleared
    // is not refilled from the older key.
    if (auto codes = stringList(object, key))
        return *codes;
    return stringList(object, legacyKey).value_or(QStringList{});
}

// Membership is tested after trimming and upper-casing, so the allowed codes must be upper case.
// With "CA" allowed, " ca " and "CA" merge into one entry. "REMOTE" passes whatever the allowed
// set holds.
QSet<QString> normalizedLocationCodes(const QStringList &codes, const QSet<QString> &allowed)
{
    QSet<QString> out;
    for (const QString &code : codes) {
        const QString normalized = code.trimmed().toUpper();
        if (normalized == u"REMOTE" || allowed.contains(normalized))
            out.insert(normalized);
    }
    return out;
}

QJsonArray rangesArray(const QSet<ExperienceRange> &ranges)
{
    QStringList values;
    for (ExperienceRange range : ranges)
        values.append(ExperienceRanges::rawValue(range));
    // The iteration order of a QSet can change between runs; sorting makes equal sets produce
    // equal JSON.
    return Json::sortedArray(values);
}

} // namespace

// The scope and its text must change together, since operator== compares both and toJson writes
// only the text. Assigning locationFilterStorage directly leaves the scope at its old value.
void JobPreferences::setLocationFilter(LocationFilter filter)
{
    m_locationFilter = filter;
    locationFilterStorage = LocationFilters::rawValue(filter);
}

void JobPreferences::setLocationFilterValue(QStringView value)
{
    const QString normalized = LocationRegions::normalizedAPIValue(value);
    // A region list matches no scope name, so its scope comes from legacyFilter, while the storage
    // keeps the whole normalised list.
    m_locationFilter = LocationFilters::fromRawValue(normalized).value_or(LocationRegions::legacyFilter(normalized));
    locationFilterStorage = normalized;
}

bool JobPreferences::hasCustomLocationFilterValue() const
{
    // The stored text is tested rather than m_locationFilter, because the latter holds one of the
    // scopes even when the text is a region list.
    return !LocationFilters::fromRawValue(locationFilterStorage).has_value();
}

std::optional<JobPreferences> JobPreferences::fromJsonValue(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return fromJson(value.toObject());
}

// No path here returns nullopt: an empty object still yields preferences, made of fallbacks.
std::optional<JobPreferences> JobPreferences::fromJson(const QJsonObject &object)
{
    Reader json(object, Json::KeyStyle::Exact);
    JobPreferences p;
    // The fallbacks of these flags repeat the member initialisers in the class. Change both
    // together, or a missing key will read differently from a default object.
    p.wantsPM = json.lenient<bool>(u"wantsPM").value_or(false);
    p.wantsStrategyOps = json.lenient<bool>(u"wantsStrategyOps").value_or(false);
    p.wantsPartnerships = json.lenient<bool>(u"wantsPartnerships").value_or(false);
    p.needsSponsorship = json.lenient<bool>(u"needsSponsorship").value_or(false);
    p.experienceFilterActive = json.lenient<bool>(u"experienceFilterActive").value_or(false);
    p.notificationsFavoritesOnly = json.lenient<bool>(u"notificationsFavoritesOnly").value_or(false);
    p.favoritesDailyDigest = json.lenient<bool>(u"favoritesDailyDigest").value_or(true);

    // The scope is matched on the text as sent; the stored value is its normal form.
    const QString location = json.lenient<QString>(u"locationFilter").value_or(QStringLiteral("us"));
    p.m_locationFilter = LocationFilters::fromRawValue(location).value_or(LocationRegions::legacyFilter(location));
    p.locationFilterStorage = LocationRegions::normalizedAPIValue(location);

    const auto modality = json.lenient<QString>(u"jobModality");
    p.jobModality = JobModalities::fromRawValue(modality.value_or(QString())).value_or(JobModality::FullTime);
    p.experienceRanges = readExperienceRanges(object);

    const auto years = json.lenient<int>(u"candidateExperienceYears");
    // Values out of range are dropped, not clamped: 0 and 60 are kept, while -1 and 61 leave the
    // years unset.
    if (years && *years >= 0 && *years <= 60)
        p.candidateExperienceYears = years;
    p.experienceFilterVersion = json.lenient<qint64>(u"experienceFilterVersion").value_or(0);

    // Role names are kept as sent, in their order and without a check against the known families.
    p.wantedJobFunctions = stringList(object, QLatin1StringView("wantedJobFunctions")).value_or(QStringList{});
    // Kept as an optional because the flag below looks at it again. A flag that was sent wins even
    // over a non-empty list; without one, a missing or empty list gives false.
    const auto levels = stringList(object, QLatin1StringView("internshipLevels"));
    p.internshipLevels = levels.value_or(QStringList{});
    // Older copies lack the flag: a saved non-empty list was an explicit choice.
    p.internshipLevelsExplicitlySet = json.lenient<bool>(u"internshipLevelsExplicitlySet")
                                          .value_or(levels && !levels->isEmpty());
    p.notificationFrequency = json.lenient<QString>(u"notificationFrequency").value_or(QStringLiteral("realtime"));

    p.usStateFilters = normalizedUSStateCodes(
        readCodes(object, QLatin1StringView("usStates"), QLatin1StringView("usStateFilters")));
    p.caProvinceFilters = normalizedCanadaProvinceCodes(
        readCodes(object, QLatin1StringView("caProvinces"), QLatin1StringView("caProvinceFilters")));
    // A negative revision such as -3 becomes 0. The explicit template argument is needed because
    // the literal 0 is an int and the other operand a qint64.
    p.discoveryPreferenceRevision = std::max<qint64>(0, json.lenient<qint64>(u"discoveryPreferenceRevision").value_or(0));
    return p;
}

QJsonObject JobPreferences::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("wantsPM"), wantsPM);
    o.insert(QStringLiteral("wantsStrategyOps"), wantsStrategyOps);
    o.insert(QStringLiteral("wantsPartnerships"), wantsPartnerships);
    o.insert(QStringLiteral("locationFilter"), locationFilterStorage);
    o.insert(QStringLiteral("needsSponsorship"), needsSponsorship);
    o.insert(QStringLiteral("jobModality"), JobModalities::rawValue(jobModality));
    o.insert(QStringLiteral("experienceRanges"), rangesArray(experienceRanges));
    o.insert(QStringLiteral("wantedJobFunctions"), QJsonArray::fromStringList(wantedJobFunctions));
    // With no years set the key is left out entirely, and fromJson reads its absence as no years
    // again.
    if (candidateExperienceYears)
        o.insert(QStringLiteral("candidateExperienceYears"), *candidateExperienceYears);
    o.insert(QStringLiteral("experienceFilterVersion"), experienceFilterVersion);
    o.insert(QStringLiteral("experienceFilterActive"), experienceFilterActive);
    // Like the roles above, the levels keep their list order; only the set-based fields are
    // sorted.
    o.insert(QStringLiteral("internshipLevels"), QJsonArray::fromStringList(internshipLevels));
    o.insert(QStringLiteral("internshipLevelsExplicitlySet"), internshipLevelsExplicitlySet);
    o.insert(QStringLiteral("favoritesDailyDigest"), favoritesDailyDigest);
    o.insert(QStringLiteral("notificationsFavoritesOnly"), notificationsFavoritesOnly);
    o.insert(QStringLiteral("notificationFrequency"), notificationFrequency);
    // Directly assigned codes are not validated, so they are normalised on the way out.
    o.insert(QStringLiteral("usStates"), Json::sortedArray(normalizedUSStateCodes(usStateFilters).values()));
    o.insert(QStringLiteral("caProvinces"), Json::sortedArray(normalizedCanadaProvinceCodes(caProvinceFilters).values()));
    o.insert(QStringLiteral("discoveryPreferenceRevision"), std::max<qint64>(0, discoveryPreferenceRevision));
    return o;
}

// Values are compared as stored, without normalising: the same roles in another order, or "ca"
// against "CA" in the codes, count as different. The list is written by hand, so a new field must
// be added here as well as in fromJson and toJson, or changes to it go unnoticed.
bool JobPreferences::operator==(const JobPreferences &other) const
{
    return wantsPM == other.wantsPM && wantsStrategyOps == other.wantsStrategyOps
        && wantsPartnerships == other.wantsPartnerships && m_locationFilter == other.m_locationFilter
        && locationFilterStorage == other.locationFilterStorage && needsSponsorship == other.needsSponsorship
        && jobModality == other.jobModality && experienceRanges == other.experienceRanges
        && candidateExperienceYears == other.candidateExperienceYears
        && experienceFilterVersion == other.experienceFilterVersion
        && experienceFilterActive == other.experienceFilterActive && wantedJobFunctions == other.wantedJobFunctions
        && internshipLevels == other.internshipLevels
        && internshipLevelsExplicitlySet == other.internshipLevelsExplicitlySet
        && favoritesDailyDigest == other.favoritesDailyDigest
        && notificationsFavoritesOnly == other.notificationsFavoritesOnly
        && notificationFrequency == other.notificationFrequency && usStateFilters == other.usStateFilters
        && caProvinceFilters == other.caProvinceFilters
        && discoveryPreferenceRevision == other.discoveryPreferenceRevision;
}

QSet<QString> JobPreferences::normalizedUSStateCodes(const QStringList &codes)
{
    return normalizedLocationCodes(codes, LocationRegions::usStateCodes());
}

// Goes through the list overload, so entries that differ only in case or outer spaces merge and
// the result can be smaller than the input.
QSet<QString> JobPreferences::normalizedUSStateCodes(const QSet<QString> &codes)
{
    return normalizedUSStateCodes(codes.values());
}

QSet<QString> JobPreferences::normalizedCanadaProvinceCodes(const QStringList &codes)
{
    // Each country checks against its own table, so a code that only the other country knows is
    // dropped, while "REMOTE" passes in both.
    return normalizedLocationCodes(codes, LocationRegions::canadaProvinceCodes());
}

QSet<QString> JobPreferences::normalizedCanadaProvinceCodes(const QSet<QString> &codes)
{
    return normalizedCanadaProvinceCodes(codes.values());
}
