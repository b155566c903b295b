// Start-up: the order and test-host rule of the launch calls, the launch configuration's
// reading of an earlier onboarding session, and the application delegate's launch work and
// sign-in callback addresses.

#include "harness/TestRegistry.h"
#include "shell/AppDelegate.h"
#include "shell/DarkAppearance.h"
#include "shell/LaunchConfiguration.h"
#include "shell/LaunchStep.h"
#include "core/UITestMode.h"
#include "ui/TipCenter.h"
#include "core/UserDefaults.h"

#include <QGuiApplication>
#include <QTest>

#include <memory>

// Checks launch at two levels. The first tests run lists of LaunchStep values, hand-made or from a
// LaunchConfiguration over in-memory defaults, and look at what ran and what was recorded. The
// later ones drive a real AppDelegate whose dependencies come from DelegateLog, which turns each
// outward call into a line of text, so a test compares one ordered list of events. The unit-test
// host flag and the application palette belong to the process, not to a test, so what one test
// sets there the next can see.
class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and data row, also when a check failed and returned early, so
    // the host flag set by one test can't leak into the next.
    void cleanup() { UITestMode::setUnitTestHost(false); }

    void stepsRunInOrderAndATestHostSkipsOutsideOnes_data();
    void stepsRunInOrderAndATestHostSkipsOutsideOnes();
    void onboardingSessionOfAnyTypeMarksAnExistingInstall_data();
    void onboardingSessionOfAnyTypeMarksAnExistingInstall();
    void testHostLaunchPreparesSharedStateOnly();

    void launchFinishedMakesTheApplicationDark();
    void signInCallbacks_data();
    void signInCallbacks();
    void secondLaunchBringsTheWindowForward();
};

void TestLaunch::stepsRunInOrderAndATestHostSkipsOutsideOnes_data()
{
    QTest::addColumn<bool>("testHost");
    QTest::addColumn<QStringList>("ran");
    QTest::newRow("application") << false << QStringList{"a", "b", "c", "d"};
    QTest::newRow("unit-test host") << true << QStringList{"a", "c"};
}

void TestLaunch::stepsRunInOrderAndATestHostSkipsOutsideOnes()
{
    QFETCH(bool, testHost);
    QFETCH(QStringList, ran);
    QStringList log;
    // The second field marks a step for outside a test host only: with testHost true, b and d are
    // passed over and the log reads a, c.
    const QList<LaunchStep> steps{
        {"a", false, [&log] { log << "a"; }},
        {"b", true, [&log] { log << "b"; }},
        {"c", false, [&log] { log << "c"; }},
        {"d", true, [&log] { log << "d"; }},
    };
    LaunchStep::runAll(steps, testHost);
    QCOMPARE(log, ran);
}

void TestLaunch::onboardingSessionOfAnyTypeMarksAnExistingInstall_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: absent
    QTest::addColumn<bool>("had");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("text") << QVariant(QStringLiteral("E1F0")) << true;
    // A null string still makes a valid QVariant, so this row is stored and counts as a session;
    // only the default QVariant() is left unwritten.
    QTest::newRow("empty text") << QVariant(QString()) << true;
    QTest::newRow("false") << QVariant(false) << true;
    QTest::newRow("number") << QVariant(0) << true;
}

void TestLaunch::onboardingSessionOfAnyTypeMarksAnExistingInstall()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, had);
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    if (stored.isValid())
        defaults->setValue(LaunchConfiguration::onboardingSessionIdKey(), stored);
    LaunchConfiguration configuration(*defaults);
    const QList<LaunchStep> steps = configuration.steps();
    QVERIFY(!steps.isEmpty());
    steps.first().run(); // read before anything can create a session id
    QCOMPARE(configuration.hadOnboardingSessionId(), had);
}

void TestLaunch::testHostLaunchPreparesSharedStateOnly()
{
    UITestMode::setUnitTestHost(true);
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    defaults->setValue(LaunchConfiguration::onboardingSessionIdKey(), QStringLiteral("S"));
    LaunchConfiguration configuration(*defaults);
    configuration.run(UITestMode::isUnitTestHost());
    // The two checks go together: the session step ran under a test host, while the tip centre was
    // left unconfigured.
    QVERIFY(configuration.hadOnboardingSessionId());
    QVERIFY(!TipCenter::shared().isConfigured());
}

// MARK: delegate

namespace {

// The callbacks capture this, so a log must outlive the delegate built from it and stay at its
// address; the tests declare it first.
struct DelegateLog
{
    QStringList events;
    bool sessionWaits = false;

    AppDelegate::Dependencies dependencies()
    {
        AppDelegate::Dependencies d;
        d.isUnitTestHost = [] { return false; };
        d.hasVisibleMainWindow = [] { return true; };
        d.activateOrCreateMainWindow = [this] { events << QStringLiteral("activate"); };
        d.deliverToWaitingSignIn = [this](const QUrl &url) {
            events << QStringLiteral("deliver ") + url.toString();
            // Read when a callback arrives, not when the dependencies are made. False means no
            // sign-in took the URL, and a reject event follows.
            return sessionWaits;
        };
        d.rejectExternalCallback = [this](const QUrl &url) { events << QStringLiteral("reject ") + url.toString(); };
        d.readinessMarkerRequest = [] { return std::optional<QString>(); };
        return d;
    }
};

} // namespace

void TestLaunch::launchFinishedMakesTheApplicationDark()
{
    DelegateLog log;
    AppDelegate::Dependencies d = log.dependencies();
    // The services after the appearance reach the outside world, so they stay out of tests.
    const QList<LaunchStep> standard = AppDelegate::standardLaunchSteps();
    QCOMPARE(standard.first().name, QStringLiteral("dark-appearance"));
    // Starts at 1 because the appearance step alone may run in a test host; a step added later
    // without the flag fails here by name.
    for (qsizetype i = 1; i < standard.size(); ++i)
        QVERIFY2(standard[i].outsideTestHostOnly, qPrintable(standard[i].name));
    d.launchSteps = {standard.first()};
    d.launchSteps.append(LaunchStep{QStringLiteral("later service"), true, [&log] { log.events << QStringLiteral("service"); }});
    AppDelegate delegate(std::move(d));
    // A light palette first, so the dark colours checked below can only come from the launch step.
    QGuiApplication::setPalette(QPalette(Qt::white));

    delegate.applicationDidFinishLaunching();
    QCOMPARE(QGuiApplication::palette().color(QPalette::Window), QColor(0x1A, 0x1B, 0x1E));
    // Lightness runs from 0 to 255, so over 200 means near-white text on the dark window.
    QVERIFY(QGuiApplication::palette().color(QPalette::WindowText).lightness() > 200);
    QCOMPARE(log.events, QStringList{QStringLiteral("service")});
}

void TestLaunch::signInCallbacks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("sessionWaits");
    QTest::addColumn<QStringList>("events");

    const QString callback = QStringLiteral("pellora://auth/callback?code=c&state=s");
    QTest::newRow("nobody waits: rejected, window forward")
        << callback << false << QStringList{"deliver " + callback, "reject " + callback, "activate"};
    QTest::newRow("the sign-in takes it") << callback << true << QStringList{"deliver " + callback, "activate"};
    QTest::newRow("another host") << QStringLiteral("pellora://invite/abc") << false << QStringList{};
    QTest::newRow("another scheme") << QStringLiteral("https://auth/callback") << false << QStringList{};
    // Without slashes, "auth" is the URL's path and its host is empty, so nothing happens, not
    // even an activate.
    QTest::newRow("no host") << QStringLiteral("pellora:auth") << false << QStringList{};
}

void TestLaunch::signInCallbacks()
{
    QFETCH(QString, url);
    QFETCH(bool, sessionWaits);
    QFETCH(QStringList, events);
    DelegateLog log;
    log.sessionWaits = sessionWaits;
    AppDelegate delegate(log.dependencies());
    delegate.openURLs({QUrl(url)});
    QCOMPARE(log.events, events);
}

void TestLaunch::secondLaunchBringsTheWindowForward()
{
    DelegateLog log;
    AppDelegate delegate(log.dependencies());
    // The window comes forward although hasVisibleMainWindow answers true here: being visible
    // already doesn't skip the call.
    delegate.activate();
    QCOMPARE(log.events, QStringList{QStringLiteral("activate")});
}

PELLORA_TEST_MAIN(TestLaunch)
#include "tst_launch.moc"
