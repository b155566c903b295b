#pragma once

#include "voice/VoiceTransports.h"

// The voice transport of every test process: it makes no peer connection and reports no
// microphone, so no test that builds the main window's voice assistant can reach a real
// microphone or speaker. Tests of voice calls inject their own transport.
class SilentVoiceTransport final : public VoiceTransport
{
public:
    VoicePeer *createPeer(const VoicePeerSettings &, QObject *) override { return nullptr; }
    bool microphoneAvailable() override { return false; }

    // Makes it the process's transport before any test runs.
    static void install()
    {
        static SilentVoiceTransport transport;
        VoiceTransports::setStandardForProcess(&transport);
    }
};
