// The application's windows on an X11 desktop with a real window manager: openbox on an Xvfb
// screen of a desktop's size and scale, with a panel along its top, as
// run-under-window-manager.sh starts them. The main, settings and tour windows of the signed-in
// app, each opened as its menu item opens it, lie with their whole frame inside the work area
// once the window manager has framed them, and are no smaller than that leaves room for. The
// frame is the window manager's own: nothing tells the app of it ahead.
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "SignedInMainWindow.h"
#include "X11StrutPanel.h"
#include "ui/WindowSizeRule.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

// The panel's height in device pixels, as the script was given it (0 for none).
int panelHeight() { return qEnvironmentVariableIntValue("PELLORA_TEST_PANEL_HEIGHT"); }

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window has been framed: its frame is known and it stands where the window manager put it.
bool isFramed(const QWindow *window) { return window->isExposed() && !window->frameMargins().isNull(); }

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aWindowFitsTheWorkArea_data();
    void aWindowFitsTheWorkArea();
    void aWindowFitsAgainWhenItsFrameChanges();

private:
    FakeBackend m_backend;
    SignedInMainWindow m_main;
    std::unique_ptr<X11StrutPanel> m_panel;
};

void TestWindowFit::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTRY_VERIFY2_WITH_TIMEOUT(X11StrutPanel::windowManagerRuns(), "no window manager runs on the display", 10000);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (panelHeight() > 0) {
        m_panel = std::make_unique<X11StrutPanel>(panelHeight());
        QVERIFY2(m_panel->isShown(), qPrintable(m_panel->error()));
        const int logicalPanel = qRound(panelHeight() / screen->devicePixelRatio());
        QTRY_COMPARE_WITH_TIMEOUT(screen->availableGeometry().top(), logicalPanel, 10000);
    }
    QVERIFY(m_main.startOverSampleData(m_backend));
}

void TestWindowFit::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

void TestWindowFit::aWindowFitsTheWorkArea_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("window");
    // The size each window opens at where the screen has room for it.
    QTest::addColumn<QSize>("opening");
    QTest::newRow("main") << QByteArray() << QByteArray() << QSize(1200, 800);
    QTest::newRow("settings") << QByteArray("openSettings") << QByteArray("settingsWindow") << QSize(720, 760);
    QTest::newRow("tour") << QByteArray("openFeatureTour") << QByteArray("featureTourWindow") << QSize(820, 760);
}

void TestWindowFit::aWindowFitsTheWorkArea()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, window);
    QFETCH(QSize, opening);
    QQuickWindow *shown = m_main.window();
    if (!open.isEmpty()) {
        QVERIFY(QMetaObject::invokeMethod(shown, open.constData()));
        shown = shown->property(window.constData()).value<QQuickWindow *>();
        QVERIFY(shown);
    }
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QTRY_VERIFY2_WITH_TIMEOUT(isFramed(shown), "the window manager framed no window", 10000);

    const QRect area = shown->screen()->availableGeometry();
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(shown->frameGeometry()),
                              qPrintable(QStringLiteral("the frame %1 runs past the work area %2")
                                             .arg(describe(shown->frameGeometry()), describe(area))),
                              5000);
    // Cut no more than the frame needs: a window the work area cannot hold whole fills it,
    // and its minimum lets the window manager keep it so.
    const QSize room = WindowSizeRule::room(area.size(), shown->frameMargins());
    QCOMPARE(shown->size(), WindowSizeRule::fitted(opening, room));
    const QSize minimum(shown->minimumWidth(), shown->minimumHeight());
    QCOMPARE(minimum, WindowSizeRule::fitted(minimum, room));
}

// The window manager takes the frame away and gives it back (the window undecorated, then
// decorated again) while the window fills the work area: framed again, it is fitted again.
void TestWindowFit::aWindowFitsAgainWhenItsFrameChanges()
{
    QQuickWindow *shown = m_main.window();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    shown->setFlag(Qt::FramelessWindowHint, true);
    QTRY_VERIFY2_WITH_TIMEOUT(shown->frameMargins().isNull(), "the window manager kept the frame", 10000);
    const QRect area = shown->screen()->availableGeometry();
    shown->setGeometry(area);
    QTRY_COMPARE_WITH_TIMEOUT(shown->geometry(), area, 10000);

    shown->setFlag(Qt::FramelessWindowHint, false);
    QTRY_VERIFY2_WITH_TIMEOUT(isFramed(shown), "the window manager framed the window no more", 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(shown->frameGeometry()),
                              qPrintable(QStringLiteral("the frame %1 runs past the work area %2")
                                             .arg(describe(shown->frameGeometry()), describe(area))),
                              5000);
}

PELLORA_TEST_QUICK_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
