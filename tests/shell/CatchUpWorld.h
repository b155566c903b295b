#pragma once

#include "shell/AccountCatchUp.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

#include <coroutine>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Something a fake request waits on until the test opens it. Opening wakes the waiters
// from the event loop, as a signal would. A gate dropped closed ends its waiters at once
// with false, as a real request ends with its client, so no frame stays suspended.
class Gate : public QObject
{
    Q_OBJECT
public:
    ~Gate() override { wakeAll(); }
    bool isOpen() const { return m_open; }
    void open()
    {
        m_open = true;
        emit opened();
        QMetaObject::invokeMethod(this, &Gate::wakeAll, Qt::QueuedConnection);
    }
    // True when the gate opened, false when it was dropped closed.
    QCoro::Task<bool> wait()
    {
        Opening opening{this};
        co_await opening;
        co_return m_open;
    }

signals:
    void opened();

private:
    struct Opening
    {
        Gate *gate;
        bool await_ready() const noexcept { return gate->m_open; }
        void await_suspend(std::coroutine_handle<> waiter) { gate->m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    void wakeAll()
    {
        for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
            waiter.resume();
    }

    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// The sign-in, store and push service as the catch-up sees them, with counters of what it
// asked for.
struct CatchUpWorld
{
    bool authenticated = true;
    bool maintenance = false;
    std::optional<bool> onboarded;
    std::optional<qint64> accountId = 7;
    bool unverifiedOwner = false;
    bool pendingCompletion = false;
    bool completionDue = true;
    double secondsUntilCompletion = 30;
    bool completionSucceeds = false;
    bool draftBound = false;
    bool testHost = false;

    // What a sync answers; it may change the world first.
    std::function<bool()> sync = [] { return false; };
    // When set, the sync waits for it to open before answering.
    Gate *syncGate = nullptr;
    // Run during the session check.
    std::function<void()> duringCheck;

    int checks = 0;
    int maintenanceRefreshes = 0;
    int syncs = 0;
    int completionRetries = 0;
    int pushReadies = 0;

    AccountCatchUp::Dependencies dependencies();
};

namespace CatchUpFakes {

inline QCoro::Task<> check(CatchUpWorld *w)
{
    ++w->checks;
    if (w->duringCheck)
        w->duringCheck();
    co_return;
}

inline QCoro::Task<> refreshMaintenance(CatchUpWorld *w)
{
    ++w->maintenanceRefreshes;
    co_return;
}

inline QCoro::Task<bool> sync(CatchUpWorld *w)
{
    ++w->syncs;
    if (w->syncGate) {
        auto wait = w->syncGate->wait();
        const bool opened = co_await wait;
        if (!opened)
            co_return false;
    }
    co_return w->sync();
}

inline QCoro::Task<bool> retryCompletion(CatchUpWorld *w)
{
    ++w->completionRetries;
    if (w->completionSucceeds)
        w->pendingCompletion = false;
    co_return w->completionSucceeds;
}

inline QCoro::Task<> pushReady(CatchUpWorld *w)
{
    ++w->pushReadies;
    co_return;
}

} // namespace CatchUpFakes

inline AccountCatchUp::Dependencies CatchUpWorld::dependencies()
{
    CatchUpWorld *w = this;
    AccountCatchUp::Dependencies d;
    d.isAuthenticated = [w] { return w->authenticated; };
    d.checkAuthStatus = [w] { return CatchUpFakes::check(w); };
    d.isUnderMaintenance = [w] { return w->maintenance; };
    d.refreshMaintenanceStatus = [w] { return CatchUpFakes::refreshMaintenance(w); };
    d.isOnboarded = [w] { return w->onboarded; };
    d.authenticatedAccountId = [w] { return w->accountId; };
    d.hasUnverifiedPendingCompletionOwner = [w] { return w->unverifiedOwner; };
    d.hasPendingServerCompletion = [w] { return w->pendingCompletion; };
    d.isPendingCompletionRetryDue = [w](const QDateTime &) { return w->completionDue; };
    d.secondsUntilPendingCompletionRetry = [w] { return w->secondsUntilCompletion; };
    d.retryPendingServerCompletion = [w] { return CatchUpFakes::retryCompletion(w); };
    d.syncFromBackend = [w](bool) { return CatchUpFakes::sync(w); };
    d.resolveOnboardingUnknown = [w](bool synced) {
        if (synced && !w->onboarded)
            w->onboarded = false;
    };
    d.loadHasAccountBoundDraft = [w] { return w->draftBound; };
    d.ensurePushReadyAfterSignIn = [w] { return CatchUpFakes::pushReady(w); };
    d.isUnitTestHost = [w] { return w->testHost; };
    return d;
}
