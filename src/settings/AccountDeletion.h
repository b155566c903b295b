#pragma once

#include "settings/AccountDeletionAttempt.h"
#include "auth/DeletionResponse.h"
#include "net/APIError.h"
#include "core/Result.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DeviceTokenRegistrationCoordinator;
class UserDefaults;

// Deletes the signed-in account. The request carries an idempotency key that every retry
// of the same attempt repeats; a logout plan brackets it, so that an accepted deletion ends
// in a local sign-out without further server calls and a failed one leaves the device's
// notification registration as it was. The account settings drive it. Main thread.
class AccountDeletion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY isDeletingChanged FINAL)

public:
    // A logout begun before the request, finished or abandoned by its answer.
    struct PlannedLogout
    {
        std::function<void()> cancel;
        // Ends the plan without server cleanup; runs `finishSignOut` as its local step.
        std::function<void(std::function<void()> finishSignOut)> finishDeletedAccount;
    };

    struct Dependencies
    {
        // None when the installation identity cannot be read: the deletion goes on without a plan.
        std::function<std::optional<PlannedLogout>()> beginLogout;
        std::function<QCoro::Task<Result<DeletionAcceptance, APIError>>(QString idempotencyKey)> deleteAccount;
        std::function<void(bool notificationOwnershipCleanupEstablished)> signOut;
        std::function<void(const QString &event)> track;
        // Where the Apple-revocation notice waits for the root view.
        UserDefaults *defaults = nullptr;
        std::function<QString()> makeIdempotencyKey = &AccountDeletionAttempt::newKey;

        static Dependencies standard();
    };

    // Begins the coordinator's logout plan: the device-token clean-up of a deleted account.
    static std::function<std::optional<PlannedLogout>()> coordinatorLogout(
        DeviceTokenRegistrationCoordinator &coordinator);

    explicit AccountDeletion(QObject *parent = nullptr);
    explicit AccountDeletion(Dependencies dependencies, QObject *parent = nullptr);

    // Sends the deletion (or repeats it with the same key) and, when accepted, signs out.
    QCoro::Task<Outcome<APIError>> deleteAccount();
    // The same for screens; the answer arrives as `finished`.
    Q_INVOKABLE void start();

    bool isDeleting() const { return m_isDeleting; }
    const AccountDeletionAttempt &attempt() const { return m_attempt; }
    // Forgets the attempt's key: the next deletion is a new one. Not while one runs.
    void resetAttempt();

signals:
    void isDeletingChanged();
    // `errorMessage` is the user-facing text of the failure, empty on acceptance.
    void finished(bool accepted, const QString &errorMessage);

private:
    static void recordAcceptance(const DeletionAcceptance &acceptance, const Dependencies &deps);
    // The local sign-out, as the plan's last step when there is one.
    static void finishLogout(const Dependencies &deps, const std::optional<PlannedLogout> &plan);
    void setDeleting(bool deleting);

    Dependencies m_deps;
    AccountDeletionAttempt m_attempt;
    bool m_isDeleting = false;
};
