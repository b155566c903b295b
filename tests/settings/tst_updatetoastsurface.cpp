// When the main shell can show the update toast: only over the main shell of a signed-in,
// onboarded account, with the main window on screen (another window of the application,
// the settings one, cannot show it).
#include "harness/TestRegistry.h"

#include "shell/MainWindowCoordinator.h"
#include "shell/UpdateToastSurface.h"
#include "state/AppState.h"
#include "core/UserDefaults.h"

#include <QTest>
#include <QWindow>

// The first row is the state in which the toast may show. Most others spoil one condition of it,
// and the settings rows check which window is being judged.
class TestUpdateToastSurface : public QObject
{
    Q_OBJECT

private slots:
    void conditions_data();
    void conditions();
};

void TestUpdateToastSurface::conditions_data()
{
    // The word is matched against literals in conditions(). One that matches nothing there leaves
    // the good state untouched, as the empty word does, so a new row needs its own branch.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("available");
    QTest::newRow("main shell, window shown") << "" << true;
    QTest::newRow("signed out") << "signed-out" << false;
    QTest::newRow("onboarding unknown") << "onboarding-unknown" << false;
    QTest::newRow("not onboarded") << "not-onboarded" << false;
    QTest::newRow("first-run tour in front") << "tour" << false;
    QTest::newRow("maintenance screen") << "maintenance" << false;
    QTest::newRow("completion bridge") << "bridge" << false;
    QTest::newRow("no window") << "no-window" << false;
    QTest::newRow("window hidden") << "hidden" << false;
    QTest::newRow("window minimised") << "minimised" << false;
    QTest::newRow("only a tool window") << "tool" << false;
    QTest::newRow("only a dialog") << "dialog" << false;
    QTest::newRow("only the settings window") << "settings-only" << false;
    QTest::newRow("main window minimised, settings window shown") << "settings-over-minimised" << false;
    QTest::newRow("main window hidden, settings window shown") << "settings-over-hidden" << false;
    QTest::newRow("main window and settings window shown") << "settings-beside" << true;
}

void TestUpdateToastSurface::conditions()
{
    QFETCH(QString, change);
    QFETCH(bool, available);
    // Declared before the store, which is given a plain pointer to it, so that it is destroyed
    // after the store.
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    AppState::Dependencies dependencies;
    dependencies.userDefaults = defaults.get();
    dependencies.completionAuthValidator = [] { return false; };
    AppState store(std::move(dependencies));
    // Three states are told apart: empty for not yet known, false for "not-onboarded", true for
    // the other rows. Unknown must not pass for onboarded.
    store.setIsOnboarded(change == u"onboarding-unknown" ? std::nullopt : std::optional<bool>(change != u"not-onboarded"));
    store.setFeatureTutorialCompleted(change != u"tour");
    store.setHasPendingOnboardingCompletionBridge(change == u"bridge");
    if (change == u"maintenance")
        store.enterMaintenance({QStringLiteral("maintenance_mode"), QStringLiteral("Upgrade"), QStringLiteral("Soon"), 60},
                               QDateTime::currentDateTimeUtc());

    QWindow window;
    // The object name tells the windows apart. In the "settings-only" row this single window takes
    // the settings name, so no main window is in the list.
    window.setObjectName(change == u"settings-only" ? QStringLiteral("settings") : MainWindowCoordinator::identifier());
    window.resize(200, 100);
    if (change == u"tool")
        window.setFlags(Qt::Tool);
    else if (change == u"dialog")
        window.setFlags(Qt::Dialog);
    if (change != u"hidden" && change != u"no-window" && change != u"settings-over-hidden")
        window.show();
    // Shown first: showing a window makes it normal again.
    if (change == u"minimised" || change == u"settings-over-minimised")
        window.setWindowStates(Qt::WindowMinimized);
    // A hidden window stays in the list, so "hidden" tests its visibility, while "no-window" tests
    // an empty list.
    QList<QWindow *> windows = change == u"no-window" ? QList<QWindow *>() : QList<QWindow *>{&window};
    // The settings window, an ordinary window of its own, on screen beside the main one.
    QWindow settings;
    settings.setObjectName(QStringLiteral("settings"));
    settings.resize(200, 100);
    // "settings-only" shares the prefix but already has its settings window above. For
    // "settings-over-minimised" the list becomes the minimised main window, then the shown
    // settings one, which must not stand in for it.
    if (change.startsWith(u"settings-") && change != u"settings-only") {
        settings.show();
        windows.append(&settings);
    }
    // Being signed in is passed as an argument and not set on the store, so "signed-out" has its
    // effect here.
    QCOMPARE(UpdateToastSurface::isAvailable(store, change != u"signed-out", windows), available);
}

PELLORA_TEST_MAIN(TestUpdateToastSurface)
#include "tst_updatetoastsurface.moc"
