#pragma once

#include "chat/AgentEventRecords.h"
#include "chat/AgentVocabulary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// One event of the agent's answer stream: thirteen kinds, each named on the wire by its
// event name ("status", "tool_start", … "done"). Plain values, compared by kind and payload.
struct AgentEvent
{
    struct Status
    {
        AgentPhase phase;
        bool operator==(const Status &) const = default;
    };
    struct ToolStart
    {
        QString toolId;
        QString name;
        bool operator==(const ToolStart &) const = default;
    };
    struct Delta
    {
        QString text;
        bool operator==(const Delta &) const = default;
    };
    struct SafetyNotice
    {
        SafetyNoticeCode code;
        QString message;
        bool operator==(const SafetyNotice &) const = default;
    };
    struct Error
    {
        AgentErrorCode code;
        QString message;
        bool operator==(const Error &) const = default;
    };
    struct Plan
    {
        QStringList steps;
        bool operator==(const Plan &) const = default;
    };
    // A step of the current plan changed; the index is not range-checked here.
    struct PlanStepUpdate
    {
        qint64 index = 0;
        PlanStepStatus status;
        bool operator==(const PlanStepUpdate &) const = default;
    };

    using Value = std::variant<Status, ToolStart, ToolEndEvent, Delta, JobCardEvent, CompanyCardEvent,
                               RequiresConfirmationEvent, UsageEvent, SafetyNotice, Error, Plan, PlanStepUpdate,
                               DoneEvent>;
    Value value;

    template<typename T>
    const T *as() const
    {
        return std::get_if<T>(&value);
    }
    template<typename T>
    bool is() const
    {
        return std::holds_alternative<T>(value);
    }
    bool operator==(const AgentEvent &) const = default;

    // A frame's name and data to an event, or nothing. The payload's own non-empty "type"
    // text wins over the frame's name; "message" and "meta" name no event. An unknown
    // name, a payload that is not a JSON object of the right shape, or an unknown phase,
    // step status or notice code give nothing; an unknown error code becomes Unknown.
    // Keeps no state and never fails.
    static std::optional<AgentEvent> decode(const QString &eventName, const QByteArray &payload);
};
