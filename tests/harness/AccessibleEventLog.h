#pragma once

#include "ui/AccessibleEvents.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QStringList>

// What the app tells a screen reader while the log lives (AccessibleEvents), read as the
// reader reads it at that moment: the name of each notification told as shown, and of each
// node told as the place of the keys. Only where Qt believes a reader is running
// (harness/ScreenReaderRunning.cpp), which gives the items their names.
class AccessibleEventLog : public QObject
{
public:
    AccessibleEventLog()
    {
        connect(&AccessibleEvents::shared(), &AccessibleEvents::announced, this, [this](QQuickItem *notice) {
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(notice);
            if (node && node->role() == QAccessible::Notification)
                notifications.append(node->text(QAccessible::Name));
        });
        connect(&AccessibleEvents::shared(), &AccessibleEvents::presentedAsFocused, this, [this](QQuickItem *item) {
            if (QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item))
                focused.append(node->text(QAccessible::Name));
        });
    }

    QStringList notifications;
    QStringList focused;
};
