/*
 * Commits an edited filter draft with the least work that covers the change: nothing, a local
 * update of the browse filters, or a preference save on the server. Both commit and runDone go
 * through runCommit, which runs the favourite check, picks the plan and calls save last. The steps
 * take a QPointer to the model and test it after a co_await before touching the model again. The
 * saving flag is raised around the waits and turns away a second commit.
 */
#include "state/FilterControlRoomModel.h"

#include "core/AppEvents.h"
#include "preferences/FilterCommitPlan.h"

// Done, step by step: normalise, check favourite-only alerts, then the smallest commit.
// After every wait the model may be gone (its room closed with the window); what reached
// the server is still adopted by the store and the browse filters, which outlive it.

QCoro::Task<bool> FilterControlRoomModel::commit()
{
    return runCommit(this);
}

void FilterControlRoomModel::done()
{
    // The task keeps its own frame alive.
    auto task = runDone(this);
    Q_UNUSED(task);
}

QCoro::Task<> FilterControlRoomModel::runDone(QPointer<FilterControlRoomModel> self)
{
    auto commitTask = runCommit(self);
    const bool committed = co_await commitTask;
    // A refusal, a failure and a save already running all give false, so the signal follows only a
    // commit that went through.
    if (self && committed)
        emit self->committed(self->feedOptionsChangeValue());
}

QCoro::Task<bool> FilterControlRoomModel::runCommit(QPointer<FilterControlRoomModel> self)
{
    if (!self || self->m_isSaving)
        co_return false;
    // The rest of the commit works on this copy, whatever happens to the model's draft during the
    // waits.
    FilterControlRoomDraft draft = self->m_draft;
    draft.normalizeForConsistency();
    self->setDraft(draft);
    // Copied before the first wait, because save still compares against it when the model is gone.
    const FilterControlRoomDraft baseline = self->m_original;
    self->setErrorMessage(std::nullopt);
    self->setConflictMessage(std::nullopt);

    auto check = validateFavoriteAlerts(self, draft);
    const bool alertsAllowed = co_await check;
    if (!self || !alertsAllowed)
        co_return false;

    const FilterCommitPlan plan = FilterCommitPlan::make(baseline, draft);
    // Having nothing to save counts as success, so done still emits committed.
    if (std::holds_alternative<FilterCommitPlans::NoOp>(plan))
        co_return true;
    if (std::holds_alternative<FilterCommitPlans::BrowseOnly>(plan)) {
        applyBrowseOnly(*self->m_deps.browseFilters, draft, baseline);
        // The draft becomes the baseline that the next commit compares with.
        self->setOriginal(draft);
        co_return true;
    }
    auto saveTask = save(self, draft, baseline);
    const bool saved = co_await saveTask;
    co_return saved;
}

// Only switching favourite-only alerts on is checked, and it needs a favourite company.
QCoro::Task<bool> FilterControlRoomModel::validateFavoriteAlerts(QPointer<FilterControlRoomModel> self,
                                                                 FilterControlRoomDraft draft)
{
    if (!draft.notificationsFavoritesOnly || self->m_original.notificationsFavoritesOnly)
        co_return true;
    self->setSaving(true);
    // The copy lives in this coroutine's frame, so the callable outlasts a model that goes away
    // during the wait.
    const FavoriteCountLoader loader = self->m_deps.favoriteCountLoader;
    auto load = loader();
    const std::optional<int> count = co_await load;
    if (!self)
        co_return false;
    self->setSaving(false);
    // No count blocks the commit but leaves the switch on, so Done can be tried again. A count of
    // 0 turns the switch off in the model's draft, and 1 or more passes.
    if (!count) {
        self->setErrorMessage(favoriteCheckFailedMessage());
        co_return false;
    }
    if (*count < 1) {
        self->editDraft([](FilterControlRoomDraft &edited) { edited.notificationsFavoritesOnly = false; });
        self->setErrorMessage(noFavoritesMessage());
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> FilterControlRoomModel::save(QPointer<FilterControlRoomModel> self, FilterControlRoomDraft draft,
                                               FilterControlRoomDraft baseline)
{
    self->setSaving(true);
    // Store, filters and saver are taken out of the model now, since m_deps cannot be reached once
    // the model is gone.
    const QPointer<AppState> store(self->m_deps.appState);
    const QPointer<BrowseFilterState> filters(self->m_deps.browseFilters);
    const PreferenceSaver saver = self->m_deps.preferenceSaver;
    // A sign-out meanwhile resets the store: nothing of this account is written into it then.
    const int resetGeneration = store->resetGeneration();
    // If the generation was 4 at the start, any other number later makes this true. The references
    // point into this coroutine's frame, which lives on across the waits.
    const auto storeMoved = [&] { return !store || !filters || store->resetGeneration() != resetGeneration; };
    // Shared way out for a save that did not succeed: it ends the saving state and returns false.
    // A std::nullopt message clears the error text.
    const auto stop = [&](std::optional<QString> message) {
        if (!self)
            return false;
        self->setErrorMessage(std::move(message));
        self->setSaving(false);
        return false;
    };

    // An earlier change still waiting in the store's upload queue reaches the server first.
    auto flush = store->flushPendingPreferenceSync(std::nullopt);
    const std::optional<JobPreferences> flushed = co_await flush;
    if (storeMoved() || !self)
        co_return stop(std::nullopt);
    // Without an answer to the earlier change the draft is not sent, which keeps the changes in
    // order.
    if (!flushed)
        co_return stop(previousChangeFailedMessage());

    // The store's preferences are read after the flush, so the draft is laid over what the store
    // holds now, not what it held when Done was pressed.
    auto request = saver(draft.applying(store->preferences()));
    const auto result = co_await request;
    // Unlike the test after the flush, this one ignores a missing model: the request has been
    // answered, and the store and filters still have to take that answer in.
    if (storeMoved())
        co_return stop(std::nullopt);

    if (result.ok()) {
        const JobPreferences &server = result.value();
        store->adoptAuthoritativeDiscoveryPreferences(server, false, true);
        filters->seedFromPreferences(server, false, false);
        // Must follow the seeding, which could otherwise overwrite the browse values the user has
        // just changed.
        applyBrowseOnly(*filters, draft, baseline);
        if (!self)
            co_return false;
        // Original and draft both come from the server's answer, so the model shows what was
        // stored, even where that differs from what was sent.
        const FilterControlRoomDraft stored = FilterControlRoomDraft::seed(server, *filters);
        self->setOriginal(stored);
        self->setDraft(stored);
        self->setSaving(false);
        co_return true;
    }
    // The server's preferences are adopted here too, but the draft's browse changes are not
    // applied, as the save was refused.
    if (const DiscoveryPreferenceConflict *conflict = result.error().conflict()) {
        const JobPreferences &server = conflict->authoritativePreferences;
        store->adoptAuthoritativeDiscoveryPreferences(server, false, false);
        filters->seedFromPreferences(server, false, true);
        emit AppEvents::shared().pelloraJobFeedPreferencesDidChange();
        if (!self)
            co_return false;
        const FilterControlRoomDraft serverDraft = FilterControlRoomDraft::seed(server, *filters);
        // The user's edits survive on the server's copy; a second Done saves them against it.
        self->setDraft(draft.rebased(serverDraft, baseline));
        self->setOriginal(serverDraft);
        self->setConflictMessage(conflictText());
        self->setSaving(false);
        co_return false;
    }
    co_return stop(result.error().errorDescription());
}

// Applies only the fields that differ from the baseline. A change of Roles alone calls neither
// setter but emits the event; a change of SponsorshipFilter alone calls its setter and emits no
// event here.
void FilterControlRoomModel::applyBrowseOnly(BrowseFilterState &browseFilters, const FilterControlRoomDraft &draft,
                                             const FilterControlRoomDraft &baseline)
{
    using Field = FilterControlRoomDraft::FilterField;
    const FilterControlRoomDraft::FieldSet changed = draft.changedFields(baseline);
    if (changed.contains(Field::WorkArrangement))
        browseFilters.setWorkArrangements(draft.workArrangements);
    if (changed.contains(Field::SponsorshipFilter))
        browseFilters.setSponsorshipFilter(draft.sponsorshipFilter);
    // Comes after the setters, so the filters already hold the new values when the change is
    // committed.
    if (changed.intersects(FilterFields::feedAffecting()))
        browseFilters.commitFilterChange(true);
    // The feed-shaping fields the browse filters do not hold.
    const FilterControlRoomDraft::FieldSet feedPreferences{Field::Roles, Field::UsStates, Field::CaProvinces,
                                                           Field::Experience};
    if (changed.intersects(feedPreferences))
        emit AppEvents::shared().pelloraJobFeedPreferencesDidChange();
}
