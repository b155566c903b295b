#pragma once

#include "chat/AgentEventRecords.h"
#include "chat/AgentVocabulary.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// One step of a plan checklist.
struct PlanStep
{
    QString text;
    PlanStepStatus status = PlanStepStatus::Pending;
    bool operator==(const PlanStep &) const = default;
};

// One row of a conversation's timeline. Only `kind` changes after creation, replaced in
// place by the reducer. Two items are equal when id and kind are.
struct ChatTimelineItem
{
    struct UserMessage
    {
        // As sent, trimmed, without a context preamble.
        QString text;
        bool operator==(const UserMessage &) const = default;
    };
    struct AssistantMessage
    {
        // Every delta of this bubble joined, nothing added between them.
        QString text;
        // The reply is still arriving into this bubble.
        bool streaming = false;
        // Text was appended live (never for a bubble rebuilt from history).
        bool animateText = false;
        // Set by the turn's done event.
        QList<qint64> citedJobIds;
        bool operator==(const AssistantMessage &) const = default;
    };
    struct ToolRun
    {
        QString toolId;
        QString name;
        bool running = false;
        // Absent while running and when closed without an end event.
        std::optional<bool> succeeded;
        std::optional<QString> summary;
        std::optional<qint64> latencyMs;
        bool operator==(const ToolRun &) const = default;
    };
    struct PlanChecklist
    {
        QList<PlanStep> steps;
        bool operator==(const PlanChecklist &) const = default;
    };
    struct Error
    {
        AgentErrorCode code = AgentErrorCode::Unknown;
        QString message;
        bool operator==(const Error &) const = default;
    };
    using Kind = std::variant<UserMessage, AssistantMessage, JobCardEvent, CompanyCardEvent, ToolRun, PlanChecklist,
                              Error>;

    QString id;
    Kind kind;

    template<typename T>
    const T *as() const
    {
        return std::get_if<T>(&kind);
    }
    bool operator==(const ChatTimelineItem &) const = default;
};
