#include "app/AppMain.h"

#include "app/ApplicationInfo.h"
#include "utilities/Logging.h"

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
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], flag) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return {};
}

// Renders the first window after its first frames and writes it to `path`.
void scheduleScreenshot(QQmlApplicationEngine &engine, const QString &path)
{
    QTimer::singleShot(500, &engine, [&engine, path] {
        auto *window = engine.rootObjects().isEmpty()
            ? nullptr
            : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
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

} // namespace

int AppMain::run(int argc, char *argv[])
{
    const QString screenshotPath = argumentAfter(argc, argv, "--screenshot");
    if (!screenshotPath.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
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

    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QString::fromLatin1(mainWindowUrl)));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (!screenshotPath.isEmpty())
        scheduleScreenshot(engine, screenshotPath);
    return app.exec();
}
