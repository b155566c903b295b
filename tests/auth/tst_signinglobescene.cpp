#include "harness/TestRegistry.h"

#include "auth/SignInGlobeScene.h"

#include <QTest>

#include <cmath>

// The globe's geometry and motion, and where its points land on the item.
class TestSignInGlobeScene : public QObject
{
    Q_OBJECT

private slots:
    void geometry()
    {
        const SignInGlobeScene scene;
        QCOMPARE(scene.markers().size(), 40);
        QVERIFY(scene.dashPoints().size() > 1000);
        QCOMPARE(scene.dashPoints().size() % 2, 0);
        for (const auto &marker : scene.markers()) {
            const auto &p = marker.position, &d = marker.direction;
            QVERIFY(std::abs(std::hypot(p[0], p[1], p[2]) - 1.8) < 1e-9);
            QVERIFY(p[0] * d[0] + p[1] * d[1] + p[2] * d[2] < 0); // spikes grow towards the centre
            QVERIFY(marker.maxHeight >= 0.2 && marker.maxHeight < 1.0);
            QCOMPARE(marker.scale, 0.01); // flat spikes in the still frame
        }
        for (const auto &q : scene.dashPoints())
            QVERIFY(std::hypot(q[0], q[1], q[2]) <= 1.8 + 1e-9);
    }

    // A redraw at the lower rate lands where as many single steps would have.
    void aRedrawAdvancesTheStepsThatPassed_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("one") << 1;
        QTest::newRow("the redraw's") << 4;
        QTest::newRow("ten") << 10;
    }
    void aRedrawAdvancesTheStepsThatPassed()
    {
        QFETCH(int, steps);
        const auto half = [] { return 0.5; };
        SignInGlobeScene stepped(half), jumped(half);
        for (int i = 0; i < steps; ++i)
            stepped.advance();
        jumped.advance(steps);
        QVERIFY(std::abs(jumped.time() - stepped.time()) < 1e-12);
        QVERIFY(std::abs(jumped.rotationY() - stepped.rotationY()) < 1e-12);
        QVERIFY(std::abs(jumped.rotationX() - stepped.rotationX()) < 1e-12);
        QVERIFY(std::abs(jumped.rotationX() - 0.1 * std::sin(0.2 * 0.01 * steps)) < 1e-12);
        for (int m = 0; m < stepped.markers().size(); ++m) {
            const auto &marker = stepped.markers()[m];
            const double expected =
                std::max(0.01, marker.maxHeight * (std::sin(3 * stepped.time() + marker.phase) + 1) / 2);
            QVERIFY(std::abs(jumped.markers()[m].scale - expected) < 1e-12);
        }
    }

    // The painted square covers the silhouette: every dash and marker, at any pose and
    // with the longest spikes, lands inside it, and the square is smaller than the item.
    void theSquareCoversTheGlobe_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("steps");
        QTest::newRow("window") << QSizeF(780, 800) << 0;
        QTest::newRow("window, turned") << QSizeF(780, 800) << 2000;
        QTest::newRow("narrow") << QSizeF(420, 800) << 700;
        QTest::newRow("wide") << QSizeF(780, 500) << 1300;
    }
    void theSquareCoversTheGlobe()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, steps);
        SignInGlobeScene scene([] { return 0.999; }); // the longest spikes
        scene.advance(steps);
        const QRectF square = SignInGlobeScene::bounds(size);
        QVERIFY(square.width() * square.height() < size.width() * size.height());
        const auto pose = scene.pose(size);
        const QRectF item(QPointF(0, 0), size);
        int drawn = 0;
        const auto check = [&](const SignInGlobeScene::Point3 &p) {
            const QPointF at = SignInGlobeScene::project(p, pose).point;
            if (!item.contains(at))
                return; // off the item, which draws nothing there
            ++drawn;
            QVERIFY2(square.contains(at), qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));
        };
        for (const auto &p : scene.dashPoints())
            check(p);
        for (const auto &marker : scene.markers()) {
            const auto &p = marker.position, &d = marker.direction;
            check({p[0] + d[0] * marker.scale, p[1] + d[1] * marker.scale, p[2] + d[2] * marker.scale});
            for (const auto &corner : marker.dot)
                check(corner);
        }
        QVERIFY(drawn > 1000);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSignInGlobeScene)
#include "tst_signinglobescene.moc"
