#pragma once

#include <QObject>

#include <coroutine>

// The caller of a sign-in, suspended until that sign-in has ended. Resumed once, on a later
// turn of the event loop, so that whatever ends the sign-in (a cancel, a sign-out) has
// finished its own steps before the caller goes on. Main thread.
class SignInContinuation : public QObject
{
    Q_OBJECT
public:
    // Resumes the waiting caller; later calls do nothing.
    void resume();
    bool isResumed() const { return m_resumeRequested; }

    struct Awaiter
    {
        SignInContinuation *continuation;
        bool await_ready() const noexcept { return continuation->m_fired; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { continuation->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }

private:
    void fire();

    bool m_resumeRequested = false;
    bool m_fired = false;
    std::coroutine_handle<> m_waiter;
};
