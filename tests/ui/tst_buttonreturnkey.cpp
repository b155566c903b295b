// Return in a window that holds a ButtonReturnKey: the focused button takes it, as Space,
// and the items around it (a sheet's default) never hear it; keys not on a button go their
// usual way. The press is delivered once: a filter of the whole application sees one
// Return, and what the press deletes (the key's owner) is not touched after it.
#include "harness/TestRegistry.h"

#include "ui/ButtonReturnKey.h"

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

// A sheet: its default takes Return, as the filters' Done does; a plain button, one that
// handles Return itself, a checkable one and a field.
constexpr char kSheet[] = R"(
import QtQuick
import QtQuick.Controls.Basic
Window {
    width: 300; height: 300; visible: true
    property int defaults: 0
    property int clicks: 0
    property int ownReturns: 0
    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onReturnPressed: defaults++
        Column {
            Button { objectName: "plain"; text: "Plain"; onClicked: clicks++ }
            Button { objectName: "own"; text: "Own"; onClicked: clicks++; Keys.onReturnPressed: ownReturns++ }
            Button { objectName: "checkable"; text: "Checkable"; checkable: true }
            TextField { objectName: "field"; width: 100 }
        }
    }
}
)";

// Counts the presses of Return a filter of the whole application sees for a window, as the
// window-wide keys' monitor does.
class ReturnCounter : public QObject
{
public:
    int returns = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWindowType()
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            ++returns;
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

class TestButtonReturnKey : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void returnGoesToTheFocusedButtonAlone_data();
    void returnGoesToTheFocusedButtonAlone();
    void thePressMayDeleteTheKeysOwner_data();
    void thePressMayDeleteTheKeysOwner();

private:
    QQuickItem *focus(const QString &name) const;

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<ButtonReturnKey> m_returnKey;
};

void TestButtonReturnKey::init()
{
    QQmlComponent component(&m_engine);
    component.setData(kSheet, QUrl());
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(m_window, qPrintable(component.errorString()));
    m_returnKey = new ButtonReturnKey(m_window.get());
    m_returnKey->setWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestButtonReturnKey::cleanup()
{
    m_window.reset();
}

QQuickItem *TestButtonReturnKey::focus(const QString &name) const
{
    auto *item = m_window->findChild<QQuickItem *>(name);
    if (item)
        item->forceActiveFocus(Qt::TabFocusReason);
    return item && item->hasActiveFocus() ? item : nullptr;
}

void TestButtonReturnKey::returnGoesToTheFocusedButtonAlone_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("ownReturns");
    QTest::addColumn<int>("defaults");
    QTest::addColumn<bool>("checked");
    QTest::newRow("a button: pressed as Space") << "plain" << 1 << 0 << 0 << false;
    QTest::newRow("a button with its own Return: that") << "own" << 0 << 1 << 0 << false;
    QTest::newRow("a checkable button: toggled") << "checkable" << 0 << 0 << 0 << true;
    QTest::newRow("a field: the sheet's default") << "field" << 0 << 0 << 1 << false;
}

void TestButtonReturnKey::returnGoesToTheFocusedButtonAlone()
{
    QFETCH(QString, focused);
    QFETCH(int, clicks);
    QFETCH(int, ownReturns);
    QFETCH(int, defaults);
    QFETCH(bool, checked);
    QVERIFY(focus(focused));
    ReturnCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCoreApplication::instance()->removeEventFilter(&counter);
    QCOMPARE(counter.returns, 1);
    QCOMPARE(m_window->property("clicks").toInt(), clicks);
    QCOMPARE(m_window->property("ownReturns").toInt(), ownReturns);
    QCOMPARE(m_window->property("defaults").toInt(), defaults);
    QCOMPARE(m_window->findChild<QQuickItem *>(QStringLiteral("checkable"))->property("checked").toBool(), checked);
}

// A press that closes what holds the key (its window, a sheet's loader) deletes it while the
// press is delivered: nothing of it is touched after that.
void TestButtonReturnKey::thePressMayDeleteTheKeysOwner_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("counted");
    QTest::newRow("a button") << "plain" << "clicks";
    QTest::newRow("a button with its own Return") << "own" << "ownReturns";
}

void TestButtonReturnKey::thePressMayDeleteTheKeysOwner()
{
    QFETCH(QString, focused);
    QFETCH(QString, counted);
    QVERIFY(focus(focused));
    Deleter deleter{m_returnKey};
    QVERIFY(QQmlProperty(m_window.get(), counted).connectNotifySignal(&deleter, SLOT(deleteNow())));
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QVERIFY(!m_returnKey);
    QCOMPARE(m_window->property(qPrintable(counted)).toInt(), 1);
}

PELLORA_TEST_QUICK_MAIN(TestButtonReturnKey)
#include "tst_buttonreturnkey.moc"
