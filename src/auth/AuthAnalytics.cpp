/*
 * Sends sign-in events to analytics and ties a known account to later ones. Failures from the
 * various callers end up as a reason string, which passes through reasonForAudience just before it
 * is sent. That function asks the analytics service whether an account is identified, so the same
 * failure can be reported in full after identification but only in reduced form before it.
 * Identification also gives the crash reporter the same account id.
 */
#include "auth/AuthAnalytics.h"

#include "core/ApplicationInfo.h"
#include "auth/APIUser.h"
#include "net/APIError.h"
#include "analytics/AnalyticsService.h"
#include "core/ClientPlatform.h"
#include "auth/CrashReporterIdentity.h"

#include <QRegularExpression>
#include <QSet>

namespace AuthAnalytics {

namespace {

// Matching is exact and case-sensitive. A new reason that is missing here still works after
// identification, but before it arrives as "unknown".
const QSet<QString> &preAuthFailureReasonVocabulary()
{
    static const QSet<QString> vocabulary{
        "canceled", "auth_attempt_expired", "state_mismatch", "missing_token", "invitation_required",
        "access_check_unavailable", "network_error", "unknown", "as_authorization_unknown_1000",
        "authentication_failed", "session_failed", "missing_callback", "session_start_failed",
        "pkce_generation_failed", "invalid_sign_in_url", "external_callback_rejected",
        "invalid_callback", "missing_auth_attempt", "missing_auth_snapshot", "code_exchange_failed",
        "invalid_exchange_response", "token_install_rejected", "missing_credentials",
        "review_credentials_rejected", "credential_persistence_failed", "oauth_callback_error",
        "invitation_invalid", "invitation_redeemed", "signup_intent_expired", "access_batch_full",
        "already_requested", "validation_error", "keychain_locked"};
    return vocabulary;
}

QString reasonForAudience(const QString &reason)
{
    // Evaluated at each call, so identifying the account first changes what a following failure
    // reveals.
    return AnalyticsService::shared().isIdentified() ? reason : preAuthStructuralReason(reason);
}

// Absent names, providers and empty version or build strings are left out instead of being sent as
// blank properties.
void identifyAccount(const APIUser &user, const std::optional<QString> &provider)
{
    QVariantMap properties{{"beta_tester", true}, {"email", user.email}, {"platform", ClientPlatform::platform()}};
    if (provider)
        properties.insert("provider", *provider);
    if (user.name)
        properties.insert("name", *user.name);
    if (!ApplicationInfo::version().isEmpty())
        properties.insert("app_version", ApplicationInfo::version());
    if (!ApplicationInfo::build().isEmpty())
        properties.insert("build", ApplicationInfo::build());
    // One decimal id serves both services, so their records can be matched.
    const QString distinctId = QString::number(user.id);
    AnalyticsService::shared().identify(distinctId, properties);
    CrashReporterIdentity::set(distinctId);
}

} // namespace

// Tries three accepted forms in turn: a vocabulary word, an already structured server reason, and
// a server error message from which only the status is kept. Whatever fits none of them becomes
// "unknown".
QString preAuthStructuralReason(const QString &reason)
{
    if (preAuthFailureReasonVocabulary().contains(reason))
        return reason;
    static const QRegularExpression serverStatus(QStringLiteral(R"(^server_error_\d{3}$)"));
    if (serverStatus.match(reason).hasMatch())
        return reason;
    static const QString prefix = QStringLiteral("Server error: ");
    if (reason.startsWith(prefix)) {
        // Counts the digits right after the prefix. "Server error: 503 upstream" gives three and
        // becomes "server_error_503", dropping the rest of the message; "Server error: 5031" gives
        // four and ends up as "unknown".
        qsizetype end = prefix.size();
        while (end < reason.size() && reason.at(end).isDigit())
            ++end;
        if (end - prefix.size() == 3)
            return QStringLiteral("server_error_") + reason.mid(prefix.size(), 3);
    }
    return QStringLiteral("unknown");
}

// Both server error kinds share one form, so a 503 gives "server_error_503" with or without
// details, and that form survives the reduction before identification.
QString failureReason(const APIError &error)
{
    switch (error.kind()) {
    case APIError::Kind::Transport:
        return QStringLiteral("network_error");
    case APIError::Kind::ServerError:
    case APIError::Kind::ServerErrorDetailed:
        return QStringLiteral("server_error_") + QString::number(error.statusCode());
    case APIError::Kind::Unauthorized:
        return QStringLiteral("authentication_failed");
    // The description may be free text; reasonForAudience is what holds it back until an account
    // is identified.
    default: {
        const QString description = error.errorDescription();
        return description.isEmpty() ? QStringLiteral("unknown") : description;
    }
    }
}

void trackStart(const QString &provider)
{
    AnalyticsService::shared().track(QStringLiteral("auth_sign_in_start"), {{"provider", provider}});
}

// The other provider failure functions lead here, which keeps the reduction of reasons in one
// place.
void trackFailure(const QString &provider, const QString &reason)
{
    AnalyticsService::shared().track(QStringLiteral("auth_sign_in_failed"),
                                     {{"provider", provider}, {"reason", reasonForAudience(reason)}});
}

void trackFailure(const QString &provider, const APIError &error)
{
    trackFailure(provider, failureReason(error));
}

void trackFailureDescription(const QString &provider, const QString &description)
{
    trackFailure(provider, description);
}

void trackAuthenticationFailure(const QString &provider)
{
    trackFailure(provider, QStringLiteral("authentication_failed"));
}

void trackSessionFailure(const QString &provider)
{
    trackFailure(provider, QStringLiteral("session_failed"));
}

// Two codes are sent as events of their own, without a reason, so they do not count as failed
// sign-ins. Those comparisons expect upper case.
void trackAccessFailure(const QString &code, AccessFailureSource source)
{
    const QString sourceValue = analyticsValue(source);
    if (code == u"INVITATION_REQUIRED") {
        AnalyticsService::shared().track(QStringLiteral("auth_invitation_required"), {{"source", sourceValue}});
        return;
    }
    if (code == u"ACCESS_CHECK_UNAVAILABLE") {
        AnalyticsService::shared().track(QStringLiteral("auth_access_check_unavailable"), {{"source", sourceValue}});
        return;
    }
    // Lower-casing makes the code fit the vocabulary: "INVITATION_REDEEMED" is sent as
    // "invitation_redeemed" even before identification.
    AnalyticsService::shared().track(QStringLiteral("auth_sign_in_failed"),
                                     {{"provider", QStringLiteral("access_gate")},
                                      {"reason", reasonForAudience(code.toLower())},
                                      {"source", sourceValue}});
}

void identify(const APIUser &user, const QString &provider) { identifyAccount(user, provider); }

// No provider is known to this call, so that property is omitted.
void identifyRestoredSession(const APIUser &user) { identifyAccount(user, std::nullopt); }

} // namespace AuthAnalytics
