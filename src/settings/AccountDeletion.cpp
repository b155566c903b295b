/*
 * Runs an account deletion as one coroutine: it takes the attempt's key, begins a logout plan,
 * sends the request and then either cancels the plan or finishes it with a local sign-out. The
 * outside calls are functions in Dependencies, copied before the wait so that the answer can be
 * handled after the object is destroyed. start() wraps the coroutine for screens and turns its
 * outcome into a signal.
 */
#include "settings/AccountDeletion.h"

#include "auth/AuthEndpoints.h"

#include "auth/PendingAppleRevocationNotice.h"
#include "net/APIClient.h"
#include "analytics/AnalyticsService.h"
#include "auth/AuthService.h"
#include "core/UserDefaults.h"
#include "push/DeviceTokenRegistrationCoordinator.h"

#include <QPointer>

AccountDeletion::Dependencies AccountDeletion::Dependencies::standard()
{
    Dependencies d;
    // The shared coordinator, the one the push service registers through, is made on first use.
    d.beginLogout = [] { return coordinatorLogout(DeviceTokenRegistrationCoordinator::shared())(); };
    d.deleteAccount = [](QString key) { return AuthEndpoints::deleteAccount(APIClient::shared(), std::move(key)); };
    d.signOut = [](bool established) { AuthService::shared().signOut(established); };
    d.track = [](const QString &event) { AnalyticsService::shared().track(event); };
    d.defaults = &UserDefaults::standard();
    return d;
}

std::function<std::optional<AccountDeletion::PlannedLogout>()> AccountDeletion::coordinatorLogout(
    DeviceTokenRegistrationCoordinator &coordinator)
{
    // The closures made here may outlive the coordinator, so each checks this pointer again when
    // it runs.
    QPointer<DeviceTokenRegistrationCoordinator> owner(&coordinator);
    return [owner]() -> std::optional<PlannedLogout> {
        if (!owner)
            return std::nullopt;
        // An unreadable identity leaves the deletion without a plan.
        // The token waiting to be registered stays pending for the next account.
        const auto begun = owner->beginLogout(owner->pendingToken());
        if (!begun.ok())
            return std::nullopt;
        const DeviceTokenRegistrationCoordinator::LogoutPlan plan = begun.value();
        // Both callbacks hold their own copy of the plan, and deleteAccount calls one of them
        // depending on the answer. Without a coordinator there is nothing to cancel, but the
        // finishing callback still runs the sign-out, because the account no longer exists.
        return PlannedLogout{[owner, plan] {
                                 if (owner)
                                     owner->cancelLogout(plan);
                             },
                             [owner, plan](std::function<void()> finishSignOut) {
                                 if (owner)
                                     owner->finishDeletedAccountLogout(plan, std::move(finishSignOut));
                                 else
                                     finishSignOut();
                             }};
    };
}

AccountDeletion::AccountDeletion(QObject *parent) : AccountDeletion(Dependencies::standard(), parent) {}

AccountDeletion::AccountDeletion(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
}

void AccountDeletion::setDeleting(bool deleting)
{
    if (m_isDeleting == deleting)
        return;
    m_isDeleting = deleting;
    emit isDeletingChanged();
}

QCoro::Task<Outcome<APIError>> AccountDeletion::deleteAccount()
{
    QPointer<AccountDeletion> self(this);
    // The answer is acted on even when this object is gone: a deleted account must sign out.
    const Dependencies deps = m_deps;
    // Fetched before the first suspension, while the object is certain to exist. After a failure
    // the same key comes back: a first try with "K1" is retried with "K1".
    const QString key = m_attempt.key(deps.makeIdempotencyKey);
    setDeleting(true);
    // Begun before the request, so the plan is already there whichever way the answer goes.
    const std::optional<PlannedLogout> plan = deps.beginLogout();

    auto request = deps.deleteAccount(key);
    const Result<DeletionAcceptance, APIError> answer = co_await request;
    if (self)
        setDeleting(false);
    if (!answer.ok()) {
        // The attempt keeps its key, so the next try repeats it.
        if (plan)
            plan->cancel();
        co_return answer.error();
    }
    recordAcceptance(answer.value(), deps);
    // Only an accepted deletion ends the attempt, so a later one gets a new key.
    if (self)
        m_attempt.reset();
    finishLogout(deps, plan);
    co_return Done{};
}

void AccountDeletion::recordAcceptance(const DeletionAcceptance &acceptance, const Dependencies &deps)
{
    // Stored before the sign-out that follows in deleteAccount, and only when the acceptance calls
    // for a message.
    if (const auto notice = PendingAppleRevocationNotice::manualAppleRevocationMessage(acceptance))
        deps.defaults->setValue(PendingAppleRevocationNotice::storageKey(), *notice);
    deps.track(QStringLiteral("auth_delete_account"));
}

void AccountDeletion::finishLogout(const Dependencies &deps, const std::optional<PlannedLogout> &plan)
{
    // Copied out of the dependencies because the plan may call the closure after the coroutine's
    // frame, and deps with it, is gone.
    const auto signOut = deps.signOut;
    const std::function<void()> finishSignOut = [signOut] { signOut(true); };
    if (plan)
        plan->finishDeletedAccount(finishSignOut);
    else
        finishSignOut();
}

void AccountDeletion::resetAttempt()
{
    // While a request runs its key must stay, or a retry after a failure would count as a
    // different deletion.
    if (!m_isDeleting)
        m_attempt.reset();
}

void AccountDeletion::start()
{
    if (m_isDeleting)
        return;
    // The pointer is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, whereas captures live in the lambda object, which is gone after this
    // statement.
    auto task = [](QPointer<AccountDeletion> self) -> QCoro::Task<> {
        auto deletion = self->deleteAccount();
        const Outcome<APIError> outcome = co_await deletion;
        if (self)
            emit self->finished(outcome.ok(), outcome.ok() ? QString() : outcome.error().errorDescription());
    }(this);
    // Dropping a QCoro task does not cancel it; the coroutine runs on to its end.
    Q_UNUSED(task);
}
