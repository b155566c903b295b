#pragma once

#include <QDateTime>

#include <optional>

// When failed account loads stop being retried quietly. A failure window opens when a
// load starts or first fails; once failures have lasted the window (20 seconds by
// default) the resolving screen shows its failure state. Closed again by any success or
// reset. A plain value; the owner changes its copy on the main thread only.
class AccountLoadRecoveryPolicy
{
public:
    static constexpr double defaultFailureWindow = 20.0;

    explicit AccountLoadRecoveryPolicy(double failureWindow = defaultFailureWindow) : m_failureWindow(failureWindow) {}

    // Whether a catch-up should arm the account-load deadline: any of the three holds.
    static bool shouldArmDeadline(bool isOnboardingUnknown, bool hasUnresolvedDraftOwnership,
                                  bool hasPendingServerCompletion);

    // Opens the window at `at` unless one is open.
    void markLoadStarted(const QDateTime &at);
    // Counts the failure, then opens the window at `at` unless one is open.
    void recordFailure(const QDateTime &at);
    // Forgets the failures and closes the window; also the reset.
    void recordSuccess();
    // True once the open window has lasted at least the failure window; false when none is open.
    bool shouldSurfaceFailure(const QDateTime &asOf) const;

    qint64 consecutiveFailures() const { return m_consecutiveFailures; }
    const std::optional<QDateTime> &recoveryWindowStartedAt() const { return m_recoveryWindowStartedAt; }
    double failureWindow() const { return m_failureWindow; }

    bool operator==(const AccountLoadRecoveryPolicy &) const = default;

private:
    qint64 m_consecutiveFailures = 0;
    std::optional<QDateTime> m_recoveryWindowStartedAt;
    double m_failureWindow;
};
