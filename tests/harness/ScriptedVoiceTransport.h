#pragma once

#include "voice/VoicePeer.h"
#include "voice/VoiceTransports.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

// A voice call's peer connection with nothing behind it: every step of the connection
// succeeds at once, and the test opens the events channel and speaks for the agent.
class ScriptedVoicePeer final : public VoicePeer
{
public:
    using VoicePeer::VoicePeer;
    static constexpr quintptr eventsChannel = 7;

    bool createDataChannel(const QString &) override { return true; }
    quintptr localChannelId() const override { return eventsChannel; }
    bool channelIsOpen(quintptr channel) const override { return channel == eventsChannel && m_open; }
    bool sendText(quintptr channel, const QString &) override { return channelIsOpen(channel); }
    QCoro::Task<Outcome> createOffer() override { co_return Outcome{QStringLiteral("v=0"), {}}; }
    QCoro::Task<Outcome> setLocalDescription(QString) override { co_return Outcome{}; }
    QCoro::Task<Outcome> setRemoteAnswer(QString) override { co_return Outcome{}; }
    void setMicMuted(bool) override {}
    void close() override { m_open = false; }

    void openEvents()
    {
        m_open = true;
        emit dataChannelStateChanged(eventsChannel, ChannelOpen);
    }
    void receive(const QJsonObject &event)
    {
        emit messageReceived(eventsChannel, QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)),
                             QDateTime::currentDateTimeUtc());
    }

private:
    bool m_open = false;
};

// The transport of a test that speaks for the agent: a microphone, and peers it drives, the
// last one made at hand.
class ScriptedVoiceTransport final : public VoiceTransport
{
public:
    VoicePeer *createPeer(const VoicePeerSettings &, QObject *parent) override
    {
        peer = new ScriptedVoicePeer(parent);
        return peer;
    }
    bool microphoneAvailable() override { return true; }

    QPointer<ScriptedVoicePeer> peer;
};
