/*
 * Starts the application and runs it to its exit code. The order matters: rendering settings come
 * before the application object, command-line settings and the single-instance decision before any
 * window, and callback routing after the main window has loaded. A screenshot run follows the same
 * path but skips the instance channel, saves one image and quits. The exit code is 0 after handing
 * over to a running instance, 1 when the window can't load or the screenshot fails, and 2 for a
 * rejected command line.
 */
#include "app/AppMain.h"

#include "app/ApplicationInfo.h"
#include "services/AuthCallbackRouter.h"
#include "services/AuthService.h"
#include "services/SingleInstanceChannel.h"
#include "utilities/Logging.h"
#include "utilities/TipCenter.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

namespace {

const char *const mainWindowUrl = "qrc:/qt/qml/Pellora/views/root/Main.qml";

QString argumentAfter(int argc, char *argv[], const char *flag)
{
    // Stops one short of the end so that argv[i + 1] is a real argument; a flag in last place
    // counts as absent.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], flag) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return {};
}

// Renders the first window after its first frames and writes it to `path`.
void scheduleScreenshot(QQmlApplicationEngine &engine, const QString &path)
{
    // The delay counts from when the event loop starts handling timers, and using the engine as
    // context drops the call if the engine is gone.
    QTimer::singleShot(500, &engine, [&engine, path] {
        auto *window = engine.rootObjects().isEmpty()
            ? nullptr
            : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        // Failure is the default: no root object, a root that isn't a window, an empty image or a
        // failed save all leave 1.
        int code = 1;
        if (window) {
            const QImage image = window->grabWindow();
            if (!image.isNull() && image.save(path, "PNG"))
                code = 0;
        }
        if (code != 0)
            qCCritical(lcApp) << "Could not write screenshot to" << path;
        QCoreApplication::exit(code);
    });
}

// Hands a "pellora://" address to the sign-in waiting for it; one nobody waits for is
// refused (and recorded) by the authentication service.
void routeCallback(const QUrl &url)
{
    if (!AuthCallbackRouter::shared().deliver(url))
        AuthService::shared().handleBrowserAuthCallback(url);
}

void raiseWindows(QQmlApplicationEngine &engine)
{
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root)) {
            // Shown first, because a hidden window can't be raised or activated.
            window->show();
            window->raise();
            window->requestActivate();
        }
    }
}

} // namespace

int AppMain::run(int argc, char *argv[])
{
    // Reads the raw argv because the answer is needed before QGuiApplication exists.
    const QString screenshotPath = argumentAfter(argc, argv, "--screenshot");
    if (!screenshotPath.isEmpty()) {
        // Qt picks its platform plugin while constructing QGuiApplication, so this must be set
        // beforehand. A platform already chosen in the environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Takes effect only if set before the first Quick window is created.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Pellora"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("pellora.app"));
    QGuiApplication::setApplicationVersion(ApplicationInfo::version());
    QGuiApplication::setDesktopFileName(ApplicationInfo::bundleIdentifier());

    QString error;
    if (!ApplicationInfo::applyCommandLine(QCoreApplication::arguments(), &error)) {
        qCCritical(lcApp).noquote() << error;
        return 2;
    }

    // One running instance per user: a second launch (the browser opening a sign-in
    // callback, or the user starting the app again) hands over and exits. Offscreen
    // screenshots run on their own.
    SingleInstanceChannel channel;
    const std::optional<QUrl> launchUrl = SingleInstanceChannel::launchURL(QCoreApplication::arguments());
    if (screenshotPath.isEmpty()) {
        const auto role = channel.forwardOrListen(launchUrl);
        // Returns before the QML engine exists, so a second launch never shows a window.
        if (role == SingleInstanceChannel::Role::forwarded)
            return 0;
        if (role == SingleInstanceChannel::Role::unavailable)
            qCWarning(lcApp) << "Running without the single-instance channel";
    }

    TipCenter::configureForLaunch();

    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlApplicationEngine engine;
    // Queued because exit() does nothing before the event loop runs. A load that fails at once is
    // caught by the root object check below; this covers one that fails later.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QString::fromLatin1(mainWindowUrl)));
    if (engine.rootObjects().isEmpty())
        return 1;

    QObject::connect(&channel, &SingleInstanceChannel::urlReceived, &app, routeCallback);
    QObject::connect(&channel, &SingleInstanceChannel::activationRequested, &app,
                     [&engine] { raiseWindows(engine); });
    // This process's own launch address takes the same route as one received from a later launch.
    if (launchUrl && SingleInstanceChannel::isForwardable(*launchUrl))
        routeCallback(*launchUrl);

    if (!screenshotPath.isEmpty())
        scheduleScreenshot(engine, screenshotPath);
    return app.exec();
}
