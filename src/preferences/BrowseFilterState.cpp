/*
 * Holds the browse filters in force, seeded from preferences and then changed for the session.
 * Filter writes pass through one helper that signals only real differences. Committing is a
 * separate step that raises a generation number and may notify the sidebar counts; the plain
 * setters do not do it themselves. The state is read back as a copy of the preferences, as request
 * values for new jobs and as strings for QML.
 */
#include "preferences/BrowseFilterState.h"

#include "core/AppEvents.h"
#include "core/PropertySetter.h"
#include "preferences/SortedTexts.h"

#include <QQmlEngine>

#include <algorithm>

namespace {

const QSet<InternshipLevel> &allInternshipLevels()
{
    static const QSet<InternshipLevel> levels(InternshipLevels::allCases().cbegin(), InternshipLevels::allCases().cend());
    return levels;
}

// Unknown names are dropped: QML hands in plain strings.
template<typename T, typename FromRaw>
QSet<T> parsedValues(const QStringList &raws, FromRaw fromRaw)
{
    // A set, so repeated names collapse into one value, and a list with no known name gives an
    // empty set.
    QSet<T> out;
    for (const QString &raw : raws) {
        if (const auto value = fromRaw(raw))
            out.insert(*value);
    }
    return out;
}

// Writes `value` into `field` and emits `changed`, then `filtersChanged`, only when it differs.
template<typename T, typename Signal>
void assign(BrowseFilterState *state, T &field, const T &value, Signal changed)
{
    if (assignProperty(field, value, state, changed))
        emit state->filtersChanged();
}

} // namespace

BrowseFilterState::BrowseFilterState(PreferencesSource preferences, QObject *parent)
    : QObject(parent), m_preferences(std::move(preferences))
{
    // Calls the source at once, so it must be callable when passed in. Nothing is connected yet,
    // so the signals of this first seed reach no listener.
    writeSeed(seedOf(m_preferences()));
}

BrowseFilterState &BrowseFilterState::shared()
{
    // Lives as long as the process.
    static auto *state = new BrowseFilterState([] { return JobPreferences{}; });
    // Until setPreferencesSource is called, a reset of this instance goes back to
    // default-constructed preferences.
    return *state;
}

BrowseFilterState *BrowseFilterState::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would own the singleton and delete it on teardown, while C++
    // callers of shared() still use it.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

// Filters already in force stay as they are; the new source is read at the next resetToDefaults.
void BrowseFilterState::setPreferencesSource(PreferencesSource preferences)
{
    m_preferences = std::move(preferences);
}

void BrowseFilterState::assignModality(JobModality modality)
{
    assign(this, m_modality, modality, &BrowseFilterState::modalityChanged);
}

void BrowseFilterState::setLocationFilters(const LocationRegionSet &regions)
{
    assign(this, m_locationFilters, regions, &BrowseFilterState::locationFiltersChanged);
}

void BrowseFilterState::setInternshipLevels(const QSet<InternshipLevel> &levels)
{
    assign(this, m_internshipLevels, levels, &BrowseFilterState::internshipLevelsChanged);
}

void BrowseFilterState::setWorkArrangements(const QSet<JobWorkArrangement> &arrangements)
{
    assign(this, m_workArrangements, arrangements, &BrowseFilterState::workArrangementsChanged);
}

void BrowseFilterState::setSponsorshipFilter(SponsorshipFilterMode mode)
{
    assign(this, m_sponsorshipFilter, mode, &BrowseFilterState::sponsorshipFilterChanged);
}

// State and province codes are normalised here, so later comparisons with the seeded codes set
// normalised lists against normalised lists.
BrowseFilterState::Seed BrowseFilterState::seedOf(const JobPreferences &preferences)
{
    return {preferences.jobModality, LocationRegions::browseDefaults(preferences.locationFilterStorage),
            internshipLevelsFrom(preferences), JobPreferences::normalizedUSStateCodes(preferences.usStateFilters),
            JobPreferences::normalizedCanadaProvinceCodes(preferences.caProvinceFilters)};
}

// The plain modality write, not setModality: the levels are exactly the seeded ones.
void BrowseFilterState::writeSeed(const Seed &seed)
{
    // Each write signals on its own, so a directly connected listener of filtersChanged can run
    // while the regions and levels still hold their old values. The generation is raised only
    // after the whole seed is written.
    assignModality(seed.modality);
    setLocationFilters(seed.regions);
    setInternshipLevels(seed.levels);
    m_seededUSStateFilters = seed.usStates;
    m_seededCAProvinceFilters = seed.caProvinces;
}

void BrowseFilterState::clearSessionOnlyFilters()
{
    setWorkArrangements({});
    setSponsorshipFilter(SponsorshipFilterMode::All);
}

void BrowseFilterState::seedFromPreferences(const JobPreferences &preferences, bool resetSessionOnlyFilters,
                                            bool commitChange)
{
    // Taken before any write, so that the net effect decides whether to commit, however many
    // signals the writes send.
    const auto before = std::make_tuple(m_modality, m_locationFilters, m_internshipLevels, m_workArrangements,
                                        m_sponsorshipFilter);
    const Seed seed = seedOf(preferences);
    // Must be worked out before writeSeed, which overwrites the seeded codes it compares with.
    const bool seedsChanged = seed.usStates != m_seededUSStateFilters || seed.caProvinces != m_seededCAProvinceFilters;
    writeSeed(seed);
    if (resetSessionOnlyFilters)
        clearSessionOnlyFilters();
    const bool filtersChanged = before != std::make_tuple(m_modality, m_locationFilters, m_internshipLevels,
                                                          m_workArrangements, m_sponsorshipFilter);
    // Without commitChange the filters are still written and their own signals still sent; only
    // the generation and the app-wide events are held back.
    if (!commitChange || (!filtersChanged && !seedsChanged))
        return;
    announceSeedChange(seedsChanged);
}

// A change of the saved state or province codes alone moves the sidebar counts and the
// feed as well, although no browse filter changed.
void BrowseFilterState::announceSeedChange(bool seedsChanged)
{
    // If a seed changes just the modality, the generation rises and no app event is sent. If a
    // state code changes too, both app events follow.
    commitFilterChange(seedsChanged);
    if (seedsChanged)
        emit AppEvents::shared().pelloraJobFeedPreferencesDidChange();
}

void BrowseFilterState::setModality(JobModality modality)
{
    assignModality(modality);
    // Leaving internships clears the levels, so a chosen subset is lost and coming back selects
    // every level. Moving between two modalities that both include internships keeps the subset.
    if (!JobModalities::includesInternships(modality))
        setInternshipLevels({});
    else if (m_internshipLevels.isEmpty())
        setInternshipLevels(allInternshipLevels());
}

void BrowseFilterState::raiseGeneration()
{
    ++m_filterGeneration;
    emit filterGenerationChanged();
}

// The generation moves first, so listeners of the notification already see it.
void BrowseFilterState::commitFilterChange(bool notifySidebarCounts)
{
    raiseGeneration();
    if (notifySidebarCounts)
        emit AppEvents::shared().pelloraBrowseFiltersDidChange();
}

void BrowseFilterState::selectAllInternshipLevels()
{
    setInternshipLevels(allInternshipLevels());
    // Raised even when every level was already selected; the sidebar counts are not notified.
    raiseGeneration();
}

// Always commits, even when nothing changed, so a reset always reloads.
void BrowseFilterState::resetToDefaults()
{
    // The defaults are what the preferences source returns now, not the fixed values
    // hasNonDefaultFilters tests against.
    const Seed seed = seedOf(m_preferences());
    const bool seedsChanged = seed.usStates != m_seededUSStateFilters || seed.caProvinces != m_seededCAProvinceFilters;
    writeSeed(seed);
    clearSessionOnlyFilters();
    announceSeedChange(seedsChanged);
}

// Work arrangements and sponsorship last only for the session, so the copy keeps whatever
// `applyingTo` holds for them.
JobPreferences BrowseFilterState::preferenceSnapshot(const JobPreferences &applyingTo) const
{
    JobPreferences out = applyingTo;
    out.setLocationFilterValue(LocationRegions::apiBrowseValue(m_locationFilters));
    out.jobModality = m_modality;
    const bool internships = JobModalities::includesInternships(m_modality);
    out.internshipLevels = internships ? sortedTexts(m_internshipLevels, InternshipLevels::rawValue) : QStringList{};
    // With internships included, an empty selection is marked as explicit and is read back as
    // empty. Without them the flag is false, so internshipLevelsFrom gives all levels if the
    // modality later includes internships.
    out.internshipLevelsExplicitlySet = internships;
    return out;
}

NewJobsFilterSnapshot BrowseFilterState::newJobsFilterSnapshot(const JobPreferences &preferences) const
{
    NewJobsFilterSnapshot s;
    s.sponsorshipFilter = m_sponsorshipFilter;
    s.locationFilter = locationString();
    s.jobModality = JobModalities::rawValue(m_modality);
    // Canonical, so an unnormalised saved list never reaches a request.
    s.jobFunctions = JobPreferences::canonicalJobFunctions(preferences.wantedJobFunctions);
    s.internshipLevels = internshipLevelsAPIValue();
    s.workArrangements = workArrangementsAPIValue();
    if (JobModalities::includesFullTime(m_modality) && !preferences.experienceRanges.isEmpty())
        s.experienceRanges = sortedTexts(preferences.experienceRanges, ExperienceRanges::rawValue);
    // The codes come from the preferences passed in, not from the seeded ones, combined with the
    // regions now selected.
    s.usStates = preferences.usStateFilterAPIValue(m_locationFilters);
    s.caProvinces = preferences.caProvinceFilterAPIValue(m_locationFilters);
    s.preferenceRevision = preferences.discoveryPreferenceRevision;
    return s;
}

bool BrowseFilterState::hasNonDefaultFilters() const
{
    // Measured against fixed values, full time and the US region alone. A state freshly seeded
    // from other preferences therefore already counts as non-default.
    if (m_modality != JobModality::FullTime)
        return true;
    if (m_locationFilters.size() != 1 || !m_locationFilters.contains(LocationRegion::Us))
        return true;
    if (!m_internshipLevels.isEmpty()
        && (!JobModalities::includesInternships(m_modality) || m_internshipLevels.size() != 4))
        return true;
    return !m_workArrangements.isEmpty() || m_sponsorshipFilter != SponsorshipFilterMode::All;
}

std::optional<QStringList> BrowseFilterState::internshipLevelsAPIValue() const
{
    if (m_internshipLevels.isEmpty())
        return std::nullopt;
    return sortedTexts(m_internshipLevels, InternshipLevels::rawValue);
}

std::optional<QString> BrowseFilterState::workArrangementsAPIValue() const
{
    // None selected and all selected both mean no restriction, so the value is left out. Comparing
    // sizes is enough because a set holds no duplicates.
    if (m_workArrangements.isEmpty() || m_workArrangements.size() == JobWorkArrangements::allCases().size())
        return std::nullopt;
    return sortedTexts(m_workArrangements, JobWorkArrangements::rawValue).join(u',');
}

QString BrowseFilterState::locationString() const { return LocationRegions::apiBrowseValue(m_locationFilters); }

QString BrowseFilterState::locationDisplaySummary() const
{
    return LocationRegions::browseDisplaySummary(m_locationFilters);
}

QString BrowseFilterState::workArrangementDisplaySummary() const
{
    if (m_workArrangements.isEmpty() || m_workArrangements.size() == JobWorkArrangements::allCases().size())
        return QStringLiteral("Arrangement");
    const QStringList names = sortedTexts(m_workArrangements, JobWorkArrangements::displayName);
    if (names.size() <= 2)
        return names.join(QStringLiteral(", "));
    // Three names A, B and C out of a larger choice give "A, B +1". The two-string arg fills %1
    // and %2 together and leaves %3 for the count.
    return QStringLiteral("%1, %2 +%3").arg(names[0], names[1]).arg(names.size() - 2);
}

QSet<InternshipLevel> BrowseFilterState::internshipLevelsFrom(const JobPreferences &preferences)
{
    if (!JobModalities::includesInternships(preferences.jobModality))
        return {};
    // Unknown names are dropped first, so a saved list holding nothing else counts as empty: it
    // means all levels unless the explicit flag is set.
    const auto levels = parsedValues<InternshipLevel>(preferences.internshipLevels, InternshipLevels::fromRawValue);
    // An explicitly chosen empty list stays empty; otherwise nothing saved means all.
    if (!levels.isEmpty() || preferences.internshipLevelsExplicitlySet)
        return levels;
    return allInternshipLevels();
}

QString BrowseFilterState::modalityValue() const { return JobModalities::rawValue(m_modality); }

// Writes the modality alone and leaves the levels untouched, whereas selectModality also clears or
// fills them. Both ignore an unknown name.
void BrowseFilterState::setModalityValue(const QString &modality)
{
    if (const auto value = JobModalities::fromRawValue(modality))
        assignModality(*value);
}

void BrowseFilterState::selectModality(const QString &modality)
{
    if (const auto value = JobModalities::fromRawValue(modality))
        setModality(*value);
}

QStringList BrowseFilterState::locationFilterValues() const
{
    // QSet has no fixed iteration order, so the values go through sortedTexts rather than straight
    // to QML.
    return sortedTexts(m_locationFilters, LocationRegions::rawValue);
}

void BrowseFilterState::setLocationFilterValues(const QStringList &regions)
{
    // An unknown name is dropped from the list, not a reason to ignore the write: a list of only
    // unknown names empties the filter. The level and arrangement setters work the same way.
    setLocationFilters(parsedValues<LocationRegion>(regions, LocationRegions::fromRawValue));
}

QStringList BrowseFilterState::internshipLevelValues() const
{
    return sortedTexts(m_internshipLevels, InternshipLevels::rawValue);
}

void BrowseFilterState::setInternshipLevelValues(const QStringList &levels)
{
    setInternshipLevels(parsedValues<InternshipLevel>(levels, InternshipLevels::fromRawValue));
}

QStringList BrowseFilterState::workArrangementValues() const
{
    return sortedTexts(m_workArrangements, JobWorkArrangements::rawValue);
}

void BrowseFilterState::setWorkArrangementValues(const QStringList &arrangements)
{
    setWorkArrangements(parsedValues<JobWorkArrangement>(arrangements, JobWorkArrangements::fromRawValue));
}

QString BrowseFilterState::sponsorshipFilterValue() const { return SponsorshipFilterModes::rawValue(m_sponsorshipFilter); }

void BrowseFilterState::setSponsorshipFilterValue(const QString &mode)
{
    // A single value has no empty form, so an unknown mode keeps the current one.
    if (const auto value = SponsorshipFilterModes::fromRawValue(mode))
        setSponsorshipFilter(*value);
}
