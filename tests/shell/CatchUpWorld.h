#pragma once

#include "shell/AccountCatchUp.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

// Something a fake request waits on until the test opens it.
class Gate : public QObject
{
    Q_OBJECT
public:
    bool isOpen() const { return m_open; }
    void open()
    {
        m_open = true;
        emit opened();
    }
    QCoro::Task<> wait()
    {
        if (!m_open) {
            auto opening = qCoro(this, &Gate::opened);
            co_await opening;
        }
    }

signals:
    void opened();

private:
    bool m_open = false;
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
        co_await wait;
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
