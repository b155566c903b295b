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
// The tap installed now (empty: none).
Tap current();

// Holds a tap over a case's locals installed while it lives, and takes it away as it goes,
// also when the case returns early on a failed check: a tap left behind would run over the
// gone locals at the next case's first event.
class Scoped
{
public:
    explicit Scoped(Tap tap) : m_previous(current()) { install(std::move(tap)); }
    ~Scoped() { install(std::move(m_previous)); }
    Scoped(const Scoped &) = delete;
    Scoped &operator=(const Scoped &) = delete;

private:
    Tap m_previous;
};

} // namespace AccessibilityEventTap
