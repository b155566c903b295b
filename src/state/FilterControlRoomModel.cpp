/*
 * Holds an editable copy of the filter settings beside the baseline it was seeded from, and turns
 * the controls' strings into edits of that copy. Seeding happens once, in start(), which also
 * fixes the store, the browse filters and the two network calls for the rest of the model's life.
 * After that each control edit changes a copy of the draft and hands it to setDraft(), which stays
 * silent when nothing differs and otherwise emits draftChanged; the signals for counts and shown
 * blocks hang off that one. The list's feed switches run beside the draft with their own baseline,
 * and are reported as a difference rather than as a full value.
 */
#include "state/FilterControlRoomModel.h"

#include "companies/CompanyEndpoints.h"
#include "jobs/JobFeedOptionsChange.h"
#include "jobs/JobFunction.h"
#include "net/APIClient.h"
#include "onboarding/CandidateExperience.h"
#include "preferences/PreferenceEndpoints.h"
#include "preferences/SortedTexts.h"

#include <algorithm>
#include <utility>

namespace {

// Both arguments are taken by value, so the coroutine frame owns them across the suspension and
// needs nothing from the caller or from the std::function that started it.
QCoro::Task<Result<JobPreferences, DiscoveryPreferenceSaveError>> saveThroughClient(QPointer<APIClient> api,
                                                                                    JobPreferences preferences)
{
    // The QPointer turns null once the client is destroyed, so a late call answers with a stale
    // error instead of dereferencing a dead object.
    if (!api)
        co_return DiscoveryPreferenceSaveError(APIError::stale());
    auto request = PreferenceEndpoints::updateDiscoveryPreferences(*api, std::move(preferences));
    auto reply = co_await request;
    co_return reply;
}

// An empty result means the count could not be read, because the client is gone or the request
// failed. Zero means the list was read and is empty, so callers must keep the two apart.
QCoro::Task<std::optional<int>> countFavoritesThroughClient(QPointer<APIClient> api)
{
    if (!api)
        co_return std::nullopt;
    auto request = CompanyEndpoints::getFavoriteCompanies(*api, CompanyDiscoveryFilters{}, true);
    const auto reply = co_await request;
    if (!reply.ok())
        co_return std::nullopt;
    co_return int(reply.value().companies.size());
}

// `value` in or out of `set`.
template<typename T>
void toggleMember(QSet<T> &set, const T &value)
{
    // QSet::remove reports whether the value was present, so one call both removes it and decides
    // whether to insert. With {A, B}, toggling B gives {A}, and toggling B again gives {A, B}.
    if (!set.remove(value))
        set.insert(value);
}

// The codes a location menu ("usStates" or "caProvinces") edits; none for another name.
QSet<QString> *locationCodesOf(FilterControlRoomDraft &draft, const QString &menu)
{
    if (menu == u"usStates")
        return &draft.usStateFilters;
    if (menu == u"caProvinces")
        return &draft.caProvinceFilters;
    // Callers test for null and leave the draft as it is, so an unknown menu name ends in an
    // unchanged draft and no signal.
    return nullptr;
}

// Undefined and null both give no options at all. In a map, a missing favoriteCompaniesOnly reads
// as false, while a missing or null bestMatch stays unset, which is different from false: unset
// means the list has no such switch.
std::optional<JobFeedOptions> feedOptionsFrom(const QVariant &options)
{
    if (!options.isValid() || options.isNull())
        return std::nullopt;
    const QVariantMap map = options.toMap();
    JobFeedOptions out;
    out.favoriteCompaniesOnly = map.value(QStringLiteral("favoriteCompaniesOnly")).toBool();
    const QVariant bestMatch = map.value(QStringLiteral("bestMatch"));
    if (bestMatch.isValid() && !bestMatch.isNull())
        out.bestMatch = bestMatch.toBool();
    return out;
}

} // namespace

QString FilterControlRoomModel::previousChangeFailedMessage()
{
    return tr("Could not finish saving your previous preference change. Try again.");
}

QString FilterControlRoomModel::conflictText()
{
    return tr("Preferences changed elsewhere. We loaded the latest version and kept your edits\u2014review, then "
              "choose Done again.");
}

QString FilterControlRoomModel::favoriteCheckFailedMessage()
{
    return tr("We couldn\u2019t verify your favorite companies. Try again.");
}

QString FilterControlRoomModel::noFavoritesMessage()
{
    return tr("Favorite at least one company before limiting real-time alerts to favorites.");
}

FilterControlRoomModel::FilterControlRoomModel(QObject *parent) : QObject(parent) {}

// Dependencies passed here are final: start() runs before the constructor returns, and from then
// on setAppState and setBrowseFilters change nothing.
FilterControlRoomModel::FilterControlRoomModel(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
    start();
}

FilterControlRoomModel::~FilterControlRoomModel() = default;

// QML calls this after the initial property values are assigned, so a store or filters set in the
// markup are in place before the draft is seeded.
void FilterControlRoomModel::componentComplete()
{
    start();
}

// Fills the missing dependencies, seeds the draft and follows what decides the shown blocks.
void FilterControlRoomModel::start()
{
    // A second run would overwrite the user's edits with a fresh seed and connect every signal
    // twice.
    if (m_started)
        return;
    m_started = true;
    if (!m_deps.appState)
        m_deps.appState = &AppState::shared();
    if (!m_deps.browseFilters)
        m_deps.browseFilters = &BrowseFilterState::shared();
    // Taken only after the store is settled above, since the client belongs to it. The default
    // loaders capture this QPointer and not the model, so they can run after either object is
    // gone.
    const QPointer<APIClient> api(&m_deps.appState->apiClient());
    if (!m_deps.preferenceSaver)
        m_deps.preferenceSaver = [api](JobPreferences preferences) { return saveThroughClient(api, std::move(preferences)); };
    if (!m_deps.favoriteCountLoader)
        m_deps.favoriteCountLoader = [api] { return countFavoritesThroughClient(api); };
    // Baseline and draft start as the same value; later edits touch only the draft, and the
    // comparison between them decides isDirty.
    m_original = FilterControlRoomDraft::seed(m_deps.appState->preferences(), *m_deps.browseFilters);
    m_draft = m_original;
    // The derived properties notify through these links, so a setter has to emit only its own
    // signal. Without them the counts and the experience blocks would keep showing values from
    // before the edit.
    connect(this, &FilterControlRoomModel::draftChanged, this, &FilterControlRoomModel::shownBlocksChanged);
    connect(this, &FilterControlRoomModel::draftChanged, this, &FilterControlRoomModel::countsChanged);
    connect(this, &FilterControlRoomModel::feedOptionsChanged, this, &FilterControlRoomModel::countsChanged);
    // The experience blocks also depend on the store, which can change its answer while the draft
    // stays the same.
    connect(m_deps.appState, &AppState::candidateExperienceFilterAvailableChanged, this,
            &FilterControlRoomModel::shownBlocksChanged);
    // Made in QML, the sheet's bindings have read the empty draft before this point.
    emit draftChanged();
}

void FilterControlRoomModel::setAppState(AppState *appState)
{
    // Refused once started, because the draft, the signal connections and the default client
    // already come from the earlier store.
    if (m_started || m_deps.appState == appState)
        return;
    m_deps.appState = appState;
    emit dependenciesChanged();
}

void FilterControlRoomModel::setBrowseFilters(BrowseFilterState *browseFilters)
{
    if (m_started || m_deps.browseFilters == browseFilters)
        return;
    m_deps.browseFilters = browseFilters;
    emit dependenciesChanged();
}

void FilterControlRoomModel::setDraft(const FilterControlRoomDraft &draft)
{
    if (m_draft == draft)
        return;
    m_draft = draft;
    emit draftChanged();
}

// Moving the baseline leaves the draft's own values alone, so only the counts signal is sent;
// isDirty and hasUnsavedChanges read the baseline.
void FilterControlRoomModel::setOriginal(const FilterControlRoomDraft &original)
{
    if (m_original == original)
        return;
    m_original = original;
    emit countsChanged();
}

void FilterControlRoomModel::setSaving(bool saving)
{
    if (m_isSaving == saving)
        return;
    m_isSaving = saving;
    emit isSavingChanged();
}

// No message and an empty message are different values here and would notify, although
// errorMessageText() gives QML an empty string for both.
void FilterControlRoomModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

void FilterControlRoomModel::setConflictMessage(std::optional<QString> message)
{
    if (m_conflictMessage == message)
        return;
    m_conflictMessage = std::move(message);
    emit conflictMessageChanged();
}

void FilterControlRoomModel::setFeedOptions(const std::optional<JobFeedOptions> &options)
{
    if (m_feedOptions == options)
        return;
    m_feedOptions = options;
    emit feedOptionsChanged();
}

void FilterControlRoomModel::receiveFeedOptions(const QVariant &options)
{
    // The list hands its switches over once, when the room opens.
    if (std::exchange(m_feedOptionsReceived, true))
        return;
    // The baseline is set before the current value, so a binding that reacts to feedOptionsChanged
    // already finds the two equal and reports no unsaved change. A first call with null also
    // counts as the one handover: later calls are ignored.
    m_originalFeedOptions = feedOptionsFrom(options);
    setFeedOptions(m_originalFeedOptions);
}

void FilterControlRoomModel::setFeedFavoritesOnly(bool favoritesOnly)
{
    if (!m_feedOptions)
        return;
    JobFeedOptions next = *m_feedOptions;
    next.favoriteCompaniesOnly = favoritesOnly;
    setFeedOptions(next);
}

void FilterControlRoomModel::setFeedBestMatch(bool bestMatch)
{
    // A list without a best-match order must not gain one through this setter, so an unset value
    // stays unset.
    if (!m_feedOptions || !m_feedOptions->bestMatch)
        return;
    JobFeedOptions next = *m_feedOptions;
    next.bestMatch = bestMatch;
    setFeedOptions(next);
}

QVariant FilterControlRoomModel::feedOptionsChangeValue() const
{
    // No change gives an invalid QVariant, which QML sees as undefined. The tests below ask
    // whether a field is present, not whether it is true, so a switch that was turned off is still
    // reported, as false.
    const auto change = JobFeedOptionsChange::changedFields(m_originalFeedOptions, m_feedOptions);
    if (!change)
        return {};
    QVariantMap out;
    if (change->favoriteCompaniesOnly)
        out.insert(QStringLiteral("favoriteCompaniesOnly"), *change->favoriteCompaniesOnly);
    if (change->bestMatch)
        out.insert(QStringLiteral("bestMatch"), *change->bestMatch);
    return out;
}

// Only the draft and the current feed switches change, not their baselines, so a reset can itself
// count as an unsaved change. The two feed setters do nothing when there are no switches, and a
// conflict message stays up.
void FilterControlRoomModel::reset()
{
    editDraft([](FilterControlRoomDraft &draft) { draft.resetNarrowingFilters(); });
    setErrorMessage(std::nullopt);
    setFeedFavoritesOnly(false);
    setFeedBestMatch(false);
}

void FilterControlRoomModel::toggleRole(const QString &function)
{
    // The lookup serves only as a check; the draft stores the string itself.
    if (!JobFunctions::fromRawValue(function))
        return;
    editDraft([&](FilterControlRoomDraft &draft) { draft.toggleWantedJobFunction(function); });
}

void FilterControlRoomModel::toggleRegion(const QString &raw)
{
    const auto region = LocationRegions::fromRawValue(raw);
    if (!region)
        return;
    // Removing the last region fills the set again: with one region selected, toggling it leaves
    // every region selected, not none. Normalising comes last so that it works on the final set
    // and not on the empty one in between.
    editDraft([&](FilterControlRoomDraft &draft) {
        toggleMember(draft.locationFilters, *region);
        if (draft.locationFilters.isEmpty())
            draft.locationFilters = LocationRegions::allRegions();
        draft.normalizeForConsistency();
    });
}

void FilterControlRoomModel::toggleWorkArrangement(const QString &raw)
{
    const auto arrangement = JobWorkArrangements::fromRawValue(raw);
    if (!arrangement)
        return;
    // Comparing sizes is enough, since the set holds distinct, recognised values. Ticking the last
    // missing arrangement therefore empties the whole selection.
    editDraft([&](FilterControlRoomDraft &draft) {
        toggleMember(draft.workArrangements, *arrangement);
        // Every arrangement reads as none: no narrowing.
        if (draft.workArrangements.size() == JobWorkArrangements::allCases().size())
            draft.workArrangements.clear();
    });
}

// Unlike regions and arrangements, a full or empty set of levels is kept as it is.
void FilterControlRoomModel::toggleInternshipLevel(const QString &raw)
{
    if (const auto level = InternshipLevels::fromRawValue(raw))
        editDraft([&](FilterControlRoomDraft &draft) { toggleMember(draft.internshipLevels, *level); });
}

void FilterControlRoomModel::toggleLegacyExperienceRange(const QString &raw)
{
    const auto range = ExperienceRanges::fromRawValue(raw);
    if (!range)
        return;
    // Years and legacy ranges exclude each other, so the years are dropped whether the range goes
    // in or out. The experience version is left alone, so experienceConfirmed() does not change.
    editDraft([&](FilterControlRoomDraft &draft) {
        draft.candidateExperienceYears.reset();
        draft.experienceFilterActive = false;
        toggleMember(draft.legacyExperienceRanges, *range);
    });
}

void FilterControlRoomModel::selectExperienceYears(const QVariant &years)
{
    // Undefined and null become no answer, which keeps them apart from 0, a number like any other
    // here.
    const std::optional<int> picked = years.isValid() && !years.isNull() ? std::optional(years.toInt()) : std::nullopt;
    editDraft([&](FilterControlRoomDraft &draft) { draft.selectCandidateExperienceYears(picked); });
}

void FilterControlRoomModel::toggleLocationCode(const QString &menu, const QString &code)
{
    editDraft([&](FilterControlRoomDraft &draft) {
        if (QSet<QString> *codes = locationCodesOf(draft, menu))
            toggleMember(*codes, code);
    });
}

void FilterControlRoomModel::clearLocationCodes(const QString &menu)
{
    editDraft([&](FilterControlRoomDraft &draft) {
        if (QSet<QString> *codes = locationCodesOf(draft, menu))
            codes->clear();
    });
}

QStringList FilterControlRoomModel::selectedRoles() const
{
    return JobPreferences::canonicalJobFunctions(m_draft.wantedJobFunctions);
}

// A QSet has no fixed iteration order, so the set goes through sortedTexts before QML sees it,
// with rawValue supplying each text. The other set-valued getters do the same; state and province
// codes are already text and pass through unchanged.
QStringList FilterControlRoomModel::regions() const
{
    return sortedTexts(m_draft.locationFilters, LocationRegions::rawValue);
}

QStringList FilterControlRoomModel::usStates() const
{
    return sortedTexts(m_draft.usStateFilters, [](const QString &code) { return code; });
}

QStringList FilterControlRoomModel::caProvinces() const
{
    return sortedTexts(m_draft.caProvinceFilters, [](const QString &code) { return code; });
}

QString FilterControlRoomModel::jobModality() const { return JobModalities::rawValue(m_draft.jobModality); }

void FilterControlRoomModel::selectJobModality(const QString &raw)
{
    const auto modality = JobModalities::fromRawValue(raw);
    // Choosing the current type again must change nothing. Without this check, a user who had
    // unticked every internship level would get them all back.
    if (!modality || *modality == m_draft.jobModality)
        return;
    // Levels follow the type. Going from a type without internships to one with them fills an
    // empty set with every level; moving between two types that both include internships keeps a
    // choice already made; leaving internships clears it.
    editDraft([&](FilterControlRoomDraft &draft) {
        draft.jobModality = *modality;
        if (!JobModalities::includesInternships(*modality))
            draft.internshipLevels.clear();
        else if (draft.internshipLevels.isEmpty())
            draft.internshipLevels = QSet<InternshipLevel>(InternshipLevels::allCases().cbegin(),
                                                           InternshipLevels::allCases().cend());
    });
}

QStringList FilterControlRoomModel::workArrangements() const
{
    return sortedTexts(m_draft.workArrangements, JobWorkArrangements::rawValue);
}

QStringList FilterControlRoomModel::internshipLevels() const
{
    return sortedTexts(m_draft.internshipLevels, InternshipLevels::rawValue);
}

QStringList FilterControlRoomModel::legacyExperienceRanges() const
{
    return sortedTexts(m_draft.legacyExperienceRanges, ExperienceRanges::rawValue);
}

void FilterControlRoomModel::setNeedsSponsorship(bool needs)
{
    editDraft([&](FilterControlRoomDraft &draft) { draft.needsSponsorship = needs; });
}

QString FilterControlRoomModel::sponsorshipFilter() const
{
    return SponsorshipFilterModes::rawValue(m_draft.sponsorshipFilter);
}

void FilterControlRoomModel::setSponsorshipFilter(const QString &raw)
{
    // An unknown mode leaves the current one in place.
    if (const auto mode = SponsorshipFilterModes::fromRawValue(raw))
        editDraft([&](FilterControlRoomDraft &draft) { draft.sponsorshipFilter = *mode; });
}

void FilterControlRoomModel::setNotificationFrequency(const QString &frequency)
{
    editDraft([&](FilterControlRoomDraft &draft) { draft.notificationFrequency = frequency; });
}

void FilterControlRoomModel::setNotificationsFavoritesOnly(bool favoritesOnly)
{
    editDraft([&](FilterControlRoomDraft &draft) { draft.notificationsFavoritesOnly = favoritesOnly; });
}

void FilterControlRoomModel::setFavoritesDailyDigest(bool digest)
{
    editDraft([&](FilterControlRoomDraft &draft) { draft.favoritesDailyDigest = digest; });
}

QString FilterControlRoomModel::experienceSelectionText() const
{
    // Until a choice is confirmed the prompt is shown, whatever years the draft holds.
    if (!experienceConfirmed())
        return tr("Choose years");
    return CandidateExperience::displayName(CandidateExperience::pickerYears(m_draft.candidateExperienceYears));
}

// The texts keep the order of selectableYears(), so a position in this list is also the position
// of its year there. Nothing here reads the draft, in line with the property being CONSTANT.
QStringList FilterControlRoomModel::experienceChoiceTexts() const
{
    QStringList out;
    for (int years : CandidateExperience::selectableYears())
        out.append(CandidateExperience::displayName(years));
    return out;
}

bool FilterControlRoomModel::candidateExperienceFilterAvailable() const
{
    // A model made in QML can be read before start() has filled in the store, and then answers
    // false.
    return m_deps.appState && m_deps.appState->candidateExperienceFilterAvailable();
}

bool FilterControlRoomModel::showsExperiencePicker() const
{
    return JobModalities::includesFullTime(m_draft.jobModality) && candidateExperienceFilterAvailable();
}

// Both experience blocks can show at once: with the picker available and one range still set, the
// ranges stay visible so that they can be removed. Removing the last one hides this block; without
// the picker it stays for as long as the type includes full-time jobs.
bool FilterControlRoomModel::showsLegacyExperienceRanges() const
{
    return JobModalities::includesFullTime(m_draft.jobModality)
        && (!m_draft.legacyExperienceRanges.isEmpty() || !candidateExperienceFilterAvailable());
}
