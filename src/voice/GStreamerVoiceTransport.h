#pragma once

#include <optional>

#include "voice/VoicePeer.h"

#include <QString>

#include <functional>

class Clock;
class GStreamerLibrary;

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
//
// GStreamer itself is opened when a transport is first asked for a peer or a microphone
// (GStreamerLibrary::standard() unless one is given). Without it there is no peer and no
// microphone, and each refusal logs the reason.
class GStreamerVoiceTransport final : public VoiceTransport
{
public:
    explicit GStreamerVoiceTransport(VoiceMediaSettings media = {}, Clock *clock = nullptr,
                                     const GStreamerLibrary *library = nullptr);

    // Null when GStreamer or an element a call needs is missing.
    VoicePeer *createPeer(const VoicePeerSettings &settings, QObject *parent) override;
    // True when the device monitor lists an audio source; nothing is opened.
    bool microphoneAvailable() override;
    // The library or plugin that is not installed, each refusal logged with its reason.
    QString missingCallSupport() override;

    // Whether the process's GStreamer loads and has the elements a call needs (webrtcbin
    // and the parts it makes, Opus, nice, the audio conversions).
    static bool isUsable();
    // Why this transport can make no call, or empty when it can.
    QString unavailableReason() const;

private:
    // What this computer lacks for a call: the reason as logged, and the part in words a
    // user can act on.
    struct MissingSupport
    {
        QString reason;
        QString inWords;
    };

    const GStreamerLibrary &library() const;
    std::optional<MissingSupport> missingSupport() const;

    VoiceMediaSettings m_media;
    Clock *m_clock;
    const GStreamerLibrary *m_library;
};
