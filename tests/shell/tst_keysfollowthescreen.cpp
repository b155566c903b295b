// Where the keys go when what had them goes away, in the real, signed-in main window over
// the sample data: the tour invitation's "Not now" shown as the shell first comes up, the
// settings window closed by its keys, a control that hides or is disabled by its own press,
// the tour's Back, and Sign Out. Each time the keys land on a control of the screen shown,
// showing its ring, never nowhere (where Tab starts again from the window's first control)
// or on the screen that left.
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "SampleData.h"
#include "SignedInMainWindow.h"
#include "auth/AuthService.h"

#include <QKeySequence>
#include <QPointer>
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

// The item named `name` in the visual tree under `item`.
QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    if (!item || item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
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
    void aControlThatGoesWithItsPressLeavesTheKeysInView_data();
    void aControlThatGoesWithItsPressLeavesTheKeysInView();
    void backOnTheTourKeepsTheKeys();
    void escapeEndsTheTourInTheWindow();
    // Last: it leaves the sample account.
    void signingOutGivesTheKeysToTheSignIn();

private:
    // The control with the keys, once it is shown inside `screen` (an identifier) with its
    // ring; fails the test naming what has them otherwise.
    void expectKeysWithARingIn(const QString &screen);
    // The tour's invitation put away, as a person would, where it still holds the keys.
    void putAwayTheInvitation();
    // Tabs in `window` until `name` has the keys; fails the test otherwise.
    void tabTo(QQuickWindow *window, const QString &name);
    // Brings up `scene` of the control table; fails the test when it does not come.
    void open(const QString &scene);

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
    putAwayTheInvitation();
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
    QVERIFY2(m_main.window()->activeFocusItem()->objectName() == u"sidebar-companyAll",
             qPrintable(QStringLiteral("the keys are on ") + describe(m_main.window()->activeFocusItem())));
}

void TestKeysFollowTheScreen::putAwayTheInvitation()
{
    // Run alone, the tour's invitation still holds the keys.
    QObject *shell = m_main.shownItemNamed(QStringLiteral("mainwindow"))->property("shell").value<QObject *>();
    if (shell->property("featureTutorialSheet").toString().isEmpty())
        return;
    QQuickItem *notNow = nullptr;
    QVERIFY(SignedInMainWindow::waitFor([&] {
        notNow = m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss"));
        return notNow && notNow->opacity() > 0.99 && notNow->isEnabled();
    }));
    m_main.click(notNow);
    QVERIFY(SignedInMainWindow::waitFor([&] { return shell->property("featureTutorialSheet").toString().isEmpty(); }));
}

void TestKeysFollowTheScreen::tabTo(QQuickWindow *window, const QString &name)
{
    QQuickItem *control = nullptr;
    QVERIFY2(SignedInMainWindow::waitFor([&] {
        control = itemNamed(window->contentItem(), name);
        return control && control->isVisible() && control->isEnabled();
    }), qPrintable(name));
    for (int press = 0; press < 150 && !control->hasActiveFocus(); ++press)
        QTest::keyClick(window, Qt::Key_Tab);
    QVERIFY2(control->hasActiveFocus(), qPrintable(QStringLiteral("the keys are on ") + describe(window->activeFocusItem())));
}

void TestKeysFollowTheScreen::open(const QString &scene)
{
    if (scene == u"co-pilot") {
        QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
        QVERIFY(m_main.clickFirstRow(QStringLiteral("feed.job-row.")));
        QObject *shell = m_main.shownItemNamed(QStringLiteral("mainwindow"))->property("shell").value<QObject *>();
        QQuickItem *sidebarToggle = m_main.shownItemNamed(QStringLiteral("mainwindow.toggle-sidebar"));
        QVERIFY(sidebarToggle);
        m_main.click(sidebarToggle);
        if (!m_main.shownItemNamed(QStringLiteral("copilot-close")))
            QVERIFY(QMetaObject::invokeMethod(shell, "toggleCoPilot"));
        QVERIFY(SignedInMainWindow::waitFor([&] { return m_main.shownItemNamed(QStringLiteral("copilot-close")); }));
        // Opened, it gives its composer the keys.
        QVERIFY(SignedInMainWindow::waitFor([&] {
            QQuickItem *panel = m_main.shownItemNamed(QStringLiteral("copilot-panel"));
            return panel && panel->isAncestorOf(m_main.window()->activeFocusItem());
        }));
    } else if (scene == u"quick start") {
        QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
        QVERIFY(SignedInMainWindow::waitFor([&] { return m_main.shownItemNamed(QStringLiteral("feed.quick-start.hide")); }));
    } else if (scene == u"checklist") {
        QQuickItem *pill = nullptr;
        QVERIFY(SignedInMainWindow::waitFor([&] { return (pill = m_main.shownItemNamed(QStringLiteral("onboarding.panel.pill"))); }));
        m_main.click(pill);
        QVERIFY(SignedInMainWindow::waitFor([&] { return m_main.shownItemNamed(QStringLiteral("onboarding.panel.skip")); }));
    } else if (scene == u"settings" || scene == u"delete confirmation") {
        QVERIFY(m_main.showSection(QStringLiteral("settings")));
        if (scene == u"delete confirmation" && !m_main.shownItemNamed(QStringLiteral("settings.account.delete-cancel"))) {
            QQuickItem *deleteAccount = nullptr;
            QVERIFY(SignedInMainWindow::waitFor(
                [&] { return (deleteAccount = m_main.shownItemNamed(QStringLiteral("settings.account.delete"))); }));
            m_main.click(deleteAccount);
            QVERIFY(SignedInMainWindow::waitFor(
                [&] { return m_main.shownItemNamed(QStringLiteral("settings.account.delete-cancel")); }));
        }
    }
}

// A control pressed by the keys that hides (or is disabled) with its own press: the keys
// go on to the nearest control still shown on its screen (where the row names one, that
// one), not left on it, where Tab starts again from the window's first control and a
// reader is told of nothing.
void TestKeysFollowTheScreen::aControlThatGoesWithItsPressLeavesTheKeysInView_data()
{
    QTest::addColumn<QString>("control");
    // The item the keys must land in, and the control they land on (empty: any).
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("expected");
    // Row names begin with their scene.
    QTest::newRow("settings: Delete Account") << "settings.account.delete" << "settings.screen"
                                              << "settings.account.delete-cancel";
    QTest::newRow("delete confirmation: Cancel") << "settings.account.delete-cancel" << "settings.screen" << "";
    QTest::newRow("quick start: Hide tips") << "feed.quick-start.hide" << "mainwindow" << "";
    QTest::newRow("checklist: Skip for now") << "onboarding.panel.skip" << "mainwindow" << "";
    QTest::newRow("co-pilot: Close") << "copilot-close" << "mainwindow" << "";
}

void TestKeysFollowTheScreen::aControlThatGoesWithItsPressLeavesTheKeysInView()
{
    QFETCH(QString, control);
    QFETCH(QString, screen);
    QFETCH(QString, expected);
    putAwayTheInvitation();
    open(QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0));
    if (QTest::currentTestFailed())
        return;
    // Given the keys as Tab gives them: a walk of a whole section's stops is another test's.
    QPointer<QQuickItem> pressed;
    QVERIFY2(SignedInMainWindow::waitFor([&] {
        pressed = m_main.shownItemNamed(control);
        return pressed && pressed->isEnabled();
    }), qPrintable(control));
    pressed->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(pressed->hasActiveFocus());
    // What the keys' arrival queued has run, as it has by the time a person presses a key.
    QCoreApplication::processEvents();
    QVERIFY(pressed->hasActiveFocus());
    QTest::keyClick(m_main.window(), Qt::Key_Return);
    // Once the press has done what it does: the control gone from view or from use.
    QVERIFY(SignedInMainWindow::waitFor([&] { return !pressed || !pressed->isVisible() || !pressed->isEnabled(); }, 5000));
    QQuickItem *focused = nullptr;
    QVERIFY2(SignedInMainWindow::waitFor([&] {
        focused = m_main.window()->activeFocusItem();
        QQuickItem *shown = m_main.shownItemNamed(screen);
        return focused && focused->isVisible() && focused->isEnabled() && shown && shown->isAncestorOf(focused);
    }, 5000), qPrintable(QStringLiteral("the keys are on ") + describe(m_main.window()->activeFocusItem())));
    if (!expected.isEmpty())
        QCOMPARE(focused->objectName(), expected);
    // The co-pilot docks beside the list only without the sidebar.
    QObject *shell = m_main.shownItemNamed(QStringLiteral("mainwindow"))->property("shell").value<QObject *>();
    if (QQuickItem *toggle = m_main.shownItemNamed(QStringLiteral("mainwindow.toggle-sidebar"));
        toggle && !shell->property("isSidebarVisible").toBool())
        m_main.click(toggle);
}

// Back on a later step of the tour goes back and keeps the keys, for another Back: taken to
// Continue, the next Return went forward again.
void TestKeysFollowTheScreen::backOnTheTourKeepsTheKeys()
{
    putAwayTheInvitation();
    QQuickWindow *tour = m_main.openFeatureTour();
    QVERIFY(tour);
    QQuickItem *view = nullptr;
    QVERIFY(SignedInMainWindow::waitFor([&] { return (view = itemNamed(tour->contentItem(), QStringLiteral("feature-tutorial"))); }));
    QObject *controller = view->property("controller").value<QObject *>();
    QVERIFY(controller);
    for (int step = 0; step < 2; ++step) {
        tabTo(tour, QStringLiteral("feature-tutorial-continue"));
        if (QTest::currentTestFailed())
            return;
        const int before = controller->property("currentStep").toInt();
        QTest::keyClick(tour, Qt::Key_Return);
        QVERIFY(SignedInMainWindow::waitFor([&] { return controller->property("currentStep").toInt() == before + 1; }, 5000));
    }
    tabTo(tour, QStringLiteral("feature-tutorial-back"));
    if (QTest::currentTestFailed())
        return;
    QTest::keyClick(tour, Qt::Key_Return);
    QVERIFY(SignedInMainWindow::waitFor([&] { return controller->property("currentStep").toInt() == 1; }, 5000));
    QVERIFY(SignedInMainWindow::waitFor([&] {
        QQuickItem *focused = tour->activeFocusItem();
        return focused && focused->objectName() == u"feature-tutorial-back" && focused->isVisible() && showsRing(focused);
    }, 5000));
    tour->close();
    m_main.window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_main.window()));
}

// The what's-new tour in the main window ends by Escape as by Close tour: the sheet is put
// away, and the keys are back on a control of the window.
void TestKeysFollowTheScreen::escapeEndsTheTourInTheWindow()
{
    putAwayTheInvitation();
    // A keyboard user's keys, ringed, on a control of the window as the tour starts: Escape
    // gives them back there with the ring.
    tabTo(m_main.window(), QStringLiteral("mainwindow.toggle-sidebar"));
    QObject *shell = m_main.shownItemNamed(QStringLiteral("mainwindow"))->property("shell").value<QObject *>();
    QVERIFY(QMetaObject::invokeMethod(shell, "startFeatureTour"));
    QQuickItem *continueButton = nullptr;
    QVERIFY(SignedInMainWindow::waitFor([&] {
        continueButton = m_main.shownItemNamed(QStringLiteral("feature-tutorial-continue"));
        return continueButton && continueButton->hasActiveFocus();
    }));
    QTest::keyClick(m_main.window(), Qt::Key_Escape);
    QVERIFY(SignedInMainWindow::waitFor([&] { return shell->property("featureTutorialSheet").toString().isEmpty(); }, 5000));
    QVERIFY(SignedInMainWindow::waitFor([&] { return !m_main.shownItemNamed(QStringLiteral("feature-tutorial-continue")); }, 5000));
    expectKeysWithARingIn(QStringLiteral("mainwindow"));
}

void TestKeysFollowTheScreen::signingOutGivesTheKeysToTheSignIn()
{
    AuthService::shared().signOut(false);
    expectKeysWithARingIn(QStringLiteral("auth.signin-panel"));
}

PELLORA_TEST_QUICK_MAIN(TestKeysFollowTheScreen)
#include "tst_keysfollowthescreen.moc"
