#include "voice/VoiceTransports.h"

#include "core/ApplicationInfo.h"
#include "voice/GStreamerVoiceTransport.h"

#include <QCoreApplication>

namespace VoiceTransports {

namespace {

#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
// A developer build run against a loopback backend with "--voice-test-source" talks with
// a test tone instead of a microphone and plays into nothing, so that voice screens can be
// tried on a machine without sound devices.
class TestToneTransport final : public VoiceTransport
{
public:
    VoicePeer *createPeer(const VoicePeerSettings &settings, QObject *parent) override
    {
        return m_tone.createPeer(settings, parent);
    }
    bool microphoneAvailable() override { return true; }
    QString missingCallSupport() override { return m_tone.missingCallSupport(); }

private:
    static VoiceMediaSettings media()
    {
        VoiceMediaSettings settings;
        settings.sourceDescription = QStringLiteral("audiotestsrc is-live=true wave=sine freq=660 volume=0.2");
        settings.sinkDescription = QStringLiteral("fakesink sync=true async=false");
        settings.echoCancellation = false;
        return settings;
    }

    GStreamerVoiceTransport m_tone{media()};
};

bool wantsTestTone()
{
    return QCoreApplication::instance()
        && QCoreApplication::arguments().contains(QStringLiteral("--voice-test-source"))
        && ApplicationInfo::isLoopback(ApplicationInfo::apiBaseUrl());
}
#endif

VoiceTransport *&replacement()
{
    static VoiceTransport *transport = nullptr;
    return transport;
}

} // namespace

VoiceTransport &standard()
{
    if (VoiceTransport *transport = replacement())
        return *transport;
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    if (wantsTestTone()) {
        static TestToneTransport tone;
        return tone;
    }
#endif
    static GStreamerVoiceTransport transport;
    return transport;
}

void setStandardForProcess(VoiceTransport *transport)
{
    replacement() = transport;
}

QCoro::Task<bool> microphoneAccess(VoiceTransport *transport)
{
    co_return transport->microphoneAvailable();
}

} // namespace VoiceTransports
