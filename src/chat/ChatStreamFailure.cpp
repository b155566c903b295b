/*
 * Turns the status, "Retry-After" text and body of a refused turn into one code and one sentence.
 * The status picks the case; only for 429 does the body's error word narrow it further and a
 * waiting time join the text. Nothing here fails: input that cannot be read just leads to a more
 * general sentence.
 */
#include "chat/ChatStreamFailure.h"

#include "chat/ChatWire.h"

#include <QJsonDocument>

namespace {

// The error body of a refused turn; both fields optional, a wrong type spoils it whole.
struct GateEnvelope
{
    std::optional<QString> error;
    std::optional<qint64> retryAfterSec;

    static std::optional<GateEnvelope> decode(const QByteArray &body)
    {
        // Bytes that are not complete JSON give a null document, so a body cut off in the middle
        // counts as no envelope.
        const QJsonDocument document = QJsonDocument::fromJson(body);
        if (!document.isObject())
            return std::nullopt;
        auto r = ChatWire::reader(document.object());
        GateEnvelope envelope{r.optional<QString>(u"error"), r.optional<qint64>(u"retryAfterSec")};
        // Asked only after both fields were read, because the reader gathers failures along the
        // way.
        if (!r.ok())
            return std::nullopt;
        return envelope;
    }
};

// An optional sign and decimal digits only, within the 64-bit range.
std::optional<qint64> wholeSeconds(const QString &text)
{
    const QStringView number = ChatWire::trimmedBlanks(text);
    qsizetype digitsFrom = (!number.isEmpty() && (number[0] == u'+' || number[0] == u'-')) ? 1 : 0;
    // Catches empty text and a lone sign, which the digit loop below would let through.
    if (number.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < number.size(); ++i) {
        if (number[i] < u'0' || number[i] > u'9')
            return std::nullopt;
    }
    // The digits can still exceed 64 bits: 9223372036854775808 passes the loop and fails here.
    bool ok = false;
    const qint64 value = number.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString ChatStreamFailure::retryAfterClause(const std::optional<QString> &retryAfter)
{
    const QString shortly = QStringLiteral("Try again shortly.");
    if (!retryAfter)
        return shortly;
    const std::optional<qint64> seconds = wholeSeconds(*retryAfter);
    // Zero and negative waits also land here, so the arithmetic below sees only 60 to 86400.
    if (!seconds || *seconds < 60)
        return shortly;
    if (*seconds > 86400)
        return QStringLiteral("Try again later.");
    // Rounds up so that the user is not told to come back too early: 60 gives 1, 61 gives 2 and
    // 86400 gives 1440.
    const qint64 minutes = *seconds / 60 + (*seconds % 60 ? 1 : 0);
    return QStringLiteral("Try again in ~%1 min.").arg(minutes);
}

ChatStreamFailure ChatStreamFailure::from(int status, const std::optional<QString> &retryAfter,
                                          const std::optional<QByteArray> &body)
{
    const std::optional<GateEnvelope> envelope = body ? GateEnvelope::decode(*body) : std::nullopt;
    switch (status) {
    case 429: {
        std::optional<QString> clauseInput = retryAfter;
        // The body's seconds count only when no header was sent. A header of "soon" beside a body
        // value of 300 still yields "Try again shortly.", while 300 without a header yields "Try
        // again in ~5 min."
        if (!clauseInput && envelope && envelope->retryAfterSec)
            clauseInput = QString::number(*envelope->retryAfterSec);
        const QString clause = retryAfterClause(clauseInput);
        const QString error = envelope ? envelope->error.value_or(QString()) : QString();
        if (error == u"daily_cap")
            return {AgentErrorCode::DailyCap, QStringLiteral("You've reached today's chat limit. ") + clause};
        if (error == u"fleet_cap")
            return {AgentErrorCode::FleetCap,
                    QStringLiteral("Pellora AI is paused for today. It resets at midnight Pacific.")};
        if (error == u"deny_lockout")
            return {AgentErrorCode::LockedOut,
                    QStringLiteral("Chat is paused after several blocked requests. ") + clause};
        // An unknown error word, a missing one and an unreadable body all end here.
        return {AgentErrorCode::RateLimited, QStringLiteral("You've hit the chat rate limit. ") + clause};
    }
    case 403:
        return {AgentErrorCode::Forbidden,
                QStringLiteral("Chat isn't enabled for your account. Request access to enable it.")};
    case 401:
        return {AgentErrorCode::Unauthorized, QStringLiteral("Sign in to use chat.")};
    case 503:
        return {AgentErrorCode::Unknown, QStringLiteral("Chat is temporarily unavailable. Try again in a moment.")};
    default:
        break;
    }
    return {AgentErrorCode::Unknown, QStringLiteral("Chat unavailable (%1).").arg(status)};
}
