// What a screen reader is handed, screen by screen, over the sample backend: the real main
// window's accessibility tree read through Qt's QAccessible interface, as the platform bridge
// reads it while a reader runs (this executable tells Qt one is: see
// harness/ScreenReaderRunning.cpp). On every screen each control a person acts on is named,
// no two say the same, the texts the screen shows are read, and check states are true.
#include "harness/AccessibilityEventTap.h"
#include "harness/AccessibleEventLog.h"
#include "harness/AccessibleTreeWalker.h"
#include "harness/ReaderMarker.h"
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "SampleData.h"
#include "SampleSignIn.h"
#include "auth/AuthService.h"
#include "shell/AppDriver.h"
#include "shell/SignedInMainWindow.h"

#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <optional>

using Tree = QList<AccessibleTreeWalker::Node>;

class TestAccessibilityTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theSignInHeadingAndItsRefusalAreRead();
    void theTourInvitationHidesTheWindowBehindIt();
    void theSidebarTipIsOneNodeHoldingItsTextsAndButton();
    void eachScreenReadsWhatItShows_data();
    void eachScreenReadsWhatItShows();
    void aSelectedJobRowSaysSo();
    void thePaletteHoldsTheReaderAndTellsItsHighlight();
    void aTriageAndItsUndoAreToldOnceWithTheirWords();
    void aTriageToastIsToldAfterTheNextJobHasSettled();
    void aNoticeIsToldOnceWithItsOwnWords_data();
    void aNoticeIsToldOnceWithItsOwnWords();
    void aStepDownTheListRenamesEachNodeOnceAtMost();
    void aChatReplyIsToldOnceAsItCompletes();
    void eachTourStepReadsItsHeadingAndBody();
    void aFilterMenusRowsReadTheirTicks();

private:
    // Brings `screen` up in the main window; the window whose tree shows it.
    QQuickWindow *show(const QString &screen);
    AppDriver driver() const { return AppDriver(m_main.window()); }
    // Signs in unless the main window shows: each case sets up its own start, so that it runs
    // alone as in the suite.
    bool signedIn() { return driver().isShown(QStringLiteral("mainwindow")) || m_main.signIn(); }
    // Opens New Jobs' first job and waits until its detail has settled, its title shown;
    // that title, or empty on a failure.
    QString openTheFirstNewJob();

    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestAccessibilityTree::initTestCase()
{
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    QVERIFY(m_main.load(m_backend));
    QVERIFY(QAccessible::isActive());
}

void TestAccessibilityTree::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

namespace {

// The node that stands for `item`, if the walk met it.
const AccessibleTreeWalker::Node *nodeOf(const Tree &tree, const QObject *item)
{
    for (const auto &node : tree) {
        if (node.object == item)
            return &node;
    }
    return nullptr;
}

// The nodes under the one that stands for `item` (none when the walk did not meet it).
Tree nodesUnder(const Tree &tree, const QObject *item)
{
    Tree under;
    const auto at = std::find_if(tree.begin(), tree.end(), [item](const auto &node) { return node.object == item; });
    if (at == tree.end())
        return under;
    for (auto node = at + 1; node != tree.end() && node->depth > at->depth; ++node)
        under.append(*node);
    return under;
}

// Whether `item` is `ancestor` or lies inside it.
bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// What the tree reads of the window's menu bar: "menu bar" for the bar, then its items'
// names (Qt gives the items the bar's role too).
QStringList menuBarNodes(const Tree &tree)
{
    QStringList found;
    for (const auto &node : tree) {
        if (node.object && node.object->inherits("QQuickMenuBarItem"))
            found.append(node.name);
        else if (node.role == QAccessible::MenuBar)
            found.append(QStringLiteral("menu bar"));
    }
    return found;
}

} // namespace

void TestAccessibilityTree::theSignInHeadingAndItsRefusalAreRead()
{
    QQuickItem *panel = driver().control(QStringLiteral("auth.signin-panel"));
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(AppDriver::shownOpacity(panel) > 0.99, AppDriver::waitMs);
    Tree tree = AccessibleTreeWalker::walk(m_main.window());
    const auto headings = AccessibleTreeWalker::named(tree, QStringLiteral("Welcome to pellora"));
    QCOMPARE(headings.size(), 1);
    QCOMPARE(headings.first().role, QAccessible::Heading);
    QVERIFY(AccessibleTreeWalker::reads(tree, QStringLiteral("Sign in to start your search.")));
    QVERIFY2(AccessibleTreeWalker::unnamedInteractive(tree).isEmpty(),
             qPrintable(AccessibleTreeWalker::unnamedInteractive(tree).join(u'\n')));

    // A refused password: the refusal is a notification, told as it appears, once, with its
    // words.
    AccessibleEventLog told;
    AuthService::shared().startDeveloperSignIn(SampleSignIn::sampleEmail(), QStringLiteral("guess"));
    QQuickItem *error = driver().control(QStringLiteral("errorMessage"));
    QVERIFY(error);
    QTRY_VERIFY_WITH_TIMEOUT(!error->property("text").toString().isEmpty(), AppDriver::waitMs);
    tree = AccessibleTreeWalker::walk(m_main.window());
    const auto *notice = nodeOf(tree, error);
    QVERIFY(notice);
    QCOMPARE(notice->role, QAccessible::Notification);
    QCOMPARE(notice->name, error->property("text").toString());
    QTRY_VERIFY_WITH_TIMEOUT(!told.notifications.isEmpty(), AppDriver::waitMs);
    QVERIFY(ReaderMarker::pass(m_main.window()));
    QVERIFY2(told.notifications == QStringList{error->property("text").toString()},
             qPrintable(QStringLiteral("told: ") + told.notifications.join(QStringLiteral(" | "))));
}

void TestAccessibilityTree::theTourInvitationHidesTheWindowBehindIt()
{
    QVERIFY(m_main.signIn(/*keepInvitation=*/true));
    QQuickItem *dismiss = driver().control(QStringLiteral("feature-tutorial-invitation-dismiss"));
    QVERIFY(dismiss);
    QTRY_VERIFY_WITH_TIMEOUT(AppDriver::shownOpacity(dismiss) > 0.99, AppDriver::waitMs);
    // The popups' layer over the window, where the invitation stands.
    QQuickItem *overlay = nullptr;
    for (QQuickItem *child : m_main.window()->contentItem()->childItems()) {
        if (QByteArray(child->metaObject()->className()).contains("Overlay"))
            overlay = child;
    }
    QVERIFY(overlay);
    const Tree tree = AccessibleTreeWalker::walk(m_main.window());
    QVERIFY(AccessibleTreeWalker::reads(tree, QStringLiteral("See what's new in Pellora")));
    QStringList behind;
    for (const auto &node : tree) {
        auto *item = qobject_cast<QQuickItem *>(node.object);
        if (AccessibleTreeWalker::isInteractive(node.role) && item && !isInside(item, overlay))
            behind.append(AccessibleTreeWalker::describe(node));
    }
    const QByteArray report = behind.join(u'\n').toUtf8();
    QVERIFY2(behind.isEmpty(), report.constData());
    // The menus above the content too: a reader would otherwise open them behind the sheet.
    const QStringList menus = menuBarNodes(tree);
    QVERIFY2(menus.isEmpty(), qPrintable(menus.join(u'\n')));
    QVERIFY(driver().clickItem(dismiss));
    QTRY_VERIFY_WITH_TIMEOUT(!driver().isShown(QStringLiteral("feature-tutorial-invitation-dismiss")), AppDriver::waitMs);
    // Gone with the sheet, the menus are read again.
    QTRY_COMPARE_WITH_TIMEOUT(menuBarNodes(AccessibleTreeWalker::walk(m_main.window())),
                              QStringList({QStringLiteral("menu bar"), QStringLiteral("File"), QStringLiteral("Help")}),
                              AppDriver::waitMs);
}

// The sidebar tip, still there once the invitation is put off, is read as one node with its
// heading for a name, holding its explanation and its close button, which says it takes the
// keys (it does, from its place after the sidebar button).
void TestAccessibilityTree::theSidebarTipIsOneNodeHoldingItsTextsAndButton()
{
    QVERIFY(signedIn());
    QQuickItem *tip = driver().control(QStringLiteral("sidebar.coachMark"));
    QVERIFY(tip);
    const Tree tree = AccessibleTreeWalker::walk(m_main.window());
    const auto *node = nodeOf(tree, tip);
    QVERIFY(node);
    QCOMPARE(node->role, QAccessible::Grouping);
    QCOMPARE(node->name, QStringLiteral("Need more room?"));
    const Tree inside = nodesUnder(tree, tip);
    QVERIFY(AccessibleTreeWalker::reads(inside, QStringLiteral("Use the toolbar’s sidebar button to switch between two and three columns.")));
    const auto *close = nodeOf(inside, driver().control(QStringLiteral("sidebar.coachMark.dismiss")));
    QVERIFY(close);
    QCOMPARE(close->role, QAccessible::Button);
    QCOMPARE(close->name, QStringLiteral("Dismiss sidebar tip"));
    QVERIFY(close->state.focusable);
}

QQuickWindow *TestAccessibilityTree::show(const QString &screen)
{
    const AppDriver app = driver();
    if (screen == u"job list and detail") {
        if (!m_main.showSection(QStringLiteral("newJobs")) || !m_main.clickFirstRow(QStringLiteral("feed.job-row.")))
            return nullptr;
        if (!app.control(QStringLiteral("job-intelligence-description")) || !app.control(QStringLiteral("job-intelligence-match-card")))
            return nullptr;
    } else if (screen == u"companies") {
        if (!m_main.showSection(QStringLiteral("companyAll")) || !app.control(QStringLiteral("company-row-name")))
            return nullptr;
    } else if (screen == u"tracker") {
        if (!app.click(QStringLiteral("sidebar-tracker")) || !m_main.clickFirstRow(QStringLiteral("tracker.row.")))
            return nullptr;
        if (!app.control(QStringLiteral("tracker.timeline")) || !app.control(QStringLiteral("tracker.notes")))
            return nullptr;
    } else if (screen == u"chat") {
        if (!m_main.showSection(QStringLiteral("newJobs")) || !app.click(QStringLiteral("jobs-pellora-toggle-pellora"))
            || !app.click(QStringLiteral("chat-suggested-prompt-0")))
            return nullptr;
        if (!app.control(QStringLiteral("chat-job-card-90412")) || !app.control(QStringLiteral("chat-plan-checklist")))
            return nullptr;
    } else if (screen == u"shortcut sheet") {
        if (!app.click(QStringLiteral("jobs-pellora-toggle-jobs")) || !app.click(QStringLiteral("sidebar-shortcut-help"))
            || !app.control(QStringLiteral("shortcut-row-command-palette")))
            return nullptr;
    } else if (screen == u"resumes") {
        QTest::keyClick(m_main.window(), Qt::Key_Escape);
        if (!app.click(QStringLiteral("sidebar-profile")) || !app.control(QStringLiteral("resume.delete")))
            return nullptr;
    } else if (screen == u"settings") {
        QTest::keyClick(m_main.window(), Qt::Key_Escape);
        if (!app.click(QStringLiteral("sidebar-settings")) || !app.control(QStringLiteral("settings.screen")))
            return nullptr;
    }
    SignedInMainWindow::idle(300);
    return m_main.window();
}

void TestAccessibilityTree::eachScreenReadsWhatItShows_data()
{
    QTest::addColumn<QStringList>("regions");
    QTest::addColumn<QStringList>("texts");
    // Patterns of names some node must have.
    QTest::addColumn<QStringList>("names");
    // Names two controls on the screen share because they do the same.
    QTest::addColumn<QStringList>("sameAction");
    // The on/off switches the screen shows at least.
    QTest::addColumn<int>("minimumSwitches");

    // In the order a person goes through them; each row starts from the screen before.
    // The detail pane whole ("job-detail…"), with the sections that must show in it.
    QTest::newRow("job list and detail")
        << QStringList{QStringLiteral("job-intelligence-description"), QStringLiteral("job-intelligence-match-card"),
                       QStringLiteral("job-detail.sponsorship-section"), QStringLiteral("job-detail")}
        << QStringList{QStringLiteral("You will work with a small team on products used by thousands of customers every day."),
                       QStringLiteral("Match Analysis"), QStringLiteral("Your experience lines up with most of what")}
        << QStringList{QStringLiteral("^File$"), QStringLiteral("^Help$"), QStringLiteral("^Nimbus Cloud logo$")}
        << QStringList{} << 0;
    QTest::newRow("companies") << QStringList{QStringLiteral("company-row-name")} << QStringList{}
                               << QStringList{QStringLiteral("^(Add|Remove) .+ (to|from) favorites$")} << QStringList{} << 0;
    QTest::newRow("tracker") << QStringList{QStringLiteral("tracker.notes"), QStringLiteral("tracker.reminders"),
                                            QStringLiteral("tracker.timeline")}
                             << QStringList{QStringLiteral("Referral from Sam; follow up after the onsite."),
                                            QStringLiteral("Email the hiring manager")}
                             << QStringList{} << QStringList{} << 0;
    QTest::newRow("chat") << QStringList{QStringLiteral("chat.timeline-list")}
                          << QStringList{QStringLiteral("Here are two roles that match what you asked for"),
                                         QStringLiteral("Search matching roles"), QStringLiteral("Check sponsorship")}
                          << QStringList{} << QStringList{QStringLiteral("New chat")} << 0;
    QTest::newRow("shortcut sheet") << QStringList{QStringLiteral("shortcut-help-popover")}
                                    << QStringList{QStringLiteral("Open the command palette")} << QStringList{}
                                    << QStringList{} << 0;
    QTest::newRow("resumes") << QStringList{} << QStringList{} << QStringList{QStringLiteral("^Delete .+"), QStringLiteral("^Replace .+")}
                             << QStringList{} << 0;
    QTest::newRow("settings") << QStringList{} << QStringList{} << QStringList{} << QStringList{} << 5;
}

void TestAccessibilityTree::eachScreenReadsWhatItShows()
{
    QFETCH(QStringList, regions);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, names);
    QFETCH(QStringList, sameAction);
    QFETCH(int, minimumSwitches);
    if (m_main.window()->property("contentView").isNull() || !driver().isShown(QStringLiteral("mainwindow")))
        QVERIFY(m_main.signIn());
    QQuickWindow *window = show(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(window);
    const Tree tree = AccessibleTreeWalker::walk(window);

    const QStringList unnamed = AccessibleTreeWalker::unnamedInteractive(tree);
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed:\n") + unnamed.join(u'\n')));
    QStringList repeated = AccessibleTreeWalker::repeatedNames(tree);
    for (const QString &name : sameAction)
        repeated.removeAll(name);
    QVERIFY2(repeated.isEmpty(), qPrintable(QStringLiteral("said twice:\n") + repeated.join(u'\n')));
    const QStringList outOfStep = AccessibleTreeWalker::checkStatesOutOfStep(tree);
    QVERIFY2(outOfStep.isEmpty(), qPrintable(QStringLiteral("check state not the control's:\n") + outOfStep.join(u'\n')));
    int switches = 0;
    const QStringList wrongSwitches = AccessibleTreeWalker::switchesOutOfStep(tree, window->contentItem(), &switches);
    QVERIFY2(wrongSwitches.isEmpty(), qPrintable(QStringLiteral("switches not read as on or off:\n") + wrongSwitches.join(u'\n')));
    QVERIFY(switches >= minimumSwitches);
    const QStringList mnemonics = AccessibleTreeWalker::namesWithMnemonics(tree);
    QVERIFY2(mnemonics.isEmpty(), qPrintable(QStringLiteral("mnemonic marks read out:\n") + mnemonics.join(u'\n')));

    QStringList unread;
    for (const QString &region : regions) {
        const QList<QQuickItem *> shown = AppDriver::shownItemsWithPrefix(window->contentItem(), region);
        QVERIFY2(!shown.isEmpty(), qPrintable(region));
        for (QQuickItem *item : shown)
            unread += AccessibleTreeWalker::unreadTexts(tree, item);
    }
    for (const QString &text : texts) {
        if (!AccessibleTreeWalker::reads(tree, text))
            unread.append(text);
    }
    unread.removeDuplicates();
    QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("not read:\n") + unread.join(u'\n')));
    for (const QString &name : names) {
        const QRegularExpression pattern(name);
        QVERIFY2(std::any_of(tree.begin(), tree.end(), [&](const auto &node) { return pattern.match(node.name).hasMatch(); }),
                 qPrintable(name));
    }
}

void TestAccessibilityTree::aSelectedJobRowSaysSo()
{
    QVERIFY(signedIn());
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QQuickItem *row = m_main.clickFirstRow(QStringLiteral("feed.job-row."));
    QVERIFY(row);
    QObject *sidebar = m_main.sidebar();
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId").isValid(), AppDriver::waitMs);
    const Tree tree = AccessibleTreeWalker::walk(m_main.window());
    const auto *node = nodeOf(tree, row);
    QVERIFY(node);
    QCOMPARE(node->role, QAccessible::ListItem);
    QVERIFY(node->state.selectable);
    QVERIFY(node->state.selected);
    // No other row of the list says it is the one.
    QStringList selected;
    for (const auto &other : tree) {
        auto *item = qobject_cast<QQuickItem *>(other.object);
        if (other.role == QAccessible::ListItem && other.state.selected && item && item->parentItem() == row->parentItem())
            selected.append(AccessibleTreeWalker::describe(other));
    }
    QVERIFY2(selected.size() == 1, qPrintable(selected.join(u'\n')));
}

// The command palette is a modal sheet to a reader: nothing behind it is in the tree, the
// menus neither; its highlighted command is told as the place of the keys as it moves and
// as typing narrows the list, while the keys stay in its field.
void TestAccessibilityTree::thePaletteHoldsTheReaderAndTellsItsHighlight()
{
    QVERIFY(signedIn());
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QVERIFY(m_main.clickFirstRow(QStringLiteral("feed.job-row.")));
    AccessibleEventLog told;
    QTest::keyClick(m_main.window(), Qt::Key_K, Qt::ControlModifier);
    QQuickItem *field = driver().control(QStringLiteral("mainwindow.command-palette-field"));
    QVERIFY(field);
    QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), AppDriver::waitMs);
    QQuickItem *card = driver().control(QStringLiteral("mainwindow.command-palette-card"));
    QVERIFY(card);
    const Tree tree = AccessibleTreeWalker::walk(m_main.window());
    QStringList behind;
    for (const auto &node : tree) {
        auto *item = qobject_cast<QQuickItem *>(node.object);
        if (AccessibleTreeWalker::isInteractive(node.role) && item && !isInside(item, card))
            behind.append(AccessibleTreeWalker::describe(node));
    }
    QVERIFY2(behind.isEmpty(), qPrintable(behind.join(u'\n')));
    QVERIFY2(menuBarNodes(tree).isEmpty(), qPrintable(menuBarNodes(tree).join(u'\n')));

    // Each key, and the command then told; typing narrows the list to its first match.
    const QList<std::pair<Qt::Key, QString>> moves{{Qt::Key_Down, QStringLiteral("Go to Check Later")},
                                                   {Qt::Key_Down, QStringLiteral("Go to Applied")},
                                                   {Qt::Key_Up, QStringLiteral("Go to Check Later")},
                                                   {Qt::Key_P, QStringLiteral("Go to Applied")}};
    for (const auto &[key, command] : moves) {
        QTest::keyClick(m_main.window(), key);
        QTRY_COMPARE_WITH_TIMEOUT(told.focused.value(told.focused.size() - 1), command, AppDriver::waitMs);
    }
    QVERIFY(field->hasActiveFocus());
    QTest::keyClick(m_main.window(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!driver().isShown(QStringLiteral("mainwindow.command-palette")), AppDriver::waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(menuBarNodes(AccessibleTreeWalker::walk(m_main.window())).size(), 3, AppDriver::waitMs);
}

// A job filed by its key: the toast is told once, with the verb and the job's title; its
// undo is told too, though the toast goes.
void TestAccessibilityTree::aTriageAndItsUndoAreToldOnceWithTheirWords()
{
    QVERIFY(signedIn());
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QVERIFY(m_main.clickFirstRow(QStringLiteral("feed.job-row.")));
    QObject *sidebar = m_main.sidebar();
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId").isValid(), AppDriver::waitMs);
    QQuickItem *title = driver().control(QStringLiteral("job-detail.title"));
    QVERIFY(title);
    QTRY_VERIFY_WITH_TIMEOUT(!title->property("text").toString().isEmpty(), AppDriver::waitMs);
    const QString jobTitle = title->property("text").toString();

    AccessibleEventLog told;
    QTest::keyClick(m_main.window(), Qt::Key_S);
    // Should a check fail before the undo, the job is put back and the toast taken down all
    // the same: the next case starts from the list as it was.
    auto putBack = qScopeGuard([this] {
        if (!driver().isShown(QStringLiteral("mainwindow.action-toast")))
            return;
        QTest::keyClick(m_main.window(), Qt::Key_Z);
        (void)SignedInMainWindow::waitFor([this] { return !driver().isShown(QStringLiteral("mainwindow.action-toast")); });
    });
    QTRY_VERIFY_WITH_TIMEOUT(driver().isShown(QStringLiteral("mainwindow.action-toast")), AppDriver::waitMs);
    QVERIFY(ReaderMarker::pass(m_main.window()));
    QVERIFY2(told.notifications == QStringList{QStringLiteral("Saved for later. ") + jobTitle},
             qPrintable(QStringLiteral("told: ") + told.notifications.join(QStringLiteral(" | "))));

    told.notifications.clear();
    QTest::keyClick(m_main.window(), Qt::Key_Z);
    QTRY_VERIFY_WITH_TIMEOUT(!driver().isShown(QStringLiteral("mainwindow.action-toast")), AppDriver::waitMs);
    QVERIFY(ReaderMarker::pass(m_main.window()));
    QCOMPARE(told.notifications, QStringList{QStringLiteral("Undone. ") + jobTitle});
}

QString TestAccessibilityTree::openTheFirstNewJob()
{
    if (!signedIn())
        return {};
    if (!m_main.showSection(QStringLiteral("newJobs")) || !m_main.clickFirstRow(QStringLiteral("feed.job-row.")))
        return {};
    QQuickItem *detail = driver().control(QStringLiteral("mainwindow.job-detail"));
    QQuickItem *title = driver().control(QStringLiteral("job-detail.title"));
    if (!detail || !title)
        return {};
    (void)QTest::qWaitFor([&] { return !detail->property("settling").toBool() && !title->property("text").toString().isEmpty(); },
                          AppDriver::waitMs);
    return detail->property("settling").toBool() ? QString() : title->property("text").toString();
}

// A job filed by its key brings the next one, whose detail renames and makes dozens of
// nodes as it and the people at its company come in: the toast is told after the last of
// their events, where a flooded reader does not drop it.
void TestAccessibilityTree::aTriageToastIsToldAfterTheNextJobHasSettled()
{
    const QString jobTitle = openTheFirstNewJob();
    QVERIFY(!jobTitle.isEmpty());
    QQuickItem *detail = driver().control(QStringLiteral("mainwindow.job-detail"));

    // The order of what the reader is handed: the detail's events and the toast's tellings
    // (bounds it does not listen to left out).
    QStringList heard;
    std::optional<AccessibilityEventTap::Scoped> tap;
    tap.emplace([&](QAccessibleEvent *event) {
        QAccessibleInterface *node = event->accessibleInterface();
        auto *item = qobject_cast<QQuickItem *>(event->object());
        if (!node || !item || event->type() == QAccessible::LocationChanged)
            return;
        if (event->type() == QAccessible::ObjectShow && node->role() == QAccessible::Notification)
            heard.append(QStringLiteral("told ") + node->text(QAccessible::Name));
        else if (isInside(item, detail))
            heard.append(QStringLiteral("detail %1 %2").arg(int(event->type()), 0, 16).arg(item->objectName()));
    });
    QTest::keyClick(m_main.window(), Qt::Key_S);
    const QString told = QStringLiteral("told Saved for later. ") + jobTitle;
    QTRY_VERIFY_WITH_TIMEOUT(heard.contains(told), AppDriver::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!detail->property("settling").toBool(), AppDriver::waitMs);
    QVERIFY(ReaderMarker::pass(m_main.window()));
    tap.reset();
    QVERIFY2(heard.constLast() == told, qPrintable(heard.mid(heard.lastIndexOf(told)).join(u'\n')));
    QTest::keyClick(m_main.window(), Qt::Key_Z);
    QTRY_VERIFY_WITH_TIMEOUT(!driver().isShown(QStringLiteral("mainwindow.action-toast")), AppDriver::waitMs);
}

void TestAccessibilityTree::aNoticeIsToldOnceWithItsOwnWords_data()
{
    // What brings the notice up: a job filed by its key, or a chat deleted.
    QTest::addColumn<QString>("action");
    // The notice's words; a triage's are followed by the job's title.
    QTest::addColumn<QString>("words");
    QTest::newRow("a chat deleted") << QStringLiteral("delete chat") << QStringLiteral("Chat deleted. Undo within 5 seconds.");
    QTest::newRow("a job saved") << QStringLiteral("S") << QStringLiteral("Saved for later. ");
    QTest::newRow("a job skipped") << QStringLiteral("D") << QStringLiteral("Skipped. ");
}

// The notice comes up as a notification, the role a reader speaks as it shows, and is told
// once, with its own words at that moment. Taken down by its Undo, it still reads them: a
// reader asking after it as it goes hears what was shown, not what it reads with nothing to
// show.
void TestAccessibilityTree::aNoticeIsToldOnceWithItsOwnWords()
{
    QFETCH(QString, action);
    QFETCH(QString, words);
    const AppDriver app = driver();
    QString said = words;
    QString notice;
    QString undo;
    // Back to the jobs, however the row ends.
    auto backToJobs = qScopeGuard([&] {
        if (app.isShown(QStringLiteral("jobs-pellora-toggle-jobs")))
            app.click(QStringLiteral("jobs-pellora-toggle-jobs"));
    });
    if (action == u"delete chat") {
        if (!app.isShown(QStringLiteral("mainwindow")))
            QVERIFY(m_main.signIn());
        QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
        QVERIFY(app.click(QStringLiteral("jobs-pellora-toggle-pellora")));
        if (!app.isShown(QStringLiteral("chat-history-row-delete")))
            QVERIFY(app.click(QStringLiteral("chat-suggested-prompt-0")));
        QVERIFY(app.control(QStringLiteral("chat-history-row-delete")));
        notice = QStringLiteral("chat-delete-toast");
        undo = QStringLiteral("chat-delete-undo");
    } else {
        const QString jobTitle = openTheFirstNewJob();
        QVERIFY(!jobTitle.isEmpty());
        said += jobTitle;
        notice = QStringLiteral("mainwindow.action-toast");
        undo = QStringLiteral("undoButton");
    }
    AccessibleEventLog told;
    if (action == u"delete chat")
        QVERIFY(app.click(QStringLiteral("chat-history-row-delete")));
    else
        QTest::keyClick(m_main.window(), QKeySequence(action)[0].key());
    QQuickItem *shown = app.control(notice);
    QVERIFY(shown);
    QTRY_VERIFY_WITH_TIMEOUT(told.notifications.contains(said), AppDriver::waitMs);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(node);
    QCOMPARE(int(node->role()), int(QAccessible::Notification));
    SignedInMainWindow::idle(300);
    QCOMPARE(told.notifications.count(said), 1);

    const QPointer<QQuickItem> toast(shown);
    QVERIFY(app.click(undo));
    QTRY_VERIFY_WITH_TIMEOUT(!toast || !toast->isVisible(), AppDriver::waitMs);
    if (toast)
        QCOMPARE(QAccessible::queryAccessibleInterface(toast)->text(QAccessible::Name), said);
}

// One step down the job list opens the next job: each node's name and description change
// once at most, straight to the new words, not through an empty or passing value, and no
// node out of view is renamed. Each rename is an event a reader queues; a burst of them
// floods it, and it drops what it had queued.
void TestAccessibilityTree::aStepDownTheListRenamesEachNodeOnceAtMost()
{
    const QString firstTitle = openTheFirstNewJob();
    QVERIFY(!firstTitle.isEmpty());
    QQuickItem *detail = driver().control(QStringLiteral("mainwindow.job-detail"));
    QQuickItem *title = driver().control(QStringLiteral("job-detail.title"));

    // Each renamed node's renames, in order.
    QHash<QObject *, std::pair<QPointer<QObject>, QStringList>> said;
    // Nodes made during the step: named as they are made, though out of view for now.
    QSet<QObject *> made;
    QStringList wrong;
    int renames = 0;
    std::optional<AccessibilityEventTap::Scoped> tap;
    tap.emplace([&](QAccessibleEvent *event) {
        if (event->type() == QAccessible::ObjectCreated)
            made.insert(event->object());
        QAccessibleInterface *node = event->accessibleInterface();
        const bool named = event->type() == QAccessible::NameChanged;
        if (!node || (!named && event->type() != QAccessible::DescriptionChanged))
            return;
        ++renames;
        const QString words = node->text(named ? QAccessible::Name : QAccessible::Description);
        const QString what = QStringLiteral("%1 \"%2\" (%3)").arg(named ? QStringLiteral("name") : QStringLiteral("description"),
                                                                 words, event->object()->objectName());
        auto &[object, renamed] = said[event->object()];
        object = event->object();
        renamed.append(what);
        if (words.isEmpty())
            wrong.append(QStringLiteral("emptied: ") + what);
    });
    QTest::keyClick(m_main.window(), Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(title->property("text").toString() != firstTitle, AppDriver::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!detail->property("settling").toBool(), AppDriver::waitMs);
    QVERIFY(ReaderMarker::pass(m_main.window()));
    tap.reset();
    for (const auto &[object, renamed] : std::as_const(said)) {
        // A name and a description, once each.
        const auto names = std::count_if(renamed.begin(), renamed.end(), [](const QString &what) { return what.startsWith(u"name"); });
        if (names > 1 || renamed.size() - names > 1)
            wrong.append(QStringLiteral("renamed again: ") + renamed.join(QStringLiteral(", ")));
        QAccessibleInterface *node = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
        if (node && node->state().invisible && !made.contains(object))
            wrong.append(QStringLiteral("renamed out of view: ") + renamed.join(QStringLiteral(", ")));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 renames\n").arg(renames) + wrong.join(u'\n')));
}

// The assistant's reply is told once, whole, as it completes: not piece by piece as it
// streams in.
void TestAccessibilityTree::aChatReplyIsToldOnceAsItCompletes()
{
    QVERIFY(signedIn());
    const AppDriver app = driver();
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QVERIFY(app.click(QStringLiteral("jobs-pellora-toggle-pellora")));
    if (app.isShown(QStringLiteral("chat-new-chat")))
        QVERIFY(app.click(QStringLiteral("chat-new-chat")));
    AccessibleEventLog told;
    QVERIFY(app.click(QStringLiteral("chat-suggested-prompt-0")));
    // The reply told by its words: the announcement shown with the reply's row before it
    // holds any is no telling of it.
    const auto replies = [&told] {
        QStringList said = told.notifications;
        said.removeAll(QString());
        return said;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!replies().isEmpty(), AppDriver::waitMs);
    QVERIFY(ReaderMarker::pass(m_main.window()));
    QCOMPARE(replies().size(), 1);
    const QString reply = replies().constFirst();
    QVERIFY(app.click(QStringLiteral("jobs-pellora-toggle-jobs")));
    // The whole reply, as its words read, not its Markdown.
    QVERIFY2(reply.startsWith(QStringLiteral("Two roles that fit")), qPrintable(reply));
    QVERIFY2(reply.contains(QStringLiteral("Matches are based on your saved preferences.")), qPrintable(reply));
    QVERIFY2(!reply.contains(u'*') && !reply.contains(QStringLiteral("###")), qPrintable(reply));
}

void TestAccessibilityTree::eachTourStepReadsItsHeadingAndBody()
{
    QVERIFY(signedIn());
    QQuickWindow *tourWindow = m_main.openFeatureTour();
    QVERIFY(tourWindow);
    const AppDriver tour(tourWindow);
    QStringList headings;
    for (int step = 0; step < 8; ++step) {
        QQuickItem *page = tour.control(QStringLiteral("feature-tutorial-step-%1").arg(step));
        QVERIFY(page);
        QQuickItem *title = AppDriver::shownItemNamed(page, QStringLiteral("feature-tutorial-title"));
        QQuickItem *subtitle = AppDriver::shownItemNamed(page, QStringLiteral("feature-tutorial-subtitle"));
        QVERIFY(title && subtitle);
        const Tree tree = AccessibleTreeWalker::walk(tourWindow);
        const auto *heading = nodeOf(tree, title);
        QVERIFY2(heading, qPrintable(title->property("text").toString()));
        QCOMPARE(heading->role, QAccessible::Heading);
        QCOMPARE(heading->name, title->property("text").toString());
        QVERIFY(AccessibleTreeWalker::reads(tree, subtitle->property("text").toString()));
        QVERIFY2(AccessibleTreeWalker::unnamedInteractive(tree).isEmpty(),
                 qPrintable(AccessibleTreeWalker::unnamedInteractive(tree).join(u'\n')));
        headings.append(heading->name);
        if (step == 3) {
            // The practice step lets the tour go on once its three jobs are moved.
            for (Qt::Key key : {Qt::Key_A, Qt::Key_S, Qt::Key_D}) {
                QTest::keyClick(tourWindow, key);
                SignedInMainWindow::idle(600);
            }
        }
        if (step < 7) {
            QQuickItem *next = tour.control(QStringLiteral("feature-tutorial-continue"));
            QTRY_VERIFY_WITH_TIMEOUT(next->isEnabled(), AppDriver::waitMs);
            QVERIFY(tour.clickItem(next));
            QVERIFY(tour.control(QStringLiteral("feature-tutorial-step-%1").arg(step + 1)));
        }
    }
    headings.removeDuplicates();
    QCOMPARE(headings.size(), 8);
    // The last step's Done closes the tour.
    QVERIFY(tour.click(QStringLiteral("feature-tutorial-continue")));
    QTRY_VERIFY_WITH_TIMEOUT(!tourWindow->isVisible(), AppDriver::waitMs);
}

// A company's function filter, opened: each row is a check box the reader hears ticked
// or not, as drawn, the row with the keys focused; a tick by the keys is heard at once.
void TestAccessibilityTree::aFilterMenusRowsReadTheirTicks()
{
    QVERIFY(signedIn());
    QVERIFY(m_main.showSection(QStringLiteral("companyAll")));
    QVERIFY(m_main.clickFirstRow(QStringLiteral("companies.row-")));
    QQuickItem *trigger = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((trigger = m_main.shownItemWithPrefix(QStringLiteral("jobFunctionFilter.company.trigger"))),
                             AppDriver::waitMs);
    QVERIFY(driver().clickItem(trigger));
    QQuickItem *all = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((all = m_main.shownItemWithPrefix(QStringLiteral("jobFunctionFilter.company.all"))) && all->hasActiveFocus(),
                             AppDriver::waitMs);

    // Every row as the tree reads it, against what it draws.
    const auto rowsRead = [this](const Tree &tree) {
        QStringList wrong;
        int rows = 0;
        for (QQuickItem *row : AppDriver::shownItemsWithPrefix(m_main.window()->contentItem(), QStringLiteral("jobFunctionFilter.company."))) {
            if (row->objectName().endsWith(u".trigger") || !row->property("allRow").isValid())
                continue;
            ++rows;
            const auto *node = nodeOf(tree, row);
            if (!node || node->role != QAccessible::CheckBox || !node->state.checkable
                || bool(node->state.checked) != row->property("checked").toBool()
                || bool(node->state.focused) != row->hasActiveFocus())
                wrong.append(row->objectName() + (node ? QStringLiteral(" read as ") + AccessibleTreeWalker::describe(*node)
                                                                  + (node->state.checked ? QStringLiteral(" checked") : QStringLiteral(" not checked"))
                                                       : QStringLiteral(" not read")));
        }
        return rows >= 2 ? wrong : QStringList({QStringLiteral("fewer than two rows")});
    };
    QStringList wrong = rowsRead(AccessibleTreeWalker::walk(m_main.window()));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QVERIFY(all->property("checked").toBool());

    // Down to the first family, Space: it alone is ticked now.
    QTest::keyClick(m_main.window(), Qt::Key_Down);
    QTest::keyClick(m_main.window(), Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!all->property("checked").toBool(), AppDriver::waitMs);
    wrong = rowsRead(AccessibleTreeWalker::walk(m_main.window()));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

    // Back to all, and closed.
    QTest::keyClick(m_main.window(), Qt::Key_Home);
    QTest::keyClick(m_main.window(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(all->property("checked").toBool(), AppDriver::waitMs);
    QTest::keyClick(m_main.window(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!all->isVisible(), AppDriver::waitMs);
}

PELLORA_TEST_MAIN(TestAccessibilityTree)
#include "tst_accessibilitytree.moc"
