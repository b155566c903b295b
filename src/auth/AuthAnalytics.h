#pragma once

#include "auth/AccessFailureSource.h"

#include <QString>

struct APIUser;
class APIError;

// The sign-in funnel in product analytics. Until an account is identified, failure reasons
// are reduced to a fixed vocabulary (or "server_error_" plus a three-digit status), so no
// free text leaves the machine before sign-in.
namespace AuthAnalytics {

void trackStart(const QString &provider);
void trackFailure(const QString &provider, const QString &reason);
void trackFailure(const QString &provider, const APIError &error);
// Failures of another kind, classified by their description.
void trackFailureDescription(const QString &provider, const QString &description);
void trackAuthenticationFailure(const QString &provider);
void trackSessionFailure(const QString &provider);
void trackAccessFailure(const QString &code, AccessFailureSource source);

QString failureReason(const APIError &error);
QString preAuthStructuralReason(const QString &reason);

void identify(const APIUser &user, const QString &provider);
void identifyRestoredSession(const APIUser &user);

} // namespace AuthAnalytics
