/*
 * Feeds frame times and levels to the orb driver and compares the resulting phase, step and shape
 * values within small tolerances. Each row gets its own driver, since the phase and last frame
 * time build up from tick to tick. Frame times are passed in directly, and the manual clock
 * matters only for the elapsed time.
 */
#include "core/ManualClock.h"
#include "harness/TestRegistry.h"
#include "voiceonboarding/OrbDriver.h"

#include <QTest>

// The voice orb's rotation phase frame by frame, and what the level makes of energy and
// hover.

class TestOrbDriver : public QObject
{
    Q_OBJECT
private slots:
    // The expected phases fit a speed of 0.3 + 2.4 * level per second: level 0.7 gives 1.98, and
    // 0.05 gives 0.42.
    void ticks_data()
    {
        QTest::addColumn<QList<double>>("frames"); // frame times, seconds
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("rot");
        QTest::addColumn<double>("lastStep");
        QTest::newRow("first frame only") << QList<double>{5.0} << 0.7 << 0.0 << 0.0;
        QTest::newRow("speaking, one 60th") << QList<double>{0, 1.0 / 60} << 0.7 << 1.98 / 60 << 1.0 / 60;
        QTest::newRow("listening, one second in steps")
            << QList<double>{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0} << 0.05 << 0.42 << 0.1;
        QTest::newRow("intro level") << QList<double>{0, 0.05} << 0.12 << 0.588 * 0.05 << 0.05;
        // The two-second gap is cut to a step of 0.1, so the phase moves 1.5 * 0.1 = 0.15 and
        // doesn't jump after a stall.
        QTest::newRow("long gap counts a tenth") << QList<double>{0, 2.0} << 0.5 << 0.15 << 0.1;
        // A still orb reports its step all the same; only the phase stays put.
        QTest::newRow("at the threshold still") << QList<double>{0, 0.05} << 0.01 << 0.0 << 0.05;
        QTest::newRow("negative level still") << QList<double>{0, 0.05} << -1.0 << 0.0 << 0.05;
        // Time running backwards gives a step of 0, yet the earlier time becomes the last tick.
        QTest::newRow("frame from the past") << QList<double>{1.0, 0.5} << 0.7 << 0.0 << 0.0;
    }
    void ticks()
    {
        QFETCH(QList<double>, frames);
        QFETCH(double, level);
        QFETCH(double, rot);
        QFETCH(double, lastStep);
        ManualClock clock;
        OrbDriver driver(clock);
        float step = -1;
        for (double t : frames)
            step = driver.tickAt(t, float(level));
        QVERIFY2(qAbs(driver.rot() - rot) < 1e-4, qPrintable(QString::number(driver.rot())));
        QVERIFY(qAbs(step - lastStep) < 1e-5);
        QCOMPARE(driver.lastTickAt(), std::optional<double>(frames.constLast()));
    }

    // Energy is twice the level, capped at 1, and hover is 0.64 times the level, capped at 0.8.
    void levelShapes_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("energy");
        QTest::addColumn<double>("hover");
        QTest::newRow("speaking") << 0.7 << 1.0 << 0.448;
        QTest::newRow("listening") << 0.05 << 0.1 << 0.032;
        QTest::newRow("intro") << 0.12 << 0.24 << 0.0768;
        QTest::newRow("silent") << 0.0 << 0.0 << 0.0;
        QTest::newRow("over the top") << 3.0 << 1.0 << 0.8;
    }
    void levelShapes()
    {
        QFETCH(double, level);
        QFETCH(double, energy);
        QFETCH(double, hover);
        QVERIFY(qAbs(OrbDriver::energy(level) - energy) < 1e-6);
        QVERIFY(qAbs(OrbDriver::hover(level) - hover) < 1e-6);
    }

    void timeCountsFromCreation()
    {
        ManualClock clock;
        // Advancing before creation shows that those 5 seconds are left out.
        clock.advance(std::chrono::milliseconds(5000));
        OrbDriver driver(clock);
        QCOMPARE(driver.elapsed(), 0.0);
        clock.advance(std::chrono::milliseconds(1500));
        QCOMPARE(driver.elapsed(), 1.5);
    }
};

PELLORA_TEST_APPLESS_MAIN(TestOrbDriver)
#include "tst_orbdriver.moc"
