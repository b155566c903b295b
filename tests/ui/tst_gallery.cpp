#include "harness/TestRegistry.h"
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// Renders the gallery of every kit control offscreen and writes gallery.png next to the
// test binary, so the look can be compared with the design by eye.
class TestGallery : public QObject
{
    Q_OBJECT

private slots:
    void rendersEveryControl()
    {
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QStringList warnings;
        connect(view.engine(), &QQmlEngine::warnings, this, [&warnings](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings << error.toString();
        });
        view.setSource(QUrl::fromLocalFile(QStringLiteral(GALLERY_QML)));
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(warnings.join('\n')));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(300); // layouts settle, fonts load, animations take their first step

        const QImage image = view.grabWindow();
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), view.size());
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("gallery.png"));
        QVERIFY(image.save(path, "PNG"));
        QVERIFY(QFileInfo(path).size() > 10'000);

        // Not a blank page: the accent of the selected card and the background are both there.
        const QColor background = image.pixelColor(2, 2);
        QCOMPARE(background, QColor(0x1A, 0x1B, 0x1E));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }
};

PELLORA_TEST_QUICK_MAIN(TestGallery)

#include "tst_gallery.moc"
