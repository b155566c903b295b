#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>

#include <memory>
#include <optional>

// Runs the event loop until `condition` holds; fails the test after five seconds.
template<typename F>
void spinUntil(F condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    if (!condition())
        QTest::qFail("the awaited work did not finish", __FILE__, __LINE__);
}

// A task started now and awaited later; its result is kept.
template<typename T>
struct Pending
{
    explicit Pending(QCoro::Task<T> task) : state(std::make_shared<State>()) { run(state, std::move(task)); }
    bool done() const { return state->value.has_value(); }
    // Runs the event loop until the result is there (or five seconds pass).
    T result() const
    {
        spinUntil([this] { return done(); });
        return state->value.value_or(T{});
    }

private:
    struct State
    {
        std::optional<T> value;
    };
    static QCoro::Task<> run(std::shared_ptr<State> state, QCoro::Task<T> task)
    {
        state->value = co_await task;
    }
    std::shared_ptr<State> state;
};

template<>
struct Pending<void>
{
    explicit Pending(QCoro::Task<> task) : state(std::make_shared<bool>(false)) { run(state, std::move(task)); }
    bool done() const { return *state; }
    void result() const { spinUntil([this] { return done(); }); }

private:
    static QCoro::Task<> run(std::shared_ptr<bool> state, QCoro::Task<> task)
    {
        co_await task;
        *state = true;
    }
    std::shared_ptr<bool> state;
};

// Runs a nested event loop until `task` has its result. A nested loop, not bare event
// processing, so objects deleted later are gone by the time the result is back, as they
// would be under the application's own loop.
template<typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> out;
    QEventLoop loop;
    auto run = [](QCoro::Task<T> t, std::optional<T> *result, QEventLoop *l) -> QCoro::Task<> {
        result->emplace(co_await t);
        l->quit();
    };
    run(std::move(task), &out, &loop);
    if (!out)
        loop.exec();
    return std::move(*out);
}

inline void await(QCoro::Task<> task)
{
    bool done = false;
    QEventLoop loop;
    auto run = [](QCoro::Task<> t, bool *finished, QEventLoop *l) -> QCoro::Task<> {
        co_await t;
        *finished = true;
        l->quit();
    };
    run(std::move(task), &done, &loop);
    if (!done)
        loop.exec();
}
