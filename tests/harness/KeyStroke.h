#pragma once

#include <QString>
#include <QTest>

#include <functional>
#include <QWindow>

// A key as a person strikes it in a window: once, held (the first press and `repeats`
// auto-repeats after it, each sent as X11 sends them, a release and a press marked as
// repeats), or with modifiers. Named as the tables name them: "Return", "held Return",
// "Shift+Return", "Ctrl+Space", "held Space"…
struct KeyStroke
{
    Qt::Key key = Qt::Key_Return;
    Qt::KeyboardModifiers modifiers;
    int repeats = 0;

    static KeyStroke named(const QString &name)
    {
        KeyStroke stroke;
        QString rest = name;
        if (rest.startsWith(QLatin1String("held "))) {
            stroke.repeats = 5;
            rest = rest.mid(5);
        }
        const QStringList parts = rest.split(u'+');
        for (const QString &part : parts.first(parts.size() - 1)) {
            if (part == u"Shift")
                stroke.modifiers |= Qt::ShiftModifier;
            else if (part == u"Ctrl")
                stroke.modifiers |= Qt::ControlModifier;
            else if (part == u"Alt")
                stroke.modifiers |= Qt::AltModifier;
            else if (part == u"Meta")
                stroke.modifiers |= Qt::MetaModifier;
        }
        const QString key = parts.last();
        stroke.key = key == u"Space" ? Qt::Key_Space : key == u"Enter" ? Qt::Key_Enter : Qt::Key_Return;
        if (stroke.key == Qt::Key_Enter)
            stroke.modifiers |= Qt::KeypadModifier;
        return stroke;
    }

    bool isPlain() const { return !(modifiers & ~Qt::KeypadModifier); }

    // `beforeEachRepeat` runs before each repeat: a test that holds a key longer than a write
    // takes lets the write be answered there.
    void strike(QWindow *window, const std::function<void()> &beforeEachRepeat = {}) const
    {
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        QTest::simulateEvent(window, true, key, modifiers, text, false);
        for (int repeat = 0; repeat < repeats; ++repeat) {
            if (beforeEachRepeat)
                beforeEachRepeat();
            QTest::simulateEvent(window, false, key, modifiers, text, true);
            QTest::simulateEvent(window, true, key, modifiers, text, true);
        }
        QTest::simulateEvent(window, false, key, modifiers, text, false);
    }
};
