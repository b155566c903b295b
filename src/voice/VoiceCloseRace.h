#pragma once

#include "core/Cancellation.h"

#include <QObject>

#include <optional>

// The shared state of one bounded close: the first answer (the close itself or the
// time-out) decides, once, and stops the time-out. A close that loses to the time-out has
// its request aborted through `closeToken`.
class VoiceCloseRace : public QObject
{
    Q_OBJECT
public:
    enum Outcome { Confirmed, Unconfirmed, TimedOut };

    std::optional<Outcome> outcome;
    CancellationToken timeoutToken;
    CancellationToken closeToken;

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
