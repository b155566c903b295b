/*
 * Turns pasted company names into review rows, then commits those rows as favourites or company
 * requests. Resolving sends the bounded text to the service and fills m_reviewRows from the
 * answer; an edit of the text discards that review. Confirming takes the committable rows and the
 * session id as they stand, then awaits one write after another: a committed row leaves the model,
 * a failed one stays for a retry. Both runs are coroutines that hold the step through a QPointer
 * and test it after an await before touching members. Favourites go through the store's selected
 * and pending companies, which an answer arriving in another session leaves alone.
 */
#include "onboardingfavorites/FavoriteCompaniesStepViewModel.h"

#include "onboardingfavorites/BoundedBulkCompanyInput.h"
#include "companies/CompanyEndpoints.h"
#include "companies/CompanyFavoriteEvents.h"
#include "state/AppState.h"

namespace FavoriteRules = OnboardingCompanyFavoriteState;
namespace Policy = BulkCompanyResolutionPolicy;
using DispositionKind = BulkCompanyReviewDisposition::Kind;

namespace {

// What a committed row is remembered by: a favourite by company, a request by its
// canonical name. Suggestions and removed rows have no key.
std::optional<QString> commitKey(const BulkCompanyReviewItem &item)
{
    // Two rows with the same key stand for the same write: both rows for company 42 give
    // "favorite:42". The prefix keeps favourites and requests apart, and canonical names let
    // different spellings of one request meet.
    switch (item.disposition.kind) {
    case DispositionKind::Favorite:
        return QStringLiteral("favorite:%1").arg(item.disposition.company ? item.disposition.company->id : 0);
    case DispositionKind::Request:
        return QStringLiteral("request:") + Policy::canonicalRequestName(item.disposition.requestName);
    default:
        return std::nullopt;
    }
}

} // namespace

// --- the editor ---

void FavoriteCompaniesStepViewModel::setPastedCompanies(const QString &text)
{
    // Writing back the same text must not count as an edit, because an edit throws away the review
    // rows and messages.
    if (text == m_pastedCompanies)
        return;
    invalidateBulkReviewForEdit();
    m_pastedCompanies = text;
    notify();
}

void FavoriteCompaniesStepViewModel::invalidateBulkReviewForEdit()
{
    // Cancelling keeps a late answer from filling in rows for text that is gone. The new
    // generation number keeps that same answer from touching the busy flag, which is why the flag
    // has to be cleared here.
    m_bulkResolveTask.cancel();
    ++m_bulkResolveGeneration;
    m_isResolvingBulk = false;
    m_reviewRows->setItems({});
    m_bulkSuccessMessage.reset();
    m_bulkErrorMessage.reset();
}

void FavoriteCompaniesStepViewModel::setBulkReviewFocused(bool focused)
{
    if (focused == m_bulkReviewFocused)
        return;
    m_bulkReviewFocused = focused;
    emit changed();
}

bool FavoriteCompaniesStepViewModel::canStartBulkReview() const
{
    return Policy::canStartReview(m_pastedCompanies, m_isResolvingBulk, m_isCommittingBulk);
}

// --- resolution ---

void FavoriteCompaniesStepViewModel::resolvePastedCompanies()
{
    if (!canStartBulkReview())
        return;
    const BoundedBulkCompanyInput bounded = BoundedBulkCompanyInput::from(m_pastedCompanies);
    // Returns before the generation moves or the busy flag rises, so a list with nothing left
    // after bounding changes no state.
    if (bounded.text.isEmpty())
        return;
    m_bulkResolveTask.cancel();
    const int generation = ++m_bulkResolveGeneration;
    m_isResolvingBulk = true;
    m_bulkSuccessMessage.reset();
    // The review goes on with the shortened text. This notice stays beside the rows when they
    // arrive, since only an empty or failed answer replaces it.
    m_bulkErrorMessage = bounded.wasTruncated
        ? std::optional<QString>(tr("Only the first 50 company names can be reviewed at once."))
        : std::nullopt;
    notify();
    // The run gets its own copies of the text and generation, so later edits cannot change what it
    // sends or which review it belongs to.
    m_bulkResolveTask.start([self = QPointer(this), generation, text = bounded.text](CancellationToken token) {
        return runBulkResolve(self, generation, text, std::move(token));
    });
}

QCoro::Task<> FavoriteCompaniesStepViewModel::runBulkResolve(QPointer<FavoriteCompaniesStepViewModel> self,
                                                             int generation, QString text, CancellationToken token)
{
    auto request = CompanyEndpoints::resolveBulkCompanies(*self->m_deps.api, text);
    const auto reply = co_await request;
    if (!self)
        co_return;
    // Only the latest run may end the busy state. If run 3 is answered after run 4 has started, 3
    // differs from the current generation and the flag stays up for run 4.
    const auto endResolving = [&self, generation] {
        if (generation == self->m_bulkResolveGeneration)
            self->m_isResolvingBulk = false;
        self->notify();
    };
    // A cancelled run drops its answer whole: no rows, no message and no announcement, because the
    // state now belongs to an edit or a newer run.
    if (token.isCancelled()) {
        endResolving();
        co_return;
    }
    // A reply can arrive intact and still report no success; both cases end in the same failure
    // message. A successful reply with no results is a separate case with its own wording.
    if (reply.ok() && reply.value().success) {
        QList<BulkCompanyReviewItem> rows;
        for (const BulkCompanyResolutionResult &result : reply.value().results)
            rows.append(BulkCompanyReviewItem(result));
        self->m_reviewRows->setItems(rows);
        // Focus is requested only when there are rows to move to; an empty result is told through
        // the error message and announcement instead.
        self->m_bulkReviewFocused = !rows.isEmpty();
        if (rows.isEmpty()) {
            self->m_bulkErrorMessage = tr("No company names were found in that list.");
            self->announce(*self->m_bulkErrorMessage);
        } else {
            const qsizetype count = rows.size();
            self->announce(count == 1 ? tr("Company review ready with 1 row")
                                      : tr("Company review ready with %1 rows").arg(count));
        }
    } else {
        self->m_bulkErrorMessage = tr("Could not review that list. Check the names and try again.");
        self->m_reviewRows->setItems({});
        self->announce(*self->m_bulkErrorMessage);
    }
    endResolving();
}

// --- rows that a confirmation would commit ---

// Besides the rows a confirmation would repeat in this list, a request already sent
// (from this review, the search's sheet or the voice interview) is not sent again.
QList<BulkCompanyReviewItem> FavoriteCompaniesStepViewModel::uniqueCommittableBulkReviewItems() const
{
    QSet<qint64> selectedIds;
    for (const CompanyListItem &company : m_store.onboardingSelectedCompanies())
        selectedIds.insert(company.id);
    QList<BulkCompanyReviewItem> items = Policy::uniqueCommittableItems(m_reviewRows->items(), selectedIds);
    // Compares canonical names, so a request counts as sent even if this list spells it
    // differently from the way it was first submitted.
    items.removeIf([this](const BulkCompanyReviewItem &item) {
        return item.disposition.kind == DispositionKind::Request
            && m_submittedCompanyRequests.contains(Policy::canonicalRequestName(item.disposition.requestName));
    });
    return items;
}

// The rows that read as added or requested but that a confirmation would not send, with
// what their cards say instead.
QHash<qint64, QString> FavoriteCompaniesStepViewModel::leftOutReviewRows() const
{
    // Works by difference: whatever a confirmation would send is skipped, and the remaining
    // favourite and request rows get a reason. Rows that are neither get no entry. It builds on
    // the same function as the commit, so the cards and the writes agree.
    QSet<qint64> committed;
    for (const BulkCompanyReviewItem &item : uniqueCommittableBulkReviewItems())
        committed.insert(item.id);
    QHash<qint64, QString> reasons;
    for (const BulkCompanyReviewItem &item : m_reviewRows->items()) {
        if (committed.contains(item.id))
            continue;
        if (const auto identity = item.disposition.favoriteIdentity()) {
            reasons.insert(item.id, isSelected(identity->id) ? tr("Already in your companies") : tr("Listed above"));
        } else if (item.disposition.kind == DispositionKind::Request) {
            const QString canonical = Policy::canonicalRequestName(item.disposition.requestName);
            // The order of the tests matters: an empty name comes first, then a request already
            // sent. What remains was left out as a repeat of another row in this list.
            reasons.insert(item.id, canonical.isEmpty()                            ? tr("No name to request")
                                    : m_submittedCompanyRequests.contains(canonical) ? tr("Already requested")
                                                                                     : tr("Listed above"));
        }
    }
    return reasons;
}

QList<CompanyListItem> FavoriteCompaniesStepViewModel::pendingBulkCompanyList() const
{
    QList<CompanyListItem> pending;
    for (const BulkCompanyReviewItem &item : uniqueCommittableBulkReviewItems()) {
        // Rows without a favourite identity are passed over, and so are companies already
        // selected, which would otherwise appear both as pending and as picked.
        if (const auto identity = item.disposition.favoriteIdentity(); identity && !isSelected(identity->id))
            pending.append(CompanyListItem(*identity));
    }
    return pending;
}

void FavoriteCompaniesStepViewModel::removePendingBulkCompany(qint64 companyId)
{
    // A running commit works from its own copy of the items, so a removal made now would change
    // the card without stopping the write.
    if (m_isCommittingBulk || m_reviewRows->isEmpty())
        return;
    // Marks every row of the company, not just the first; otherwise a duplicate further down would
    // take its place as the row to commit. The rows stay in the model with a removed disposition.
    m_reviewRows->changeWhere(
        [companyId](const BulkCompanyReviewItem &item) {
            const auto identity = item.disposition.favoriteIdentity();
            return identity && identity->id == companyId;
        },
        [](BulkCompanyReviewItem &item) { item.disposition = BulkCompanyReviewDisposition::removed(); });
    notify();
}

// --- commit ---

void FavoriteCompaniesStepViewModel::setCommittingBulk(bool committing)
{
    // The flag lives in the step and in the rows model; setting both here keeps them from drifting
    // apart.
    m_isCommittingBulk = committing;
    m_reviewRows->setCommitting(committing);
}

void FavoriteCompaniesStepViewModel::commitBulkReview()
{
    if (m_isCommittingBulk)
        return;
    setCommittingBulk(true);
    m_bulkSuccessMessage.reset();
    m_bulkErrorMessage.reset();
    notify();
    // Items and session id are fixed at the moment of confirmation. Later changes to the rows do
    // not alter what is sent, and a change of session can be told by comparing ids.
    m_bulkCommitTask.start([self = QPointer(this), items = uniqueCommittableBulkReviewItems(),
                            session = currentSessionId()](CancellationToken token) {
        return runBulkCommit(self, items, session, std::move(token));
    });
}

// One row after another, so that writes reach the service in row order. A committed row
// leaves the review at once: a retry after a partial failure never sends it twice.
QCoro::Task<> FavoriteCompaniesStepViewModel::runBulkCommit(QPointer<FavoriteCompaniesStepViewModel> self,
                                                            QList<BulkCompanyReviewItem> items, QString sessionId,
                                                            CancellationToken token)
{
    // Ends the busy state without a result message; both messages were already cleared when the
    // commit began. Rows not yet committed stay in the review.
    const auto abort = [&self] {
        if (!self)
            return;
        self->setCommittingBulk(false);
        self->notify();
    };
    int confirmed = 0;
    bool anyFailed = false;
    // Iterates over the run's own list, since the model loses rows while the loop is under way.
    for (const BulkCompanyReviewItem &item : std::as_const(items)) {
        if (!item.willCommit())
            continue;
        // Checked before each row, because the session can change or the run be cancelled while
        // the previous row is awaited.
        if (!self || token.isCancelled() || self->currentSessionId() != sessionId) {
            abort();
            co_return;
        }
        auto commit = commitBulkReviewItem(self, item, sessionId, token);
        const CommitResult result = co_await commit;
        if (!self)
            co_return;
        if (result == CommitResult::SessionChanged) {
            abort();
            co_return;
        }
        // One failure does not stop the rest. With three rows and the second failing, the first
        // and third still commit and only the second is left to retry.
        if (result == CommitResult::Failed) {
            anyFailed = true;
            continue;
        }
        ++confirmed;
        const std::optional<QString> key = commitKey(item);
        // Removes by key rather than row id, so duplicates that were never sent themselves leave
        // together with the row that was.
        self->m_reviewRows->removeWhere([&key](const BulkCompanyReviewItem &row) { return commitKey(row) == key; });
        self->notify();
    }
    // The test inside the loop does not run after the last row, so a cancellation during that row
    // is caught here, before any result is announced.
    if (!self || token.isCancelled() || self->currentSessionId() != sessionId) {
        abort();
        co_return;
    }
    self->finishBulkCommit(confirmed, anyFailed);
}

void FavoriteCompaniesStepViewModel::finishBulkCommit(int confirmed, bool anyFailed)
{
    // Companies still waiting to be reconciled need the server's favourites, so a load starts
    // whether or not any row failed.
    if (!m_favoriteReconciliationIds.isEmpty())
        loadCompanies();
    if (anyFailed) {
        m_bulkErrorMessage = tr("Some companies could not be confirmed. Retry the remaining rows.");
        m_bulkReviewFocused = true;
        announce(*m_bulkErrorMessage);
    } else {
        // For example, three confirmed with two rows left reads "Confirmed 3 companies. Review the
        // remaining 2 rows." After a partial failure the count is not told, only the call to
        // retry.
        QString message = confirmed == 1 ? tr("Confirmed 1 company.") : tr("Confirmed %1 companies.").arg(confirmed);
        if (m_reviewRows->isEmpty()) {
            m_pastedCompanies.clear(); // not an edit: the message stays
        } else {
            message += tr(" Review the remaining %1 rows.").arg(m_reviewRows->count());
            m_bulkReviewFocused = true;
        }
        m_bulkSuccessMessage = message;
        announce(message);
    }
    // The busy state ends last, so the single notification that follows shows the final messages,
    // rows and flag together.
    setCommittingBulk(false);
    notify();
}

// Committed, failed, or the session changed meanwhile (the commit then stops).
QCoro::Task<FavoriteCompaniesStepViewModel::CommitResult> FavoriteCompaniesStepViewModel::commitBulkReviewItem(
    QPointer<FavoriteCompaniesStepViewModel> self, BulkCompanyReviewItem item, QString sessionId,
    CancellationToken token)
{
    if (!self || self->currentSessionId() != sessionId)
        co_return CommitResult::SessionChanged;
    if (item.disposition.kind == DispositionKind::Request) {
        auto request = CompanyEndpoints::requestCompany(*self->m_deps.api, item.disposition.requestName, std::nullopt,
                                                        std::nullopt);
        // Cancellation is not tested after this await: a request the service accepted is still
        // recorded and counted, which keeps it from being sent again. The caller stops at its next
        // check.
        const auto outcome = co_await request;
        if (!self || self->currentSessionId() != sessionId)
            co_return CommitResult::SessionChanged;
        if (!outcome.ok())
            co_return CommitResult::Failed;
        self->recordSubmittedCompanyRequest(item.disposition.requestName);
        co_return CommitResult::Committed;
    }
    const std::optional<BulkCompanyIdentity> identity = item.disposition.favoriteIdentity();
    if (!identity)
        co_return CommitResult::Failed;
    const qint64 id = identity->id;
    // From here on, every exit with the step still alive has to take the id out again, or the
    // company would keep counting as being written.
    self->m_favoriteWritesInFlight.insert(id);
    // Both facts must be read before the store changes below, since afterwards a new pick would
    // look selected and pending like an old one. They decide later whether the favourite is
    // credited to this onboarding and whether a refusal is applied.
    const bool wasSelected = self->isSelected(id);
    const bool wasPending = self->m_store.onboardingPendingFavoriteCompanyIds().contains(id);
    const CompanyListItem company(*identity);
    // The pick shows before the service answers, and the pending id marks it as unsettled. A
    // company already selected is not appended a second time.
    if (!wasSelected) {
        self->m_store.modifyOnboardingPendingFavoriteCompanyIds([id](QSet<qint64> &ids) { ids.insert(id); });
        self->m_store.modifyOnboardingSelectedCompanies([&company](QList<CompanyListItem> &list) { list.append(company); });
    }
    self->notify();
    const bool newlyAdded = !wasSelected;
    auto request = CompanyEndpoints::setCompanyFavorite(*self->m_deps.api, id, true);
    const auto reply = co_await request;
    if (!self)
        co_return CommitResult::SessionChanged;
    // Kept in a variable so that the failure and success branches judge the same answer by the
    // same session.
    const bool sameSession = self->currentSessionId() == sessionId;
    // A failed call does not tell whether the service stored the favourite, so the outcome is
    // Uncertain rather than Rejected. After a cancellation or in another session the outcome is
    // not applied.
    if (!reply.ok()) {
        if (sameSession && !token.isCancelled())
            self->applyFavoriteWriteOutcome(FavoriteRules::WriteOutcome::Uncertain, company);
        self->m_favoriteWritesInFlight.remove(id);
        co_return sameSession ? CommitResult::Failed : CommitResult::SessionChanged;
    }
    // Even a successful write must not touch the store now, as its selected and pending companies
    // belong to a different session.
    if (!sameSession) {
        self->m_favoriteWritesInFlight.remove(id);
        co_return CommitResult::SessionChanged;
    }
    // A reply that leaves the field out counts as confirmation; only an explicit false is a
    // refusal.
    if (reply.value().isFavorite.value_or(true)) {
        CompanyListItem confirmedCompany = company;
        confirmedCompany.isFavorite = true;
        confirmedCompany.isFavoriteKnown = true;
        self->updateSelectedCompany(confirmedCompany);
        self->m_store.modifyOnboardingPendingFavoriteCompanyIds([id](QSet<qint64> &ids) { ids.remove(id); });
        // Credits the favourite to this onboarding only when that can be known: this commit or a
        // pending intent added it, the existing favourites were loaded, and the company was not
        // among them. With 7 as the only existing favourite, a new pick of 42 is recorded and a
        // pick of 7 is not.
        if ((newlyAdded || wasPending) && self->m_didLoadExistingFavorites
            && !self->m_preexistingFavoriteCompanyIds.contains(id))
            self->m_store.modifyOnboardingFavoritedCompanyIds([id](QSet<qint64> &ids) { ids.insert(id); });
        CompanyFavoriteEvents::post(id, true);
        self->m_favoriteWritesInFlight.remove(id);
        // The store and listeners already have the confirmed favourite at this point. After a
        // cancellation the result only keeps the caller from counting the row, and its next check
        // ends the run.
        co_return token.isCancelled() ? CommitResult::Failed : CommitResult::Committed;
    }
    // A refusal is applied only to a pick that this commit added or that was still pending. A
    // company selected and settled earlier keeps its place.
    if (newlyAdded || wasPending)
        self->applyFavoriteWriteOutcome(FavoriteRules::WriteOutcome::Rejected, company);
    self->m_favoriteWritesInFlight.remove(id);
    co_return CommitResult::Failed;
}
