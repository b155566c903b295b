#pragma once

#include "push/InstallationRevocationProof.h"
#include "push/RevocationProofResult.h"
#include "core/SharedTask.h"
#include "push/DeviceTokenRegistrationError.h"
#include "push/DeviceTokenRegistrationStore.h"
#include "push/InstallationIdentityService.h"
#include "core/Cancellation.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Clock;

// Decides when the device token may be sent to the backend, sends it at most once at a
// time, remembers what the backend accepted, and holds notifications back while it is
// uncertain which account the token belongs to.
//
// A token registered while another account was signed in may still deliver that account's
// notifications. After such a change the revocation secret is rotated (queueing a proof of
// the old one), the token is registered again for the current account, and this ownership
// repair ends only with a successful registration at least `repairStabilityNanoseconds`
// after it began, or earlier when the logout clean-up confirmed the server side.
//
// It also sends the queued revocation proofs (one pass at a time) and runs the sign-out:
// a logout plan captured before the sign-in is cleared, the local sign-out within a fixed
// gate, and the server clean-up afterwards.
//
// Main thread only. Its tasks hold it weakly and end without effect once it is gone.
class DeviceTokenRegistrationCoordinator : public QObject
{
    Q_OBJECT
public:
    // Sends a token to the backend.
    using RegisterFunction = std::function<QCoro::Task<Outcome<DeviceTokenRegistrationError>>(QString token)>;
    using AuthenticationCheck = std::function<bool()>;
    using SubmitRevocationProof = std::function<QCoro::Task<RevocationProofResult>(InstallationRevocationProof)>;
    // Signs the application out.
    using FinishSignOut = std::function<void()>;
    // True when the server removed the installation.
    using UnregisterInstallation = std::function<QCoro::Task<bool>(QString installationId)>;
    using UnregisterTokens = std::function<QCoro::Task<>(QStringList tokens)>;

    static constexpr std::chrono::nanoseconds defaultRepairStabilityNanoseconds{120'000'000'000};
    static constexpr std::chrono::nanoseconds defaultLogoutGateTimeoutNanoseconds{2'000'000'000};

    struct Options
    {
        // None: the shared identity service.
        InstallationIdentityService *identityService = nullptr;
        std::chrono::nanoseconds logoutGateTimeoutNanoseconds = defaultLogoutGateTimeoutNanoseconds;
        std::chrono::nanoseconds repairStabilityNanoseconds = defaultRepairStabilityNanoseconds;
        // Called just before a caller waits for a registration another caller started.
        std::function<void()> activeRegistrationWaitObserver;
        // Called just after a caller waited for a proof pass another caller started.
        std::function<void()> pendingProofRetryWaitObserver;
        // None: the shared client's submitRevocationProof.
        SubmitRevocationProof submitRevocationProof;
        // None: the shared clock. Not owned.
        Clock *clock = nullptr;
    };

    // The registration request in flight.
    struct ActiveRegistration
    {
        QUuid id;
        QString token;
        // True when the backend accepted the token; never fails.
        SharedTask<bool> task;
    };

    // One sign-out, captured before the sign-in is cleared.
    struct LogoutPlan
    {
        QUuid id;
        PelloraInstallationIdentity identity;
        QStringList tokens;
        std::optional<QString> pendingToken;
        std::optional<ActiveRegistration> registration;
        std::optional<QDateTime> repairStartedAt;
        bool createdRepairMarker = false;
    };

    explicit DeviceTokenRegistrationCoordinator(DeviceTokenRegistrationStore store, QObject *parent = nullptr);
    DeviceTokenRegistrationCoordinator(DeviceTokenRegistrationStore store, Options options, QObject *parent = nullptr);
    ~DeviceTokenRegistrationCoordinator() override;

    // Over the standard defaults and the shared identity service and client.
    static DeviceTokenRegistrationCoordinator &shared();

    InstallationIdentityService &identityService() const { return *m_identityService; }
    const DeviceTokenRegistrationStore &store() const { return m_store; }
    DeviceTokenRegistrationStore &store() { return m_store; }

    // --- registration and ownership repair ---
    std::optional<QString> pendingToken() const { return m_store.pendingToken(); }
    void storePendingToken(const QString &token) { m_store.storePendingToken(token); }
    // False while signing out, while an identity rotation is pending or a repair runs.
    bool canPresentNotifications() const;
    std::optional<DeviceTokenRegistrationDiagnostic> registrationDiagnosticToPresent()
    {
        return m_store.registrationDiagnosticToPresent();
    }
    // True when the pending token is registered for the signed-in account. The two
    // functions are kept for later retries.
    QCoro::Task<bool> attemptRegisterIfPossible(bool force, AuthenticationCheck isAuthenticated,
                                                RegisterFunction registerToken, bool allowRepairCompletion,
                                                bool retryPendingProofs);
    // Forgets the account's token state; with `requiresOwnershipRepair` a kept token must be
    // registered again for the next account before notifications are shown.
    void clearAll(bool requiresOwnershipRepair);

    // --- revocation proofs ---
    // Sends the queued proofs (with `submit`, or the default sender); true when the queue is
    // empty at the end. Concurrent callers share one pass.
    QCoro::Task<bool> retryPendingRevocationProofs(SubmitRevocationProof submit = {});

    // --- sign-out ---
    // Marks the logout as running and captures what the clean-up needs; fails, changing
    // nothing, when the installation identity cannot be read.
    Result<LogoutPlan, InstallationIdentityError> beginLogout(std::optional<QString> pendingTokenToPreserve = {});
    // Runs the server clean-up and the local sign-out under the logout gate; returns once
    // the local sign-out has run. `unregisterTokens` may be empty.
    QCoro::Task<> finishLogout(LogoutPlan plan, FinishSignOut finishSignOut,
                               UnregisterInstallation unregisterInstallation, UnregisterTokens unregisterTokens,
                               SubmitRevocationProof submitRevocationProof);
    // Abandons the plan if it is still the current one.
    void cancelLogout(const LogoutPlan &plan);
    // Returns when the clean-up of the most recent logout has ended.
    QCoro::Task<> waitForLogoutCompletion();
    // Returns when the local part of the running logout has run.
    QCoro::Task<> waitForLocalLogoutCompletion();
    // The sign-out when the identity cannot be read: only the device tokens are
    // unregistered, and the next registration rotates the secret first.
    QCoro::Task<> finishLogoutAfterIdentityFailure(FinishSignOut finishSignOut, UnregisterTokens unregisterTokens);
    // Ends a plan after the server accepted the account's deletion; no server call.
    void finishDeletedAccountLogout(const LogoutPlan &plan, FinishSignOut finishSignOut);

    bool isSigningOut() const { return m_isSigningOut; }
    bool hasActiveRegistration() const { return m_activeRegistration.has_value(); }
    bool hasScheduledRepairRetry() const { return m_repairRetryTask.has_value(); }

private:
    struct RegistrationContext
    {
        AuthenticationCheck isAuthenticated;
        RegisterFunction registerToken;
    };
    struct PendingProofRetry
    {
        QUuid id;
        SharedTask<bool> task;
    };
    struct LocalLogoutWaiter
    {
        SharedTaskSignal resumed;
        bool isResumed = false;
    };

    // Registration (DeviceTokenRegistrationCoordinator.cpp).
    bool prepareIdentityForRegistration();
    QCoro::Task<bool> attemptRegistrationIfPossible(bool force, AuthenticationCheck isAuthenticated,
                                                    RegisterFunction registerToken, bool allowRepairCompletion);
    SharedTask<bool> makeRegistrationTask(const QString &token, const RegisterFunction &registerToken);
    static QCoro::Task<bool> runRegistration(QPointer<DeviceTokenRegistrationCoordinator> self, QString token,
                                             RegisterFunction registerToken);
    static std::optional<DeviceTokenRegistrationDiagnostic> registrationDiagnostic(
        const DeviceTokenRegistrationError &error);
    QCoro::Task<bool> finishRegistration(ActiveRegistration registration, AuthenticationCheck isAuthenticated);
    bool registrationRemainsSafe(const ActiveRegistration &registration, bool succeeded,
                                 const AuthenticationCheck &isAuthenticated);
    void completeOwnershipRepairIfEligible(const std::optional<QDateTime> &repairStartedAt, bool allowRepairCompletion);
    void scheduleRepairRetry(double seconds);
    static QCoro::Task<> runRepairRetry(QPointer<DeviceTokenRegistrationCoordinator> self, CancellationToken token,
                                        std::chrono::milliseconds delay);
    void cancelRepairRetry();
    QCoro::Task<> retryRegistration(bool force, bool allowRepairCompletion, bool retryPendingProofs);

    // Revocation proofs (DeviceTokenRegistrationCoordinatorProofs.cpp).
    bool pendingRevocationProofQueueIsEmpty();
    static QCoro::Task<bool> performPendingProofRetry(InstallationIdentityService *identityService,
                                                      SubmitRevocationProof submit);

    // Sign-out (DeviceTokenRegistrationCoordinatorLogout.cpp).
    static QCoro::Task<> runLogoutGate(QPointer<DeviceTokenRegistrationCoordinator> self, CancellationToken gate,
                                       std::chrono::milliseconds timeout, std::function<void()> onTimeout);
    static QCoro::Task<bool> runLogoutCleanup(QPointer<DeviceTokenRegistrationCoordinator> self, LogoutPlan plan,
                                              CancellationToken gate, FinishSignOut finishSignOut,
                                              UnregisterInstallation unregisterInstallation,
                                              UnregisterTokens unregisterTokens, SubmitRevocationProof submit);
    static QCoro::Task<bool> runIdentityFailureCleanup(QPointer<DeviceTokenRegistrationCoordinator> self, QUuid id,
                                                       std::optional<QString> pendingToken,
                                                       std::optional<ActiveRegistration> registration,
                                                       QStringList tokens, CancellationToken gate,
                                                       FinishSignOut finishSignOut, UnregisterTokens unregisterTokens);
    void finishLocalLogout(const LogoutPlan &plan, bool authenticatedCleanupSucceeded,
                           const FinishSignOut &finishSignOut);
    void applyLocalLogoutState(const LogoutPlan &plan, const FinishSignOut &finishSignOut);
    QCoro::Task<> completeLogout(LogoutPlan plan, bool allowRepairCompletion, SubmitRevocationProof submit);
    void finishIdentityFailureLocalLogout(const QUuid &id, const std::optional<QString> &pendingToken,
                                          const FinishSignOut &finishSignOut);
    void resumeLocalLogoutWaiters();
    void releaseRegistration(const std::optional<ActiveRegistration> &registration);
    std::chrono::milliseconds logoutGateTimeout() const;
    QDateTime now() const;

    DeviceTokenRegistrationStore m_store;
    InstallationIdentityService *m_identityService;
    std::chrono::nanoseconds m_logoutGateTimeoutNanoseconds;
    std::chrono::nanoseconds m_repairStabilityNanoseconds;
    std::optional<ActiveRegistration> m_activeRegistration;
    bool m_isSigningOut = false;
    std::optional<QUuid> m_logoutID;
    std::optional<SharedTask<bool>> m_logoutCompletionTask;
    QList<std::shared_ptr<LocalLogoutWaiter>> m_localLogoutWaiters;
    // The cancel token of the one scheduled repair retry.
    std::optional<CancellationToken> m_repairRetryTask;
    std::optional<PendingProofRetry> m_pendingProofRetry;
    std::optional<RegistrationContext> m_registrationContext;
    bool m_didFinishLocalLogout = false;
    std::function<void()> m_activeRegistrationWaitObserver;
    std::function<void()> m_pendingProofRetryWaitObserver;
    SubmitRevocationProof m_submitRevocationProof;
    Clock *m_clock;
};
