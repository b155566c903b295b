/*
 * Pure functions that decide how the alerts step treats favourite companies; they keep no state,
 * so every result depends only on the arguments. A favourites reply is first classed as a scope
 * status, and that status then governs which controls show, which toggles work and which choices
 * survive. The on-screen choice is resolved against the status, and the resolved result is merged
 * with the saved settings before it is written back. The remaining functions build texts from
 * company names, seed a session's settings and pick the jobs for the preview.
 */
#include "onboardinglater/NotificationAlertRules.h"

#include "core/DistinctNames.h"

#include <QCoreApplication>
#include <QSet>

namespace NotificationAlertRules {

namespace {

// Unsettled means the favourites are not known. Empty is settled: the answer arrived and held no
// favourites.
bool isUnsettled(FavoriteAlertScopeStatus status)
{
    return status == FavoriteAlertScopeStatus::Checking || status == FavoriteAlertScopeStatus::Failed;
}

} // namespace

QStringList uniqueCompanyNames(const QStringList &names)
{
    return DistinctNames::caseInsensitive(names);
}

QString notificationFavoriteContextLabel(const QStringList &names)
{
    const QStringList unique = uniqueCompanyNames(names);
    if (unique.isEmpty())
        return QCoreApplication::translate("NotificationAlertRules", "your favorite companies");
    // Up to three names are listed in full. From four on, two are shown and the rest counted, so
    // the count is at least 2: five names A to E give "A, B +3 more". Duplicates are gone before
    // counting.
    if (unique.size() <= 3)
        return unique.join(QStringLiteral(", "));
    return unique.mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" +") + QString::number(unique.size() - 2)
           + QStringLiteral(" more");
}

bool shouldShowFavoriteAlertControls(bool hasFavoriteContext, bool favoriteOnlyEnabled, bool favoriteDigestEnabled,
                                     FavoriteAlertScopeStatus status)
{
    // An option that is already on keeps the controls visible even when the scope is Empty or
    // Failed, so it can still be seen and switched off.
    return hasFavoriteContext || favoriteOnlyEnabled || favoriteDigestEnabled
           || status == FavoriteAlertScopeStatus::Confirmed;
}

QList<FavoriteAlertRowKind> visibleFavoriteAlertRows(NotificationCadence cadence)
{
    if (cadence == NotificationCadence::Realtime)
        return {FavoriteAlertRowKind::InstantFavoriteOnly, FavoriteAlertRowKind::DailyFavoriteDigest};
    return {FavoriteAlertRowKind::DailyFavoriteDigest};
}

std::optional<ResolvedNotificationSelection> resolvedNotificationSelection(NotificationCadence cadence,
                                                                           bool favoriteOnlyEnabled,
                                                                           bool favoriteDigestEnabled,
                                                                           FavoriteAlertScopeStatus status)
{
    // Only a favourite option that is on needs a known scope. With both off, the cadence alone
    // resolves under any status.
    if ((favoriteOnlyEnabled || favoriteDigestEnabled) && isUnsettled(status))
        return std::nullopt;
    const bool confirmed = status == FavoriteAlertScopeStatus::Confirmed;
    ResolvedNotificationSelection resolved;
    resolved.cadence = cadence;
    // Favourite-only alerts need the instant cadence, while the digest option works with either.
    // With MorningDigest, both options on and a Confirmed scope, the settings become
    // "daily_digest", false, true. With an Empty scope both options drop to false, but a selection
    // is still returned.
    resolved.favoriteOnlyEnabled = favoriteOnlyEnabled && confirmed && cadence == NotificationCadence::Realtime;
    resolved.favoriteDigestEnabled = favoriteDigestEnabled && confirmed;
    // Filled by position: the two flags are both bool, so swapping them would compile and exchange
    // their meaning.
    resolved.settings = {NotificationCadences::notificationFrequency(cadence), resolved.favoriteOnlyEnabled,
                         resolved.favoriteDigestEnabled};
    return resolved;
}

NotificationSettingsSelection committedNotificationSettings(const ResolvedNotificationSelection &resolved,
                                                            const NotificationSettingsSelection &existing,
                                                            bool /*hasEditedNotificationSelection*/,
                                                            bool hasEditedFavoriteOnlySelection,
                                                            bool hasEditedFavoriteDigestSelection,
                                                            FavoriteAlertScopeStatus status)
{
    // A settled scope makes the resolved settings final, so an Empty one also clears favourite
    // flags saved earlier.
    if (!isUnsettled(status))
        return resolved.settings;
    NotificationSettingsSelection committed;
    committed.notificationFrequency = resolved.settings.notificationFrequency;
    // The digest cadence forces favourite-only off, edited or not, because that option exists only
    // for instant alerts.
    if (resolved.cadence == NotificationCadence::MorningDigest)
        committed.notificationsFavoritesOnly = false;
    else
        committed.notificationsFavoritesOnly = hasEditedFavoriteOnlySelection
                                                   ? resolved.settings.notificationsFavoritesOnly
                                                   : existing.notificationsFavoritesOnly;
    // Each favourite flag is merged on its own. With a Failed scope, the instant cadence, both
    // flags saved as true and only the digest edited to off, the result keeps favourite-only true
    // and sets the digest false.
    committed.favoritesDailyDigest = hasEditedFavoriteDigestSelection ? resolved.settings.favoritesDailyDigest
                                                                      : existing.favoritesDailyDigest;
    return committed;
}

std::optional<NotificationSettingsSelection> notificationSettingsAfterBindingChange(
    const NotificationSettingsSelection &bound, bool hasEditedNotificationSelection)
{
    // Once the user has edited the selection, a change of the bound settings must not overwrite
    // it; none tells the caller to keep what is on screen.
    if (hasEditedNotificationSelection)
        return std::nullopt;
    return bound;
}

bool shouldEnableFavoriteOnlyToggle(NotificationCadence cadence, bool favoriteOnlyEnabled,
                                    FavoriteAlertScopeStatus status)
{
    // A choice that is on stays operable without a confirmed scope, so it can be turned off;
    // turning it on needs Confirmed.
    return cadence == NotificationCadence::Realtime
           && (favoriteOnlyEnabled || status == FavoriteAlertScopeStatus::Confirmed);
}

bool shouldEnableFavoriteDigestToggle(bool favoriteDigestEnabled, FavoriteAlertScopeStatus status)
{
    return favoriteDigestEnabled || status == FavoriteAlertScopeStatus::Confirmed;
}

bool shouldRecordFavoriteOnlyOptOut(NotificationCadence cadence, bool favoriteOnlyEnabled)
{
    return cadence == NotificationCadence::MorningDigest && favoriteOnlyEnabled;
}

QString notificationFavoriteContextDisclosure(bool hasFavoriteContext, FavoriteAlertScopeStatus status)
{
    // Companies from this onboarding take precedence, so the scope status is not consulted when
    // there are any.
    if (hasFavoriteContext)
        return QCoreApplication::translate(
            "NotificationAlertRules",
            "Using the companies from this onboarding. You can add, remove, or change them later.");
    switch (status) {
    case FavoriteAlertScopeStatus::Confirmed:
        return QCoreApplication::translate(
            "NotificationAlertRules",
            "Using your saved favorite companies. You can add, remove, or change them later.");
    case FavoriteAlertScopeStatus::Empty:
        return QCoreApplication::translate("NotificationAlertRules",
                                           "Add a favorite company anytime to use favorite-company alerts.");
    case FavoriteAlertScopeStatus::Checking:
    case FavoriteAlertScopeStatus::Failed:
        // Both unsettled states share the text after the switch.
        break;
    }
    return QCoreApplication::translate("NotificationAlertRules",
                                       "Favorite-company alerts unlock after Pellora verifies your favorite list.");
}

FavoriteAlertScopeStatus favoriteAlertScopeStatus(bool responseSucceeded, qsizetype favoriteCount)
{
    // Success is tested before the count, so a failed request with a count of 0 is Failed and not
    // Empty. Checking is never returned here; it describes a request still awaiting its answer.
    if (!responseSucceeded)
        return FavoriteAlertScopeStatus::Failed;
    return favoriteCount == 0 ? FavoriteAlertScopeStatus::Empty : FavoriteAlertScopeStatus::Confirmed;
}

FavoriteAlertSelection favoriteAlertSelectionAfterScopeRefresh(bool favoriteOnlyEnabled, bool favoriteDigestEnabled,
                                                               FavoriteAlertScopeStatus status)
{
    // Checking keeps the choices, since the answer may still confirm them. Empty and Failed switch
    // both off, after which the selection resolves again without a known scope.
    const bool keeps = status == FavoriteAlertScopeStatus::Checking || status == FavoriteAlertScopeStatus::Confirmed;
    return {favoriteOnlyEnabled && keeps, favoriteDigestEnabled && keeps};
}

OnboardingNotificationSessionSeed onboardingNotificationSessionSeed(const std::optional<QString> &previousSessionId,
                                                                   const QString &currentSessionId,
                                                                   const NotificationSettingsSelection &bound,
                                                                   const NotificationSettingsSelection &reset)
{
    // With no previous session, or the same one, the bound settings carry on. Only a change from
    // one known session to another starts from the reset values and asks for the bindings to be
    // replaced.
    if (!previousSessionId || *previousSessionId == currentSessionId)
        return {bound, false};
    return {reset, true};
}

QList<JobPosting> deduplicatedNotificationJobs(const QList<JobPosting> &jobs)
{
    QList<JobPosting> unique;
    QSet<qint64> seen;
    for (const JobPosting &job : jobs) {
        // The first job with an id wins and order is kept: ids 7, 3, 7 give 7, 3.
        if (seen.contains(job.id()))
            continue;
        seen.insert(job.id());
        unique.append(job);
    }
    return unique;
}

OnboardingNotificationPreviewSelection onboardingNotificationPreviewSelection(const QList<JobPosting> &favoriteJobs,
                                                                             const QList<JobPosting> &topJobs,
                                                                             bool hasFavoriteContext)
{
    QList<JobPosting> favorites = deduplicatedNotificationJobs(favoriteJobs);
    // The star is set only when favourite jobs are really shown. A favourite context without jobs
    // falls back to the top jobs, unstarred, and favourite jobs without a context are ignored.
    if (hasFavoriteContext && !favorites.isEmpty())
        return {std::move(favorites), true};
    return {deduplicatedNotificationJobs(topJobs), false};
}

} // namespace NotificationAlertRules
