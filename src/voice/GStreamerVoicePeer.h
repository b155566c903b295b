#pragma once

#include "voice/GStreamerVoiceTransport.h"
#include "voice/VoiceOutcomeWaiter.h"
#include "voice/VoicePeer.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <atomic>
#include <memory>

typedef struct _GstElement GstElement;
typedef struct _GstWebRTCDataChannel GstWebRTCDataChannel;

class Clock;
class GStreamerLibrary;

// One attempt's webrtcbin pipeline. GStreamer reports on its own threads; every report is
// handed to the main thread through a weak bridge, so a report that arrives after the
// peer closed finds nothing and is dropped. The pipeline's bus is watched for errors: the
// capture side (the source the media settings give) and the playback side (their sink)
// sit in bins of their own, "capture" and "playback", so an error says which side failed.
class GStreamerVoicePeer final : public VoicePeer
{
    Q_OBJECT
public:
    struct Bridge
    {
        QPointer<GStreamerVoicePeer> peer;
    };
    // What GStreamer's callbacks hold: the weak bridge, and the library to call back into
    // (which outlives every peer).
    struct CallbackContext
    {
        std::weak_ptr<Bridge> bridge;
        const GStreamerLibrary *gst;
    };

    // `gst` is loaded, and outlives the peer.
    GStreamerVoicePeer(const VoicePeerSettings &settings, const VoiceMediaSettings &media, Clock &clock,
                       const GStreamerLibrary &gst, QObject *parent);
    ~GStreamerVoicePeer() override;

    // False when the pipeline could not be built or started.
    bool isValid() const { return m_pipeline != nullptr; }

    bool createDataChannel(const QString &label) override;
    quintptr localChannelId() const override { return quintptr(m_localChannel); }
    bool channelIsOpen(quintptr channel) const override;
    bool sendText(quintptr channel, const QString &text) override;
    QCoro::Task<Outcome> createOffer() override;
    QCoro::Task<Outcome> setLocalDescription(QString sdp) override;
    QCoro::Task<Outcome> setRemoteAnswer(QString sdp) override;
    void setMicMuted(bool muted) override;
    void close() override;

    // Main-thread halves of the stack's reports.
    void acceptChannel(GstWebRTCDataChannel *channel, bool remote);
    void channelStateChanged(quintptr channel, int state);
    void setGatheringState(int state);
    void deliverLevel(double rms);
    void reportMediaFailure(int failure, const QString &detail);
    const VoiceMediaSettings &media() const { return m_media; }

private:
    std::shared_ptr<VoiceOutcomeWaiter> newWaiter();
    void linkRemotePad(void *pad);

    VoiceMediaSettings m_media;
    Clock &m_clock;
    const GStreamerLibrary &m_gst;
    std::shared_ptr<Bridge> m_bridge;
    CallbackContext *m_context = nullptr;
    GstElement *m_pipeline = nullptr;
    GstElement *m_webrtc = nullptr;
    GstWebRTCDataChannel *m_localChannel = nullptr;
    QHash<quintptr, GstWebRTCDataChannel *> m_channels;
    QHash<quintptr, int> m_channelStates;
    QList<std::weak_ptr<VoiceOutcomeWaiter>> m_waiters;
    int m_gatheringState = 0;
    bool m_mediaFailed = false;
    bool m_closed = false;

    friend struct GStreamerVoicePeerCallbacks;
};
