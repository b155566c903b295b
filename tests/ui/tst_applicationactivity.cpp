#include "harness/TestRegistry.h"
#include "ui/ApplicationActivity.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

// Screens that pause while the application is not the active one read it from here.
class TestApplicationActivity : public QObject
{
    Q_OBJECT

private slots:
    // The offscreen platform derives the application's state from its focused window.
    void activeOnceAWindowIs()
    {
        ApplicationActivity activity;
        QWindow window;
        window.resize(200, 100);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(activity.isActive());
    }

    // Each change between active and not is told once; one between two inactive states
    // (inactive, hidden, suspended) is no change here.
    void tellsEachChangeOnce()
    {
        ApplicationActivity activity;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QSignalSpy changes(&activity, &ApplicationActivity::isActiveChanged);
        const struct
        {
            Qt::ApplicationState state;
            bool active;
            int changesSoFar;
        } steps[] = {
            {Qt::ApplicationActive, true, 1},   {Qt::ApplicationActive, true, 1},
            {Qt::ApplicationInactive, false, 2}, {Qt::ApplicationHidden, false, 2},
            {Qt::ApplicationSuspended, false, 2}, {Qt::ApplicationActive, true, 3},
        };
        for (const auto &step : steps) {
            emit qGuiApp->applicationStateChanged(step.state);
            QCOMPARE(activity.isActive(), step.active);
            QCOMPARE(changes.count(), step.changesSoFar);
        }
    }
};

PELLORA_TEST_MAIN(TestApplicationActivity)
#include "tst_applicationactivity.moc"
