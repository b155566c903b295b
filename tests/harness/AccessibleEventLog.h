#pragma once

#include "harness/AccessibilityEventTap.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>

// What the app hands a screen reader's bridge while the log lives, read off the events
// themselves (AccessibilityEventTap), with the names they carry at that moment: each
// notification shown, and each node told as the place of the keys. Only where Qt believes
// a reader is running (harness/ScreenReaderRunning.cpp), which gives the items their names.
// One log at a time: it holds the tap while it lives.
class AccessibleEventLog
{
public:
    AccessibleEventLog() = default;
    AccessibleEventLog(const AccessibleEventLog &) = delete;
    AccessibleEventLog &operator=(const AccessibleEventLog &) = delete;

    QStringList notifications;
    QStringList focused;

private:
    // Made after the lists it writes to, so it goes before them.
    AccessibilityEventTap::Scoped m_tap{[this](QAccessibleEvent *event) { record(event); }};

    void record(QAccessibleEvent *event)
    {
        QAccessibleInterface *node = event->accessibleInterface();
        if (!node)
            return;
        if (event->type() == QAccessible::ObjectShow && node->role() == QAccessible::Notification)
            notifications.append(node->text(QAccessible::Name));
        else if (event->type() == QAccessible::Focus)
            focused.append(node->text(QAccessible::Name));
    }
};
