#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "VoiceTestKit.h"
#include "voice/GStreamerLibrary.h"
#include "voice/GStreamerVoiceTransport.h"
#include "voice/RealtimeVoiceSession.h"
#include "voice/VoiceEndpoints.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

// GStreamer is opened when a call first needs it. A library that is not installed, or that
// lacks a function, leaves no half-loaded state: the reason names the file or the function,
// and the transport and the call refuse with it instead of crashing. The installed one
// loads with every function.

namespace {

GStreamerLibrary::Names withMissing(const QString &which)
{
    GStreamerLibrary::Names names;
    if (which == QLatin1String("core"))
        names.core = QStringLiteral("libgstreamer-absent-1.0.so.0");
    else if (which == QLatin1String("sdp"))
        names.sdp = QStringLiteral("libgstsdp-absent-1.0.so.0");
    else if (which == QLatin1String("webrtc"))
        names.webrtc = QStringLiteral("libgstwebrtc-absent-1.0.so.0");
    return names;
}

} // namespace

class TestGStreamerLibrary : public QObject
{
    Q_OBJECT
private slots:
    void missingLibrary_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("named");
        QTest::newRow("core") << "core" << "libgstreamer-absent-1.0.so.0";
        QTest::newRow("sdp") << "sdp" << "libgstsdp-absent-1.0.so.0";
        QTest::newRow("webrtc") << "webrtc" << "libgstwebrtc-absent-1.0.so.0";
    }
    void missingLibrary()
    {
        QFETCH(QString, which);
        QFETCH(QString, named);
        const GStreamerLibrary library(withMissing(which));
        QVERIFY(!library.isLoaded());
        QVERIFY2(library.error().startsWith(QLatin1String("GStreamer could not be loaded: ")), qPrintable(library.error()));
        QVERIFY2(library.error().contains(named), qPrintable(library.error()));
        // Nothing of the libraries that did load is left callable.
        QVERIFY(!library.gst_init);
        QVERIFY(!library.gst_parse_launch);
        QVERIFY(!library.gst_webrtc_session_description_new);
    }

    // A library of the right name but without the functions (here the SDP library in the
    // WebRTC library's place) names the first function it lacks.
    void missingFunction()
    {
        GStreamerLibrary::Names names;
        names.webrtc = names.sdp;
        const GStreamerLibrary library(names);
        QVERIFY(!library.isLoaded());
        QCOMPARE(library.error(), QStringLiteral("GStreamer could not be loaded: libgstsdp-1.0.so.0 has no "
                                                 "gst_webrtc_data_channel_close"));
        QVERIFY(!library.gst_init);
    }

    void transportRefusesWithTheReason()
    {
        const GStreamerLibrary library(withMissing(QStringLiteral("core")));
        GStreamerVoiceTransport transport({}, nullptr, &library);
        QCOMPARE(transport.unavailableReason(), library.error());
        const QRegularExpression peerWarning(QStringLiteral("^no voice call: GStreamer could not be loaded: .*libgstreamer-absent"));
        QTest::ignoreMessage(QtWarningMsg, peerWarning);
        QObject parent;
        QVERIFY(!transport.createPeer(VoicePeerSettings{}, &parent));
        QVERIFY(parent.children().isEmpty());
        const QRegularExpression micWarning(QStringLiteral("^no microphone: GStreamer could not be loaded: "));
        QTest::ignoreMessage(QtWarningMsg, micWarning);
        QVERIFY(!transport.microphoneAvailable());
    }

    // What a person is told to install: the library that did not load, or the first element
    // a call needs that no installed plugin brings, with its plugin's name.
    void missingCallSupportInWords_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("inWords");
        QTest::newRow("core") << "core" << "audiotestsrc" << "GStreamer";
        QTest::newRow("sdp") << "sdp" << "audiotestsrc" << "GStreamer's SDP library";
        QTest::newRow("webrtc") << "webrtc" << "audiotestsrc" << "GStreamer's WebRTC library";
        QTest::newRow("webrtc function") << "webrtc-function" << "audiotestsrc" << "GStreamer's WebRTC library";
        QTest::newRow("source element") << "" << "pellorasilentsrc is-live=true" << "GStreamer's pellorasilentsrc element";
        QTest::newRow("nothing") << "" << "audiotestsrc is-live=true" << "";
    }
    void missingCallSupportInWords()
    {
        QFETCH(QString, which);
        QFETCH(QString, source);
        QFETCH(QString, inWords);
        GStreamerLibrary::Names names = withMissing(which);
        if (which == QLatin1String("webrtc-function"))
            names.webrtc = names.sdp;
        const GStreamerLibrary library(names);
        if (which.isEmpty() && !GStreamerVoiceTransport::isUsable())
            QSKIP("this GStreamer lacks a part of WebRTC calls");
        VoiceMediaSettings media;
        media.sourceDescription = source;
        media.sinkDescription = QStringLiteral("fakesink sync=true async=false");
        media.echoCancellation = false;
        GStreamerVoiceTransport transport(media, nullptr, &library);
        if (!inWords.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no voice call: ")));
        QCOMPARE(transport.missingCallSupport(), inWords);
    }

    // The call itself fails as any call without a peer connection does, once the credential
    // is minted: the person sees the usual message, not a crash.
    void callFailsWithoutGStreamer()
    {
        const GStreamerLibrary library(withMissing(QStringLiteral("webrtc")));
        GStreamerVoiceTransport transport({}, nullptr, &library);
        ClientFixture fx;
        fx.backend.on("POST", VoiceEndpoints::realtimeTokenEndpoint(),
                      FakeReply::json(200, QJsonObject{{"success", true},
                                                       {"ephemeral_key", "ek_absent"},
                                                       {"webrtc_url", "http://127.0.0.1:9/v1/realtime"},
                                                       {"model", "voice-rt"},
                                                       {"expires_at", "2026-12-15T03:00:00Z"},
                                                       {"agent_version", "v3"},
                                                       {"session_id", 77}}));
        RealtimeVoiceSession session(liveOnboardingConfig(fx.client.get()), liveDependencies(&transport, fx.client.get()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no voice call: .*libgstwebrtc-absent")));
        session.start();
        QTRY_COMPARE(session.state(), RealtimeVoiceSession::State::failed("Could not start the voice connection."));
        QCOMPARE(session.lastFailureKind(), std::optional(VoiceFailureKind::OtherClient));
        session.end();
    }

    void installedLibraryLoads()
    {
        const GStreamerLibrary &library = GStreamerLibrary::standard();
        QVERIFY2(library.isLoaded(), qPrintable(library.error()));
        QVERIFY(library.error().isEmpty());
        QCOMPARE(&GStreamerLibrary::standard(), &library);
#define PELLORA_GSTREAMER_RESOLVED(which, name) QVERIFY2(library.name, #name);
        PELLORA_GSTREAMER_FUNCTIONS(PELLORA_GSTREAMER_RESOLVED)
#undef PELLORA_GSTREAMER_RESOLVED
        // What the library reports is GStreamer's own: a parsed SDP prints back.
        GstSDPMessage *message = nullptr;
        QCOMPARE(library.gst_sdp_message_new_from_text("v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n", &message),
                 GST_SDP_OK);
        QVERIFY(message);
        gchar *text = library.gst_sdp_message_as_text(message);
        QVERIFY(QByteArray(text).startsWith("v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\n"));
        g_free(text);
        gst_sdp_message_free(message);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestGStreamerLibrary)
#include "tst_gstreamerlibrary.moc"
