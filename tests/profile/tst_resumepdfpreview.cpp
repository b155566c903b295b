#include "SamplePdf.h"
#include "harness/TestRegistry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// The resume preview's pages are drawn on pool threads from the bytes the preview holds.
// Closing the preview, resizing it, or replacing or deleting its resume while pages are
// still being drawn must leave those draws whole (run under the sanitizers too), and the
// preview must draw again afterwards.

namespace {

// A valid PDF whose pages are slow to draw: thousands of short strokes each, so a close or
// a resize lands while pages are still being drawn.
QByteArray slowPdf(int pages)
{
    QByteArray content;
    for (int i = 0; i < 30000; ++i) {
        const int x = 20 + (i * 37) % 570;
        const int y = 20 + (i * 53) % 750;
        content += QByteArray::number(x) + ' ' + QByteArray::number(y) + " m " + QByteArray::number(x + 9) + ' '
            + QByteArray::number(y + 7) + " l S\n";
    }
    return SamplePdf::pages(QList<QByteArray>(pages, content));
}

const QByteArray stageQml = R"(
import QtQuick
import Pellora
Item {
    id: stage
    property var pdf: new ArrayBuffer(0)
    property bool open: true
    width: 600
    height: 700
    Loader {
        active: stage.open
        width: stage.width
        sourceComponent: ResumePdfPreview { width: stage.width; pdfData: stage.pdf }
    }
}
)";

// QQuickImage::Status.
enum ImageStatus { Ready = 1, Loading = 2 };

struct PreviewStage
{
    PreviewStage()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings << error.toString();
        });
        QQmlComponent component(&engine);
        component.setData(stageQml, QUrl(QStringLiteral("memory:/PreviewStage.qml")));
        // The module's types may load on the engine's loader thread.
        while (component.isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.resize(600, 700);
        window.show();
    }
    ~PreviewStage()
    {
        // Every draw this stage started ends before the next test's stage begins, and the
        // documents the draws held last are freed (handed back to this thread).
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
    QList<QQuickItem *> pages() const
    {
        QList<QQuickItem *> images;
        if (auto *list = root->findChild<QQuickItem *>(QStringLiteral("resume.preview.pages")))
            for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems())
                if (child->inherits("QQuickImage"))
                    images << child;
        return images;
    }
    bool anyPageDrawing() const
    {
        const QList<QQuickItem *> images = pages();
        return std::any_of(images.begin(), images.end(), [](QQuickItem *image) {
            return image->property("status").toInt() == Loading;
        });
    }
    // Every page the view shows drawn at the view's width.
    bool allPagesDrawn(int expectedPages) const
    {
        const QList<QQuickItem *> images = pages();
        if (images.isEmpty() || images.size() > expectedPages)
            return false;
        return std::all_of(images.begin(), images.end(), [this](QQuickItem *image) {
            return image->property("status").toInt() == Ready && image->property("sourceSize").toSize().width() == int(root->width());
        });
    }
    void setPdf(const QByteArray &pdf) { root->setProperty("pdf", QVariant::fromValue(pdf)); }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QStringList warnings;
};

} // namespace

class TestResumePdfPreview : public QObject
{
    Q_OBJECT

private slots:
    void actionMidRender_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("pagesAfter");
        QTest::newRow("preview closed") << "close" << 0;
        QTest::newRow("preview resized") << "resize" << 4;
        QTest::newRow("resume replaced") << "replace" << 2;
        QTest::newRow("resume deleted") << "delete" << 0;
    }
    // The action lands while pages are being drawn; every draw then runs to its end without
    // touching freed memory, and the preview draws its pages again.
    void actionMidRender()
    {
        QFETCH(QString, action);
        QFETCH(int, pagesAfter);
        PreviewStage stage;
        stage.setPdf(slowPdf(4));
        QTRY_VERIFY_WITH_TIMEOUT(stage.anyPageDrawing(), 10000);

        if (action == "close") {
            stage.root->setProperty("open", false);
        } else if (action == "resize") {
            for (int width : {520, 440, 380}) {
                stage.root->setWidth(width);
                QTRY_VERIFY(stage.anyPageDrawing());
            }
        } else if (action == "replace") {
            stage.setPdf(slowPdf(2));
        } else {
            stage.setPdf(QByteArray());
        }
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        if (action == "close") {
            QVERIFY(stage.pages().isEmpty());
            stage.root->setProperty("open", true);
            pagesAfter = 4;
        }
        if (pagesAfter == 0) {
            QTRY_VERIFY(stage.pages().isEmpty());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(stage.allPagesDrawn(pagesAfter), 30000);
        }
        QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
    }
};

PELLORA_TEST_QUICK_MAIN(TestResumePdfPreview)
#include "tst_resumepdfpreview.moc"
