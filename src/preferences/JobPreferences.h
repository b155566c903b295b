#pragma once

#include "jobs/ExperienceRange.h"
#include "jobs/JobModality.h"
#include "jobs/LocationFilter.h"
#include "jobs/LocationRegion.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <optional>

// The saved discovery preferences of the signed-in user: role families, location scope
// with state and province filters, modality, experience, internship levels, alert choices
// and the server's revision. Stored as JSON under "pellora_mac_preferences" and exchanged
// with the preferences endpoint in the same form (camelCase keys).
class JobPreferences
{
public:
    struct LegacyRoleBooleans
    {
        bool wantsPM = false;
        bool wantsStrategyOps = false;
        bool wantsPartnerships = false;

        bool operator==(const LegacyRoleBooleans &) const = default;
    };

    bool wantsPM = false;
    bool wantsStrategyOps = false;
    bool wantsPartnerships = false;
    // Always the server string of `locationFilter()` or a normalised region list.
    QString locationFilterStorage = QStringLiteral("us");
    bool needsSponsorship = false;
    JobModality jobModality = JobModality::FullTime;
    QSet<ExperienceRange> experienceRanges;
    std::optional<int> candidateExperienceYears; // 0 to 60 when read from JSON
    qint64 experienceFilterVersion = 0;
    bool experienceFilterActive = false;
    QStringList wantedJobFunctions; // JobFunction server strings; empty means all roles
    QStringList internshipLevels;   // InternshipLevel server strings
    bool internshipLevelsExplicitlySet = false;
    bool favoritesDailyDigest = true;
    bool notificationsFavoritesOnly = false;
    QString notificationFrequency = QStringLiteral("realtime");
    QSet<QString> usStateFilters;
    QSet<QString> caProvinceFilters;
    qint64 discoveryPreferenceRevision = 0;

    // The legacy scope; writing it also writes its server string to `locationFilterStorage`.
    LocationFilter locationFilter() const { return m_locationFilter; }
    void setLocationFilter(LocationFilter filter);
    // Stores the normalised form of `value` and derives the scope from it.
    void setLocationFilterValue(QStringView value);
    // True when the stored location is a region list rather than one of the three scopes.
    bool hasCustomLocationFilterValue() const;

    // Lenient: fails only when the value is not an object; bad keys take their fallbacks.
    static std::optional<JobPreferences> fromJson(const QJsonObject &object);
    static std::optional<JobPreferences> fromJsonValue(const QJsonValue &value);
    QJsonObject toJson() const;

    bool operator==(const JobPreferences &other) const;

    // Trimmed, upper-cased codes that are "REMOTE" or a known state or province.
    static QSet<QString> normalizedUSStateCodes(const QStringList &codes);
    static QSet<QString> normalizedUSStateCodes(const QSet<QString> &codes);
    static QSet<QString> normalizedCanadaProvinceCodes(const QStringList &codes);
    static QSet<QString> normalizedCanadaProvinceCodes(const QSet<QString> &codes);

    // Role lists: trimmed, lower-cased known families, sorted and unique; all fourteen
    // collapse to the empty list, which means all roles.
    static QStringList canonicalJobFunctions(const QStringList &functions);
    static LegacyRoleBooleans legacyRoleBooleans(const QStringList &functions);
    static QStringList jobFunctionsFromLegacyBooleans(bool wantsPM, bool wantsStrategyOps, bool wantsPartnerships);
    static bool isJobFunctionEnabledForAllRolesUI(const QString &function, const QStringList &functions);
    static QStringList toggledJobFunctionsForAllRolesUI(const QStringList &functions, const QString &function,
                                                        bool enabled);

    // Request values of the state and province filters: sorted codes joined by ",".
    std::optional<QString> usStateFilterAPIValue() const;
    std::optional<QString> caProvinceFilterAPIValue() const;
    // The same, but only when the regions include the US or Canada respectively.
    std::optional<QString> usStateFilterAPIValue(const LocationRegionSet &regions) const;
    std::optional<QString> caProvinceFilterAPIValue(const LocationRegionSet &regions) const;

    // This copy's edits since `baseline`, laid over the newer `server` copy.
    JobPreferences rebased(const JobPreferences &server, const JobPreferences &baseline) const;

    QString onboardingRoleSummary() const;
    QString onboardingLocationSummary() const;
    QString onboardingModalitySummary() const;

private:
    LocationFilter m_locationFilter = LocationFilter::UsOnly;
};
