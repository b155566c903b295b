#pragma once

#include <QPointer>
#include <QString>

#include <optional>

class AppState;

// Whose onboarding a piece of background work serves: the signed-in account and the
// onboarding session when it started. Sign-out changes both, so work that resumes after an
// await checks `holds` before it writes into the store or sends anything for the account.
class OnboardingOwner
{
public:
    static OnboardingOwner of(AppState &store);

    // The store still lives and still serves the same account and onboarding session.
    bool holds() const;
    std::optional<qint64> accountId() const { return m_accountId; }
    // The store, or null once it is gone.
    AppState *store() const;

private:
    QPointer<AppState> m_store;
    std::optional<qint64> m_accountId;
    QString m_onboardingSessionId;
    int m_resetGeneration = 0;
};
