/*
 * Reads and writes the preview switch under one defaults key, and decides from plain values
 * whether the workspace shows.
 */
#include "settings/SearchFocusPreviewGate.h"

#include "core/UserDefaults.h"

namespace SearchFocusPreviewGate {

// SettingsViewModel compares changed keys with this one to announce the switch.
QString defaultsKey() { return QStringLiteral("pellora.searchFocusPreview.enabled"); }

bool isEnabled(const UserDefaults &defaults) { return defaults.boolValue(defaultsKey()); }

void setEnabled(bool enabled, UserDefaults &defaults) { defaults.setValue(defaultsKey(), enabled); }

bool shouldShowWorkspace(bool previewEnabled, SidebarSection section, AppMode mode)
{
    return previewEnabled && mode == AppMode::Jobs && section == SidebarSection::NewJobs;
}

} // namespace SearchFocusPreviewGate
