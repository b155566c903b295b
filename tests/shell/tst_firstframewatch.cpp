#include "FakeBackend.h"
#include "harness/Await.h"
#include "harness/TestRegistry.h"
#include "shell/FirstFrameWatch.h"
#include "shell/StartupTime.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The screenshot and the start-up measure wait for the first frame that shows a finished
// scene: nothing under the window may still be loading.
class TestFirstFrameWatch : public QObject
{
    Q_OBJECT

private slots:
    void waitsForImagesAndLoadersStillLoading()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/logo.png", FakeReply::raw(200, pngBytes(), "image/png").heldUntil("logo"));

        QQmlEngine engine;
        QQmlComponent component(&engine);
        const QString source = QStringLiteral(
                                   "import QtQuick\n"
                                   "Window { width: 200; height: 120; visible: true\n"
                                   "  Image { objectName: 'logo'; source: '%1' }\n"
                                   "}\n")
                                   .arg(backend.url(QStringLiteral("/logo.png")).toString());
        component.setData(source.toUtf8(), QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);

        FirstFrameWatch watch(window);
        QSignalSpy ready(&watch, &FirstFrameWatch::ready);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        spinUntil([&] { return backend.heldReplyCount(QStringLiteral("logo")) == 1; });
        // Frames are drawn while the picture is on its way; none of them counts.
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        for (int frame = 0; frame < 3; ++frame) {
            const qsizetype before = swapped.size();
            window->update();
            spinUntil([&] { return swapped.size() > before; });
            QCoreApplication::processEvents();
        }
        QVERIFY(ready.isEmpty());

        backend.releaseGate(QStringLiteral("logo"));
        spinUntil([&] { return ready.size() == 1; });
        QCOMPARE(root->findChild<QObject *>(QStringLiteral("logo"))->property("status").toInt(), 1); // Image.Ready
        window->update();
        QCoreApplication::processEvents();
        QCOMPARE(ready.size(), 1);
    }

    // A loading placeholder stands where content is still on its way, and a screen coming in
    // shows nothing while it fades in from nothing: a signed-in start is finished once the
    // feed's rows have taken the placeholder's place on a screen that shows.
    void waitsWhileContentIsNotShown_data()
    {
        QTest::addColumn<QByteArray>("scene");
        QTest::newRow("placeholder shown")
            << QByteArray("  property alias waiting: placeholder.visible\n"
                          "  SkeletonBlock { id: placeholder; width: 100; height: 10 }\n");
        QTest::newRow("screen not yet faded in")
            << QByteArray("  property bool waiting: true\n"
                          "  Item { objectName: 'route_mainShell'; property bool current: true; visible: !waiting\n"
                          "    Rectangle { width: 100; height: 10 } }\n"
                          "  Item { objectName: 'route_signedOut'; property bool current: false; visible: false }\n");
    }
    void waitsWhileContentIsNotShown()
    {
        QFETCH(QByteArray, scene);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "import Pellora\n"
                          "Window { width: 200; height: 120; visible: true\n" + scene + "}\n",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);

        FirstFrameWatch watch(window);
        QSignalSpy ready(&watch, &FirstFrameWatch::ready);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        for (int frame = 0; frame < 3; ++frame) {
            const qsizetype before = swapped.size();
            window->update();
            spinUntil([&] { return swapped.size() > before; });
            QCoreApplication::processEvents();
        }
        QVERIFY(ready.isEmpty());

        root->setProperty("waiting", false);
        spinUntil([&] { return ready.size() == 1; });
    }

    // The finished frame is timed when it is swapped, not when the watch gets to look at it
    // (other work of the main thread may come in between).
    void timesTheFrameAtItsSwap()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { width: 200; height: 120; visible: true }\n", QUrl());
        std::unique_ptr<QObject> root(component.create());
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);

        // Each swap lies between an instant taken just before the watch sees it and one
        // taken just after.
        QList<std::pair<qint64, qint64>> swaps;
        connect(window, &QQuickWindow::frameSwapped, this, [&] { swaps.append({StartupTime::now(), 0}); }, Qt::DirectConnection);
        FirstFrameWatch watch(window);
        connect(window, &QQuickWindow::frameSwapped, this, [&] { swaps.last().second = StartupTime::now(); }, Qt::DirectConnection);
        qint64 readyAt = 0;
        connect(&watch, &FirstFrameWatch::ready, this, [&] { readyAt = StartupTime::now(); });
        QVERIFY(QTest::qWaitForWindowExposed(window));
        spinUntil([&] { return readyAt != 0; });

        const qint64 shownAt = watch.finishedFrameAt();
        const bool atASwap = std::any_of(swaps.cbegin(), swaps.cend(), [shownAt](const auto &swap) {
            return swap.first <= shownAt && shownAt <= swap.second;
        });
        QVERIFY2(atASwap, qPrintable(QStringLiteral("%1 ns before ready").arg(readyAt - shownAt)));
    }
};

PELLORA_TEST_QUICK_MAIN(TestFirstFrameWatch)
#include "tst_firstframewatch.moc"
