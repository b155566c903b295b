// What a screen reader meets of the app's dialogs and notices, in the real main window over
// the sample data, on a computer without a keyring, whose first sign-in brings the keyring
// notice over the tour's invitation (this executable tells Qt a reader runs: see
// harness/ScreenReaderRunning.cpp). Each dialog is named by its title and holds its text;
// a modal notice leaves nothing of the sheet behind it in the tree; and no notification
// comes into view without words, which Orca would say as a bare "notification".
#include "harness/AccessibilityEventTap.h"
#include "harness/AccessibleEventLog.h"
#include "harness/ReaderMarker.h"
#include "harness/AccessibleTreeWalker.h"
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "NewAccount.h"
#include "SampleData.h"
#include "SampleSignIn.h"
#include "auth/AuthService.h"
#include "net/MemoryOnlyKeychainStore.h"
#include "shell/AppDriver.h"
#include "shell/SignedInMainWindow.h"

#include <QAccessible>
#include <QTest>

#include <algorithm>

using Tree = QList<AccessibleTreeWalker::Node>;

namespace {

// The notifications told as shown with no words, since the tap was last read.
QStringList wordlessNotifications;

void recordWordlessNotification(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::ObjectShow)
        return;
    QAccessibleInterface *node = event->accessibleInterface();
    if (node && node->role() == QAccessible::Notification && node->text(QAccessible::Name).trimmed().isEmpty())
        wordlessNotifications.append(node->object() ? node->object()->objectName() : QStringLiteral("(no object)"));
}

// The names of the tree's dialogs, in the tree's order.
QStringList dialogNames(const Tree &tree)
{
    QStringList names;
    for (const auto &node : tree) {
        if (node.role == QAccessible::Dialog)
            names.append(node.name);
    }
    return names;
}

// What the nodes under the dialog named `name` read, one after the other.
QString textUnder(const Tree &tree, const QString &name)
{
    const auto at = std::find_if(tree.begin(), tree.end(), [&name](const auto &node) {
        return node.role == QAccessible::Dialog && node.name == name;
    });
    QStringList read;
    for (auto node = at == tree.end() ? at : at + 1; node != tree.end() && node->depth > at->depth; ++node)
        read.append(node->name);
    return read.join(u' ').simplified();
}

} // namespace

class TestReaderDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aModalNoticeHidesTheSheetBehindIt();
    void eachDialogIsNamedByItsTitle_data();
    void eachDialogIsNamedByItsTitle();
    void noNotificationComesIntoViewWithoutWords_data();
    void noNotificationComesIntoViewWithoutWords();

private:
    // Signed in to the sample account; the notice and the invitation of its first sign-in
    // are left up with `keepSheets`, put away without.
    bool signedIn(bool keepSheets);
    // Brings up the dialog of a row of eachDialogIsNamedByItsTitle.
    bool show(const QString &dialog);
    // Walks a row of noNotificationComesIntoViewWithoutWords.
    bool walk(const QString &path);
    AppDriver driver() const { return AppDriver(m_main.window()); }

    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestReaderDialogs::initTestCase()
{
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    QVERIFY(m_main.load(m_backend, std::make_shared<MemoryOnlyKeychainStore>()));
    // The size the main window opens at on a desktop: the headless screen would cut it.
    m_main.window()->resize(SignedInMainWindow::width, SignedInMainWindow::height);
    QVERIFY(QAccessible::isActive());
    AccessibilityEventTap::install(recordWordlessNotification);
}

void TestReaderDialogs::cleanupTestCase()
{
    AccessibilityEventTap::install({});
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

bool TestReaderDialogs::signedIn(bool keepSheets)
{
    const AppDriver app = driver();
    if (!app.isShown(QStringLiteral("mainwindow")) && !m_main.signIn(/*keepInvitation=*/true))
        return false;
    if (keepSheets)
        return true;
    if (m_main.shownItemNamed(QStringLiteral("understandButton")) && !app.click(QStringLiteral("understandButton")))
        return false;
    if (QQuickItem *notNow = m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss")))
        app.clickItem(notNow);
    return SignedInMainWindow::waitFor([this] {
        return !m_main.shownItemNamed(QStringLiteral("understandButton"))
            && !m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss"));
    });
}

// The notice comes over the invitation: a reader finds the notice alone, as a person with a
// mouse reaches nothing else; once it is read, the invitation is there again.
void TestReaderDialogs::aModalNoticeHidesTheSheetBehindIt()
{
    QVERIFY(signedIn(/*keepSheets=*/true));
    const AppDriver app = driver();
    QQuickItem *understand = app.control(QStringLiteral("understandButton"));
    QQuickItem *invitation = app.control(QStringLiteral("feature-tutorial-invitation-dismiss"));
    QVERIFY(understand && invitation);
    QTRY_VERIFY_WITH_TIMEOUT(understand->hasActiveFocus() && AppDriver::shownOpacity(invitation) > 0.99, AppDriver::waitMs);
    Tree tree = AccessibleTreeWalker::walk(m_main.window());
    QCOMPARE(dialogNames(tree), QStringList{QStringLiteral("No Keyring Within Reach")});
    QVERIFY(AccessibleTreeWalker::reads(tree, QStringLiteral("I Understand")));
    for (const QString &behind : {QStringLiteral("See what's new in Pellora"), QStringLiteral("Not now"), QStringLiteral("Start the tour")})
        QVERIFY2(!AccessibleTreeWalker::reads(tree, behind), qPrintable(behind));

    QVERIFY(app.clickItem(understand));
    QTRY_VERIFY_WITH_TIMEOUT(!app.isShown(QStringLiteral("understandButton")), AppDriver::waitMs);
    tree = AccessibleTreeWalker::walk(m_main.window());
    QCOMPARE(dialogNames(tree), QStringList{QStringLiteral("See what's new in Pellora")});
    QVERIFY(AccessibleTreeWalker::reads(tree, QStringLiteral("Start the tour")));
}

bool TestReaderDialogs::show(const QString &dialog)
{
    const AppDriver app = driver();
    // The invitation of the first sign-in, once the notice over it is read.
    if (dialog == u"tour invitation") {
        if (!signedIn(/*keepSheets=*/true))
            return false;
        if (app.isShown(QStringLiteral("understandButton")) && !app.click(QStringLiteral("understandButton")))
            return false;
        return app.control(QStringLiteral("feature-tutorial-invitation-start"));
    }
    if (dialog == u"tour in the window") {
        return app.click(QStringLiteral("feature-tutorial-invitation-start"))
            && app.control(QStringLiteral("feature-tutorial-step-0"));
    }
    // The tour closed by its own button, the sheets are opened from the main window.
    if (app.isShown(QStringLiteral("feature-tutorial-skip")) && !app.click(QStringLiteral("feature-tutorial-skip")))
        return false;
    if (!signedIn(/*keepSheets=*/false))
        return false;
    if (dialog == u"shortcut sheet")
        return app.click(QStringLiteral("sidebar-shortcut-help")) && app.control(QStringLiteral("shortcut-row-command-palette"));
    if (dialog == u"command palette") {
        QTest::keyClick(m_main.window(), Qt::Key_Escape);
        if (!SignedInMainWindow::waitFor([&app] { return !app.isShown(QStringLiteral("shortcut-row-command-palette")); }))
            return false;
        QTest::keyClick(m_main.window(), Qt::Key_K, Qt::ControlModifier);
        return app.control(QStringLiteral("mainwindow.command-palette-field"));
    }
    return false;
}

void TestReaderDialogs::eachDialogIsNamedByItsTitle_data()
{
    QTest::addColumn<QString>("title");
    // Each row starts from the one before, as a person goes from the first sign-in on. The
    // keyring notice, named by its title too, is the dialog of aModalNoticeHidesTheSheetBehindIt.
    QTest::newRow("tour invitation") << QStringLiteral("See what's new in Pellora");
    QTest::newRow("tour in the window") << QStringLiteral("Pellora Tour");
    QTest::newRow("shortcut sheet") << QStringLiteral("Keyboard shortcuts");
    QTest::newRow("command palette") << QStringLiteral("Command palette");
}

// The dialog is one node, named by its title, which a reader says as it comes; what the
// dialog says is read inside it, not as its name.
void TestReaderDialogs::eachDialogIsNamedByItsTitle()
{
    QFETCH(QString, title);
    QVERIFY(show(QString::fromUtf8(QTest::currentDataTag())));
    // The sheet it replaces may still be leaving.
    QTRY_COMPARE_WITH_TIMEOUT(dialogNames(AccessibleTreeWalker::walk(m_main.window())), QStringList{title}, AppDriver::waitMs);
    const QString inside = textUnder(AccessibleTreeWalker::walk(m_main.window()), title);
    QVERIFY2(inside.size() > title.size(), qPrintable(inside));
}

bool TestReaderDialogs::walk(const QString &path)
{
    const AppDriver app = driver();
    if (path == u"a chat reply") {
        if (app.isShown(QStringLiteral("mainwindow.command-palette")))
            QTest::keyClick(m_main.window(), Qt::Key_Escape);
        if (!signedIn(/*keepSheets=*/false) || !m_main.showSection(QStringLiteral("newJobs"))
            || !app.click(QStringLiteral("jobs-pellora-toggle-pellora")))
            return false;
        if (app.isShown(QStringLiteral("chat-new-chat")) && !app.click(QStringLiteral("chat-new-chat")))
            return false;
        AccessibleEventLog told;
        return app.click(QStringLiteral("chat-suggested-prompt-0"))
            && SignedInMainWindow::waitFor([&told] { return !told.notifications.isEmpty(); });
    }
    if (path == u"signing out") {
        if (!signedIn(/*keepSheets=*/false))
            return false;
        AuthService::shared().signOut(false);
        return app.control(QStringLiteral("auth.signin-panel"));
    }
    // A new account's onboarding, on to the favourite companies, which speak of the picks,
    // and back.
    if (app.isShown(QStringLiteral("mainwindow"))) {
        AuthService::shared().signOut(false);
        if (!app.control(QStringLiteral("auth.signin-panel")))
            return false;
    }
    NewAccount::configure({/*voiceOnboarding*/ false, /*experienceFilter*/ false});
    AuthService::shared().startDeveloperSignIn(NewAccount::email(), SampleSignIn::samplePassword());
    QQuickItem *counter = app.control(QStringLiteral("onboarding.container.stepCounter"));
    // Each control pressed by the keys, wherever the step's entrance has it.
    const auto press = [&](QQuickItem *control) {
        if (!control || !SignedInMainWindow::waitFor([control] { return control->isEnabled(); }))
            return false;
        control->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_main.window(), Qt::Key_Space);
        return true;
    };
    const auto stepTo = [&](const QString &control, int step) {
        const QString shown = QStringLiteral("Step %1 ").arg(step);
        return press(app.control(control))
            && SignedInMainWindow::waitFor([&] { return counter->property("text").toString().startsWith(shown); });
    };
    // The keyring notice of a run's first sign-in holds the keys until it is read.
    if (m_main.shownItemNamed(QStringLiteral("understandButton")) && !app.click(QStringLiteral("understandButton")))
        return false;
    QQuickItem *role = app.control(QStringLiteral("onboarding.roles.product"));
    if (!counter || !role || (!role->property("chosen").toBool() && !press(role)))
        return false;
    for (int step = 2; step <= 5; ++step) {
        if (!stepTo(QStringLiteral("onboarding.container.continue"), step))
            return false;
    }
    return app.control(QStringLiteral("onboarding.favorite-companies.continue")) && stepTo(QStringLiteral("onboarding.container.back"), 4);
}

void TestReaderDialogs::noNotificationComesIntoViewWithoutWords_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("a chat reply") << QStringLiteral("a chat reply");
    QTest::newRow("signing out") << QStringLiteral("signing out");
    QTest::newRow("onboarding") << QStringLiteral("onboarding");
}

// Qt Quick tells a reader of each notification that comes into view (its screen made, its
// row added, its window's content taken down); one with nothing to say is said by Orca as a
// bare "notification".
void TestReaderDialogs::noNotificationComesIntoViewWithoutWords()
{
    QFETCH(QString, path);
    wordlessNotifications.clear();
    QVERIFY(walk(path));
    QVERIFY(ReaderMarker::pass(m_main.window()));
    QVERIFY2(wordlessNotifications.isEmpty(), qPrintable(wordlessNotifications.join(u'\n')));
    // Nor does one stand in the tree, where a reader's review meets it.
    QStringList standing;
    for (const auto &node : AccessibleTreeWalker::walk(m_main.window())) {
        if (node.role == QAccessible::Notification && node.name.trimmed().isEmpty())
            standing.append(AccessibleTreeWalker::describe(node));
    }
    QVERIFY2(standing.isEmpty(), qPrintable(standing.join(u'\n')));
}

PELLORA_TEST_MAIN(TestReaderDialogs)
#include "tst_readerdialogs.moc"
