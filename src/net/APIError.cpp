/*
 * Builds the error value for each failure kind and turns it back into text, codes and a retry
 * decision. Each factory fills just the fields its kind needs, and as the constructor is private,
 * the accessors can pick their fields by switching on the kind. That pairing is the rule to keep:
 * the accessors dereference the stored notice, limit or message without a check, so a factory that
 * left one out would break them. Blank server text gives way to a fixed sentence for detailed
 * server errors and monthly limits.
 */
#include "net/APIError.h"

namespace {

// Absent, empty and whitespace-only text all count as blank. Trimming is for the test only;
// callers go on to show the text untrimmed.
bool isBlank(const std::optional<QString> &text) { return !text || text->trimmed().isEmpty(); }

// An absent or empty id adds nothing, which avoids an empty "(Request ID: )" tail. With id "abc",
// "Server error: 502" becomes "Server error: 502 (Request ID: abc)".
QString withRequestId(const QString &text, const std::optional<QString> &requestId)
{
    if (!requestId || requestId->isEmpty())
        return text;
    return text + QStringLiteral(" (Request ID: ") + *requestId + u')';
}

} // namespace

APIError APIError::serverError(int statusCode)
{
    APIError e(Kind::ServerError);
    e.m_status = statusCode;
    return e;
}

APIError APIError::serverErrorDetailed(int statusCode, std::optional<QString> message,
                                       std::optional<QString> requestId)
{
    APIError e(Kind::ServerErrorDetailed);
    e.m_status = statusCode;
    e.m_message = std::move(message);
    e.m_requestId = std::move(requestId);
    return e;
}

APIError APIError::maintenance(MaintenanceNotice notice, std::optional<QString> requestId)
{
    APIError e(Kind::Maintenance);
    e.m_notice = std::move(notice);
    e.m_requestId = std::move(requestId);
    return e;
}

APIError APIError::monthlyActionLimit(ConnectionActionMonthlyLimit limit, std::optional<QString> requestId)
{
    APIError e(Kind::MonthlyActionLimit);
    e.m_limit = std::move(limit);
    e.m_requestId = std::move(requestId);
    return e;
}

// Takes the message as a plain QString, so m_message always holds a value for this kind and
// errorDescription() can dereference it directly.
APIError APIError::pelloraAccess(QString code, QString message, int status)
{
    APIError e(Kind::PelloraAccess);
    e.m_code = std::move(code);
    e.m_message = std::move(message);
    e.m_status = status;
    return e;
}

APIError APIError::invalidURL() { return APIError(Kind::InvalidURL); }
APIError APIError::invalidResponse() { return APIError(Kind::InvalidResponse); }
APIError APIError::unauthorized() { return APIError(Kind::Unauthorized); }
APIError APIError::stale() { return APIError(Kind::Stale); }
APIError APIError::serialization() { return APIError(Kind::Serialization); }
APIError APIError::credentialPersistenceFailed() { return APIError(Kind::CredentialPersistence); }
APIError APIError::deletionNotAccepted() { return APIError(Kind::DeletionNotAccepted); }

APIError APIError::decodingError(QString detail)
{
    APIError e(Kind::DecodingError);
    e.m_detail = std::move(detail);
    return e;
}

APIError APIError::transport(int networkError, QString description)
{
    APIError e(Kind::Transport);
    e.m_networkError = networkError;
    e.m_detail = std::move(description);
    return e;
}

QString APIError::errorDescription() const
{
    switch (m_kind) {
    case Kind::ServerError:
        return QStringLiteral("Server error: %1").arg(m_status);
    case Kind::ServerErrorDetailed:
        // A 502 whose message is "  " reads "Server error: 502"; with the message "Busy" the
        // status is not shown at all. Either way the request id follows.
        return withRequestId(isBlank(m_message) ? QStringLiteral("Server error: %1").arg(m_status) : *m_message,
                             m_requestId);
    case Kind::Maintenance:
        return withRequestId(m_notice->message, m_requestId);
    case Kind::MonthlyActionLimit:
        return withRequestId(isBlank(m_limit->message) ? QStringLiteral("Monthly beta limit reached.")
                                                        : *m_limit->message,
                             m_requestId);
    case Kind::PelloraAccess:
        return *m_message;
    case Kind::InvalidURL:
        return QStringLiteral("Invalid URL");
    case Kind::InvalidResponse:
        return QStringLiteral("Invalid response from server");
    case Kind::Unauthorized:
        return QStringLiteral("Please sign in again");
    case Kind::DecodingError:
        return QStringLiteral("Failed to parse response");
    case Kind::Stale:
        return QStringLiteral("Your session changed. Please try again.");
    case Kind::Transport:
        return m_detail.isEmpty() ? QStringLiteral("The network connection was lost.") : m_detail;
    case Kind::Serialization:
        return QStringLiteral("The request could not be prepared.");
    case Kind::CredentialPersistence:
        return QStringLiteral("Couldn't securely save your sign-in. Please try again.");
    case Kind::DeletionNotAccepted:
        return QStringLiteral("The server did not accept the deletion request.");
    }
    // Every enumerator returns above. With no default label there, a compiler that warns about
    // switches can point out a newly added kind.
    return {};
}

std::optional<QString> APIError::requestId() const
{
    switch (m_kind) {
    case Kind::ServerErrorDetailed:
    case Kind::Maintenance:
    case Kind::MonthlyActionLimit:
        return m_requestId;
    default:
        return std::nullopt;
    }
}

std::optional<QString> APIError::serverCode() const
{
    switch (m_kind) {
    case Kind::Maintenance:
        return m_notice->code;
    case Kind::MonthlyActionLimit:
        // The limit record has no code field, so the code for this kind is fixed here.
        return QStringLiteral("MONTHLY_ACTION_LIMIT_REACHED");
    case Kind::PelloraAccess:
        return m_code;
    default:
        return std::nullopt;
    }
}

// Unlike errorDescription(), this applies no fallback and appends no request id, so a blank
// message comes back blank.
std::optional<QString> APIError::serverMessage() const
{
    switch (m_kind) {
    case Kind::ServerErrorDetailed:
    case Kind::PelloraAccess:
        return m_message;
    case Kind::Maintenance:
        return m_notice->message;
    case Kind::MonthlyActionLimit:
        return m_limit->message;
    default:
        return std::nullopt;
    }
}

bool APIError::isServerStatus(int status) const
{
    // The kind test matters because the access-gate case fills m_status too: a gate error with
    // status 403 does not match isServerStatus(403).
    return (m_kind == Kind::ServerError || m_kind == Kind::ServerErrorDetailed) && m_status == status;
}

bool APIError::isRetryable() const
{
    switch (m_kind) {
    case Kind::Transport:
    case Kind::Maintenance:
        return true;
    case Kind::ServerError:
    case Kind::ServerErrorDetailed:
        // 503, 408 and 429 can be retried, 404 cannot. An access-gate error takes the default
        // branch whatever its status.
        return m_status >= 500 || m_status == 408 || m_status == 429;
    default:
        return false;
    }
}
