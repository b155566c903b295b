#pragma once

#include "net/ConnectionActionMonthlyLimit.h"
#include "net/MaintenanceNotice.h"

#include <QString>

#include <optional>

// The one error of every backend call. The server's own words win: when a failed reply
// carries a message it is the user-facing text, fixed texts are only fallbacks, and a
// known request id is appended.
//
// Besides the server's answers it carries what the transport and the session report, so
// that every call has this single error type: a dropped session (`Stale`: drop the
// result), transport failures, unreadable replies, and a sign-in that could not be stored.
class APIError
{
public:
    enum class Kind {
        ServerError,
        ServerErrorDetailed,
        Maintenance,
        MonthlyActionLimit,
        PelloraAccess,
        InvalidURL,
        InvalidResponse,
        Unauthorized,
        DecodingError,
        // The session the work belongs to has been replaced; callers drop the result.
        Stale,
        // No HTTP answer: no connection, time-out, cancelled, TLS failure.
        Transport,
        // The request body could not be serialised; nothing was sent.
        Serialization,
        CredentialPersistence,
        DeletionNotAccepted,
    };

    static APIError serverError(int statusCode);
    static APIError serverErrorDetailed(int statusCode, std::optional<QString> message,
                                        std::optional<QString> requestId);
    static APIError maintenance(MaintenanceNotice notice, std::optional<QString> requestId);
    static APIError monthlyActionLimit(ConnectionActionMonthlyLimit limit, std::optional<QString> requestId);
    static APIError pelloraAccess(QString code, QString message, int status);
    static APIError invalidURL();
    static APIError invalidResponse();
    static APIError unauthorized();
    static APIError decodingError(QString detail = {});
    static APIError stale();
    static APIError transport(int networkError, QString description);
    static APIError serialization();
    static APIError credentialPersistenceFailed();
    static APIError deletionNotAccepted();

    Kind kind() const { return m_kind; }
    bool is(Kind kind) const { return m_kind == kind; }
    bool isStale() const { return m_kind == Kind::Stale; }

    // The user-facing text; never empty.
    QString errorDescription() const;
    // Request id of the detailed, maintenance and monthly-limit cases.
    std::optional<QString> requestId() const;
    // Maintenance code, "MONTHLY_ACTION_LIMIT_REACHED", or the access-gate code.
    std::optional<QString> serverCode() const;
    // The server's message as stored (untrimmed).
    std::optional<QString> serverMessage() const;

    // HTTP status of the server-error and access-gate cases, else 0.
    int statusCode() const { return m_status; }
    // True for a server error (either kind) with this status.
    bool isServerStatus(int status) const;
    // Worth trying again later: transport failures, 408, 429 and 5xx answers, maintenance.
    bool isRetryable() const;

    const std::optional<MaintenanceNotice> &maintenanceNotice() const { return m_notice; }
    const std::optional<ConnectionActionMonthlyLimit> &monthlyLimit() const { return m_limit; }
    // QNetworkReply::NetworkError of a transport failure.
    int networkError() const { return m_networkError; }
    // Decoder or transport detail, for diagnostics; never shown.
    const QString &detail() const { return m_detail; }

private:
    explicit APIError(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    int m_status = 0;
    int m_networkError = 0;
    std::optional<QString> m_message;
    std::optional<QString> m_requestId;
    QString m_code;
    QString m_detail;
    std::optional<MaintenanceNotice> m_notice;
    std::optional<ConnectionActionMonthlyLimit> m_limit;
};
