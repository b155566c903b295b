#pragma once

#include <QString>

// The crash-report client's view of who is signed in. This build ships no crash-report
// client, so the client stays unconfigured and these calls change nothing; a build that
// adds one configures it at start-up (outside unit-test hosts).
class CrashReportClient
{
public:
    static CrashReportClient &shared();

    bool isConfigured() const { return m_configured; }
    void setConfigured(bool configured) { m_configured = configured; }
    const QString &userIdentifier() const { return m_userIdentifier; }
    void setUserIdentifier(const QString &id) { m_userIdentifier = id; }

private:
    bool m_configured = false;
    QString m_userIdentifier;
};

namespace CrashReporterIdentity {
void set(const QString &userID);
// Leaves an empty identifier, not an absent one.
void clear();
} // namespace CrashReporterIdentity
