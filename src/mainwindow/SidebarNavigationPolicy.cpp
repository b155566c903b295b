/*
 * Maps a stored collapsed flag to the split view's column visibility and back. Reading the flag
 * can also write to the store, because an older setting is carried over on the way.
 */
#include "mainwindow/SidebarNavigationPolicy.h"

#include "core/UserDefaults.h"

bool SidebarNavigationPolicy::isCollapsed(UserDefaults &defaults)
{
    // Presence is tested before the value, so a stored false wins over a legacy "compact";
    // otherwise the old setting would collapse the sidebar again after it was expanded.
    if (defaults.contains(collapsedStorageKey()))
        return defaults.boolValue(collapsedStorageKey());
    if (defaults.stringValue(legacyPresentationStorageKey()) == QLatin1String("compact")) {
        defaults.setValue(collapsedStorageKey(), true);
        return true;
    }
    return false;
}

bool SidebarNavigationPolicy::shouldRestoreCollapsed(bool appStorageValue, UserDefaults &defaults)
{
    // A true appStorageValue short-circuits, so the store is then neither read nor migrated.
    return appStorageValue || isCollapsed(defaults);
}

SidebarNavigationPolicy::ColumnVisibility SidebarNavigationPolicy::initialColumnVisibility(UserDefaults &defaults)
{
    return isCollapsed(defaults) ? ColumnVisibility::DetailOnly : ColumnVisibility::All;
}

SidebarNavigationPolicy::ColumnVisibility SidebarNavigationPolicy::columnVisibility(bool isSidebarCollapsed,
                                                                                    bool usesTwoColumnSplit)
{
    if (!isSidebarCollapsed)
        return ColumnVisibility::All;
    return usesTwoColumnSplit ? ColumnVisibility::DetailOnly : ColumnVisibility::DoubleColumn;
}

bool SidebarNavigationPolicy::isSidebarCollapsed(ColumnVisibility visibility, bool)
{
    return visibility != ColumnVisibility::All;
}
