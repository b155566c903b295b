/*
 * Sends drag and drop events to the resume step's QML screen and checks which drops end in an
 * upload. ScreenStage hosts the screen in a window around the fixture's model and collects the
 * engine's QML warnings, which the tests require to be none. Control runs from the window to the
 * upload zone to the model, and the tests read the result back from model, backend and items. A
 * fake reply has to be registered before the action that requests it.
 */
#include "ResumeStepFixture.h"
#include "harness/TestRegistry.h"

#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// In a static link nothing else need refer to the plugins, so without these macros the stage's
// imports could fail to resolve.
Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// The resume step's screen over the real step model: what a drop on the idle upload zone
// does, as the window delivers it.

namespace resumestepscreen {

const QByteArray stageQml = R"(
import QtQuick
import Pellora
import Pellora.Core
Item {
    id: stage
    required property OnboardingResumeStepModel model
    width: 640
    height: 1100
    OnboardingStepResume { width: stage.width; step: stage.model }
}
)";

// The model belongs to the base class, so it is built before the engine and outlives the items
// bound to it.
struct ScreenStage : StepFixture
{
    ScreenStage()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before the component loads, so that warnings from loading and creation are
        // collected too.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings << error.toString();
        });
        client.backend.on("GET", listPath, FakeReply::json(200, listOf({})));
        QQmlComponent component(&engine);
        component.setData(stageQml, QUrl(QStringLiteral("memory:/ResumeStepStage.qml")));
        while (component.isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The result is null if creation fails or the root is not an item, and both end the run
        // below. The model goes in at creation because the stage declares it as required.
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"model", QVariant::fromValue(model.get())}})));
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        // This sets the visual parent only; `root` stays the owner.
        root->setParentItem(window.contentItem());
        window.resize(640, 1100);
        window.show();
        settle(1);
    }
    // Members are destroyed in reverse order, so `warnings` would go before `root`. Resetting here
    // lets warnings raised during item teardown still reach a live list.
    ~ScreenStage() { root.reset(); }

    // Drags `mime` onto the idle zone and drops it there; whether the window took the drop.
    bool dropOnZone(QMimeData *mime)
    {
        // A missing or hidden zone gives false without any event being sent, the same answer as a
        // refused drop.
        QQuickItem *zone = root->findChild<QQuickItem *>(QStringLiteral("onboarding.resume.uploadZone"));
        if (!zone || !zone->isVisible())
            return false;
        const QPoint at = zone->mapToScene(QPointF(zone->width() / 2, zone->height() / 2)).toPoint();
        // Quick offers the drop to an item that took the drag, so enter must come first. The point
        // is the zone's centre in window coordinates: a 400 by 200 zone at (120, 50) gives (320,
        // 150).
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        return drop.isAccepted();
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QStringList warnings;
};

} // namespace resumestepscreen

using namespace resumestepscreen;

class TestResumeStepScreen : public QObject
{
    Q_OBJECT
private slots:
    void drops_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("completing");
        QTest::addColumn<bool>("uploads");
        QTest::newRow("a PDF") << "pdf" << false << true;
        QTest::newRow("a PDF while completing") << "pdf" << true << false;
        QTest::newRow("text") << "text" << false << false;
        QTest::newRow("a web address") << "web" << false << false;
    }
    void drops()
    {
        QFETCH(QString, content);
        QFETCH(bool, completing);
        QFETCH(bool, uploads);
        ScreenStage t;
        // Registered for the refused rows too, so a wrongly started upload would get a reply and
        // show in the count.
        t.client.backend.on("POST", uploadPath, FakeReply::json(200, QJsonObject{{"success", true}, {"resume", stored(8, "Resume")}}));
        t.completing = completing;
        t.model->hostChanged();
        QMimeData mime;
        if (content == u"pdf")
            mime.setUrls({QUrl::fromLocalFile(t.pdf)});
        else if (content == u"web")
            mime.setUrls({QUrl("https://example.com/cv.pdf")});
        else
            mime.setText(QStringLiteral("My resume"));
        QCOMPARE(t.dropOnZone(&mime), uploads);
        if (uploads) {
            // The drop is accepted before the upload has finished, hence the wait for the model's
            // state.
            spinUntil([&t] { return t.model->uploadState() == OnboardingResumeStepModel::UploadState::Success; });
            QVERIFY(t.root->findChild<QQuickItem *>(QStringLiteral("onboarding.resume.success"))->isVisible());
        }
        t.settle(t.client.backend.requestCount());
        QCOMPARE(t.uploads(), uploads ? 1 : 0);
        QCOMPARE(t.model->failureMessage(), QString());
        QVERIFY2(t.warnings.isEmpty(), qPrintable(t.warnings.join(u'\n')));
    }

    // The step's texts are drawn as plain text, whatever the server put into them.
    void serverTextsArePlain()
    {
        ScreenStage t;
        t.client.backend.on("POST", uploadPath,
                            FakeReply::json(200, QJsonObject{{"success", false}, {"error", "<b>Refused</b>"}}));
        t.uploaded();
        QQuickItem *message = t.root->findChild<QQuickItem *>(QStringLiteral("onboarding.resume.failureMessage"));
        QVERIFY(message && message->isVisible());
        // The text property holds the raw string under any format, so the format is checked
        // separately: automatic detection would render these tags as bold.
        QCOMPARE(message->property("text").toString(), QStringLiteral("<b>Refused</b>"));
        QCOMPARE(message->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY2(t.warnings.isEmpty(), qPrintable(t.warnings.join(u'\n')));
    }
};

PELLORA_TEST_QUICK_MAIN(TestResumeStepScreen)
#include "tst_resumestepscreen.moc"
