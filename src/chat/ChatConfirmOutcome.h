#pragma once

#include <QString>

// How confirming a proposed action ended, from the status of the confirm call's answer.
enum class ChatConfirmOutcome { Success, Expired, Consumed, Failed };

namespace ChatConfirmOutcomes {

// 200 success, 410 expired, 409 consumed, anything else failed (204 included).
inline ChatConfirmOutcome fromStatus(int status)
{
    switch (status) {
    case 200:
        return ChatConfirmOutcome::Success;
    case 410:
        return ChatConfirmOutcome::Expired;
    case 409:
        return ChatConfirmOutcome::Consumed;
    default:
        return ChatConfirmOutcome::Failed;
    }
}

// The "outcome" analytics property.
inline QString analyticsValue(ChatConfirmOutcome outcome)
{
    switch (outcome) {
    case ChatConfirmOutcome::Success:
        return QStringLiteral("success");
    case ChatConfirmOutcome::Expired:
        return QStringLiteral("expired");
    case ChatConfirmOutcome::Consumed:
        return QStringLiteral("consumed");
    case ChatConfirmOutcome::Failed:
        break;
    }
    return QStringLiteral("failed");
}

} // namespace ChatConfirmOutcomes
