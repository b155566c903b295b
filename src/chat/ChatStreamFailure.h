#pragma once

#include "chat/AgentVocabulary.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A refused turn (any status other than 2xx, after the one refresh) as the error the user
// sees: a code and a fixed sentence. Only the first bytes of the body are ever read (see
// ChatStreamTransport), and a body that does not read falls back to the generic texts.
struct ChatStreamFailure
{
    AgentErrorCode code = AgentErrorCode::Unknown;
    QString message;

    // `retryAfter` is the "Retry-After" header's text when the header was sent.
    static ChatStreamFailure from(int status, const std::optional<QString> &retryAfter,
                                  const std::optional<QByteArray> &body);
    // "Try again in ~N min." for 60 to 86400 whole seconds (minutes rounded up), "Try
    // again later." above, "Try again shortly." for anything else, unreadable text included.
    static QString retryAfterClause(const std::optional<QString> &retryAfter);

    bool operator==(const ChatStreamFailure &) const = default;
};
