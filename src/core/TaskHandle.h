#pragma once

#include "core/Cancellation.h"

#include <QCoroTask>

#include <concepts>
#include <memory>

// The one long-running task an owner keeps in a property. Starting a new task cancels
// the one before, and so does destroying the handle. The task receives its token and
// checks it (and that its owner still lives) after every co_await.
class TaskHandle
{
public:
    TaskHandle() = default;
    TaskHandle(const TaskHandle &) = delete;
    TaskHandle &operator=(const TaskHandle &) = delete;
    ~TaskHandle() { cancel(); }

    template<typename F>
        requires std::invocable<F, CancellationToken>
    void start(F &&work)
    {
        cancel();
        m_token = CancellationToken();
        m_active = true;
        // A capturing lambda coroutine reads its captures through the closure, so the
        // closure must outlive the task: the runner's frame owns it.
        run(std::make_shared<std::decay_t<F>>(std::forward<F>(work)), m_token);
    }

    void cancel()
    {
        if (m_active)
            m_token.cancel();
        m_active = false;
    }

    // The token of the current task; cancelled once the task is replaced or cancelled.
    CancellationToken token() const { return m_token; }
    bool isActive() const { return m_active && !m_token.isCancelled(); }

private:
    // QCoro tasks start at once and keep their frame alive until they finish, so the
    // returned task may be dropped.
    template<typename F>
    static QCoro::Task<> run(std::shared_ptr<F> work, CancellationToken token)
    {
        auto task = (*work)(token);
        co_await task;
    }

    CancellationToken m_token;
    bool m_active = false;
};
