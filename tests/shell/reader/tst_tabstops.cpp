// Every place the keys stop, screen by screen, as a screen reader meets it: from the other
// end than the tree walks, which only see the nodes that exist. Tab is pressed through each
// screen of the real main window over the sample backend, and at each stop the item with
// the keys must be a node of the window's tree, with a role a reader announces, a name, its
// focused (and, for a choice, checked) state, in view, and the reader must have been told
// the focus moved there. In a list, Down moves the current row, and each row it reaches is
// held to the same. (This executable tells Qt a reader runs: see ScreenReaderRunning.cpp.)
#include "harness/AccessibilityEventTap.h"
#include "harness/AccessibleTreeWalker.h"
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "NewAccount.h"
#include "SampleData.h"
#include "SampleSignIn.h"
#include "auth/AuthService.h"
#include "shell/AppDriver.h"
#include "shell/SignedInMainWindow.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace {

using Tree = QList<AccessibleTreeWalker::Node>;

// The focus events the reader was sent since the last clear.
QList<QPointer<QObject>> focusEvents;

void recordFocusEvent(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus)
        return;
    QObject *object = event->object();
    if (!object) {
        if (QAccessibleInterface *interface = event->accessibleInterface())
            object = interface->object();
    }
    focusEvents.append(object);
}

bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// Whether all of `item` shows in its window, cut by every clipping item above it (a stop
// taller than its viewport: as much of it as the viewport holds).
bool inView(const QQuickItem *item)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QRectF seen = box.intersected(QRectF(QPointF(0, 0), item->window()->size()));
    QSizeF limit = item->window()->size();
    for (const QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->clip())
            continue;
        seen = seen.intersected(at->mapRectToScene(QRectF(0, 0, at->width(), at->height())));
        limit = limit.boundedTo(at->size());
    }
    if (seen.width() < 1 || seen.height() < 1)
        return false;
    return seen.width() >= std::min(box.width(), limit.width()) - 1 && seen.height() >= std::min(box.height(), limit.height()) - 1;
}

// The roles a reader announces as a place the keys can be.
bool isStopRole(QAccessible::Role role)
{
    return AccessibleTreeWalker::isInteractive(role) || role == QAccessible::List || role == QAccessible::PageTabList;
}

const AccessibleTreeWalker::Node *nodeOf(const Tree &tree, const QObject *item)
{
    const auto found = std::find_if(tree.begin(), tree.end(), [item](const auto &node) { return node.object == item; });
    return found == tree.end() ? nullptr : &*found;
}

// How a stop is named in a failure: its identifier, or its type and the nearest identifier above.
QString identify(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("nothing");
    if (!item->objectName().isEmpty())
        return item->objectName();
    const QQuickItem *named = item->parentItem();
    while (named && named->objectName().isEmpty())
        named = named->parentItem();
    return QString::fromLatin1(item->metaObject()->className()) + (named ? QStringLiteral(" in ") + named->objectName() : QString());
}

// What is wrong with the stop at `item` as a reader meets it: a line per fault, none when
// it is sound. `kind` gets, for each line, which check it failed.
QStringList faultsOf(QQuickItem *item, QStringList *kinds, bool keysMoved = true)
{
    QStringList faults;
    const auto fault = [&](const QString &kind, const QString &text) {
        faults.append(identify(item) + QStringLiteral(": ") + text);
        kinds->append(kind);
    };
    const Tree tree = AccessibleTreeWalker::walk(item->window());
    const auto *node = nodeOf(tree, item);
    if (!node) {
        fault(QStringLiteral("node"), QStringLiteral("no node in the tree"));
        return faults;
    }
    if (!isStopRole(node->role))
        fault(QStringLiteral("role"), QStringLiteral("read as ") + AccessibleTreeWalker::describe(*node));
    if (node->name.trimmed().isEmpty())
        fault(QStringLiteral("name"), QStringLiteral("no name"));
    if (!node->state.focused)
        fault(QStringLiteral("state"), QStringLiteral("not read as focused"));
    const QVariant checkable = item->property("checkable");
    if (checkable.toBool() && (!node->state.checkable || bool(node->state.checked) != item->property("checked").toBool()))
        fault(QStringLiteral("checked"), QStringLiteral("its check state is not read"));
    if (!SignedInMainWindow::waitFor([item] { return inView(item); }, 1000))
        fault(QStringLiteral("view"), QStringLiteral("out of view (at %1, %2, %3×%4)")
                                          .arg(item->mapToScene(QPointF()).x()).arg(item->mapToScene(QPointF()).y())
                                          .arg(item->width()).arg(item->height()));
    if (keysMoved && !SignedInMainWindow::waitFor([item] { return focusEvents.contains(item); }, 300))
        fault(QStringLiteral("event"), QStringLiteral("the reader is not told the focus came here"));
    return faults;
}

// Down pressed `presses` times in the list named `list` (its identifier), from the stop
// Tab found in it: each press moves the keys to the next row, which the
// reader hears as a list item, sound as any stop.
QStringList arrowFaults(const QList<QQuickItem *> &stops, const QString &list, int presses, QStringList *kinds)
{
    const auto inList = [&list](const QQuickItem *item) {
        for (; item; item = item->parentItem()) {
            if (item->objectName() == list)
                return true;
        }
        return false;
    };
    const auto found = std::find_if(stops.begin(), stops.end(), inList);
    if (found == stops.end()) {
        kinds->append(QStringLiteral("list"));
        return {QStringLiteral("Tab does not reach ") + list};
    }
    QQuickItem *at = *found;
    at->forceActiveFocus(Qt::TabFocusReason);
    QStringList faults;
    const auto selected = [](QQuickItem *row) {
        const Tree tree = AccessibleTreeWalker::walk(row->window());
        const auto *node = nodeOf(tree, row);
        return node && node->state.selected;
    };
    for (int press = 0; press < presses; ++press) {
        focusEvents.clear();
        const bool wasSelected = selected(at);
        QTest::keyClick(at->window(), Qt::Key_Down);
        // The selection may wait for what it opens (a chat's history) before the keys move;
        // the first Down in a list with nothing selected selects the row with the keys.
        QQuickItem *item = nullptr;
        SignedInMainWindow::waitFor([&] {
            item = at->window()->activeFocusItem();
            return item != at || (!wasSelected && selected(at));
        }, 2000);
        if (item == at && !wasSelected && selected(at))
            continue;
        if (!item || item == at || !inList(item)) {
            faults.append(identify(at) + QStringLiteral(": Down leaves the keys on it, or takes them out of the list"));
            kinds->append(QStringLiteral("arrows"));
            break;
        }
        at = item;
        faults += faultsOf(item, kinds);
        const Tree tree = AccessibleTreeWalker::walk(item->window());
        const auto *node = nodeOf(tree, item);
        if (node && node->role != QAccessible::ListItem) {
            faults.append(identify(item) + QStringLiteral(": a row read as ") + AccessibleTreeWalker::describe(*node));
            kinds->append(QStringLiteral("role"));
        }
    }
    return faults;
}

} // namespace

class TestTabStops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyStopIsANamedNodeInView_data();
    void everyStopIsANamedNodeInView();
    void theSettingsWindowOpensOnAControlAndClosesWithNone();

private:
    // Brings `screen` up; the window it is in, and in `region` the part Tab must stay in
    // (null: the whole window) and in `start` where the keys start.
    QQuickWindow *show(const QString &screen, QQuickItem **region, QQuickItem **start);
    // The onboarding wizard at `step` (1 to 8) for the new account, signed in afresh at the
    // first step and moved on one step at each later one.
    QQuickItem *showOnboardingStep(int step);
    AppDriver driver() const { return AppDriver(m_main.window()); }

    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestTabStops::initTestCase()
{
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    QVERIFY(m_main.load(m_backend));
    // The size the main window opens at on a desktop: the headless screen would cut it.
    m_main.window()->resize(SignedInMainWindow::width, SignedInMainWindow::height);
    QVERIFY(QAccessible::isActive());
    AccessibilityEventTap::install(recordFocusEvent);
}

void TestTabStops::cleanupTestCase()
{
    AccessibilityEventTap::install({});
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

QQuickItem *TestTabStops::showOnboardingStep(int step)
{
    const AppDriver app = driver();
    QQuickItem *counter = nullptr;
    const auto shownStep = [&counter] {
        return counter ? counter->property("text").toString().section(u' ', 1, 1).toInt() : 0;
    };
    if (step == 1) {
        if (auto *tour = m_main.window()->property("featureTourWindow").value<QQuickWindow *>())
            tour->close();
        NewAccount::configure({/*voiceOnboarding*/ false, /*experienceFilter*/ false});
        AuthService::shared().signOut(false);
        if (!SignedInMainWindow::waitFor([&] { return !app.isShown(QStringLiteral("mainwindow")); }))
            return nullptr;
        AuthService::shared().startDeveloperSignIn(NewAccount::email(), SampleSignIn::samplePassword());
    } else {
        // On to this step by its forward control, as a person presses it.
        counter = app.control(QStringLiteral("onboarding.container.stepCounter"));
        if (step == 2)
            app.click(QStringLiteral("onboarding.roles.product"));
        static const QStringList forward{QStringLiteral("onboarding.favorite-companies.continue"),
                                         QStringLiteral("onboarding.hunt-preview.continue"),
                                         QStringLiteral("onboarding.notification.enable")};
        const QString next = step >= 6 && step <= 8 ? forward.at(step - 6) : QStringLiteral("onboarding.container.continue");
        // A forward control below the fold is brought into view by the keys, as a person
        // reaches it, before it is pressed.
        if (QQuickItem *forwardControl = app.control(next)) {
            forwardControl->forceActiveFocus(Qt::TabFocusReason);
            SignedInMainWindow::waitFor([&] { return app.inWindow(forwardControl); });
        }
        if (!app.click(next))
            return nullptr;
    }
    counter = app.control(QStringLiteral("onboarding.container.stepCounter"));
    if (!counter || !SignedInMainWindow::waitFor([&] { return shownStep() == step; }))
        return nullptr;
    m_main.window()->requestActivate();
    SignedInMainWindow::idle(600);
    return app.control(QStringLiteral("onboarding.wizard"));
}

QQuickWindow *TestTabStops::show(const QString &screen, QQuickItem **region, QQuickItem **start)
{
    const AppDriver app = driver();
    *region = nullptr;
    *start = nullptr;
    if (screen == u"sign-in")
        return app.control(QStringLiteral("auth.signin-panel")) ? m_main.window() : nullptr;
    if (screen.startsWith(u"onboarding step ")) {
        *region = showOnboardingStep(screen.section(u' ', 2).toInt());
        return *region ? m_main.window() : nullptr;
    }
    if (!driver().isShown(QStringLiteral("mainwindow")) && !m_main.signIn())
        return nullptr;
    // The keys start where a person's click left them.
    if (screen == u"new jobs with a job open") {
        if (!m_main.showSection(QStringLiteral("newJobs")) || !m_main.clickFirstRow(QStringLiteral("feed.job-row."))
            || !app.control(QStringLiteral("job-intelligence-description")))
            return nullptr;
    } else if (screen == u"companies") {
        if (!m_main.showSection(QStringLiteral("companyAll")) || !m_main.clickFirstRow(QStringLiteral("companies.row-")))
            return nullptr;
    } else if (screen == u"tracker") {
        if (!app.click(QStringLiteral("sidebar-tracker")) || !app.control(QStringLiteral("tracker.list")))
            return nullptr;
        *start = app.control(QStringLiteral("sidebar-tracker"));
    } else if (screen == u"tracker with a job open") {
        if (!app.click(QStringLiteral("sidebar-tracker")) || !m_main.clickFirstRow(QStringLiteral("tracker.row."))
            || !app.control(QStringLiteral("tracker.timeline")))
            return nullptr;
    } else if (screen == u"chat") {
        if (!m_main.showSection(QStringLiteral("newJobs")) || !app.click(QStringLiteral("jobs-pellora-toggle-pellora"))
            || !app.click(QStringLiteral("chat-suggested-prompt-0")) || !app.control(QStringLiteral("chat-job-card-90412"))
            // The reply done: the walk meets the composer as it stays, not its Stop going away.
            || !app.control(QStringLiteral("chat-composer-send")))
            return nullptr;
        *start = app.control(QStringLiteral("jobs-pellora-toggle-pellora"));
    } else if (screen == u"shortcut sheet") {
        // In the shortest window, where the card is taller than the room beside the sidebar.
        m_main.window()->resize(SignedInMainWindow::width, m_main.window()->minimumHeight());
        if (!app.click(QStringLiteral("jobs-pellora-toggle-jobs")) || !app.click(QStringLiteral("sidebar-shortcut-help"))
            || !(*region = app.control(QStringLiteral("shortcut-help-popover"))))
            return nullptr;
    } else if (screen == u"tour") {
        QTest::keyClick(m_main.window(), Qt::Key_Escape);
        return m_main.openFeatureTour();
    } else if (screen == u"palette") {
        QTest::keyClick(m_main.window(), Qt::Key_Escape);
        m_main.window()->resize(SignedInMainWindow::width, SignedInMainWindow::height);
        SignedInMainWindow::idle(300);
        QTest::keyClick(m_main.window(), Qt::Key_K, Qt::ControlModifier);
        if (!(*region = app.control(QStringLiteral("mainwindow.command-palette-card"))))
            return nullptr;
    } else {
        const QString button = QStringLiteral("sidebar-") + screen;
        if (!app.click(button))
            return nullptr;
        *start = app.control(button);
    }
    SignedInMainWindow::idle(300);
    return m_main.window();
}

void TestTabStops::everyStopIsANamedNodeInView_data()
{
    // The list among the stops, by its identifier, and how many times Down is pressed in it.
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("downPresses");
    // In the order a person goes through them; each row starts from the screen before.
    QTest::newRow("sign-in") << QString() << 0;
    QTest::newRow("new jobs with a job open") << QString() << 0;
    QTest::newRow("companies") << QStringLiteral("companies.rows") << 3;
    QTest::newRow("tracker") << QStringLiteral("tracker.list") << 2;
    QTest::newRow("tracker with a job open") << QString() << 0;
    QTest::newRow("network") << QString() << 0;
    QTest::newRow("profile") << QString() << 0;
    QTest::newRow("settings") << QString() << 0;
    QTest::newRow("chat") << QStringLiteral("chat-history-list") << 1;
    QTest::newRow("shortcut sheet") << QStringLiteral("shortcut-help-popover") << 11;
    // The palette's field keeps the keys for typing while the arrows move its highlight,
    // which the reader is told of as its focus (tst_accessibilitytree).
    QTest::newRow("palette") << QString() << 0;
    QTest::newRow("tour") << QString() << 0;
    for (int step = 1; step <= 8; ++step)
        QTest::newRow(qPrintable(QStringLiteral("onboarding step %1").arg(step))) << QString() << 0;
}

void TestTabStops::everyStopIsANamedNodeInView()
{
    QFETCH(QString, list);
    QFETCH(int, downPresses);
    QQuickItem *region = nullptr;
    QQuickItem *start = nullptr;
    QQuickWindow *window = show(QString::fromUtf8(QTest::currentDataTag()), &region, &start);
    QVERIFY(window);
    if (start)
        start->forceActiveFocus(Qt::TabFocusReason);

    QStringList faults;
    QStringList kinds;
    QList<QQuickItem *> stops;
    QStringList walked;
    for (int press = 0; press < 120; ++press) {
        focusEvents.clear();
        QQuickItem *before = window->activeFocusItem();
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *item = window->activeFocusItem();
        if (!item || stops.contains(item))
            break;
        if (region && !isInside(item, region)) {
            faults.append(identify(item) + QStringLiteral(": Tab leaves the screen"));
            kinds.append(QStringLiteral("leaves"));
            break;
        }
        stops.append(item);
        walked.append(identify(item));
        // A screen of one stop keeps the keys where they are: nothing to tell the reader.
        faults += faultsOf(item, &kinds, item != before);
    }
    qInfo().noquote() << "stops:" << walked.join(QStringLiteral(", "));
    QVERIFY2(!stops.isEmpty() || !faults.isEmpty(), "Tab reaches nothing");
    if (!list.isEmpty())
        faults += arrowFaults(stops, list, downPresses, &kinds);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The settings window opened: a reader hears a control of its screen, told as the focus,
// not the bare window ("Settings frame"). Closed, it reports no node with the focus, which
// a reader would otherwise still take for the place of the keys.
void TestTabStops::theSettingsWindowOpensOnAControlAndClosesWithNone()
{
    if (!driver().isShown(QStringLiteral("mainwindow"))) {
        AuthService::shared().signOut(false);
        QVERIFY(SignedInMainWindow::waitFor([this] { return driver().isShown(QStringLiteral("auth.signin-panel")); }));
        QVERIFY(m_main.signIn());
    }
    QQuickWindow *main = m_main.window();
    focusEvents.clear();
    QTest::keyClick(main, Qt::Key_Comma, Qt::ControlModifier);
    QQuickWindow *settings = nullptr;
    QVERIFY(SignedInMainWindow::waitFor([&] { return (settings = main->property("settingsWindow").value<QQuickWindow *>()); }));
    QVERIFY(QTest::qWaitForWindowActive(settings));
    const auto *screen = settings->findChild<QQuickItem *>(QStringLiteral("settings.screen"));
    QVERIFY(screen);
    QVERIFY2(SignedInMainWindow::waitFor([&] { return isInside(settings->activeFocusItem(), screen); }, 5000),
             qPrintable(QStringLiteral("the keys are on ") + identify(settings->activeFocusItem())));
    QStringList kinds;
    const QStringList faults = faultsOf(settings->activeFocusItem(), &kinds);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY2(settings->activeFocusItem()->property("visualFocus").toBool(), "opened by the keys, it shows its ring");

    QTest::keyClick(settings, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(SignedInMainWindow::waitFor([&] { return !settings->isVisible(); }, 5000));
    main->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QAccessibleInterface *closed = QAccessible::queryAccessibleInterface(settings);
    QVERIFY(closed);
    // Qt answers the window itself when nothing in it has the keys.
    QAccessibleInterface *focused = closed->focusChild();
    QVERIFY2(!focused || focused == closed,
             qPrintable(QStringLiteral("the closed window reports ") + focused->text(QAccessible::Name)
                        + QStringLiteral(" focused (") + identify(settings->activeFocusItem()) + u')'));
    QCOMPARE(settings->activeFocusItem(), nullptr);
}

PELLORA_TEST_MAIN(TestTabStops)
#include "tst_tabstops.moc"
