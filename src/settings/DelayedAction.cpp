#include "settings/DelayedAction.h"

#include "core/Clock.h"

namespace {

QCoro::Task<> runAfter(Clock *clock, std::chrono::milliseconds delay, QPointer<QObject> owner,
                       std::function<void()> action, CancellationToken token)
{
    auto pause = clock->sleep(delay, token);
    const bool elapsed = co_await pause;
    if (!elapsed || token.isCancelled() || !owner)
        co_return;
    action();
}

} // namespace

namespace DelayedAction {

void start(TaskHandle &handle, Clock &clock, std::chrono::milliseconds delay, QObject *owner,
           std::function<void()> action)
{
    Clock *clockPointer = &clock;
    QPointer<QObject> guarded(owner);
    handle.start([clockPointer, delay, guarded, action = std::move(action)](CancellationToken token) {
        return runAfter(clockPointer, delay, guarded, action, token);
    });
}

} // namespace DelayedAction
