#pragma once

#include "sidebar/AppMode.h"
#include "sidebar/SidebarSection.h"

#include <QString>

class UserDefaults;

// The developer preview that puts the search focus workspace in place of the New Jobs list:
// one Boolean in the persisted flags, written by the settings switch and followed by the
// main window through the store's change signal, so both read the same value at once.
namespace SearchFocusPreviewGate {

QString defaultsKey(); // "pellora.searchFocusPreview.enabled"

// False when the key is absent.
bool isEnabled(const UserDefaults &defaults);
void setEnabled(bool enabled, UserDefaults &defaults);

// True exactly when the preview is on, the window is in its jobs mode and New Jobs is selected.
bool shouldShowWorkspace(bool previewEnabled, SidebarSection section, AppMode mode);

} // namespace SearchFocusPreviewGate
