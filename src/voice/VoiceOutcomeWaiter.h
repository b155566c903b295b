#pragma once

#include "voice/VoicePeer.h"

#include <QCoroSignal>
#include <QObject>

#include <memory>
#include <optional>

// One answer of the WebRTC stack that a coroutine waits for on the main thread. It is
// resolved once; a peer that closes resolves its waiters with an error so nothing waits
// for ever.
class VoiceOutcomeWaiter : public QObject
{
    Q_OBJECT
public:
    std::optional<VoicePeer::Outcome> result;

    void resolve(VoicePeer::Outcome outcome)
    {
        if (result)
            return;
        result = std::move(outcome);
        emit finished();
    }

    static QCoro::Task<VoicePeer::Outcome> wait(std::shared_ptr<VoiceOutcomeWaiter> waiter)
    {
        if (!waiter->result) {
            auto done = qCoro(waiter.get(), &VoiceOutcomeWaiter::finished);
            co_await done;
        }
        co_return *waiter->result;
    }

signals:
    void finished();
};
