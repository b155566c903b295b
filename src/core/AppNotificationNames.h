#pragma once

#include <QString>

// The names of the app-wide notifications, as they appear in logs and diagnostics. The
// first four are capitalised and the rest are not; the spelling is part of the name.
namespace AppNotificationNames {

inline QString jobStatusDidChange() { return QStringLiteral("PelloraJobStatusDidChange"); }
inline QString navigateToJob() { return QStringLiteral("PelloraNavigateToJob"); }
inline QString companyFavoriteDidChange() { return QStringLiteral("PelloraCompanyFavoriteDidChange"); }
inline QString navigateToCompany() { return QStringLiteral("PelloraNavigateToCompany"); }
inline QString actionFlash() { return QStringLiteral("pelloraActionFlash"); }
inline QString actionReverted() { return QStringLiteral("pelloraActionReverted"); }
inline QString actionToast() { return QStringLiteral("pelloraActionToast"); }
inline QString actionConfirmed() { return QStringLiteral("pelloraActionConfirmed"); }
inline QString toastDismiss() { return QStringLiteral("pelloraToastDismiss"); }
inline QString infoToast() { return QStringLiteral("pelloraInfoToast"); }
inline QString browseFiltersDidChange() { return QStringLiteral("pelloraBrowseFiltersDidChange"); }
inline QString jobFeedPreferencesDidChange() { return QStringLiteral("pelloraJobFeedPreferencesDidChange"); }
inline QString discoveryPreferencesSaved() { return QStringLiteral("pelloraDiscoveryPreferencesSaved"); }

} // namespace AppNotificationNames
