/*
 * Routes set() and clear() through one guard to a process-wide client; an identifier given in a
 * unit-test host or before the client is configured is dropped, not kept.
 */
#include "auth/CrashReporterIdentity.h"

#include "core/UITestMode.h"

CrashReportClient &CrashReportClient::shared()
{
    static CrashReportClient client;
    return client;
}

namespace CrashReporterIdentity {

namespace {
void assign(const QString &id)
{
    if (UITestMode::isUnitTestHost() || !CrashReportClient::shared().isConfigured())
        return;
    CrashReportClient::shared().setUserIdentifier(id);
}
} // namespace

void set(const QString &userID) { assign(userID); }
void clear() { assign(QStringLiteral("")); } // empty, not absent

} // namespace CrashReporterIdentity
