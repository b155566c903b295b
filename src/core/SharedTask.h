#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// Emitted once when a shared task has its result.
class SharedTaskSignal : public QObject
{
    Q_OBJECT
signals:
    void finished();
};

// One piece of work that several callers wait on. It starts at once, belongs to no caller,
// and runs to its end whatever happens to the callers: a caller that gives up does not
// cancel it. Copies share the same work.
template<typename T>
class SharedTask
{
public:
    using Operation = std::function<QCoro::Task<T>()>;

    static SharedTask start(Operation operation)
    {
        SharedTask task;
        run(task.m_state, std::move(operation));
        return task;
    }

    bool isFinished() const { return m_state->value.has_value(); }

    // Waits for the result (at once when it is there).
    QCoro::Task<T> result() const { return wait(m_state); }

private:
    struct State
    {
        std::optional<T> value;
        SharedTaskSignal signal;
    };

    SharedTask() : m_state(std::make_shared<State>()) {}

    // The operation lives in this frame until it has finished, so a lambda coroutine's
    // captures stay valid.
    static QCoro::Task<> run(std::shared_ptr<State> state, Operation operation)
    {
        auto runningTask = operation();
        state->value = co_await runningTask;
        emit state->signal.finished();
    }

    static QCoro::Task<T> wait(std::shared_ptr<State> state)
    {
        if (!state->value) {
            auto finished = qCoro(&state->signal, &SharedTaskSignal::finished);
            co_await finished;
        }
        // Each waiter takes a copy: QCoro's promise moves from a non-const value handed to
        // co_return, which would leave the next waiter an emptied result.
        const T &value = *state->value;
        co_return value;
    }

    std::shared_ptr<State> m_state;
};
