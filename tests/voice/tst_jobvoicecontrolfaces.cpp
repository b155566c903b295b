/*
 * Runs the voice control's QML over a real controller and checks the words, visibility and layout
 * it shows. A test first calls load, which hands the rig's controller to the scene; it then moves
 * the phase through the rig or a click and reads items back by object name. Gates hold the rig's
 * asynchronous steps, so a passing phase stands still long enough to be read and pictured. A
 * failed check inside a helper returns from that helper alone, so callers ask
 * QTest::currentTestFailed() before going on where they depend on it.
 */
#include "ControllerRig.h"
#include "harness/TestRegistry.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML modules register their types only if the executable refers to their
// plugins; without these two lines the scene's imports could not be resolved.
Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

// The talk/end control in every phase of a real controller (sessions on fake peer
// connections, a manual clock): what it shows, and a picture of each phase next to the
// test binary (voice-control-<phase>.png).
class TestJobVoiceControlFaces : public QObject
{
    Q_OBJECT

    QString text(QQuickView &view, const char *name)
    {
        QQuickItem *item = view.rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
        // The marker keeps an item that was not found apart from one whose text is empty, and it
        // shows up in the failed comparison.
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
    bool shown(QQuickView &view, const char *name)
    {
        QQuickItem *item = view.rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
        // isVisible() is the effective state, so an item under a hidden parent counts as not
        // shown. A name that is not found does too, which means !shown() alone does not prove that
        // the item exists.
        return item && item->isVisible();
    }
    void click(QQuickView &view, const char *name)
    {
        QQuickItem *item = view.rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
        QVERIFY(item);
        // The click goes to the item's centre in scene coordinates, so it follows the button
        // wherever the current layout has put it.
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Shows the header strip over the rig's controller; QML warnings land in `warnings`.
    void load(QQuickView &view, ControllerRig &rig, QStringList &warnings, QVariantMap properties = {})
    {
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before setSource, so that warnings raised while the scene loads are collected
        // too.
        connect(view.engine(), &QQmlEngine::warnings, this, [&warnings](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings << error.toString();
        });
        // Initial properties must be set before setSource creates the root object: bindings then
        // see the controller from their first evaluation. An entry of the same name passed by the
        // caller is replaced.
        properties.insert(QStringLiteral("controller"), QVariant::fromValue(rig.controller.get()));
        view.setInitialProperties(properties);
        view.setSource(QUrl::fromLocalFile(QStringLiteral(VOICE_CONTROL_STAGE_QML)));
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(warnings.join('\n')));
        view.show();
        // Mouse clicks and grabbed pictures need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // Until the capsule's width and the dot's colour are the phase's own: their 0.16 s change
    // animations are over.
    void settle(QQuickView &view)
    {
        QQuickItem *control = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("stage.control"));
        QQuickItem *capsule = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("job-voice-capsule"));
        QQuickItem *dot = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("job-voice-dot"));
        QVERIFY(control && capsule && dot);
        const auto *controller = control->property("controller").value<JobVoiceAssistantController *>();
        QVERIFY(controller);
        QVariant tone;
        // The expected colour comes from the control's own function, so the wait follows whatever
        // colour the QML gives the tone. Argument and result are QVariant because that is how an
        // untyped QML function is exposed to C++.
        QVERIFY(QMetaObject::invokeMethod(control, "toneColor", Q_RETURN_ARG(QVariant, tone),
                                          Q_ARG(QVariant, controller->statusTone())));
        const QRgb toneColor = tone.value<QColor>().rgba();
        // Both conditions must hold in the same poll, as either animation may finish last. Colours
        // are compared as 8-bit channels, which leaves out tiny floating-point differences.
        QTRY_VERIFY(qFuzzyCompare(capsule->property("implicitWidth").toReal(), capsule->property("lineWidth").toReal())
                    && dot->property("color").value<QColor>().rgba() == toneColor);
    }
    void shoot(QQuickView &view, const QString &phase)
    {
        settle(view);
        // Without this return, a control that never came to rest would still be saved as the
        // phase's picture.
        if (QTest::currentTestFailed())
            return;
        const QImage image = view.grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QDir(QCoreApplication::applicationDirPath()).filePath("voice-control-" + phase + ".png"), "PNG"));
    }

private slots:
    void everyPhase()
    {
        // Declared before the view and so destroyed after it: the scene holds a plain pointer to
        // the rig's controller.
        ControllerRig rig;
        QQuickView view;
        QStringList warnings;
        load(view, rig, warnings);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(shown(view, "job-voice-talk"));
        QVERIFY(!shown(view, "job-voice-capsule"));
        shoot(view, "idle");

        VoiceGate mic;
        rig.micGate = &mic;
        rig.controller->startCall(4242);
        QVERIFY(shown(view, "job-voice-capsule"));
        QVERIFY(!shown(view, "job-voice-talk"));
        QCOMPARE(text(view, "job-voice-status"), QStringLiteral("Checking microphone\u2026"));
        QCOMPARE(text(view, "job-voice-end"), QStringLiteral("Cancel"));
        shoot(view, "preparing");

        VoiceGate mint;
        // Set before the microphone gate opens, because that release runs straight on to the
        // credential request. Set later, the call would already be past Connecting.
        rig.recorder.mintGate = &mint;
        mic.release();
        QCOMPARE(text(view, "job-voice-status"), QStringLiteral("Connecting\u2026"));
        QCOMPARE(text(view, "job-voice-end"), QStringLiteral("End"));
        shoot(view, "connecting");

        mint.release();
        QCOMPARE(text(view, "job-voice-status"), QStringLiteral("Listening"));
        shoot(view, "listening");

        rig.transport.last()->openChannel();
        rig.transport.last()->deliver(QJsonObject{{"type", "output_audio_buffer.started"}}, rig.clock.now());
        QCOMPARE(text(view, "job-voice-status"), QStringLiteral("Pellora is speaking"));
        shoot(view, "speaking");

        VoiceGate close;
        rig.closeGate = &close;
        rig.controller->endCall();
        QCOMPARE(text(view, "job-voice-status"), QStringLiteral("Ending\u2026"));
        shoot(view, "ending");
        // A released gate stays set on the rig but holds nothing further, so the later calls in
        // this test run through without waiting.
        close.release();
        QVERIFY(shown(view, "job-voice-talk"));

        rig.micGranted = false;
        rig.controller->startCall(4242);
        QCOMPARE(text(view, "job-voice-status"), JobVoiceAssistantController::micPermissionCopy);
        QCOMPARE(text(view, "job-voice-end"), QStringLiteral("Dismiss"));
        QQuickItem *status = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("job-voice-status"));
        settle(view);
        // Longer than the strip: whole, over more lines.
        QVERIFY(!status->property("truncated").toBool());
        QVERIFY(status->property("lineCount").toInt() > 1);
        shoot(view, "failed");

        // The one button dismisses the failure: the Talk button is back.
        click(view, "job-voice-end");
        QCOMPARE(rig.controller->phase(), JobVoiceAssistantController::Idle);
        QVERIFY(shown(view, "job-voice-talk"));

        // An earlier call's close the service has not confirmed holds the next call back:
        // the control says so, whole on its line, and what lifts it, not that voice is not
        // connecting.
        rig.micGranted = true;
        // The first refusal answers the close sent by endCall, which leaves it pending; the second
        // answers the same close sent again by the next startCall, which therefore fails before a
        // call is made.
        rig.closeAnswers = {false, false};
        rig.controller->startCall(4242);
        rig.controller->endCall();
        rig.controller->startCall(4242);
        QCOMPARE(text(view, "job-voice-status"), QStringLiteral("Last call not closed yet. Talk tries to close it again; "
                                                                  "if that keeps failing, quit and reopen Pellora."));
        QCOMPARE(text(view, "job-voice-end"), QStringLiteral("Dismiss"));
        settle(view);
        QVERIFY(!status->property("truncated").toBool());
        shoot(view, "pending-close");
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A header with little room beside the control: each failure's line goes on over as
    // many lines as it takes, none cut, inside the capsule with its Dismiss button, and the
    // capsule inside the room it was given.
    void aNarrowHeaderTellsEachFailureWhole_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("said");
        QTest::newRow("no microphone") << "microphone" << JobVoiceAssistantController::micPermissionCopy;
        QTest::newRow("no WebRTC support")
            << "support" << JobVoiceAssistantController::missingSupportCopy("GStreamer's libnice plugin (nicesrc)");
        QTest::newRow("an earlier call not closed") << "close" << JobVoiceAssistantController::pendingCloseCopy;
    }
    void aNarrowHeaderTellsEachFailureWhole()
    {
        QFETCH(QString, failure);
        QFETCH(QString, said);
        ControllerRig rig;
        QQuickView view;
        QStringList warnings;
        load(view, rig, warnings, {{QStringLiteral("controlWidth"), 180.0}});
        if (QTest::currentTestFailed())
            return;
        if (failure == "microphone") {
            rig.micGranted = false;
        } else if (failure == "support") {
            // Must be the same text as in the data row, since the expected sentence is built from
            // it.
            rig.transport.missing = QStringLiteral("GStreamer's libnice plugin (nicesrc)");
        } else {
            // One refusal for this call's own close and one for its repeat at the start below.
            rig.closeAnswers = {false, false};
            rig.controller->startCall(4242);
            rig.controller->endCall();
        }
        rig.controller->startCall(4242);
        QCOMPARE(text(view, "job-voice-status"), said);
        QCOMPARE(text(view, "job-voice-end"), QStringLiteral("Dismiss"));
        settle(view);
        QQuickItem *control = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("stage.control"));
        QQuickItem *capsule = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("job-voice-capsule"));
        QQuickItem *dismiss = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("job-voice-end"));
        QQuickItem *status = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("job-voice-status"));
        // Half a pixel of slack allows for fractional widths in the layout.
        QVERIFY(capsule->width() <= control->width() + 0.5);
        QVERIFY(!status->property("truncated").toBool());
        QVERIFY(status->property("lineCount").toInt() > 1);
        const QRectF capsuleBox(0, 0, capsule->width(), capsule->height());
        // contentWidth and contentHeight measure the laid-out text, which can be larger than the
        // item itself, so text that spills out of its item is caught.
        const QRectF shown = status->mapRectToItem(capsule, QRectF(0, 0, status->property("contentWidth").toReal(),
                                                                   status->property("contentHeight").toReal()));
        QVERIFY2(capsuleBox.contains(shown), qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
        const QRectF button = dismiss->mapRectToItem(capsule, QRectF(0, 0, dismiss->width(), dismiss->height()));
        QVERIFY2(capsuleBox.contains(button), qPrintable(QString::number(button.right())));
        // Both boxes can lie inside the capsule and still cover each other, so overlap is checked
        // separately.
        QVERIFY(!button.intersects(shown));
        click(view, "job-voice-end");
        QCOMPARE(rig.controller->phase(), JobVoiceAssistantController::Idle);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // Job ids are 64-bit: Talk starts the call about the very job shown, past 32 bits too.
    void talkCarriesTheWholeJobId()
    {
        ControllerRig rig;
        QQuickView view;
        QStringList warnings;
        // QML numbers are doubles, exact for whole numbers up to 2^53, so this id passes
        // unchanged. Cut to 32 bits it would become 5000000123 - 4294967296 = 705032827, and the
        // comparison below would fail.
        load(view, rig, warnings, {{QStringLiteral("jobId"), 5'000'000'123.0}});
        if (QTest::currentTestFailed())
            return;
        click(view, "job-voice-talk");
        QCOMPARE(rig.madeFor, QList<qint64>{5'000'000'123});
        // No gate is set here, so the click alone carries the call to Live and the phase can be
        // read without waiting.
        QCOMPARE(rig.controller->phase(), JobVoiceAssistantController::Live);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }
};

PELLORA_TEST_QUICK_MAIN(TestJobVoiceControlFaces)
#include "tst_jobvoicecontrolfaces.moc"
