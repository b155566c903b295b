/*
 * Holds the rules for favourite intents as functions that work on their arguments alone and keep
 * no state. They work out which companies need checking against the server, sort those into
 * confirmed and rejected, and decide when a removal needs a request. Others choose the message to
 * show and compare requested company names. The view model supplies the sets and applies the
 * results.
 */
#include "onboardingfavorites/OnboardingCompanyFavoriteState.h"

#include "companies/BulkCompanyResolutionPolicy.h"

#include <QCoreApplication>

namespace OnboardingCompanyFavoriteState {

QString reconciliationFailureText()
{
    return QCoreApplication::translate("OnboardingFavorites",
                                       "Could not confirm your favorite companies. Check your connection and try again.");
}

// The reconciliation message wins when both are present, and the contextual one shows again once
// it is cleared.
std::optional<QString> presentedErrorMessage(const std::optional<QString> &reconciliationErrorMessage,
                                             const std::optional<QString> &contextualErrorMessage)
{
    return reconciliationErrorMessage ? reconciliationErrorMessage : contextualErrorMessage;
}

bool shouldPresentReconciliationRetry(const std::optional<QString> &reconciliationErrorMessage)
{
    return reconciliationErrorMessage.has_value();
}

// Pending intents count as busy even with no write running, so the action waits until they are
// settled.
bool isPrimaryActionBusy(bool isCommittingBulk, bool isResolvingBulk, bool hasFavoriteWriteInFlight,
                         bool hasPendingFavoriteIntent)
{
    return isCommittingBulk || isResolvingBulk || hasFavoriteWriteInFlight || hasPendingFavoriteIntent;
}

// The additional ids join last and so survive the subtraction. Pending favourites {1, 2}, pending
// removals {3}, writes in flight {2, 3} and additional {2} give {1, 2}.
QSet<qint64> pendingMembershipReconciliationIds(const QSet<qint64> &pendingFavoriteCompanyIds,
                                                const QSet<qint64> &pendingUnfavoriteCompanyIds,
                                                const QSet<qint64> &writesInFlight,
                                                const QSet<qint64> &additionalFavoriteReconciliationIds)
{
    QSet<qint64> ids = pendingFavoriteCompanyIds;
    ids.unite(pendingUnfavoriteCompanyIds);
    ids.subtract(writesInFlight);
    ids.unite(additionalFavoriteReconciliationIds);
    return ids;
}

std::optional<QString> pendingReconciliationFailureMessage(const QSet<qint64> &pendingCompanyIds, bool loaded)
{
    if (loaded || pendingCompanyIds.isEmpty())
        return std::nullopt;
    return reconciliationFailureText();
}

// Two names are the same request if their canonical forms match. The first spelling is then kept
// and the list comes back unchanged; a new name is stored trimmed, not in canonical form.
QStringList recordedRequestNames(const QStringList &existing, const QString &submittedName)
{
    const QString canonical = BulkCompanyResolutionPolicy::canonicalRequestName(submittedName);
    for (const QString &name : existing) {
        if (BulkCompanyResolutionPolicy::canonicalRequestName(name) == canonical)
            return existing;
    }
    QStringList names = existing;
    names.append(BulkCompanyResolutionPolicy::trimmedBlanks(submittedName));
    return names;
}

// Spellings with one canonical form collapse into a single entry, so the set can be smaller than
// the list.
QSet<QString> canonicalRequestNames(const QStringList &names)
{
    QSet<QString> canonical;
    for (const QString &name : names)
        canonical.insert(BulkCompanyResolutionPolicy::canonicalRequestName(name));
    return canonical;
}

// One sign of a server favourite is enough. A pending favourite counts because its write may have
// reached the server without a confirmation, and isFavorite counts only together with
// isFavoriteKnown.
bool requiresServerUnfavorite(const CompanyListItem &company, const QSet<qint64> &newlyFavoritedCompanyIds,
                              const QSet<qint64> &preexistingFavoriteCompanyIds,
                              const QSet<qint64> &pendingFavoriteCompanyIds)
{
    return newlyFavoritedCompanyIds.contains(company.id) || preexistingFavoriteCompanyIds.contains(company.id)
        || pendingFavoriteCompanyIds.contains(company.id) || (company.isFavoriteKnown && company.isFavorite);
}

// Works on its own copy of the list, so the caller must assign the result back. Order and other
// companies stay as they were.
QList<CompanyListItem> reconciling(qint64 companyId, bool isFavorite, QList<CompanyListItem> companies)
{
    for (CompanyListItem &company : companies) {
        if (company.id == companyId) {
            company.isFavorite = isFavorite;
            company.isFavoriteKnown = true;
        }
    }
    return companies;
}

// Puts each pending id into exactly one of the two sets. Absence means rejection, so the second
// argument must come from a complete list that loaded successfully: pending {4, 9} against {4, 6}
// confirms 4 and rejects 9.
PendingIntentResolution pendingIntentResolution(const QSet<qint64> &pendingCompanyIds,
                                                const QSet<qint64> &authoritativeFavoriteCompanyIds)
{
    PendingIntentResolution resolution;
    for (qint64 id : pendingCompanyIds) {
        if (authoritativeFavoriteCompanyIds.contains(id))
            resolution.confirmedCompanyIds.insert(id);
        else
            resolution.rejectedCompanyIds.insert(id);
    }
    return resolution;
}

// An uncertain write may have succeeded, so only a definite refusal undoes the pick.
bool shouldRollbackSelection(WriteOutcome outcome)
{
    return outcome == WriteOutcome::Rejected;
}

} // namespace OnboardingCompanyFavoriteState
