#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

// One connect attempt's WebRTC peer connection as the voice session sees it: the
// microphone track, the events data channel, the offer and the answer, and the reports
// of the stack. Implementations hand every report to the main thread before emitting it
// and drop the reports of a peer that has been closed, so the session only ever hears
// its current peer on its own thread.
class VoicePeer : public QObject
{
    Q_OBJECT
public:
    // The stack's state values; anything else a stack reports is passed on as its number.
    enum IceConnectionState { IceNew, IceChecking, IceConnected, IceCompleted, IceFailed, IceDisconnected, IceClosed, IceCount };
    enum PeerConnectionState { PcNew, PcConnecting, PcConnected, PcDisconnected, PcFailed, PcClosed };
    enum SignalingState { SigStable, SigHaveLocalOffer, SigHaveLocalPrAnswer, SigHaveRemoteOffer, SigHaveRemotePrAnswer, SigClosed };
    enum GatheringState { GatherNew, GatherGathering, GatherComplete };
    enum ChannelState { ChannelConnecting, ChannelOpen, ChannelClosing, ChannelClosed };
    // Where the media stopped: the microphone's side, the speaker's, or the stack itself.
    enum MediaFailure { CaptureFailed, PlaybackFailed, PipelineFailed };

    // An answer from the stack: a text (an SDP) or nothing, or the stack's error.
    struct Outcome
    {
        std::optional<QString> value;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    using QObject::QObject;

    // Creates the events channel; false when the stack made none.
    virtual bool createDataChannel(const QString &label) = 0;
    // The identity of the channel this side created (0 without one).
    virtual quintptr localChannelId() const = 0;
    virtual bool channelIsOpen(quintptr channel) const = 0;
    // Sends one text message; false when the channel refused it or is not open.
    virtual bool sendText(quintptr channel, const QString &text) = 0;

    virtual QCoro::Task<Outcome> createOffer() = 0;
    virtual QCoro::Task<Outcome> setLocalDescription(QString sdp) = 0;
    virtual QCoro::Task<Outcome> setRemoteAnswer(QString sdp) = 0;

    virtual void setMicMuted(bool muted) = 0;
    // Stops media and the connection. No report follows.
    virtual void close() = 0;

signals:
    void iceConnectionStateChanged(int state);
    void peerConnectionStateChanged(int state);
    void signalingStateChanged(int state);
    void iceGatheringStateChanged(int state);
    void localCandidate(const QString &candidateSdp);
    void remoteDataChannelOpened(quintptr channel);
    void dataChannelStateChanged(quintptr channel, int state);
    // Text messages only: binary ones and text that is not UTF-8 never get here.
    void messageReceived(quintptr channel, const QString &text, const QDateTime &receivedAt);
    // The media stopped with an error (a microphone unplugged, no output device, the stack
    // failing); no audio flows after it. Reported once; `detail` is the stack's own text.
    void mediaFailed(int failure, const QString &detail);
};

// What one voice call needs of a peer connection.
struct VoicePeerSettings
{
    // One STUN server, or none (tests and loopback).
    QString stunServer;
    QString trackId;
    QString streamId;
};

// Makes the peer connections of voice calls; one per process, shared by all sessions.
class VoiceTransport
{
public:
    virtual ~VoiceTransport() = default;
    // Nothing when the stack could not make one.
    virtual VoicePeer *createPeer(const VoicePeerSettings &settings, QObject *parent) = 0;
    // Whether a microphone is there to capture from. Nothing is opened to find out, so no
    // device is touched before the user's own start.
    virtual bool microphoneAvailable() { return false; }
    // What this computer lacks to make any peer connection, in words a user can act on
    // ("GStreamer's libnice plugin (nicesrc)"), or empty when nothing is missing. Owners ask
    // before a call starts: a call that cannot connect opens no voice session with the
    // backend, and is not reported as a missing microphone or a passing outage.
    virtual QString missingCallSupport() { return {}; }
};
