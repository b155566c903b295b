#pragma once

#include <QAccessible>

#include <functional>

// The accessibility events the app's items send, as the platform bridge would be handed
// them, for a test executable that tells Qt a reader runs (ScreenReaderRunning.cpp).
// QAccessible::installUpdateHandler cannot serve there: Qt 6.4 hands an event to the
// installed handler only while its own library sees a platform bridge, and offscreen has
// none. Linked in, this file's QAccessible::updateAccessibility is the one Qt Quick calls;
// it shows each event to the tap, then passes it on to Qt's.
namespace AccessibilityEventTap {

using Tap = std::function<void(QAccessibleEvent *)>;

// Installs `tap` (empty: none) for every event from now on.
void install(Tap tap);

} // namespace AccessibilityEventTap
