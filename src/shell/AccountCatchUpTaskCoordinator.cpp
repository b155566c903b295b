/*
 * Keeps catch-ups from overlapping by pairing a fresh id with a stored shared task. A run stamps
 * its id, cancels and awaits the stored task, then starts its own. After each of those waits it
 * compares ids, and a run whose id no longer matches leaves the fields alone.
 */
#include "shell/AccountCatchUpTaskCoordinator.h"

#include <QPointer>

AccountCatchUpTaskCoordinator::AccountCatchUpTaskCoordinator(QObject *parent) : QObject(parent) {}

QCoro::Task<bool> AccountCatchUpTaskCoordinator::invoke(Operation operation, CancellationToken token)
{
    auto running = operation(token);
    co_await running;
    co_return true;
}

QCoro::Task<> AccountCatchUpTaskCoordinator::run(Operation operation, CancellationToken caller)
{
    QPointer<AccountCatchUpTaskCoordinator> self(this);
    // Stamped first, so that an older run still waiting below sees that it is stale.
    const QUuid id = QUuid::createUuid();
    m_operationID = id;

    if (m_task) {
        // Copied, because another waiting run may wake first and replace m_task during the wait.
        const Running previous = *m_task;
        previous.token.cancel();
        auto previousEnded = previous.task.result();
        co_await previousEnded;
        if (!self)
            co_return;
    }
    if (m_operationID != id || caller.isCancelled())
        co_return;

    CancellationToken token;
    Running running{token, SharedTask<bool>::start([operation, token] { return invoke(operation, token); })};
    m_task = running;
    auto ended = running.task.result();
    co_await ended;
    if (!self)
        co_return;
    // After cancel() the id is empty, so the ended task stays stored and the next run awaits it.
    if (m_operationID == id) {
        m_task.reset();
        m_operationID.reset();
    }
}

void AccountCatchUpTaskCoordinator::cancel()
{
    m_operationID.reset();
    if (m_task)
        m_task->token.cancel();
}
