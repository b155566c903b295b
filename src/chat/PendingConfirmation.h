#pragma once

#include "chat/AgentEventRecords.h"

#include <QString>

// The one action the agent asked the user to approve.
struct PendingConfirmation
{
    QString actionId;
    QString toolName;
    // The server's expiry text, counted down by the confirm bar.
    QString expiresAt;
    ConfirmationPreview preview;

    // The request's tool call id is not kept: two requests that differ only there are equal.
    static PendingConfirmation from(const RequiresConfirmationEvent &request)
    {
        return {request.actionId, request.toolName, request.expiresAt, request.preview};
    }
    bool operator==(const PendingConfirmation &) const = default;
};
