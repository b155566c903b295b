// Where a KeysKeeper puts the keys of its window when the control holding them hides, is
// disabled or goes away, or they fall to nothing: on the nearest Tab stop of the same
// surface that the user can see, at the end of the turn, never where code put them on
// purpose, never on a screen faded out, never out of an open modal popup.
#include "harness/TestRegistry.h"

#include "ui/KeysKeeper.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// A window with a group of three buttons between two others, a screen put away by its
// opacity right after the group, and a modal popup of three buttons. The group is a focus
// scope, as a sheet or a page is: a control disabled in it hands the keys up to the group.
// "hideAndHandOn" hides itself and gives the keys to "first" as it is pressed.
constexpr char kScene[] = R"(
import QtQuick
import QtQuick.Controls.Basic
Window {
    width: 400; height: 600; visible: true
    Column {
        Button { id: first; objectName: "first"; text: "First" }
        FocusScope {
            objectName: "group"
            width: 200; height: groupColumn.height
            Column {
                id: groupColumn
                Button { objectName: "a"; text: "A" }
                Button { objectName: "b"; text: "B" }
                Button { objectName: "c"; text: "C" }
                Button {
                    objectName: "hideAndHandOn"; text: "Hand on"
                    onClicked: { visible = false; first.forceActiveFocus(Qt.TabFocusReason) }
                }
            }
        }
        Item {
            objectName: "fadedScreen"
            width: 200; height: 40; opacity: 0
            Button { objectName: "onTheFadedScreen"; text: "Faded" }
        }
        Button { objectName: "last"; text: "Last" }
    }
    Popup {
        objectName: "popup"
        modal: true; focus: true
        y: 300; width: 200; height: 200
        Column {
            Button { objectName: "p1"; text: "P1" }
            Button { objectName: "p2"; text: "P2" }
            Button { objectName: "p3"; text: "P3" }
        }
    }
}
)";

QString describe(const QQuickItem *item)
{
    return item ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(item->metaObject()->className()), item->objectName())
                : QStringLiteral("nothing");
}

} // namespace

class TestKeysKeeper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theKeysGoToTheNearestShownControl_data();
    void theKeysGoToTheNearestShownControl();
    void aPressThatHandsTheKeysOnItselfWins();
    void aControlEnabledAgainHasTheKeysBack_data();
    void aControlEnabledAgainHasTheKeysBack();

private:
    QQuickItem *item(const QString &name) const;

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void TestKeysKeeper::init()
{
    QQmlComponent component(&m_engine);
    component.setData(kScene, QUrl());
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(m_window, qPrintable(component.errorString()));
    auto *keeper = new KeysKeeper(m_window.get());
    keeper->setWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestKeysKeeper::cleanup()
{
    m_window.reset();
}

QQuickItem *TestKeysKeeper::item(const QString &name) const
{
    return m_window->findChild<QQuickItem *>(name);
}

void TestKeysKeeper::theKeysGoToTheNearestShownControl_data()
{
    QTest::addColumn<QString>("holder");
    // What happens to `target`: "hide", "disable", "destroy" or "unfocus".
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");

    QTest::newRow("item hidden") << "b" << "hide" << "b" << "c";
    QTest::newRow("last of its group hidden: the group's first") << "hideAndHandOn" << "hide" << "hideAndHandOn"
                                                                 << "a";
    // The faded screen after the group is passed over.
    QTest::newRow("ancestor hidden") << "b" << "hide" << "group" << "last";
    // With no focus scope around it to keep them for it, the keys fall to the window.
    QTest::newRow("disabled") << "first" << "disable" << "first" << "a";
    QTest::newRow("ancestor disabled") << "b" << "disable" << "group" << "last";
    QTest::newRow("destroyed") << "b" << "destroy" << "b" << "c";
    QTest::newRow("ancestor destroyed") << "b" << "destroy" << "group" << "last";
    QTest::newRow("the keys taken to nothing") << "b" << "unfocus" << "b" << "b";
    QTest::newRow("in a popup: hidden") << "p2" << "hide" << "p2" << "p3";
    QTest::newRow("in a popup: the last hidden stays in it") << "p3" << "hide" << "p3" << "p1";
    QTest::newRow("in a popup: destroyed") << "p2" << "destroy" << "p2" << "p3";
    QTest::newRow("in a popup: disabled") << "p1" << "disable" << "p1" << "p2";
}

void TestKeysKeeper::theKeysGoToTheNearestShownControl()
{
    QFETCH(QString, holder);
    QFETCH(QString, change);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    if (holder.startsWith(u'p')) {
        QObject *popup = m_window->findChild<QObject *>(QStringLiteral("popup"));
        QVERIFY(QMetaObject::invokeMethod(popup, "open"));
        QTRY_VERIFY(popup->property("opened").toBool());
    }
    QQuickItem *control = item(holder);
    control->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(control->hasActiveFocus());

    QPointer<QQuickItem> changed = item(target);
    if (change == u"hide")
        changed->setVisible(false);
    else if (change == u"disable")
        changed->setEnabled(false);
    else if (change == u"destroy")
        delete changed.data();
    else
        changed->setFocus(false);

    QTRY_VERIFY2(m_window->activeFocusItem() && m_window->activeFocusItem()->objectName() == expected,
                 qPrintable(QStringLiteral("the keys are on ") + describe(m_window->activeFocusItem())));
    QQuickItem *focused = m_window->activeFocusItem();
    QVERIFY(focused->isVisible());
    QVERIFY(focused->isEnabled());
    // Given as the keys give them (no input yet counts as the keys): with the ring.
    QVERIFY(focused->property("visualFocus").toBool());
}

void TestKeysKeeper::aPressThatHandsTheKeysOnItselfWins()
{
    QQuickItem *button = item(QStringLiteral("hideAndHandOn"));
    button->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window.get(), Qt::Key_Space);
    QVERIFY(!button->isVisible());
    QCOMPARE(m_window->activeFocusItem(), item(QStringLiteral("first")));
    // Still there after the turn the keeper acts at.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_window->activeFocusItem(), item(QStringLiteral("first")));
}

// A control disabled while its work runs (a stage being saved): in a focus scope, the scope
// keeps the keys for it; with none, the next control holds them meanwhile. Either way it
// has them back as it is enabled again, unless the user moved them on.
void TestKeysKeeper::aControlEnabledAgainHasTheKeysBack_data()
{
    QTest::addColumn<QString>("control");
    // Where the keys are while it is disabled.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("movedOn");
    QTest::addColumn<QString>("expected");
    QTest::newRow("in a scope, untouched") << "b" << "group" << false << "b";
    QTest::newRow("in a scope, moved on meanwhile") << "b" << "group" << true << "c";
    QTest::newRow("in the window, untouched") << "first" << "a" << false << "first";
    QTest::newRow("in the window, moved on meanwhile") << "first" << "a" << true << "c";
}

void TestKeysKeeper::aControlEnabledAgainHasTheKeysBack()
{
    QFETCH(QString, control);
    QFETCH(QString, meanwhile);
    QFETCH(bool, movedOn);
    QFETCH(QString, expected);
    QQuickItem *disabled = item(control);
    disabled->forceActiveFocus(Qt::TabFocusReason);
    disabled->setEnabled(false);
    QTRY_COMPARE(m_window->activeFocusItem(), item(meanwhile));
    // Left there past the keeper's turn.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(m_window->activeFocusItem(), item(meanwhile));
    if (movedOn)
        item(QStringLiteral("c"))->forceActiveFocus(Qt::TabFocusReason);
    disabled->setEnabled(true);
    QTRY_COMPARE(m_window->activeFocusItem()->objectName(), expected);
}

PELLORA_TEST_QUICK_MAIN(TestKeysKeeper)
#include "tst_keyskeeper.moc"
