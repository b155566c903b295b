// The one size rule of the application's windows: a window's minimum and its opening size fit
// the screen it is on, down to a 1280 × 720 screen (a 2560 × 1440 one at 2×), with the room
// a desktop's panels and the window's frame take; a screen large enough changes nothing.
#include "harness/TestRegistry.h"
#include "ui/WindowSizeRule.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

// The windows' own sizes: the smallest their content is laid out for.
const QSize mainWindowMinimum(900, 600);
const QSize tourWindowMinimum(760, 680);
const QSize settingsWindowMinimum(720, 760);

// The offscreen test desktop's screen of that logical size, if it has one.
QScreen *screenOfSize(QSize size)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().size() == size)
            return screen;
    return nullptr;
}

} // namespace

class TestWindowSizeRule : public QObject
{
    Q_OBJECT
private slots:
    void minimumsFitTheScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("minimum");
        const QMargins none;
        // A title bar of 37 and a top panel of 32 on a 1366 × 768 laptop.
        const QMargins titleBar(0, 37, 0, 0);
        const QSize laptop(1366, 768 - 32);
        const QSize scaled(1280, 720); // 2560 × 1440 at 2×
        const QSize large(1920, 1200 - 32);
        QTest::newRow("large screen, main") << large << titleBar << mainWindowMinimum << mainWindowMinimum;
        QTest::newRow("large screen, tour") << large << titleBar << tourWindowMinimum << tourWindowMinimum;
        QTest::newRow("large screen, settings") << large << titleBar << settingsWindowMinimum << settingsWindowMinimum;
        QTest::newRow("laptop, main") << laptop << titleBar << mainWindowMinimum << mainWindowMinimum;
        QTest::newRow("laptop, tour") << laptop << titleBar << tourWindowMinimum << tourWindowMinimum;
        QTest::newRow("laptop, settings") << laptop << titleBar << settingsWindowMinimum << QSize(720, 699);
        QTest::newRow("2x, main") << scaled << none << mainWindowMinimum << mainWindowMinimum;
        QTest::newRow("2x, settings, no frame") << scaled << none << settingsWindowMinimum << QSize(720, 720);
        QTest::newRow("2x, settings, framed") << scaled << QMargins(4, 30, 4, 4) << settingsWindowMinimum << QSize(720, 686);
        QTest::newRow("2x, tour, framed") << scaled << QMargins(4, 30, 4, 4) << tourWindowMinimum << QSize(760, 680);
        QTest::newRow("2x with a panel, tour") << QSize(1280, 690) << titleBar << tourWindowMinimum << QSize(760, 653);
        QTest::newRow("2x, a window wider than the screen") << scaled << none << QSize(1400, 500) << QSize(1280, 500);
        QTest::newRow("no screen known") << QSize() << none << settingsWindowMinimum << settingsWindowMinimum;
    }
    void minimumsFitTheScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QMargins, frame);
        QFETCH(QSize, wanted);
        QFETCH(QSize, minimum);
        QCOMPARE(WindowSizeRule::fitted(wanted, WindowSizeRule::room(available, frame)), minimum);
    }

    // A window's frame placed inside the work area: where it is when it lies inside, else
    // moved the least; with no area known it stays.
    void aFrameIsPlacedInsideTheArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("placed");
        const QRect belowPanel(0, 32, 1280, 688); // 1280 × 720 under a 32 px panel
        QTest::newRow("inside") << belowPanel << QRect(40, 60, 1202, 600) << QPoint(40, 60);
        QTest::newRow("past the foot") << belowPanel << QRect(30, 100, 1202, 688) << QPoint(30, 32);
        QTest::newRow("past the right side") << belowPanel << QRect(300, 40, 1202, 600) << QPoint(78, 40);
        QTest::newRow("under the panel") << belowPanel << QRect(0, 0, 800, 600) << QPoint(0, 32);
        QTest::newRow("no area known") << QRect() << QRect(-5, -5, 800, 600) << QPoint(-5, -5);
    }
    void aFrameIsPlacedInsideTheArea()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, frame);
        QFETCH(QPoint, placed);
        QCOMPARE(WindowSizeRule::inside(frame, area), placed);
    }

    // On a window: its minimum follows the screen it is on, and it opens no larger than
    // that screen shows; moved to a large screen, the window's own minimum is back.
    void aWindowFollowsItsScreen()
    {
        QScreen *small = screenOfSize(QSize(1280, 720));
        QScreen *large = screenOfSize(QSize(1920, 1200));
        if (!small || !large)
            QSKIP("the test desktop has no 1280 × 720 and 1920 × 1200 screens");
        QWindow window;
        window.setScreen(small);
        window.setGeometry(QRect(small->geometry().topLeft() + QPoint(10, 10), QSize(720, 900)));
        WindowSizeRule rule;
        rule.classBegin();
        rule.setContentMinimumSize(settingsWindowMinimum);
        rule.setWindow(&window);
        rule.componentComplete();
        const QSize room = WindowSizeRule::room(small->availableGeometry().size(), window.frameMargins());
        QCOMPARE(rule.minimumSize(), QSize(720, room.height()));
        QCOMPARE(window.size(), QSize(720, room.height()));

        window.setScreen(large);
        QCOMPARE(rule.minimumSize(), settingsWindowMinimum);

        // Taken back to the small screen, larger than it shows: cut down once it is there.
        window.resize(720, 1000);
        window.setScreen(small);
        window.setGeometry(QRect(small->geometry().topLeft() + QPoint(10, 10), window.size()));
        QTRY_COMPARE(window.size(), QSize(720, room.height()));
        QCOMPARE(rule.minimumSize(), QSize(720, room.height()));
    }
};

PELLORA_TEST_MAIN(TestWindowSizeRule)
#include "tst_windowsizerule.moc"
