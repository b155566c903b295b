/*
 * Maps a favourite scope status to the reason shown on a disabled favourite option and to its
 * fixed lowercase name; only the reason goes through translation.
 */
#include "onboardinglater/FavoriteAlertScopeStatus.h"

#include <QCoreApplication>

namespace FavoriteAlertScopeStatuses {

QString favoriteOnlyDisabledSubtitle(FavoriteAlertScopeStatus status)
{
    switch (status) {
    case FavoriteAlertScopeStatus::Checking:
        return QCoreApplication::translate("FavoriteAlertScope", "Checking favorite companies...");
    case FavoriteAlertScopeStatus::Confirmed:
        return {};
    case FavoriteAlertScopeStatus::Empty:
        return QCoreApplication::translate("FavoriteAlertScope", "Add a favorite company first.");
    case FavoriteAlertScopeStatus::Failed:
        return QCoreApplication::translate("FavoriteAlertScope", "Couldn't verify favorite companies.");
    }
    // Reached only by a value outside the enumeration. The switch has no default label, so
    // compilers that warn about unhandled enumerators can point to a status added without its
    // text.
    return {};
}

QString rawValue(FavoriteAlertScopeStatus status)
{
    switch (status) {
    case FavoriteAlertScopeStatus::Checking:
        return QStringLiteral("checking");
    case FavoriteAlertScopeStatus::Confirmed:
        return QStringLiteral("confirmed");
    case FavoriteAlertScopeStatus::Empty:
        return QStringLiteral("empty");
    case FavoriteAlertScopeStatus::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

} // namespace FavoriteAlertScopeStatuses
