/*
 * Models the practice run as pure functions over one enum, with no state of its own. The caller
 * holds the current state, asks move() what a key does from it, and steps first to the travelling
 * state and then to the next one. The card and the target are derived from the state, so they
 * cannot drift from the move table.
 */
#include "tour/SandboxState.h"

#include <array>

namespace SandboxStates {

namespace {

// fromRawValue() searches this list, so a state left out of it would have a raw name that does not
// read back.
constexpr std::array allStates{SandboxState::WaitingForA, SandboxState::AnimatingA, SandboxState::WaitingForS,
                               SandboxState::AnimatingS,  SandboxState::WaitingForD, SandboxState::AnimatingD,
                               SandboxState::AllDone};

} // namespace

QString rawValue(SandboxState state)
{
    switch (state) {
    case SandboxState::WaitingForA:
        return QStringLiteral("waitingForA");
    case SandboxState::AnimatingA:
        return QStringLiteral("animatingA");
    case SandboxState::WaitingForS:
        return QStringLiteral("waitingForS");
    case SandboxState::AnimatingS:
        return QStringLiteral("animatingS");
    case SandboxState::WaitingForD:
        return QStringLiteral("waitingForD");
    case SandboxState::AnimatingD:
        return QStringLiteral("animatingD");
    case SandboxState::AllDone:
        return QStringLiteral("allDone");
    }
    // Reached only for a value outside the enumerators; gives a null string.
    return {};
}

std::optional<SandboxState> fromRawValue(QStringView raw)
{
    for (SandboxState state : allStates) {
        // Exact, case-sensitive match: "waitingForA" reads back, "WaitingForA" does not.
        if (raw == rawValue(state))
            return state;
    }
    return std::nullopt;
}

std::optional<Move> move(SandboxState from)
{
    switch (from) {
    case SandboxState::WaitingForA:
        return Move{QStringLiteral("a"), QStringLiteral("applied"), SandboxState::AnimatingA, SandboxState::WaitingForS};
    case SandboxState::WaitingForS:
        return Move{QStringLiteral("s"), QStringLiteral("checkLater"), SandboxState::AnimatingS,
                    SandboxState::WaitingForD};
    case SandboxState::WaitingForD:
        return Move{QStringLiteral("d"), QStringLiteral("notInterested"), SandboxState::AnimatingD,
                    SandboxState::AllDone};
    default:
        return std::nullopt;
    }
}

int cardIndex(SandboxState state)
{
    // A travelling card is still the card of the key that sent it.
    switch (state) {
    case SandboxState::WaitingForA:
    case SandboxState::AnimatingA:
        return 0;
    case SandboxState::WaitingForS:
    case SandboxState::AnimatingS:
        return 1;
    case SandboxState::WaitingForD:
    case SandboxState::AnimatingD:
        return 2;
    case SandboxState::AllDone:
        return -1;
    }
    return -1;
}

QString expectedDestination(SandboxState state)
{
    const int card = cardIndex(state);
    if (card < 0)
        return {};
    // card is 0 to 2 here. A travelling state goes back to its waiting state, since move() has
    // nothing for it: AnimatingS gives card 1, then WaitingForS, then "checkLater".
    const SandboxState waiting = std::array{SandboxState::WaitingForA, SandboxState::WaitingForS,
                                            SandboxState::WaitingForD}[card];
    // Dereferenced unchecked because move() has a value for all three waiting states.
    return move(waiting)->destination;
}

} // namespace SandboxStates
