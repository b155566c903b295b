#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The closed word lists of the agent stream. Each word is the server's text, matched
// exactly (case-sensitive, untrimmed); an unknown word gives nothing.

// The agent's working phase.
enum class AgentPhase { Guarding, Thinking, Done };
// Why the server altered an answer.
enum class SafetyNoticeCode { CitationsRemoved, ContactInfoRedacted, SecretRedacted };
// The state of one plan step.
enum class PlanStepStatus { Pending, Started, Completed, Skipped };
// Why a turn failed: the server's codes and those the client raises itself ("client_…").
enum class AgentErrorCode {
    DeniedByGuard,
    GuardFailure,
    Aborted,
    BedrockError,
    MaxIterations,
    Forbidden,
    RateLimited,
    Unauthorized,
    Network,
    Interrupted,
    DailyCap,
    FleetCap,
    LockedOut,
    Unknown,
};

namespace AgentVocabulary {

QString rawValue(AgentPhase phase);
QString rawValue(SafetyNoticeCode code);
QString rawValue(PlanStepStatus status);
QString rawValue(AgentErrorCode code);

std::optional<AgentPhase> agentPhase(QStringView raw);
std::optional<SafetyNoticeCode> safetyNoticeCode(QStringView raw);
std::optional<PlanStepStatus> planStepStatus(QStringView raw);
std::optional<AgentErrorCode> agentErrorCode(QStringView raw);

// Every error code, DeniedByGuard first and Unknown last.
QList<AgentErrorCode> allErrorCodes();

} // namespace AgentVocabulary
