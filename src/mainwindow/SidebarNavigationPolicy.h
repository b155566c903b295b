#pragma once

#include <QObject>
#include <QString>

class UserDefaults;

// The rules between the sidebar's persisted collapsed flag and the split view's column
// visibility. The flag outlives the layout: a collapsed sidebar hides only the sidebar in
// the three-column split, and leaves only the detail column in the two-column one.
class SidebarNavigationPolicy
{
    Q_GADGET
public:
    enum class ColumnVisibility { All, DoubleColumn, DetailOnly, Automatic };
    Q_ENUM(ColumnVisibility)

    static QString collapsedStorageKey() { return QStringLiteral("pellora.sidebar.isCollapsed"); }
    // An older setting: its value "compact" meant a collapsed sidebar.
    static QString legacyPresentationStorageKey() { return QStringLiteral("sidebar.presentationMode"); }

    // The persisted flag; the first read of a store that has only the legacy "compact"
    // writes it under the new key. The legacy key is never removed.
    static bool isCollapsed(UserDefaults &defaults);
    static bool shouldRestoreCollapsed(bool appStorageValue, UserDefaults &defaults);
    static ColumnVisibility initialColumnVisibility(UserDefaults &defaults);
    static ColumnVisibility columnVisibility(bool isSidebarCollapsed, bool usesTwoColumnSplit);
    // Every visibility but All hides the sidebar, whatever the split.
    static bool isSidebarCollapsed(ColumnVisibility visibility, bool usesTwoColumnSplit);
};
