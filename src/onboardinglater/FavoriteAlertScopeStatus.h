#pragma once

#include <QString>

// What is known of the user's favourite companies when favourite-limited alerts are offered.
enum class FavoriteAlertScopeStatus {
    Checking,  // no answer yet
    Confirmed, // favourites exist
    Empty,     // the server reported none
    Failed,    // the favourites could not be read
};

namespace FavoriteAlertScopeStatuses {

inline bool allowsFavoriteOnly(FavoriteAlertScopeStatus status)
{
    return status == FavoriteAlertScopeStatus::Confirmed;
}
// Why a favourite option cannot be switched on; empty once favourites are confirmed.
QString favoriteOnlyDisabledSubtitle(FavoriteAlertScopeStatus status);
QString rawValue(FavoriteAlertScopeStatus status);

} // namespace FavoriteAlertScopeStatuses
