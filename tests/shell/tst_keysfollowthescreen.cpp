// Where the keys go when what had them goes away, in the real, signed-in main window over
// the sample data: the tour invitation's "Not now" shown as the shell first comes up, the
// settings window closed by its keys, and Sign Out. Each time the keys land on a control
// of the screen shown, showing its ring, never nowhere (where Tab starts again from the
// window's first control) or on the screen that left.
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "SampleData.h"
#include "SignedInMainWindow.h"
#include "auth/AuthService.h"

#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace {

// The keyboard's ring of `item`: a Qt Quick control's own (its visualFocus), or the app's
// FocusRing drawn in it.
bool showsRing(const QQuickItem *item)
{
    if (item->property("visualFocus").toBool())
        return true;
    const auto rings = item->findChildren<QQuickItem *>(QStringLiteral("focusRing"));
    return std::any_of(rings.begin(), rings.end(), [](const QQuickItem *ring) { return ring->isVisible(); });
}

QString describe(const QQuickItem *item)
{
    return item ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(item->metaObject()->className()), item->objectName())
                : QStringLiteral("nothing");
}

} // namespace

class TestKeysFollowTheScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void notNowOnTheInvitationGivesTheKeysToTheShell();
    void closingSettingsGivesTheKeysBack_data();
    void closingSettingsGivesTheKeysBack();
    void aCompanyLinkByReturnTakesTheKeysToTheCompanies_data();
    void aCompanyLinkByReturnTakesTheKeysToTheCompanies();
    // Last: it leaves the sample account.
    void signingOutGivesTheKeysToTheSignIn();

private:
    // The control with the keys, once it is shown inside `screen` (an identifier) with its
    // ring; fails the test naming what has them otherwise.
    void expectKeysWithARingIn(const QString &screen);

    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestKeysFollowTheScreen::initTestCase()
{
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    QVERIFY(m_main.load(m_backend));
    QVERIFY(m_main.signIn(/*keepInvitation*/ true));
}

void TestKeysFollowTheScreen::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

void TestKeysFollowTheScreen::expectKeysWithARingIn(const QString &screen)
{
    QQuickWindow *window = m_main.window();
    const auto placed = [&] {
        QQuickItem *focused = window->activeFocusItem();
        QQuickItem *shown = m_main.shownItemNamed(screen);
        return focused && focused->isVisible() && shown && shown->isAncestorOf(focused) && showsRing(focused);
    };
    QVERIFY2(SignedInMainWindow::waitFor(placed, 5000),
             qPrintable(QStringLiteral("the keys are on ") + describe(window->activeFocusItem())));
}

void TestKeysFollowTheScreen::notNowOnTheInvitationGivesTheKeysToTheShell()
{
    QQuickItem *notNow = nullptr;
    QVERIFY(SignedInMainWindow::waitFor([&] {
        notNow = m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss"));
        return notNow && notNow->opacity() > 0.99 && notNow->isEnabled();
    }));
    m_main.click(notNow);
    QVERIFY(SignedInMainWindow::waitFor(
        [&] { return !m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss")); }));
    expectKeysWithARingIn(QStringLiteral("mainwindow"));
    QCOMPARE(m_main.window()->activeFocusItem()->objectName(), QStringLiteral("sidebar-newJobs"));
}

void TestKeysFollowTheScreen::closingSettingsGivesTheKeysBack_data()
{
    QTest::addColumn<QKeySequence>("key");
    // The control that had the keys: a symbol button draws its ring for any focus, a Qt
    // Quick control (the filters button) only for the keys' (its visualFocus), which the
    // window coming back changes.
    QTest::addColumn<QString>("control");
    const QString sidebarButton = QStringLiteral("mainwindow.toggle-sidebar");
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::ControlModifier | Qt::Key_W) << sidebarButton;
    QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape) << sidebarButton;
    QTest::newRow("Ctrl+W, from the filters button") << QKeySequence(Qt::ControlModifier | Qt::Key_W)
                                                      << QStringLiteral("filters.open");
}

void TestKeysFollowTheScreen::closingSettingsGivesTheKeysBack()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, control);
    QQuickWindow *main = m_main.window();
    QQuickItem *button = m_main.shownItemNamed(control);
    QVERIFY(button);
    // Reached by Tab, as a keyboard user does.
    for (int press = 0; press < 60 && !button->hasActiveFocus(); ++press)
        QTest::keyClick(m_main.window(), Qt::Key_Tab);
    QVERIFY(button->hasActiveFocus());
    QVERIFY(showsRing(button));
    QVERIFY(QMetaObject::invokeMethod(main, "openSettings"));
    auto *settings = main->property("settingsWindow").value<QQuickWindow *>();
    QVERIFY(settings);
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    settings->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(settings));

    QTest::keySequence(settings, key);
    QVERIFY(SignedInMainWindow::waitFor([&] { return !settings->isVisible(); }, 5000));
    // As the window manager does, the main window comes forward again.
    main->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(main));
    expectKeysWithARingIn(QStringLiteral("mainwindow"));
    QCOMPARE(main->activeFocusItem(), button);
}

// The job detail's ways to the company ("View all jobs at …", the name, the logo) pressed
// by Return: the detail goes out of sight with them, and the keys go to the companies
// section the user landed on, not left on the hidden control.
void TestKeysFollowTheScreen::aCompanyLinkByReturnTakesTheKeysToTheCompanies_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("View all jobs at") << QStringLiteral("job-detail.company-link");
    QTest::newRow("company name") << QStringLiteral("job-detail.company");
    QTest::newRow("logo") << QStringLiteral("job-detail.logo");
}

void TestKeysFollowTheScreen::aCompanyLinkByReturnTakesTheKeysToTheCompanies()
{
    QFETCH(QString, control);
    // Run alone, the tour's invitation still holds the keys: put away as a person would.
    QObject *shell = m_main.shownItemNamed(QStringLiteral("mainwindow"))->property("shell").value<QObject *>();
    if (!shell->property("featureTutorialSheet").toString().isEmpty()) {
        QQuickItem *notNow = nullptr;
        QVERIFY(SignedInMainWindow::waitFor([&] {
            notNow = m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss"));
            return notNow && notNow->opacity() > 0.99 && notNow->isEnabled();
        }));
        m_main.click(notNow);
        QVERIFY(SignedInMainWindow::waitFor([&] { return shell->property("featureTutorialSheet").toString().isEmpty(); }));
    }
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QVERIFY(m_main.clickFirstRow(QStringLiteral("feed.job-row.")));
    QQuickItem *button = nullptr;
    QVERIFY(SignedInMainWindow::waitFor([&] {
        button = m_main.shownItemNamed(control);
        return button && button->isEnabled();
    }));
    // Reached by Tab, as a keyboard user does.
    for (int press = 0; press < 60 && !button->hasActiveFocus(); ++press)
        QTest::keyClick(m_main.window(), Qt::Key_Tab);
    QVERIFY(button->hasActiveFocus());
    QTest::keyClick(m_main.window(), Qt::Key_Return);
    QVERIFY(SignedInMainWindow::waitFor(
        [&] { return m_main.sidebar()->property("selectedSection").toString() == QStringLiteral("companyAll"); }, 5000));
    expectKeysWithARingIn(QStringLiteral("mainwindow"));
    QCOMPARE(m_main.window()->activeFocusItem()->objectName(), QStringLiteral("sidebar-companyAll"));
}

void TestKeysFollowTheScreen::signingOutGivesTheKeysToTheSignIn()
{
    AuthService::shared().signOut(false);
    expectKeysWithARingIn(QStringLiteral("auth.signin-panel"));
}

PELLORA_TEST_QUICK_MAIN(TestKeysFollowTheScreen)
#include "tst_keysfollowthescreen.moc"
