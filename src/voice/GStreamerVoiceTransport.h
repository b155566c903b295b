#pragma once

#include "voice/VoicePeer.h"

#include <QString>

#include <functional>

class Clock;

// How a call's audio enters and leaves its pipeline. A real call captures from the default
// microphone and plays on the default output; tests give a test tone and a silent sink, so
// no device is ever opened by a test.
struct VoiceMediaSettings
{
    // A gst-launch fragment that produces raw audio.
    QString sourceDescription = QStringLiteral("autoaudiosrc");
    // A gst-launch fragment that takes raw audio.
    QString sinkDescription = QStringLiteral("autoaudiosink");
    bool echoCancellation = true;
    // The RMS level (0..1) of each buffer of the agent's audio as it reaches the sink.
    std::function<void(double)> onPlayedLevel;
};

// Peer connections over GStreamer's webrtcbin: one pipeline per connect attempt with the
// microphone through echo cancellation and Opus into webrtcbin, and the remote Opus through
// the echo probe to the speaker. Non-trickle: the offer carries its candidates.
class GStreamerVoiceTransport final : public VoiceTransport
{
public:
    explicit GStreamerVoiceTransport(VoiceMediaSettings media = {}, Clock *clock = nullptr);

    VoicePeer *createPeer(const VoicePeerSettings &settings, QObject *parent) override;
    // True when the device monitor lists an audio source; nothing is opened.
    bool microphoneAvailable() override;

    // Whether GStreamer has the elements a call needs (webrtcbin, Opus, nice).
    static bool isUsable();

private:
    VoiceMediaSettings m_media;
    Clock *m_clock;
};
