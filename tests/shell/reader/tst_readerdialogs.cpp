// What a screen reader meets of the app's dialogs and notices, in the real main window over
// the sample data, on a computer without a keyring, whose first sign-in brings the keyring
// notice over the tour's invitation (this executable tells Qt a reader runs: see
// harness/ScreenReaderRunning.cpp). No notification comes into view without words, which
// Orca would say as a bare "notification".
#include "harness/AccessibilityEventTap.h"
#include "harness/AccessibleEventLog.h"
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

} // namespace

class TestReaderDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noNotificationComesIntoViewWithoutWords_data();
    void noNotificationComesIntoViewWithoutWords();

private:
    // Signed in to the sample account; the notice and the invitation of its first sign-in
    // are left up with `keepSheets`, put away without.
    bool signedIn(bool keepSheets);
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
    SignedInMainWindow::idle(300);
    QVERIFY2(wordlessNotifications.isEmpty(), qPrintable(wordlessNotifications.join(u'\n')));
}

PELLORA_TEST_MAIN(TestReaderDialogs)
#include "tst_readerdialogs.moc"
