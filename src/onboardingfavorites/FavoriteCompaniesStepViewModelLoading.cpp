/*
 * Loads company suggestions and the user's favourites, then settles favourite changes the server
 * has not yet confirmed. loadCompanies freezes the session, filters and pending ids into a plan,
 * runLoad sends the requests in turn, and applyLoad or applyLoadFailure writes the outcome to the
 * members and the store. The filtered favourites seed the selection and feed the ranking, while
 * the unfiltered snapshot decides which pending intents came true. Because the plan describes the
 * moment of the call, applyLoad weighs it against the writes in flight when the replies are in.
 */
#include "onboardingfavorites/FavoriteCompaniesStepViewModel.h"

#include "onboardingfavorites/RankedCompanySuggestions.h"
#include "companies/CompanyEndpoints.h"
#include "companies/CompanyFavoriteEvents.h"
#include "state/AppState.h"

#include <QCoreApplication>

#include <coroutine>

namespace FavoriteRules = OnboardingCompanyFavoriteState;

namespace {

// Resumes its coroutine on a later turn of the event loop, once the code that started the
// coroutine has returned.
struct NextTurn
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const
    {
        // Queued even on the receiver's own thread: a direct call would resume the coroutine
        // inside await_suspend, before loadCompanies and its caller have returned.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

QSet<qint64> idsOfCompanies(const QList<CompanyListItem> &companies)
{
    QSet<qint64> ids;
    for (const CompanyListItem &company : companies)
        ids.insert(company.id);
    return ids;
}

// The server's favourites by id; a later duplicate replaces an earlier one.
QHash<qint64, CompanyListItem> indexedById(const QList<CompanyListItem> &companies)
{
    QHash<qint64, CompanyListItem> index;
    for (const CompanyListItem &company : companies)
        index.insert(company.id, company);
    return index;
}

} // namespace

// Server records in server order, preserving nothing.
QList<CompanyListItem> FavoriteCompaniesStepViewModel::companiesFrom(const QList<APICompany> &wire)
{
    QList<CompanyListItem> companies;
    companies.reserve(wire.size());
    for (const APICompany &company : wire)
        companies.append(CompanyListItem(company));
    return companies;
}

// Collects everything the load must judge by before any request goes out, since the selection, the
// pending ids and the writes in flight can all change while it waits.
void FavoriteCompaniesStepViewModel::loadCompanies()
{
    LoadPlan plan;
    plan.sessionId = currentSessionId();
    plan.restoredIds = idsOfCompanies(m_store.onboardingSelectedCompanies());
    plan.favoriteIdsToReconcile = m_store.onboardingPendingFavoriteCompanyIds();
    // A write in flight settles its own id, except when its outcome was uncertain:
    // applyFavoriteWriteOutcome calls loadCompanies before finishFavoriteWrite drops the marker,
    // so the union has to follow the subtraction. Pending {1, 2, 3}, in flight {2, 3} and awaiting
    // reconciliation {3} give {1, 3}.
    plan.favoriteIdsToReconcile.subtract(m_favoriteWritesInFlight);
    plan.favoriteIdsToReconcile.unite(m_favoriteReconciliationIds);
    plan.membershipIds = FavoriteRules::pendingMembershipReconciliationIds(
        m_store.onboardingPendingFavoriteCompanyIds(), m_store.onboardingPendingUnfavoriteCompanyIds(),
        m_favoriteWritesInFlight, m_favoriteReconciliationIds);
    // Restored picks also need the unfiltered list, but membershipIds alone decides whether a
    // failed read raises the reconciliation message.
    plan.snapshotIds = plan.membershipIds;
    plan.snapshotIds.unite(plan.restoredIds);
    plan.writesInFlight = m_favoriteWritesInFlight;
    plan.filters = discoveryFilters(m_deps.preferences());
    m_loadTask.start([self = QPointer(this), plan](CancellationToken token) {
        return runLoad(self, plan, std::move(token));
    });
}

// Suggestions, then the filtered favourites, then (when intents or restored picks need
// it) all favourites: one request after another, never together.
//
// The load begins once the action that asked for it has returned, and its beginning
// clears the step's message: what that action reported (a favourite it could not confirm)
// shows until then, and is not left standing beside the load's own outcome.
QCoro::Task<> FavoriteCompaniesStepViewModel::runLoad(QPointer<FavoriteCompaniesStepViewModel> self, LoadPlan plan,
                                                      CancellationToken token)
{
    NextTurn begin;
    co_await begin;
    // Repeated after the other awaits here, because any wait can outlive the view model, the task
    // or the session. A reply asked for under one session must not be written into the state of
    // another.
    if (!self || token.isCancelled() || self->currentSessionId() != plan.sessionId)
        co_return;
    // Forgets the previous load's answer. Until this load is applied, madeFavoriteByThisOnboarding
    // can rely only on what was known when the company was picked.
    self->m_preexistingFavoriteCompanyIds.clear();
    self->m_didLoadExistingFavorites = false;
    self->m_isLoading = true;
    self->m_errorMessage.reset();
    // While intents still wait to be settled, an earlier reconciliation message stays up until the
    // outcome of this load replaces or clears it.
    if (plan.membershipIds.isEmpty())
        self->m_reconciliationErrorMessage.reset();
    self->notify();

    APIClient *api = self->m_deps.api;
    auto companiesRequest = CompanyEndpoints::getCompanies(*api, plan.filters, true);
    const auto companies = co_await companiesRequest;
    if (!self || token.isCancelled() || self->currentSessionId() != plan.sessionId)
        co_return;
    // Only the suggestions are required. A favourites request that fails comes back as a list that
    // is not loaded, and the load carries on with it.
    if (!companies.ok()) {
        self->applyLoadFailure(plan);
        co_return;
    }
    auto existingRequest = fetchFavorites(api, plan.filters);
    const FavoriteList existing = co_await existingRequest;
    if (!self || token.isCancelled() || self->currentSessionId() != plan.sessionId)
        co_return;
    FavoriteList snapshot;
    if (!plan.snapshotIds.isEmpty()) {
        // Default filters, because a favourite outside the chosen filters would otherwise look
        // like one the server does not have, and its intent would be rejected.
        auto snapshotRequest = fetchFavorites(api, CompanyDiscoveryFilters{});
        snapshot = co_await snapshotRequest;
        if (!self || token.isCancelled() || self->currentSessionId() != plan.sessionId)
            co_return;
    }
    self->applyLoad(plan, companiesFrom(companies.value().companies), existing, snapshot);
}

// Keeps a failed request, or a reply without success, apart from an empty list of favourites by
// means of the loaded flag. The filters come by value so that the coroutine frame owns them: a
// reference to the caller's temporary would dangle after the first suspension.
QCoro::Task<FavoriteCompaniesStepViewModel::FavoriteList>
FavoriteCompaniesStepViewModel::fetchFavorites(APIClient *api, CompanyDiscoveryFilters filters)
{
    auto request = CompanyEndpoints::getFavoriteCompanies(*api, filters, true);
    const auto reply = co_await request;
    if (!reply.ok() || !reply.value().success)
        co_return FavoriteList{};
    co_return FavoriteList{companiesFrom(reply.value().companies), true};
}

// Reconciles first, seeds the selection second and notifies last, so that seeding sees the picks
// that survived and listeners see one finished state.
void FavoriteCompaniesStepViewModel::applyLoad(const LoadPlan &plan, const QList<CompanyListItem> &companies,
                                               const FavoriteList &existing, const FavoriteList &snapshot)
{
    const FavoriteList &authoritative = plan.snapshotIds.isEmpty() ? existing : snapshot;
    // Must be filled before reconcilePendingUnfavorites runs: removeCompany looks here to learn
    // that the server still holds the favourite, and so sends the removal instead of just dropping
    // the chip.
    m_preexistingFavoriteCompanyIds = idsOfCompanies(authoritative.companies);
    m_didLoadExistingFavorites = authoritative.loaded;
    // A company whose write ran while the lists were read (started before the load or
    // since) may be missing from them only because the write had not landed yet: the
    // write's own answer settles it, so the load neither drops nor rejects it.
    QSet<qint64> settledByTheirWrites = plan.writesInFlight;
    settledByTheirWrites.unite(m_favoriteWritesInFlight);
    const QSet<qint64> restoredIds = QSet<qint64>(plan.restoredIds).subtract(settledByTheirWrites);
    QSet<qint64> favoriteIdsToReconcile = plan.favoriteIdsToReconcile;
    // Leaves out writes that are running now, including those begun after the plan was made, but
    // keeps an id whose outcome is already known to be uncertain, since no further answer will
    // come for it.
    favoriteIdsToReconcile.subtract(QSet<qint64>(m_favoriteWritesInFlight).subtract(m_favoriteReconciliationIds));
    if (authoritative.loaded) {
        m_store.reconcileRestoredOnboardingCompanies(restoredIds, authoritative.companies);
        if (m_deps.onAuthoritativeFavoritesLoaded)
            m_deps.onAuthoritativeFavoritesLoaded();
    }
    if (snapshot.loaded) {
        reconcilePendingUnfavorites(snapshot.companies);
        reconcilePendingFavorites(favoriteIdsToReconcile, snapshot.companies);
        m_reconciliationErrorMessage.reset();
    } else if (!plan.membershipIds.isEmpty()) {
        // A snapshot that failed proves nothing about membership, so the intents stay pending and
        // the user is told.
        m_reconciliationErrorMessage = FavoriteRules::reconciliationFailureText();
    }
    // Without a selectionInitialized callback the selection counts as not initialized.
    const bool initialized = m_deps.selectionInitialized && m_deps.selectionInitialized();
    // Seeds from the filtered favourites, at most seededSelectionLimit of them, and only into an
    // empty selection, so restored picks are not overwritten.
    if (!initialized && m_store.onboardingSelectedCompanies().isEmpty() && existing.loaded)
        m_store.setOnboardingSelectedCompanies(existing.companies.mid(0, seededSelectionLimit));
    // Marked even when nothing was seeded, because the user had picks or no favourites. A failed
    // favourites read leaves the mark unset, so a later load can still seed.
    if (!initialized && existing.loaded && m_deps.markSelectionInitialized)
        m_deps.markSelectionInitialized();
    m_suggestedCompanies = RankedCompanySuggestions::ranked(companies, existing.companies);
    m_isLoading = false;
    notify();
}

// Leaves the pending intents and the selection alone, as no favourites were read. The
// reconciliation message appears only if the plan held ids to settle.
void FavoriteCompaniesStepViewModel::applyLoadFailure(const LoadPlan &plan)
{
    m_errorMessage = tr("Could not load suggestions");
    m_reconciliationErrorMessage = FavoriteRules::pendingReconciliationFailureMessage(plan.membershipIds, false);
    m_suggestedCompanies.clear();
    m_isLoading = false;
    notify();
}

// An unfavourite the server no longer lists is done; one it still lists is sent again.
void FavoriteCompaniesStepViewModel::reconcilePendingUnfavorites(const QList<CompanyListItem> &favorites)
{
    const QHash<qint64, CompanyListItem> index = indexedById(favorites);
    // A copy, since the loop removes ids from the store's set while walking this one.
    const QSet<qint64> pending = m_store.onboardingPendingUnfavoriteCompanyIds();
    for (qint64 id : pending) {
        if (index.contains(id)) {
            removeCompany(index.constFind(id).value());
            continue;
        }
        m_store.modifyOnboardingPendingUnfavoriteCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
        removeFromSelection(id);
        m_store.modifyOnboardingFavoritedCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
        m_preexistingFavoriteCompanyIds.remove(id);
        CompanyFavoriteEvents::post(id, false);
        favoriteIntentChanged();
    }
}

// Settles the given favourite intents against the full list of favourites. With pending {4, 9} and
// a server list holding 4, company 4 is confirmed and takes the server's record in the selection,
// while 9 is rejected and leaves the selection. Both then stop being pending.
void FavoriteCompaniesStepViewModel::reconcilePendingFavorites(const QSet<qint64> &pendingIds,
                                                               const QList<CompanyListItem> &favorites)
{
    if (pendingIds.isEmpty())
        return;
    const QHash<qint64, CompanyListItem> index = indexedById(favorites);
    const QList<qint64> indexIds = index.keys();
    const FavoriteRules::PendingIntentResolution resolution =
        FavoriteRules::pendingIntentResolution(pendingIds, QSet<qint64>(indexIds.cbegin(), indexIds.cend()));
    for (qint64 id : resolution.confirmedCompanyIds) {
        // The lookup cannot miss, because an id is confirmed only if it is among the index's keys.
        updateSelectedCompany(index.constFind(id).value());
        m_store.modifyOnboardingFavoritedCompanyIds([id](QSet<qint64> &ids) { ids.insert(id); });
        CompanyFavoriteEvents::post(id, true);
    }
    for (qint64 id : resolution.rejectedCompanyIds) {
        m_store.modifyOnboardingFavoritedCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
        removeFromSelection(id);
    }
    // Removes just the ids judged here, so an intent added while the lists were being read stays
    // pending.
    m_store.modifyOnboardingPendingFavoriteCompanyIds([&pendingIds](QSet<qint64> &ids) { ids.subtract(pendingIds); });
    m_favoriteReconciliationIds.subtract(pendingIds);
    favoriteIntentChanged();
}
