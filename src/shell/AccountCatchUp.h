#pragma once

#include "shell/AccountCatchUpTaskCoordinator.h"
#include "shell/AccountLoadRecoveryPolicy.h"
#include "core/Cancellation.h"
#include "core/TaskHandle.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class APIClient;
class AppState;
class AuthService;
class Clock;

// Whether the signed-in account's local picture is settled, by the pure rule: unresolved
// while onboarding is unknown, while a pending completion's owner is unverified, or while
// no account id is known and either one is required or a saved draft is bound to an account.
bool accountLoadIsUnresolved(std::optional<bool> isOnboarded, std::optional<qint64> authenticatedAccountId,
                             bool requiresAuthenticatedAccountIdentity, bool hasUnverifiedPendingCompletionOwner,
                             bool hasAccountBoundDraft);

// Brings the signed-in account up to date with the server before the main window chooses
// between onboarding, the completion bridge and the main shell: confirms the session, gives a
// stored onboarding completion its chance, syncs the account and readies push delivery. A
// failed sync is retried every 5 seconds; once failures have lasted the recovery window the
// resolving screen shows its failure state and the quiet retries stop.
//
// The root view owns one and calls these operations from its lifecycle handlers; screens
// bind to the three properties. Everything runs on the main thread; timers sleep on the
// injected clock.
class AccountCatchUp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showAccountLoadFailure READ showAccountLoadFailure WRITE setShowAccountLoadFailure NOTIFY showAccountLoadFailureChanged FINAL)
    Q_PROPERTY(bool accountLoadUnresolved READ isAccountLoadUnresolved NOTIFY accountLoadUnresolvedChanged FINAL)
    Q_PROPERTY(bool hasAccountBoundDraft READ hasAccountBoundDraft NOTIFY hasAccountBoundDraftChanged FINAL)
    // True while a tracked run (maintenance check or catch-up) is under way; the screens'
    // "Check now" and "Retry" are busy meanwhile.
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged FINAL)

public:
    // What the catch-up reads and calls. `standard()` wires the application's services.
    struct Dependencies
    {
        std::function<bool()> isAuthenticated;
        std::function<QCoro::Task<>()> checkAuthStatus;
        std::function<bool()> isUnderMaintenance;
        // Asks the service whether it is under maintenance; the store keeps the answer.
        std::function<QCoro::Task<>()> refreshMaintenanceStatus;
        std::function<std::optional<bool>()> isOnboarded;
        std::function<std::optional<qint64>()> authenticatedAccountId;
        std::function<bool()> hasUnverifiedPendingCompletionOwner;
        std::function<bool()> hasPendingServerCompletion;
        std::function<bool(const QDateTime &asOf)> isPendingCompletionRetryDue;
        std::function<double()> secondsUntilPendingCompletionRetry;
        std::function<QCoro::Task<bool>()> retryPendingServerCompletion;
        std::function<QCoro::Task<bool>(bool requiringServerOnboardingCompletion)> syncFromBackend;
        std::function<void(bool afterSuccessfulBackendSync)> resolveOnboardingUnknown;
        // Whether the saved onboarding draft carries an account id; false for none or unreadable.
        std::function<bool()> loadHasAccountBoundDraft;
        std::function<QCoro::Task<>()> ensurePushReadyAfterSignIn;
        std::function<bool()> isUnitTestHost;

        // The application's shared services and push delivery.
        static Dependencies standard();
        // The given sign-in, store and client, outside a unit-test host and without push
        // delivery (for a test host of its own).
        static Dependencies over(AuthService &auth, AppState &store, APIClient &client);
    };

    static constexpr std::chrono::milliseconds accountSyncRetryDelay{5000};

    // The application's services and clock.
    explicit AccountCatchUp(QObject *parent = nullptr);
    AccountCatchUp(Dependencies dependencies, Clock &clock, QObject *parent = nullptr);
    // Re-evaluates `accountLoadUnresolved` whenever the sign-in or the store changes it.
    void followInputs(AuthService &auth, AppState &store);
    ~AccountCatchUp() override;

    bool showAccountLoadFailure() const { return m_showAccountLoadFailure; }
    void setShowAccountLoadFailure(bool show);
    bool isAccountLoadUnresolved() const;
    bool hasAccountBoundDraft() const { return m_hasAccountBoundDraft; }
    bool isRunning() const { return m_runsUnderWay > 0; }
    const AccountLoadRecoveryPolicy &accountLoadRecovery() const { return m_accountLoadRecovery; }
    const AccountCatchUpTaskCoordinator &coordinator() const { return *m_coordinator; }
    bool hasAccountSyncRetry() const { return m_accountSyncRetryTask != nullptr; }
    bool hasPendingCompletionRetry() const { return m_pendingCompletionRetryTask != nullptr; }
    bool hasAccountLoadDeadline() const { return m_accountLoadDeadlineTask != nullptr; }

    // --- catch-up runs ---
    // The maintenance check, then the catch-up, through the coordinator.
    QCoro::Task<> runTrackedMaintenanceRefreshAndCatchUp();
    // The catch-up through the coordinator. Only the resolving screen's Retry forces the
    // pending-completion retry.
    QCoro::Task<> runTrackedAuthenticatedCatchUp(bool forcePendingCompletionRetry);
    // Nothing in a unit-test host; otherwise asks the service for its maintenance status.
    QCoro::Task<> refreshMaintenanceStatusIfAllowed();
    // The same, started without waiting (for screens).
    Q_INVOKABLE void startTrackedMaintenanceRefreshAndCatchUp();
    Q_INVOKABLE void startTrackedAuthenticatedCatchUp(bool forcePendingCompletionRetry);
    Q_INVOKABLE void startMaintenanceRefreshIfAllowed();

    // --- retries, deadline and cancellation ---
    Q_INVOKABLE void scheduleAccountSyncRetry();
    Q_INVOKABLE void cancelAccountSyncRetry();
    Q_INVOKABLE void schedulePendingCompletionRetry();
    Q_INVOKABLE void cancelPendingCompletionRetry();
    // Arms the deadline unless one is armed; it sleeps one whole window from now.
    Q_INVOKABLE void scheduleAccountLoadDeadline();
    Q_INVOKABLE void cancelAccountLoadDeadline();
    Q_INVOKABLE void cancelActiveAccountCatchUp();

    // --- the recovery window, for the root view's resets ---
    // Forgets failures and closes the window.
    Q_INVOKABLE void resetAccountLoadRecovery();
    // Opens the window now unless one is open.
    Q_INVOKABLE void markAccountLoadStarted();
    // Re-reads whether the saved onboarding draft is bound to an account.
    Q_INVOKABLE void refreshAccountBoundDraft();
    // Re-evaluates `accountLoadUnresolved` after one of its inputs changed.
    Q_INVOKABLE void accountLoadInputsChanged();

signals:
    void showAccountLoadFailureChanged();
    void accountLoadUnresolvedChanged();
    void hasAccountBoundDraftChanged();
    void runningChanged();

private:
    QCoro::Task<> refreshMaintenanceStatusAndCatchUpIfNeeded(CancellationToken token);
    QCoro::Task<> runAuthenticatedCatchUpIfPossible(bool forcePendingCompletionRetry, CancellationToken token);
    QCoro::Task<bool> deferForPendingServerCompletion(bool forceRetry, CancellationToken token);
    QCoro::Task<> runAccountSyncRetry(CancellationToken token);
    QCoro::Task<> runPendingCompletionRetry(std::chrono::milliseconds delay, CancellationToken token);
    QCoro::Task<> runAccountLoadDeadline(std::chrono::milliseconds window, CancellationToken token);

    QCoro::Task<> track(AccountCatchUpTaskCoordinator::Operation operation);
    void armDeadlineIfNeeded();
    void finishDeferred();
    void finishSucceeded();
    void finishFailed();
    void surfaceFailureIfDue();
    void setHasAccountBoundDraft(bool value);
    QDateTime now() const;

    Dependencies m_deps;
    Clock &m_clock;
    AccountCatchUpTaskCoordinator *m_coordinator;
    std::unique_ptr<TaskHandle> m_accountSyncRetryTask;
    std::unique_ptr<TaskHandle> m_pendingCompletionRetryTask;
    std::unique_ptr<TaskHandle> m_accountLoadDeadlineTask;
    AccountLoadRecoveryPolicy m_accountLoadRecovery;
    bool m_showAccountLoadFailure = false;
    bool m_hasAccountBoundDraft = false;
    bool m_lastUnresolved = false;
    // Runs started and not yet returned, since the last cancellation; a superseded run
    // returns at once.
    int m_runsUnderWay = 0;
    // Raised by each cancellation: runs of an earlier generation no longer count.
    quint64 m_runGeneration = 0;
};
