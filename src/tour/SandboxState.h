#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Where the keyboard practice stands: waiting for one key of the fixed run A, S, D, a card
// on its way to the destination of the key just pressed, or done. Raw values are the case
// names, as the practice's key event reports them ("waitingForA").
enum class SandboxState { WaitingForA, AnimatingA, WaitingForS, AnimatingS, WaitingForD, AnimatingD, AllDone };

namespace SandboxStates {

QString rawValue(SandboxState state);
std::optional<SandboxState> fromRawValue(QStringView raw);

// What an accepted key does from a waiting state: the key it takes (lower case), the
// destination its card goes to, the state while the card travels and the state after.
struct Move
{
    QString key;
    QString destination;
    SandboxState travelling;
    SandboxState next;
};

// The move a waiting state accepts; none while a card travels or once the run is done.
std::optional<Move> move(SandboxState from);
// The sample card on screen (0, 1 or 2), or -1 once every card has left.
int cardIndex(SandboxState state);
// The destination outlined as the target ("applied", "checkLater", "notInterested"); empty
// once the run is done.
QString expectedDestination(SandboxState state);

} // namespace SandboxStates
