#pragma once

#include <QtGlobal>

// What to do about a job that sits in check later: ask now, ask once the rest of the
// follow-up delay has passed, or not ask at all.
class NudgeDecision
{
public:
    enum class Kind { Schedule, Skip, PromptNow };

    static NudgeDecision schedule(quint64 remainingNanoseconds)
    {
        return NudgeDecision(Kind::Schedule, remainingNanoseconds);
    }
    static NudgeDecision skip() { return NudgeDecision(Kind::Skip, 0); }
    static NudgeDecision promptNow() { return NudgeDecision(Kind::PromptNow, 0); }

    Kind kind() const { return m_kind; }
    // The time still to wait; 0 for the other cases.
    quint64 remainingNanoseconds() const { return m_remainingNanoseconds; }

    bool operator==(const NudgeDecision &) const = default;

private:
    NudgeDecision(Kind kind, quint64 remaining) : m_kind(kind), m_remainingNanoseconds(remaining) {}

    Kind m_kind;
    quint64 m_remainingNanoseconds;
};
