#pragma once

#include "harness/AccessibilityEventTap.h"

#include "ui/AccessibleEvents.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// "Nothing more was told": a notice of the test's own, announced after the work through the
// app's one road for notices (AccessibleEvents, which tells at the end of the turn and holds
// notices back while a screen settles), reaches the reader after everything queued or held
// before it. Waiting for it to be told is a check on the state, where a fixed pause passes
// wrongly on a slow machine. The marker's own telling reaches no tap of the test.
class ReaderMarker
{
public:
    // Announces a marker in `window` and waits until the reader is told of it, at most
    // `timeoutMs`; whether it was told.
    static bool pass(QQuickWindow *window, int timeoutMs = 20000)
    {
        QQmlEngine *engine = window ? qmlEngine(window) : nullptr;
        if (!engine && window && !window->contentItem()->childItems().isEmpty())
            engine = qmlEngine(window->contentItem()->childItems().constFirst());
        if (!engine)
            return false;
        // The marker's own events, from its making on, reach no tap of the test.
        bool announced = false;
        bool told = false;
        const AccessibilityEventTap::Tap before = AccessibilityEventTap::current();
        AccessibilityEventTap::Scoped tap([&](QAccessibleEvent *event) {
            if (event->object() && event->object()->objectName() == QLatin1String("reader.marker")) {
                told = told || (announced && event->type() == QAccessible::ObjectShow);
                return;
            }
            if (before)
                before(event);
        });
        QQmlComponent component(engine);
        component.setData("import QtQuick\nItem { objectName: \"reader.marker\"; width: 1; height: 1;"
                          " Accessible.role: Accessible.Notification; Accessible.name: \"reader marker\" }",
                          QUrl(QStringLiteral("qrc:/harness/ReaderMarker.qml")));
        std::unique_ptr<QQuickItem> marker(qobject_cast<QQuickItem *>(component.create()));
        if (!marker)
            return false;
        marker->setParentItem(window->contentItem());
        announced = true;
        AccessibleEvents::shared().announce(marker.get());
        return QTest::qWaitFor([&told] { return told; }, timeoutMs);
    }
};
