// The window's PressKeys: on every kind of pressable control, a plain key-down of Return,
// Enter or Space presses it once, as a click does; a held key (its auto-repeats) and a
// modified one press nothing; and none of these keys reaches the items around the control
// (a sheet's default) or any item at all but the control itself. Keys not on a control go
// their usual way, and a sheet's default takes only a plain, unrepeated Return from a field.
#include "harness/TestRegistry.h"

#include "harness/KeyStroke.h"
#include "ui/PressKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// A sheet whose default takes Return as the filters' Done does, around every kind of
// pressable control: each counts its presses in `presses`. The parent counts every key it
// hears (`parentKeys`) and runs its default on the kit's rule (`defaults`).
constexpr char kSheet[] = R"(
import QtQuick
import QtQuick.Controls.Basic
import Pellora
Window {
    id: window
    width: 400; height: 500; visible: true
    property int presses: 0
    property int parentKeys: 0
    property int defaults: 0
    property int ownKeys: 0
    readonly property alias menu: menu
    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => {
            ++window.parentKeys
            if (PressKeys.isDefaultKey(event))
                ++window.defaults
        }
        Keys.onReleased: ++window.parentKeys
        Column {
            Button { objectName: "button"; text: "Plain"; onClicked: ++window.presses }
            Button {
                objectName: "own keys"; text: "Own keys"; onClicked: ++window.presses
                Keys.onReturnPressed: ++window.ownKeys
                Keys.onEnterPressed: ++window.ownKeys
            }
            Button { objectName: "checkable"; text: "Checkable"; checkable: true; onToggled: ++window.presses }
            CheckBox { objectName: "checkbox"; text: "Check"; onToggled: ++window.presses }
            ItemDelegate { objectName: "delegate"; text: "Row"; width: 200; onClicked: ++window.presses }
            OnboardingCompanyCard {
                objectName: "card"; width: 300
                company: ({ name: "Acme", totalJobCount: 3 })
                onClicked: ++window.presses
            }
            TextField { objectName: "field"; width: 100 }
        }
    }
    Menu {
        id: menu
        MenuItem { objectName: "menuItem"; text: "Act"; onTriggered: ++window.presses }
    }
}
)";

// Counts the key presses and releases the application delivers to items, as a filter of the
// whole application sees them: the window's own delivery is not counted.
class ItemKeyCounter : public QObject
{
public:
    int presses = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!qobject_cast<QQuickItem *>(watched))
            return false;
        if (event->type() == QEvent::KeyPress)
            ++presses;
        else if (event->type() == QEvent::KeyRelease)
            ++releases;
        return false;
    }
};

} // namespace


// Deletes its target at once when told.
class Deleter : public QObject
{
    Q_OBJECT
public:
    explicit Deleter(QObject *target) : m_target(target) {}
public slots:
    void deleteNow() { delete m_target.data(); }
private:
    QPointer<QObject> m_target;
};

class TestPressKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachKeyDownPressesTheControlOnce_data();
    void eachKeyDownPressesTheControlOnce();
    void aSheetsDefaultTakesOnlyAPlainReturn_data();
    void aSheetsDefaultTakesOnlyAPlainReturn();
    void aRepeatQtLeftUnmarkedPressesNothing_data();
    void aRepeatQtLeftUnmarkedPressesNothing();
    void thePressMayDeleteTheKeysOwner();

private:
    QQuickItem *focus(const QString &name) const;
    int counted(const char *name) const { return m_window->property(name).toInt(); }

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<PressKeys> m_pressKeys;
};

void TestPressKeys::init()
{
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&m_engine);
    component.setData(kSheet, QUrl());
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(m_window, qPrintable(component.errorString()));
    m_pressKeys = new PressKeys(m_window.get());
    m_pressKeys->setWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestPressKeys::cleanup()
{
    m_window.reset();
}

QQuickItem *TestPressKeys::focus(const QString &name) const
{
    if (name == u"menuItem") {
        QObject *menu = m_window->property("menu").value<QObject *>();
        QMetaObject::invokeMethod(menu, "open");
        if (!QTest::qWaitFor([menu] { return menu->property("opened").toBool(); }))
            return nullptr;
    }
    auto *item = m_window->findChild<QQuickItem *>(name);
    if (item)
        item->forceActiveFocus(Qt::TabFocusReason);
    return item && item->hasActiveFocus() ? item : nullptr;
}

void TestPressKeys::eachKeyDownPressesTheControlOnce_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("stroke");
    QTest::addColumn<int>("presses");
    // A key-down of its own presses once; a held or modified key, not at all.
    for (const char *control : {"button", "own keys", "checkable", "checkbox", "delegate", "card", "menuItem"}) {
        for (const char *stroke : {"Return", "Enter", "Space", "held Return", "held Enter", "held Space", "Shift+Return",
                                   "Ctrl+Return", "Alt+Return", "Meta+Return", "Shift+Space", "Ctrl+Space"}) {
            const int presses = KeyStroke::named(QString::fromLatin1(stroke)).isPlain() ? 1 : 0;
            QTest::addRow("%s: %s", control, stroke) << control << stroke << presses;
        }
    }
}

void TestPressKeys::eachKeyDownPressesTheControlOnce()
{
    QFETCH(QString, control);
    QFETCH(QString, stroke);
    QFETCH(int, presses);
    QQuickItem *item = focus(control);
    QVERIFY(item);
    const bool checkedBefore = item->property("checked").toBool();
    ItemKeyCounter delivered;
    QCoreApplication::instance()->installEventFilter(&delivered);
    KeyStroke::named(stroke).strike(m_window.get());
    QCoreApplication::instance()->removeEventFilter(&delivered);

    QCOMPARE(counted("presses"), presses);
    if (control == u"checkable" || control == u"checkbox")
        QCOMPARE(item->property("checked").toBool(), presses == 1 ? !checkedBefore : checkedBefore);
    // The press is one Space to the control itself, and nothing goes to any other item.
    QCOMPARE(delivered.presses, presses);
    QCOMPARE(delivered.releases, presses);
    QCOMPARE(counted("parentKeys"), 0);
    QCOMPARE(counted("defaults"), 0);
    QCOMPARE(counted("ownKeys"), 0);
}

// Keys not on a control go their usual way: from a field, on to the sheet, whose default
// runs for a plain Return or Enter alone, once however long it is held.
void TestPressKeys::aSheetsDefaultTakesOnlyAPlainReturn_data()
{
    QTest::addColumn<QString>("stroke");
    QTest::addColumn<int>("defaults");
    for (const char *stroke : {"Return", "Enter", "held Return", "held Enter"})
        QTest::newRow(stroke) << stroke << 1;
    for (const char *stroke : {"Shift+Return", "Ctrl+Return", "Alt+Return", "Meta+Return"})
        QTest::newRow(stroke) << stroke << 0;
}

void TestPressKeys::aSheetsDefaultTakesOnlyAPlainReturn()
{
    QFETCH(QString, stroke);
    QFETCH(int, defaults);
    QVERIFY(focus(QStringLiteral("field")));
    const KeyStroke strike = KeyStroke::named(stroke);
    strike.strike(m_window.get());
    QCOMPARE(counted("defaults"), defaults);
    QCOMPARE(counted("presses"), 0);
    // The field lets every press and release of Return go on to the sheet.
    QCOMPARE(counted("parentKeys"), 2 * (1 + strike.repeats));
}

// X11 sends a held key's repeats as a release and a press at the same time; read apart, Qt
// leaves the pair unmarked. A press at the time of the last release is a repeat all the same,
// and presses nothing; a second press of its own, at a later time, presses again.
void TestPressKeys::aRepeatQtLeftUnmarkedPressesNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("presses");
    QTest::newRow("button: held Return") << "button" << Qt::Key_Return << 0 << 1;
    QTest::newRow("checkbox: held Space") << "checkbox" << Qt::Key_Space << 0 << 1;
    QTest::newRow("menu item: held Return") << "menuItem" << Qt::Key_Return << 0 << 1;
    QTest::newRow("button: Return twice") << "button" << Qt::Key_Return << 90 << 2;
}

void TestPressKeys::aRepeatQtLeftUnmarkedPressesNothing()
{
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    QFETCH(int, gap);
    QFETCH(int, presses);
    QVERIFY(focus(control));
    m_pressKeys->setRepeatsKnownByTime(true);
    const auto send = [this, key](QEvent::Type type, quint64 time) {
        QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
        event.setTimestamp(time);
        QCoreApplication::sendEvent(m_window.get(), &event);
    };
    quint64 time = 1000;
    send(QEvent::KeyPress, time);
    const int repeats = presses == 1 ? 5 : 1;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        time += 40;
        send(QEvent::KeyRelease, time);
        send(QEvent::KeyPress, time + gap);
        time += gap;
    }
    send(QEvent::KeyRelease, time + 40);
    QCOMPARE(counted("presses"), presses);
    QCOMPARE(counted("parentKeys"), 0);
}

// A press that closes what holds the keys (its window, a sheet's loader) deletes it while the
// press is delivered: nothing of it is touched after that.
void TestPressKeys::thePressMayDeleteTheKeysOwner()
{
    QVERIFY(focus(QStringLiteral("button")));
    Deleter deleter{m_pressKeys};
    QVERIFY(QQmlProperty(m_window.get(), QStringLiteral("presses")).connectNotifySignal(&deleter, SLOT(deleteNow())));
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QVERIFY(!m_pressKeys);
    QCOMPARE(counted("presses"), 1);
}

PELLORA_TEST_QUICK_MAIN(TestPressKeys)
#include "tst_presskeys.moc"
