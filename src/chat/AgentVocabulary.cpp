/*
 * Translates the agent stream's enums to and from their wire words. Each enum has one constexpr
 * table that serves both directions: the rawValue overloads look up the word for a value, the
 * named lookups the value for a word. Because both read the same rows, a word changed in a table
 * changes for reading and writing at once.
 */
#include "chat/AgentVocabulary.h"

#include "chat/WordTable.h"

namespace AgentVocabulary {

namespace {

using WordTable::Words;

// A new phase needs a row here and a higher count in the type.
constexpr Words<AgentPhase, 3> phases{{
    {AgentPhase::Guarding, u"guarding"},
    {AgentPhase::Thinking, u"thinking"},
    {AgentPhase::Done, u"done"},
}};

constexpr Words<SafetyNoticeCode, 3> notices{{
    {SafetyNoticeCode::CitationsRemoved, u"citations_removed"},
    {SafetyNoticeCode::ContactInfoRedacted, u"contact_info_redacted"},
    {SafetyNoticeCode::SecretRedacted, u"secret_redacted"},
}};

constexpr Words<PlanStepStatus, 4> stepStatuses{{
    {PlanStepStatus::Pending, u"pending"},
    {PlanStepStatus::Started, u"started"},
    {PlanStepStatus::Completed, u"completed"},
    {PlanStepStatus::Skipped, u"skipped"},
}};

// Row order matters, as allErrorCodes returns the codes in this order. Names and words can differ:
// Forbidden is written "client_forbidden".
constexpr Words<AgentErrorCode, 14> errorCodes{{
    {AgentErrorCode::DeniedByGuard, u"denied_by_guard"},
    {AgentErrorCode::GuardFailure, u"guard_failure"},
    {AgentErrorCode::Aborted, u"aborted"},
    {AgentErrorCode::BedrockError, u"bedrock_error"},
    {AgentErrorCode::MaxIterations, u"max_iterations"},
    {AgentErrorCode::Forbidden, u"client_forbidden"},
    {AgentErrorCode::RateLimited, u"client_rate_limited"},
    {AgentErrorCode::Unauthorized, u"client_unauthorized"},
    {AgentErrorCode::Network, u"client_network"},
    {AgentErrorCode::Interrupted, u"client_interrupted"},
    {AgentErrorCode::DailyCap, u"client_daily_cap"},
    {AgentErrorCode::FleetCap, u"client_fleet_cap"},
    {AgentErrorCode::LockedOut, u"client_locked_out"},
    {AgentErrorCode::Unknown, u"unknown"},
}};

} // namespace

QString rawValue(AgentPhase phase) { return WordTable::word(phases, phase); }
QString rawValue(SafetyNoticeCode code) { return WordTable::word(notices, code); }
QString rawValue(PlanStepStatus status) { return WordTable::word(stepStatuses, status); }
QString rawValue(AgentErrorCode code) { return WordTable::word(errorCodes, code); }

std::optional<AgentPhase> agentPhase(QStringView raw) { return WordTable::entry(phases, raw); }
std::optional<SafetyNoticeCode> safetyNoticeCode(QStringView raw) { return WordTable::entry(notices, raw); }
std::optional<PlanStepStatus> planStepStatus(QStringView raw) { return WordTable::entry(stepStatuses, raw); }
// The word "unknown" gives Unknown, but an unlisted word gives nothing; turning that into Unknown
// is left to the caller.
std::optional<AgentErrorCode> agentErrorCode(QStringView raw) { return WordTable::entry(errorCodes, raw); }

QList<AgentErrorCode> allErrorCodes()
{
    QList<AgentErrorCode> out;
    // The binding follows the row layout, so `word` is the enum value and `text` its wire word.
    for (const auto &[word, text] : errorCodes)
        out.append(word);
    return out;
}

} // namespace AgentVocabulary
