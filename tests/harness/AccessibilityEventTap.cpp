/*
 * Keeps one process-wide tap and defines QAccessible::updateAccessibility so that each event
 * reaches the tap first, if one is set, and Qt's own definition second.
 */
#include "harness/AccessibilityEventTap.h"

#include <dlfcn.h>

namespace {

AccessibilityEventTap::Tap &installedTap()
{
    static AccessibilityEventTap::Tap tap;
    return tap;
}

using Update = void (*)(QAccessibleEvent *);

// Qt's own function, the next definition after this executable's.
Update qtUpdate()
{
    // Looked up once, on first use; if the symbol isn't found the pointer stays null and events
    // end at the tap.
    static const auto update = reinterpret_cast<Update>(
        dlsym(RTLD_NEXT, "_ZN11QAccessible19updateAccessibilityEP16QAccessibleEvent"));
    return update;
}

} // namespace

void AccessibilityEventTap::install(Tap tap)
{
    installedTap() = std::move(tap);
}

AccessibilityEventTap::Tap AccessibilityEventTap::current()
{
    return installedTap();
}

void QAccessible::updateAccessibility(QAccessibleEvent *event)
{
    if (installedTap())
        installedTap()(event);
    if (Update update = qtUpdate())
        update(event);
}
