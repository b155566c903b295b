#pragma once

#include "companies/CompanyListItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The pure decisions of the onboarding's favourite-companies step: which intents still
// need the server, when a removal must reach the server, how a confirmed change lands in
// a list, which error shows, when the step is busy and how requested names are kept.
namespace OnboardingCompanyFavoriteState {

// How a favourite write that did not succeed ended.
enum class WriteOutcome {
    Rejected,  // the server answered and refused
    Uncertain, // the request failed: the server's state is unknown
};

struct PendingIntentResolution
{
    QSet<qint64> confirmedCompanyIds; // pending and listed by the server
    QSet<qint64> rejectedCompanyIds;  // pending and not listed
    bool operator==(const PendingIntentResolution &) const = default;
};

QString reconciliationFailureText();

// The reconciliation failure wins: one error line at a time.
std::optional<QString> presentedErrorMessage(const std::optional<QString> &reconciliationErrorMessage,
                                             const std::optional<QString> &contextualErrorMessage);
bool shouldPresentReconciliationRetry(const std::optional<QString> &reconciliationErrorMessage);
bool isPrimaryActionBusy(bool isCommittingBulk, bool isResolvingBulk, bool hasFavoriteWriteInFlight,
                         bool hasPendingFavoriteIntent);
// The intents a load settles against the server's unfiltered favourites: a running write
// settles its own intent, unless its outcome is already known to be uncertain.
QSet<qint64> pendingMembershipReconciliationIds(const QSet<qint64> &pendingFavoriteCompanyIds,
                                                const QSet<qint64> &pendingUnfavoriteCompanyIds,
                                                const QSet<qint64> &writesInFlight,
                                                const QSet<qint64> &additionalFavoriteReconciliationIds);
std::optional<QString> pendingReconciliationFailureMessage(const QSet<qint64> &pendingCompanyIds, bool loaded);
// A name already listed under the same canonical form keeps its first spelling.
QStringList recordedRequestNames(const QStringList &existing, const QString &submittedName);
QSet<QString> canonicalRequestNames(const QStringList &names);
// Whether dropping the company from the selection must also remove a server favourite.
bool requiresServerUnfavorite(const CompanyListItem &company, const QSet<qint64> &newlyFavoritedCompanyIds,
                              const QSet<qint64> &preexistingFavoriteCompanyIds,
                              const QSet<qint64> &pendingFavoriteCompanyIds);
QList<CompanyListItem> reconciling(qint64 companyId, bool isFavorite, QList<CompanyListItem> companies);
PendingIntentResolution pendingIntentResolution(const QSet<qint64> &pendingCompanyIds,
                                                const QSet<qint64> &authoritativeFavoriteCompanyIds);
// A refusal undoes the pick at once; an unknown outcome waits for the next load.
bool shouldRollbackSelection(WriteOutcome outcome);

} // namespace OnboardingCompanyFavoriteState
