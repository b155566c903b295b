/*
 * Turns picks and removals of companies into favourite writes on the server and applies their
 * answers. A toggle goes through addCompany or removeCompany, which record the intent in the store
 * when the server must be asked. startWrite then marks the company as in flight and
 * runFavoriteWrite sends the request, handles the answer and ends in finishFavoriteWrite. An
 * uncertain favourite is handed to loadCompanies, which checks it against the server's list.
 * Intents live in the store, while in-flight markers and task handles belong to the view model.
 */
#include "onboardingfavorites/FavoriteCompaniesStepViewModel.h"

#include "companies/CompanyEndpoints.h"
#include "companies/CompanyFavoriteEvents.h"
#include "onboarding/OnboardingStep.h"
#include "state/AppState.h"

namespace FavoriteRules = OnboardingCompanyFavoriteState;

bool FavoriteCompaniesStepViewModel::isSelected(qint64 companyId) const
{
    const QList<CompanyListItem> &selected = m_store.onboardingSelectedCompanies();
    return std::any_of(selected.cbegin(), selected.cend(),
                       [companyId](const CompanyListItem &c) { return c.id == companyId; });
}

// Searches the selection first, so a picked company's own record wins over the copies in the
// search results and suggestions.
std::optional<CompanyListItem> FavoriteCompaniesStepViewModel::companyById(qint64 companyId) const
{
    for (const QList<CompanyListItem> *list : {&m_store.onboardingSelectedCompanies(), &m_searchResults,
                                               &m_suggestedCompanies, &m_similarSearchResults}) {
        for (const CompanyListItem &company : *list) {
            if (company.id == companyId)
                return company;
        }
    }
    return std::nullopt;
}

void FavoriteCompaniesStepViewModel::toggleCompany(qint64 companyId)
{
    if (const auto company = companyById(companyId))
        toggleCompany(*company);
}

void FavoriteCompaniesStepViewModel::removeSelectedCompany(qint64 companyId)
{
    for (const CompanyListItem &company : m_store.onboardingSelectedCompanies()) {
        if (company.id == companyId) {
            // The reference points into the store's selection, which this call may shorten, so the
            // loop must end right after it.
            removeCompany(company);
            return;
        }
    }
}

void FavoriteCompaniesStepViewModel::addSimilarCompany(qint64 companyId)
{
    for (const CompanyListItem &company : std::as_const(m_similarSearchResults)) {
        if (company.id == companyId) {
            addCompany(company);
            return;
        }
    }
}

void FavoriteCompaniesStepViewModel::toggleCompany(const CompanyListItem &company)
{
    // A second tap while a write is running is ignored; otherwise two opposite requests for one
    // company could overlap.
    if (m_favoriteWritesInFlight.contains(company.id))
        return;
    for (const CompanyListItem &selected : m_store.onboardingSelectedCompanies()) {
        if (selected.id == company.id) {
            // The picked record, not the card's: it carries what this onboarding learnt.
            removeCompany(CompanyListItem(selected));
            return;
        }
    }
    addCompany(company);
}

// Selects the company at once and, unless it is already a favourite, asks the server to make it
// one. A company already selected is left as it is, so the selection gains no duplicate.
void FavoriteCompaniesStepViewModel::addCompany(const CompanyListItem &company)
{
    if (isSelected(company.id))
        return;
    // Recorded before the write starts, so that a load can still settle the intent if no usable
    // answer comes back.
    if (!company.isFavorite)
        m_store.modifyOnboardingPendingFavoriteCompanyIds([&company](QSet<qint64> &ids) { ids.insert(company.id); });
    m_store.modifyOnboardingSelectedCompanies([&company](QList<CompanyListItem> &list) { list.append(company); });
    if (company.isFavorite) {
        notify();
        return;
    }
    // Only companies not marked as favourites get here, so a true isFavoriteKnown means the
    // company was known not to be one before this pick.
    startWrite(company, true, company.isFavoriteKnown);
}

// Drops the company locally when nothing suggests that the server holds it as a favourite.
// Otherwise it records a pending removal and leaves the selection alone until confirmUnfavorite
// runs.
void FavoriteCompaniesStepViewModel::removeCompany(const CompanyListItem &company)
{
    if (m_favoriteWritesInFlight.contains(company.id))
        return;
    // Copied because the company may be a reference into the selection, which removeFromSelection
    // changes below.
    const qint64 id = company.id;
    if (!FavoriteRules::requiresServerUnfavorite(company, m_store.onboardingFavoritedCompanyIds(), m_preexistingFavoriteCompanyIds,
                                         m_store.onboardingPendingFavoriteCompanyIds())) {
        m_store.modifyOnboardingPendingFavoriteCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
        m_store.modifyOnboardingPendingUnfavoriteCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
        favoriteIntentChanged();
        removeFromSelection(id);
        notify();
        return;
    }
    // The chip stays until the server confirms the removal.
    m_store.modifyOnboardingPendingUnfavoriteCompanyIds([id](QSet<qint64> &ids) { ids.insert(id); });
    favoriteIntentChanged();
    startWrite(company, false, company.isFavoriteKnown);
}

// Sets the in-flight marker before notifying and before the coroutine runs: listeners then already
// see the company as busy, and finishFavoriteWrite has a marker to remove.
void FavoriteCompaniesStepViewModel::startWrite(const CompanyListItem &company, bool favorite,
                                                bool capturedFavoriteKnown)
{
    m_favoriteWritesInFlight.insert(company.id);
    auto handle = std::make_unique<TaskHandle>();
    TaskHandle &task = *handle;
    m_favoriteWriteTasks[company.id] = std::move(handle);
    notify();
    // The session is captured here, so that the answer can be matched with the session that asked
    // for it.
    task.start([self = QPointer(this), company, favorite, session = currentSessionId(),
                capturedFavoriteKnown](CancellationToken token) {
        return runFavoriteWrite(self, company, favorite, session, capturedFavoriteKnown, std::move(token));
    });
}

// Takes its arguments by value, since the coroutine outlives the call that started it. In the same
// session a successful reply counts even if the token was cancelled meanwhile, because the server
// has acted on it. A failed one is then ignored.
QCoro::Task<> FavoriteCompaniesStepViewModel::runFavoriteWrite(QPointer<FavoriteCompaniesStepViewModel> self,
                                                               CompanyListItem company, bool favorite,
                                                               QString sessionId, bool capturedFavoriteKnown,
                                                               CancellationToken token)
{
    if (!self)
        co_return;
    if (!canPerformOnboardingFavoriteWrite(sessionId, self->currentSessionId(), token.isCancelled())) {
        // A write that may not be sent still has to give up its marker, or the company would stay
        // locked.
        self->finishFavoriteWrite(company.id, sessionId);
        co_return;
    }
    auto request = CompanyEndpoints::setCompanyFavorite(*self->m_deps.api, company.id, favorite);
    const auto reply = co_await request;
    if (!self)
        co_return;
    const bool sameSession = self->currentSessionId() == sessionId;
    if (reply.ok() && sameSession) {
        // The server may leave the state out, and a missing value is read as agreement:
        // value_or(true) confirms a favourite and value_or(false) confirms a removal. Only an
        // explicit contradiction, such as false after asking for a favourite, counts as refused.
        const std::optional<bool> serverFavorite = reply.value().isFavorite;
        if (favorite && serverFavorite.value_or(true)) {
            self->confirmFavorite(company, capturedFavoriteKnown);
        } else if (favorite) {
            self->applyFavoriteWriteOutcome(FavoriteRules::WriteOutcome::Rejected, company);
            self->m_errorMessage = tr("Could not favorite %1").arg(company.name);
        } else if (serverFavorite.value_or(false)) {
            self->keepUnfavoritePending(company);
        } else {
            self->confirmUnfavorite(company);
        }
    } else if (!reply.ok() && sameSession && !token.isCancelled()) {
        if (favorite) {
            // Starts a load whose beginning clears m_errorMessage on a later turn. The text set
            // after this call is therefore still there when finishFavoriteWrite notifies.
            self->applyFavoriteWriteOutcome(FavoriteRules::WriteOutcome::Uncertain, company);
            self->m_errorMessage = tr("Could not confirm %1. Pellora will reconcile it.").arg(company.name);
        } else {
            self->keepUnfavoritePending(company);
        }
    }
    self->finishFavoriteWrite(company.id, sessionId);
}

// Decides whether the favourite is this onboarding's own doing. With the state unknown at the pick
// and {5} loaded as existing favourites, 7 counts as new and 5 does not. If no list was loaded,
// the answer is false, since the favourite may be older.
bool FavoriteCompaniesStepViewModel::madeFavoriteByThisOnboarding(qint64 companyId, bool capturedFavoriteKnown) const
{
    return capturedFavoriteKnown
        || (m_didLoadExistingFavorites && !m_preexistingFavoriteCompanyIds.contains(companyId));
}

// Replaces the picked record with one marked as a known favourite, so a later removal goes to the
// server even if the favourite was not counted as new.
void FavoriteCompaniesStepViewModel::confirmFavorite(const CompanyListItem &company, bool capturedFavoriteKnown)
{
    CompanyListItem confirmed = company;
    confirmed.isFavorite = true;
    confirmed.isFavoriteKnown = true;
    updateSelectedCompany(confirmed);
    const qint64 id = company.id;
    m_store.modifyOnboardingPendingFavoriteCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
    if (madeFavoriteByThisOnboarding(id, capturedFavoriteKnown))
        m_store.modifyOnboardingFavoritedCompanyIds([id](QSet<qint64> &ids) { ids.insert(id); });
    CompanyFavoriteEvents::post(id, true);
    m_store.trackOnboardingEvent(QStringLiteral("company_favorited"), OnboardingStep::FavoriteCompanies,
                                 {{QStringLiteral("company_id"), id}, {QStringLiteral("source"), QStringLiteral("onboarding")}});
    m_store.recordCompanyStarred();
}

// The server kept the favourite, or the answer never came: the intent stays pending and
// the next load sends it again.
void FavoriteCompaniesStepViewModel::keepUnfavoritePending(const CompanyListItem &company)
{
    // The pending id was stored by removeCompany and is not touched here, nor is the selection, so
    // the chip remains.
    m_errorMessage = tr("Could not remove %1").arg(company.name);
    m_reconciliationErrorMessage = m_store.onboardingPendingUnfavoriteCompanyIds().isEmpty()
        ? std::nullopt
        : std::optional<QString>(FavoriteRules::reconciliationFailureText());
}

// Erases every trace that would make requiresServerUnfavorite ask for another removal, and only
// then drops the chip.
void FavoriteCompaniesStepViewModel::confirmUnfavorite(const CompanyListItem &company)
{
    const qint64 id = company.id;
    m_store.modifyOnboardingPendingFavoriteCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
    m_store.modifyOnboardingPendingUnfavoriteCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
    m_favoriteReconciliationIds.remove(id);
    // The message covers several companies, so it goes only when no other favourite is waiting for
    // confirmation.
    if (m_store.onboardingPendingFavoriteCompanyIds().isEmpty() && m_favoriteReconciliationIds.isEmpty())
        m_reconciliationErrorMessage.reset();
    favoriteIntentChanged();
    m_store.modifyOnboardingFavoritedCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
    m_preexistingFavoriteCompanyIds.remove(id);
    // The visible lists hold their own copies of the company. Marked as known and not a favourite,
    // a card picked again starts a new write that counts as made by this onboarding.
    m_suggestedCompanies = FavoriteRules::reconciling(id, false, m_suggestedCompanies);
    m_searchResults = FavoriteRules::reconciling(id, false, m_searchResults);
    m_similarSearchResults = FavoriteRules::reconciling(id, false, m_similarSearchResults);
    removeFromSelection(id);
    CompanyFavoriteEvents::post(id, false);
    m_store.trackOnboardingEvent(QStringLiteral("company_unfavorited"), OnboardingStep::FavoriteCompanies,
                                 {{QStringLiteral("company_id"), id}, {QStringLiteral("source"), QStringLiteral("onboarding")}});
}

// Uncertain keeps both the pick and its pending intent and leaves the decision to a load. Any
// other outcome ends the intent, and a rejection also takes the company out of the selection.
void FavoriteCompaniesStepViewModel::applyFavoriteWriteOutcome(FavoriteRules::WriteOutcome outcome,
                                                               const CompanyListItem &company)
{
    const qint64 id = company.id;
    if (outcome == FavoriteRules::WriteOutcome::Uncertain) {
        // Must be recorded before loadCompanies builds its plan: the company is still marked as in
        // flight, and this set is what keeps it in the reconciliation.
        m_favoriteReconciliationIds.insert(id);
        // A running commit reloads once it ends.
        if (!m_isCommittingBulk)
            loadCompanies();
        return;
    }
    m_store.modifyOnboardingPendingFavoriteCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
    m_favoriteReconciliationIds.remove(id);
    if (m_store.onboardingPendingFavoriteCompanyIds().isEmpty() && m_favoriteReconciliationIds.isEmpty())
        m_reconciliationErrorMessage.reset();
    if (FavoriteRules::shouldRollbackSelection(outcome))
        rollbackSelection(company);
}

void FavoriteCompaniesStepViewModel::rollbackSelection(const CompanyListItem &company)
{
    removeFromSelection(company.id);
}

void FavoriteCompaniesStepViewModel::removeFromSelection(qint64 companyId)
{
    // Avoids a store modification that would change nothing.
    if (!isSelected(companyId))
        return;
    m_store.modifyOnboardingSelectedCompanies([companyId](QList<CompanyListItem> &list) {
        list.removeIf([companyId](const CompanyListItem &c) { return c.id == companyId; });
    });
}

// Overwrites the record in place, so the order of the picks is kept. A company no longer selected
// is not added back, and an equal record causes no store modification.
void FavoriteCompaniesStepViewModel::updateSelectedCompany(const CompanyListItem &company)
{
    const QList<CompanyListItem> &selected = m_store.onboardingSelectedCompanies();
    for (qsizetype i = 0; i < selected.size(); ++i) {
        if (selected.at(i).id != company.id)
            continue;
        if (selected.at(i) == company)
            return;
        m_store.modifyOnboardingSelectedCompanies([i, &company](QList<CompanyListItem> &list) { list[i] = company; });
        return;
    }
}

// The session reset already cleared the markers of a write from an earlier session.
void FavoriteCompaniesStepViewModel::finishFavoriteWrite(qint64 companyId, const QString &sessionId)
{
    // Without this check a late write could remove the marker of a newer write for the same
    // company in the present session.
    if (currentSessionId() != sessionId)
        return;
    m_favoriteWritesInFlight.remove(companyId);
    // The task is past its last await; its frame does not depend on the handle.
    m_favoriteWriteTasks.erase(companyId);
    notify();
}

// Stops the writes and drops their markers without touching the pending intents in the store,
// which still say what the user wanted.
void FavoriteCompaniesStepViewModel::cancelFavoriteWriteTasks()
{
    for (auto &[id, task] : m_favoriteWriteTasks)
        task->cancel();
    m_favoriteWriteTasks.clear();
    m_favoriteWritesInFlight.clear();
}
