#include "shell/AppMain.h"

#include "shell/AppDelegate.h"
#include "shell/CommandLineRequest.h"
#include "shell/FirstFrameWatch.h"
#include "shell/PortalFileDialogs.h"
#include "shell/ScreenshotAnimationDriver.h"
#include "shell/StartupTime.h"
#include "shell/StartupWarmup.h"
#include "core/ApplicationInfo.h"
#include "shell/LaunchConfiguration.h"
#include "auth/AuthCallbackRouter.h"
#include "auth/AuthService.h"
#include "auth/SingleInstanceChannel.h"
#include "core/UITestMode.h"
#include "core/Logging.h"
#include "core/UserDefaults.h"
#include "net/SessionBus.h"
#include "ui/QmlNetworkRefusal.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const char *const mainWindowUrl = "qrc:/qt/qml/Pellora/shell/qml/Main.qml";

QString argumentAfter(int argc, char *argv[], const char *flag)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], flag) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return {};
}

QQuickWindow *firstWindow(QQmlApplicationEngine &engine)
{
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
}

// Calls `then(window, the frame's StartupTime instant)` once the first window shows its
// first finished frame; exits with an error when no window renders at all.
template<typename Then>
void whenFirstFrameShown(QQmlApplicationEngine &engine, Then then)
{
    QQuickWindow *window = firstWindow(engine);
    if (!window) {
        qCCritical(lcApp) << "No window to render";
        QTimer::singleShot(0, &engine, [] { QCoreApplication::exit(1); });
        return;
    }
    auto *watch = new FirstFrameWatch(window, &engine);
    QObject::connect(watch, &FirstFrameWatch::ready, &engine, [window, watch, then] { then(window, watch->finishedFrameAt()); });
    // A window that never renders would hold the process for ever.
    constexpr int renderDeadlineMs = 60000;
    QTimer::singleShot(renderDeadlineMs, watch, [] {
        qCCritical(lcApp) << "The window rendered no finished frame";
        QCoreApplication::exit(1);
    });
}

// Runs the window's entrance animations to their end, frame by frame, `rounds` times, then
// calls `then`. Parts of a window made after its first frame (a panel revealed once it is
// made) start their entrance a frame or two late: each round lets them begin.
template<typename Then>
void settleEntrances(QQmlApplicationEngine &engine, ScreenshotAnimationDriver &animations, int rounds, Then then)
{
    whenFirstFrameShown(engine, [&engine, &animations, rounds, then](QQuickWindow *window, qint64) {
        if (rounds == 0) {
            then(window);
            return;
        }
        // Entrance animations last well under this.
        constexpr qint64 settleMilliseconds = 3000;
        animations.fastForward(settleMilliseconds);
        settleEntrances(engine, animations, rounds - 1, then);
    });
}

// Writes the first window to `path` once it is finished and its entrance animations have
// run to their end, and exits.
void scheduleScreenshot(QQmlApplicationEngine &engine, ScreenshotAnimationDriver &animations, const QString &path)
{
    // A start that changes screens (a stored sign-in: the account's loading, then the main
    // window) fades the new screen in, and a screen still coming in is no finished frame:
    // each frame shown moves the animations on by a frame, as a display would, so that the
    // fade ends and the first finished frame comes.
    if (QQuickWindow *window = firstWindow(engine)) {
        QObject::connect(window, &QQuickWindow::frameSwapped, &engine, [&animations] { animations.advanceFrame(); },
                         Qt::QueuedConnection);
    }
    constexpr int settleRounds = 4;
    settleEntrances(engine, animations, settleRounds, [path](QQuickWindow *window) {
        const QImage image = window->grabWindow();
        const bool written = !image.isNull() && image.save(path, "PNG");
        if (!written)
            qCCritical(lcApp) << "Could not write screenshot to" << path;
        QCoreApplication::exit(written ? 0 : 1);
    });
}

#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
// Prints when the first finished frame was shown and exits (bench/measure-startup.sh).
void scheduleStartupReport(QQmlApplicationEngine &engine)
{
    whenFirstFrameShown(engine, [](QQuickWindow *, qint64 shownAt) {
        std::printf("%s\n", StartupTime::report(shownAt).constData());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
#endif

// `--startup-time`, honoured by developer builds only.
bool startupReportRequested(int argc, char *argv[])
{
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--startup-time") == 0)
            return true;
    }
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return false;
}

QList<QQuickWindow *> rootWindows(QQmlApplicationEngine &engine)
{
    QList<QQuickWindow *> windows;
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root))
            windows.append(window);
    }
    return windows;
}

void raiseWindows(QQmlApplicationEngine &engine)
{
    for (QQuickWindow *window : rootWindows(engine)) {
        if (window->windowStates() & Qt::WindowMinimized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
    }
}

// Shown and not minimised.
bool hasVisibleWindow(QQmlApplicationEngine &engine)
{
    const auto windows = rootWindows(engine);
    return std::any_of(windows.cbegin(), windows.cend(), [](const QQuickWindow *window) {
        return window->isVisible() && !(window->windowStates() & Qt::WindowMinimized);
    });
}

AppDelegate::Dependencies delegateDependencies(QQmlApplicationEngine &engine)
{
    AppDelegate::Dependencies d;
    d.launchSteps = AppDelegate::standardLaunchSteps();
    d.isUnitTestHost = &UITestMode::isUnitTestHost;
    d.hasVisibleMainWindow = [&engine] { return hasVisibleWindow(engine); };
    d.activateOrCreateMainWindow = [&engine] { raiseWindows(engine); };
    // A "pellora://" address goes to the sign-in waiting for it; one nobody waits for is
    // refused (and recorded) by the authentication service.
    d.deliverToWaitingSignIn = [](const QUrl &url) { return AuthCallbackRouter::shared().deliver(url); };
    d.rejectExternalCallback = [](const QUrl &url) { AuthService::shared().handleBrowserAuthCallback(url); };
    d.readinessMarkerRequest = &AppDelegate::environmentReadinessRequest;
    d.temporaryDirectory = QDir::tempPath();
    d.processIdentifier = qint32(QCoreApplication::applicationPid());
    return d;
}

} // namespace

void AppMain::prepareEngine(QQmlEngine &engine)
{
    // Nothing a server string names is fetched by a text or an image of the screens.
    QmlNetworkRefusal::install(engine);
    // Qt 6.4 does not look in the resource root for modules by itself.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

int AppMain::run(int argc, char *argv[])
{
    StartupTime::mark("main");
    // Answered before the application object exists, which needs a display.
    switch (CommandLineRequest::of(argc, argv)) {
    case CommandLineRequest::Request::help:
        std::fputs(CommandLineRequest::helpText().constData(), stdout);
        return 0;
    case CommandLineRequest::Request::version:
        std::fputs(CommandLineRequest::versionText().constData(), stdout);
        return 0;
    case CommandLineRequest::Request::run:
        break;
    }
    // Refused before the application object too, which needs a display.
    const QStringList arguments = CommandLineRequest::argumentsOf(argc, argv);
    QString error;
    if (!ApplicationInfo::applyCommandLine(arguments, &error)) {
        qCCritical(lcApp).noquote() << error;
        return 2;
    }
    const QString screenshotPath = argumentAfter(argc, argv, "--screenshot");
    const bool reportStartup = startupReportRequested(argc, argv);
    if (!screenshotPath.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    // One running instance per user: a second launch (the browser opening a sign-in
    // callback, or the user starting the app again) hands over and exits, before it asks the
    // desktop anything or opens the display. Offscreen screenshots and start-up measures run
    // on their own.
    SingleInstanceChannel channel;
    const std::optional<QUrl> launchUrl = SingleInstanceChannel::launchURL(arguments);
    const bool singleInstance = screenshotPath.isEmpty() && !reportStartup;
    if (singleInstance && channel.handOver(launchUrl) == SingleInstanceChannel::Role::forwarded) {
        // This copy exits without an event loop turn or a quit signal.
        UserDefaults::flushAll();
        return 0;
    }

    // Whether the session bus is there is settled first, while the process has no threads of
    // its own: a bus found silent changes the process's environment.
    SessionBus::settle();
    // Qt loads its platform theme with the application object.
    PortalFileDialogs::choose(argc, argv);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Pellora"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("pellora.app"));
    QGuiApplication::setApplicationVersion(ApplicationInfo::version());
    // Wayland compositors and docks match the window to the installed entry by this name.
    QGuiApplication::setDesktopFileName(ApplicationInfo::desktopEntryId());
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.pellora.Pellora.svg")));
    StartupTime::mark("application");
    ScreenshotAnimationDriver screenshotAnimations;
    if (!screenshotPath.isEmpty())
        screenshotAnimations.install();

    if (singleInstance && channel.listenAsPrimary() == SingleInstanceChannel::Role::unavailable)
        qCWarning(lcApp) << "Running without the single-instance channel";

    // Fonts and TLS are read while the launch configuration runs
    // and the first screen's QML loads.
    StartupWarmup warmup;

    // Shared state before any window exists.
    LaunchConfiguration(UITestMode::persistenceDefaults()).run(UITestMode::isUnitTestHost());
    StartupTime::mark("launch-configuration");

    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    StartupTime::mark("engine");
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QString::fromLatin1(mainWindowUrl)));
    if (engine.rootObjects().isEmpty())
        return 1;
    StartupTime::mark("main-window-created");

    // Launching has finished once the event loop turns; addresses handed over since are
    // taken after that.
    AppDelegate delegate(delegateDependencies(engine));
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    QObject::connect(&channel, &SingleInstanceChannel::urlReceived, &delegate,
                     [&delegate](const QUrl &url) { delegate.openURLs({url}); }, Qt::QueuedConnection);
    QObject::connect(&channel, &SingleInstanceChannel::activationRequested, &delegate, &AppDelegate::activate);
    if (launchUrl && SingleInstanceChannel::isForwardable(*launchUrl)) {
        const QUrl url = *launchUrl;
        QTimer::singleShot(0, &delegate, [&delegate, url] { delegate.openURLs({url}); });
    }

    if (!screenshotPath.isEmpty())
        scheduleScreenshot(engine, screenshotAnimations, screenshotPath);
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    else if (reportStartup)
        scheduleStartupReport(engine);
#endif
    return app.exec();
}
