/*
 * Brings up the app's QML main window inside the test process, signs in, and then finds, clicks,
 * waits and measures on it. load() replaces the process-wide settings and keychain stores before
 * it creates the engine, and leaves the window in m_window, which signIn() and the later calls
 * work on. Items are looked up afresh in the visible item tree, mostly from within waitFor(),
 * which runs the event loop between tries so that replies and animations can move on. Steps that
 * fail report through a false or null result, and those of the start and of the tour also write a
 * line to stderr.
 */
#include "SignedInMainWindow.h"

#include "FakeBackend.h"
#include "SampleData.h"
#include "SampleSignIn.h"
#include "harness/LoopbackImages.h"
#include "shell/AppDriver.h"
#include "auth/AuthService.h"
#include "core/ApplicationInfo.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"
#include "net/KeychainService.h"
#include "shell/LaunchConfiguration.h"

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <atomic>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Searches depth first, a parent before its children and siblings in child order, so the first
// match need not be the one painted on top. A hidden item ends the search of its whole branch.
// Opacity is not looked at: an item still fading in is found, and callers that click check the
// opacity themselves.
QQuickItem *findShown(QQuickItem *item, const std::function<bool(QQuickItem *)> &matches)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (matches(item))
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findShown(child, matches))
            return found;
    }
    return nullptr;
}

// Long enough for every entrance and fade to end, and for a new job's ring to pulse its
// three times.
constexpr int kIdleSettleMs = 5000;
// The stretch that must pass without a frame.
constexpr int kIdleStretchMs = 1000;
// On a slow build (a sanitized one under load) rows made in idle time and finite animations
// are still drawing after the settle time: Qt Quick's animation driver may step an animation
// by a display interval per frame, however long the frame took. A window counts as idle once
// a whole stretch passes without a frame within this long; an animation that never ends
// keeps drawing through all of it.
constexpr int kIdleDeadlineMs = 30000;

// Returns false so that a caller can report and leave in one statement.
bool fail(const QString &message)
{
    QTextStream(stderr) << message << '\n';
    return false;
}

} // namespace

void SignedInMainWindow::prepareProcess()
{
    // A platform already named in the environment is kept. The variable is read when the
    // QGuiApplication is made, so setting it later would do nothing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

bool SignedInMainWindow::start(FakeBackend &backend)
{
    return load(backend) && signIn();
}

bool SignedInMainWindow::load(FakeBackend &backend, std::shared_ptr<KeychainStore> keychain)
{
    // Moves the standard writable locations to test directories, so a run does not touch the
    // user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    if (!ApplicationInfo::applyCommandLine({QStringLiteral("pellora"), QStringLiteral("--api-base-url"),
                                            backend.url().toString()},
                                           &error))
        return fail(error);
    // Both stores have to be in place before LaunchConfiguration runs and the QML loads, since
    // whatever is created there may already read them.
    UserDefaults::setStandard(UserDefaults::inMemory());
    if (!keychain)
        keychain = std::make_shared<InMemoryKeychainStore>();
    KeychainService::setApplicationStoreForProcess(std::move(keychain));
    LoopbackImages::install();
    LaunchConfiguration(UITestMode::persistenceDefaults()).run(UITestMode::isUnitTestHost());

    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Connected before load(), so that warnings raised while Main.qml is being created are kept
    // too.
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(), [this](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            m_warnings.append(error.toString());
    });
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Pellora/shell/qml/Main.qml")));
    if (m_engine->rootObjects().isEmpty())
        return fail(QStringLiteral("no main window"));
    // The cast gives null when the root object is not a window, which is reported like a window
    // that never shows.
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window || !QTest::qWaitForWindowExposed(m_window))
        return fail(QStringLiteral("the main window is not shown"));
    return true;
}

bool SignedInMainWindow::signIn(bool keepInvitation)
{
    AuthService::shared().startDeveloperSignIn(SampleSignIn::sampleEmail(), SampleSignIn::samplePassword());
    if (!waitFor([this] { return shownItemNamed(QStringLiteral("mainwindow")) != nullptr; }))
        return fail(QStringLiteral("the main shell did not come up"));
    QQuickItem *dismiss = nullptr;
    // The invitation gets 5 s to fade in and become enabled before it is clicked. If it does not
    // come in that time, the sign-in goes on and does not fail.
    if (!keepInvitation && waitFor([&] {
            dismiss = shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss"));
            return dismiss && dismiss->opacity() > 0.99 && dismiss->isEnabled();
        }, 5000))
        click(dismiss);
    m_window->requestActivate();
    if (!QTest::qWaitForWindowActive(m_window))
        return fail(QStringLiteral("the main window does not become active"));
    return true;
}

bool SignedInMainWindow::startOverSampleData(FakeBackend &backend)
{
    // Installed before the backend starts, so the first request already finds the data.
    SampleData::install(backend);
    return backend.start() && start(backend);
}

QObject *SignedInMainWindow::sidebar() const
{
    // The model is reached through QML properties, starting from the shown main view, so the
    // result is null while the shell is not on screen.
    QQuickItem *mainView = shownItemNamed(QStringLiteral("mainwindow"));
    QObject *shell = mainView ? mainView->property("shell").value<QObject *>() : nullptr;
    return shell ? shell->property("sidebar").value<QObject *>() : nullptr;
}

QQuickItem *SignedInMainWindow::shownItem(const std::function<bool(QQuickItem *)> &matches) const
{
    return m_window ? findShown(m_window->contentItem(), matches) : nullptr;
}

QQuickItem *SignedInMainWindow::shownItemNamed(const QString &name) const
{
    return shownItem([&name](QQuickItem *item) { return item->objectName() == name; });
}

QQuickItem *SignedInMainWindow::shownItemWithPrefix(const QString &prefix) const
{
    return m_window ? AppDriver::topmostShownItemWithPrefix(m_window, prefix) : nullptr;
}

bool SignedInMainWindow::showsPlaceholder() const
{
    return shownItem([](QQuickItem *item) {
               // Compared by prefix because the class name of a QML type carries a generated
               // suffix, as in "SkeletonBlock_QMLTYPE_12".
               return QByteArray(item->metaObject()->className()).startsWith("SkeletonBlock");
           })
        != nullptr;
}

bool SignedInMainWindow::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is asked first: one that already holds returns true without running the event
    // loop. It is asked again about every 5 ms, so it should be cheap and bear repeating.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        idle(5);
    }
    return true;
}

void SignedInMainWindow::idle(int ms)
{
    // The nested loop handles events as they arrive and blocks in between, so waiting itself costs
    // little processor time.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void SignedInMainWindow::click(QQuickItem *item) const
{
    // The press goes to the window at the item's centre, not to the item, so something drawn over
    // that point would get it. An item of 40 by 20 at scene position (100, 50) is clicked at (120,
    // 60).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

QQuickItem *SignedInMainWindow::clickFirstRow(const QString &prefix) const
{
    QQuickItem *row = nullptr;
    if (!waitFor([&] {
            // Looked up again on each try, since a list that is still loading may replace its
            // rows.
            row = shownItemWithPrefix(prefix);
            return row && AppDriver::shownOpacity(row) > 0.99 && row->height() > 0;
        }))
        return nullptr;
    click(row);
    return row;
}

bool SignedInMainWindow::showSection(const QString &section)
{
    QObject *model = sidebar();
    if (!model)
        return false;
    // Called by name, as the model is known here only as a QObject. The result is not read: a call
    // that changes nothing shows as the wait below running out.
    QMetaObject::invokeMethod(model, "setSection", Q_ARG(QString, section), Q_ARG(bool, true), Q_ARG(bool, true));
    // The selection alone is not enough, because the new section may still be showing its
    // placeholders.
    return waitFor([&] { return model->property("selectedSection").toString() == section && !showsPlaceholder(); });
}

QQuickWindow *SignedInMainWindow::openFeatureTour() const
{
    // The property is read only after the call has gone through, since the call is what opens the
    // window.
    auto *tourWindow = QMetaObject::invokeMethod(m_window, "openFeatureTour")
                           ? m_window->property("featureTourWindow").value<QQuickWindow *>()
                           : nullptr;
    if (!tourWindow || !QTest::qWaitForWindowExposed(tourWindow)) {
        fail(QStringLiteral("the tour window did not open"));
        return nullptr;
    }
    tourWindow->requestActivate();
    if (!QTest::qWaitForWindowActive(tourWindow)) {
        fail(QStringLiteral("the tour window did not become active"));
        return nullptr;
    }
    return tourWindow;
}

bool SignedInMainWindow::idlesWithoutFrames(QString *report, const QList<QQuickWindow *> &others) const
{
    QTest::qWait(kIdleSettleMs);
    // Swapped on the render thread when the render loop is threaded.
    std::atomic<int> frames = 0;
    QList<QMetaObject::Connection> counting;
    // A direct connection counts on the thread that swaps the frame. With the window as context,
    // the default connection would queue the count to the window's thread when the swap happens on
    // another. One counter serves all the windows, so a frame in one of them spoils the stretch.
    for (QQuickWindow *window : QList<QQuickWindow *>{m_window} + others)
        counting.append(QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; }, Qt::DirectConnection));
    QElapsedTimer waited;
    waited.start();
    int lastStretch = 0;
    // Stretches of 12, 3 and 0 frames end the loop after the third, and the window counts as idle.
    // The deadline is checked only between stretches, so the last one always runs in full.
    do {
        frames = 0;
        QTest::qWait(kIdleStretchMs);
        lastStretch = frames;
    } while (lastStretch > 0 && waited.elapsed() < kIdleDeadlineMs);
    // The handlers hold a reference to the local counter, so they have to go before this method
    // returns.
    for (const QMetaObject::Connection &connection : counting)
        QObject::disconnect(connection);
    if (lastStretch > 0 && report) {
        *report = QStringLiteral("%1 frames in %2 ms of idling, still after %3 ms")
                      .arg(lastStretch)
                      .arg(kIdleStretchMs)
                      .arg(waited.elapsed());
    }
    return lastStretch == 0;
}

double SignedInMainWindow::processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time are added over all threads, so the difference between two readings can
    // exceed the time that passed. 1 s and 250000 µs make 1.25.
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double SignedInMainWindow::residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field is the resident set in pages: 25600 pages of 4096 bytes are 100 MB. The
    // result is 0 where the file cannot be read.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}
