#pragma once

#include <QString>

// Where an access-gate refusal came from: an invitation exchange, or a sign-in (which may
// carry a signup intent; the intent does not change how the refusal is reported).
enum class AccessFailureSource { invitationExchange, authentication };

inline QString analyticsValue(AccessFailureSource source)
{
    return source == AccessFailureSource::invitationExchange ? QStringLiteral("invitation_exchange")
                                                             : QStringLiteral("authentication");
}
