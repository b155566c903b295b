#pragma once

#include "onboardinglater/FavoriteAlertScopeStatus.h"
#include "onboardinglater/NotificationCadence.h"
#include "onboardinglater/NotificationSettingsSelection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The alerts step's rules: how the on-screen choice becomes the three settings the wizard
// keeps, what an unsettled favourite scope allows, and the texts built from company names.
namespace NotificationAlertRules {

// Trimmed, blanks dropped, one spelling per name up to letter case (the first), in order.
QStringList uniqueCompanyNames(const QStringList &names);
// "your favorite companies", "A, B, C", or "A, B +3 more".
QString notificationFavoriteContextLabel(const QStringList &names);
bool shouldShowFavoriteAlertControls(bool hasFavoriteContext, bool favoriteOnlyEnabled, bool favoriteDigestEnabled,
                                     FavoriteAlertScopeStatus status);
QList<FavoriteAlertRowKind> visibleFavoriteAlertRows(NotificationCadence cadence);
// None while a favourite option is on and the favourites are not known.
std::optional<ResolvedNotificationSelection> resolvedNotificationSelection(NotificationCadence cadence,
                                                                           bool favoriteOnlyEnabled,
                                                                           bool favoriteDigestEnabled,
                                                                           FavoriteAlertScopeStatus status);
// What is written to the wizard. While the favourites are unknown, a saved favourite value
// the user did not touch survives, so an unverified scope never silently clears it.
NotificationSettingsSelection committedNotificationSettings(const ResolvedNotificationSelection &resolved,
                                                            const NotificationSettingsSelection &existing,
                                                            bool hasEditedNotificationSelection,
                                                            bool hasEditedFavoriteOnlySelection,
                                                            bool hasEditedFavoriteDigestSelection,
                                                            FavoriteAlertScopeStatus status);
std::optional<NotificationSettingsSelection> notificationSettingsAfterBindingChange(
    const NotificationSettingsSelection &bound, bool hasEditedNotificationSelection);
bool shouldEnableFavoriteOnlyToggle(NotificationCadence cadence, bool favoriteOnlyEnabled,
                                    FavoriteAlertScopeStatus status);
bool shouldEnableFavoriteDigestToggle(bool favoriteDigestEnabled, FavoriteAlertScopeStatus status);
// Switching to the digest turns an active favourite-only choice off: that counts as an edit.
bool shouldRecordFavoriteOnlyOptOut(NotificationCadence cadence, bool favoriteOnlyEnabled);
QString notificationFavoriteContextDisclosure(bool hasFavoriteContext, FavoriteAlertScopeStatus status);
FavoriteAlertScopeStatus favoriteAlertScopeStatus(bool responseSucceeded, qsizetype favoriteCount);
FavoriteAlertSelection favoriteAlertSelectionAfterScopeRefresh(bool favoriteOnlyEnabled, bool favoriteDigestEnabled,
                                                               FavoriteAlertScopeStatus status);
OnboardingNotificationSessionSeed onboardingNotificationSessionSeed(const std::optional<QString> &previousSessionId,
                                                                   const QString &currentSessionId,
                                                                   const NotificationSettingsSelection &bound,
                                                                   const NotificationSettingsSelection &reset);
QList<JobPosting> deduplicatedNotificationJobs(const QList<JobPosting> &jobs);
OnboardingNotificationPreviewSelection onboardingNotificationPreviewSelection(const QList<JobPosting> &favoriteJobs,
                                                                             const QList<JobPosting> &topJobs,
                                                                             bool hasFavoriteContext);

} // namespace NotificationAlertRules
