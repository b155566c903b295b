#pragma once

#include "core/Cancellation.h"

#include <QObject>

#include <optional>

// The shared state of one bounded close: the first answer (the close itself or the
// time-out) decides, once, and stops the time-out.
class VoiceCloseRace : public QObject
{
    Q_OBJECT
public:
    enum Outcome { Confirmed, Unconfirmed, TimedOut };

    std::optional<Outcome> outcome;
    CancellationToken timeoutToken;

    void resolve(Outcome value)
    {
        if (outcome)
            return;
        outcome = value;
        timeoutToken.cancel();
        emit resolved();
    }

signals:
    void resolved();
};
