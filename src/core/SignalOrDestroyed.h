#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <type_traits>

namespace SignalOrDestroyedDetail {

// Waits until `signal` of `object` fires or `object` is destroyed, whichever comes first.
// QCoro's own signal await drops its connection with the object, so a waiter whose object
// is destroyed first is never resumed and its frames (and its caller's) leak. Both
// connections here end on a context of the wait's own, so one of them always arrives.
// Both are queued, as QCoro's are: the waiter never runs inside the emitter (nor inside the
// destructor of the object or of what owns it), and resumes on its own thread.
template<typename T, typename Signal>
class Wait
{
public:
    Wait(T *object, Signal signal) : m_state(std::make_shared<State>(object, signal)) {}

    bool await_ready() const noexcept { return m_state->object.isNull(); }
    void await_suspend(std::coroutine_handle<> waiter) { m_state->suspend(waiter); }
    // A signal that fired just before the object went is no reason to touch the object.
    bool await_resume() const noexcept { return m_state->signalled && !m_state->object.isNull(); }

private:
    struct State
    {
        State(T *watched, Signal watchedSignal) : object(watched), signal(watchedSignal) {}

        void suspend(std::coroutine_handle<> waiting)
        {
            waiter = waiting;
            fired = QObject::connect(object, signal, &context, [this] { finish(true); }, Qt::QueuedConnection);
            destroyed = QObject::connect(object, &QObject::destroyed, &context, [this] { finish(false); },
                                         Qt::QueuedConnection);
        }

        void finish(bool wasSignalled)
        {
            // The other one may already be queued: the waiter resumes once.
            if (done)
                return;
            done = true;
            signalled = wasSignalled;
            QObject::disconnect(fired);
            QObject::disconnect(destroyed);
            // Last: the resumed waiter may end the frame that holds this state.
            waiter.resume();
        }

        QPointer<T> object;
        Signal signal;
        QObject context;
        QMetaObject::Connection fired;
        QMetaObject::Connection destroyed;
        std::coroutine_handle<> waiter;
        bool done = false;
        bool signalled = false;
    };

    // Shared, not held: g++ 12 copies an awaiter that QCoro hands it by reference, and the
    // state holds a QObject that the connections end on.
    std::shared_ptr<State> m_state;
};

} // namespace SignalOrDestroyedDetail

// Waits for `signal` of `object`: true once it fired with the object still alive, false once
// the object is destroyed first (or was null). Main-thread objects; the signal's arguments
// are dropped. The caller still checks its own owner afterwards, as after every await.
template<typename T, typename Signal>
    requires std::is_base_of_v<QObject, T>
QCoro::Task<bool> signalOrDestroyed(T *object, Signal signal)
{
    SignalOrDestroyedDetail::Wait<T, Signal> wait(object, signal);
    const bool fired = co_await wait;
    co_return fired;
}
