/*
 * Reports chat usage as analytics events. Each reporting function gathers its properties in a map
 * and passes it to track, the one place here that reaches AnalyticsService. The four events of a
 * turn start from turnProperties, so they can be joined by client_turn_id. Enums are reported as
 * words from three tables, which also read the words back.
 */
#include "chat/ChatAnalytics.h"

#include "analytics/AnalyticsService.h"
#include "chat/WordTable.h"

namespace ChatAnalytics {

namespace {

constexpr WordTable::Words<ChatSurface, 2> surfaces{{
    {ChatSurface::Pellora, u"pellora"},
    {ChatSurface::Copilot, u"copilot"},
}};

constexpr WordTable::Words<ChatContextType, 3> contexts{{
    {ChatContextType::Job, u"job"},
    {ChatContextType::Company, u"company"},
    {ChatContextType::None, u"none"},
}};

// These words are not the agent's wire words: AgentErrorCode::Forbidden is "client_forbidden"
// there and is reported as "forbidden_not_enabled" here. Renaming one would split its counts
// between the old and the new word.
constexpr WordTable::Words<ChatFailureKind, 11> failureKinds{{
    {ChatFailureKind::Network, u"network"},
    {ChatFailureKind::Unauthorized, u"unauthorized"},
    {ChatFailureKind::ForbiddenNotEnabled, u"forbidden_not_enabled"},
    {ChatFailureKind::RateLimited, u"rate_limited"},
    {ChatFailureKind::DailyCap, u"daily_cap"},
    {ChatFailureKind::FleetCap, u"fleet_cap"},
    {ChatFailureKind::DenyLockout, u"deny_lockout"},
    {ChatFailureKind::AgentError, u"agent_error"},
    {ChatFailureKind::StreamInterrupted, u"stream_interrupted"},
    {ChatFailureKind::Incomplete, u"incomplete"},
    {ChatFailureKind::Unknown, u"unknown"},
}};

// The callers insert their own properties into this map; since insert replaces an existing key,
// theirs must not reuse one of these three.
QVariantMap turnProperties(const QString &clientTurnId, ChatSurface surface, ChatContextType contextType)
{
    return {{QStringLiteral("client_turn_id"), clientTurnId},
            {QStringLiteral("surface"), rawValue(surface)},
            {QStringLiteral("context_type"), rawValue(contextType)}};
}

void track(const QString &event, const QVariantMap &properties)
{
    AnalyticsService::shared().track(event, properties);
}

} // namespace

QString rawValue(ChatSurface surface) { return WordTable::word(surfaces, surface); }
QString rawValue(ChatContextType context) { return WordTable::word(contexts, context); }
QString rawValue(ChatFailureKind kind) { return WordTable::word(failureKinds, kind); }
std::optional<ChatSurface> surface(const QString &raw) { return WordTable::entry(surfaces, raw); }
std::optional<ChatContextType> contextType(const QString &raw) { return WordTable::entry(contexts, raw); }
// Gives nothing for an unlisted word, unlike the overload for error codes, which falls back to
// Unknown.
std::optional<ChatFailureKind> failureKind(const QString &raw)
{
    return WordTable::entry(failureKinds, raw);
}

ChatFailureKind failureKind(AgentErrorCode code)
{
    // Every code is listed and there is no default, so a compiler that warns about unhandled enum
    // values will point here when a code is added.
    switch (code) {
    // These five collapse into one kind; which of them occurred cannot be told from the reported
    // event.
    case AgentErrorCode::DeniedByGuard:
    case AgentErrorCode::GuardFailure:
    case AgentErrorCode::Aborted:
    case AgentErrorCode::BedrockError:
    case AgentErrorCode::MaxIterations:
        return ChatFailureKind::AgentError;
    case AgentErrorCode::Forbidden:
        return ChatFailureKind::ForbiddenNotEnabled;
    case AgentErrorCode::RateLimited:
        return ChatFailureKind::RateLimited;
    case AgentErrorCode::Unauthorized:
        return ChatFailureKind::Unauthorized;
    case AgentErrorCode::Network:
        return ChatFailureKind::Network;
    case AgentErrorCode::Interrupted:
        return ChatFailureKind::StreamInterrupted;
    case AgentErrorCode::DailyCap:
        return ChatFailureKind::DailyCap;
    case AgentErrorCode::FleetCap:
        return ChatFailureKind::FleetCap;
    case AgentErrorCode::LockedOut:
        return ChatFailureKind::DenyLockout;
    case AgentErrorCode::Unknown:
        break;
    }
    return ChatFailureKind::Unknown;
}

QString messageLengthBucket(qint64 byteLength)
{
    // The bounds are inclusive and tested in rising order, so each test needs only its upper
    // limit: 64 gives "0-64", 65 gives "65-256" and 1024 gives "257-1024".
    if (byteLength <= 64)
        return QStringLiteral("0-64");
    if (byteLength <= 256)
        return QStringLiteral("65-256");
    if (byteLength <= 1024)
        return QStringLiteral("257-1024");
    // Takes everything above 1024; the 2048 in the label is a limit the caller has to keep, not
    // one tested here.
    return QStringLiteral("1025-2048");
}

void messageSent(const QString &clientTurnId, ChatSurface surface, ChatContextType contextType, bool sessionIsNew,
                 qint64 messageByteLength)
{
    QVariantMap properties = turnProperties(clientTurnId, surface, contextType);
    properties.insert(QStringLiteral("session_is_new"), sessionIsNew);
    // Only the bucket is reported, neither the exact length nor the text.
    properties.insert(QStringLiteral("message_length_bucket"), messageLengthBucket(messageByteLength));
    track(QStringLiteral("chat_message_sent"), properties);
}

void streamCompleted(const QString &clientTurnId, ChatSurface surface, ChatContextType contextType, qint64 durationMs,
                     std::optional<qint64> firstContentMs, qint64 toolCount, qint64 citedJobCount,
                     const std::optional<QString> &stopReason)
{
    QVariantMap properties = turnProperties(clientTurnId, surface, contextType);
    properties.insert(QStringLiteral("duration_ms"), durationMs);
    properties.insert(QStringLiteral("tool_count"), toolCount);
    properties.insert(QStringLiteral("cited_job_count"), citedJobCount);
    // Left out when absent, not sent as 0, so a stream that produced no content does not look like
    // an instant answer or pull an average down.
    if (firstContentMs)
        properties.insert(QStringLiteral("first_content_ms"), *firstContentMs);
    if (stopReason)
        properties.insert(QStringLiteral("stop_reason"), *stopReason);
    track(QStringLiteral("chat_stream_completed"), properties);
}

// Takes a kind and not an error code, so a stream that ended without any code can be reported as
// Incomplete, which failureKind does not return for any code.
void streamFailed(const QString &clientTurnId, ChatSurface surface, ChatContextType contextType,
                  ChatFailureKind errorKind, qint64 durationMs)
{
    QVariantMap properties = turnProperties(clientTurnId, surface, contextType);
    properties.insert(QStringLiteral("error_kind"), rawValue(errorKind));
    properties.insert(QStringLiteral("duration_ms"), durationMs);
    track(QStringLiteral("chat_stream_failed"), properties);
}

// An event of its own with no error_kind, which keeps cancelled turns out of the failure counts.
void streamCancelled(const QString &clientTurnId, ChatSurface surface, ChatContextType contextType, qint64 durationMs)
{
    QVariantMap properties = turnProperties(clientTurnId, surface, contextType);
    properties.insert(QStringLiteral("duration_ms"), durationMs);
    track(QStringLiteral("chat_stream_cancelled"), properties);
}

// Belongs to no turn, so it carries no client_turn_id and does not use turnProperties.
void coPilotOpened(ChatContextType contextType)
{
    track(QStringLiteral("copilot_opened"), {{QStringLiteral("context_type"), rawValue(contextType)}});
}

// Carries no turn id either, so it cannot be joined to a turn. The outcome's word comes from
// ChatConfirmOutcomes, not from a table here.
void confirmationResolved(ChatSurface surface, ChatConfirmOutcome outcome)
{
    track(QStringLiteral("chat_confirmation_resolved"),
          {{QStringLiteral("surface"), rawValue(surface)},
           {QStringLiteral("outcome"), ChatConfirmOutcomes::analyticsValue(outcome)}});
}

} // namespace ChatAnalytics
