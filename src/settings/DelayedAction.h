#pragma once

#include "core/TaskHandle.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class Clock;

// Runs `action` once `delay` has passed on `clock`, unless `handle` is cancelled or
// restarted first, or `owner` is gone by then. Restarting replaces the pending action, so
// a burst of calls acts once, `delay` after the last. The settings' debounced save and
// the messages that clear themselves are made of it.
namespace DelayedAction {

void start(TaskHandle &handle, Clock &clock, std::chrono::milliseconds delay, QObject *owner,
           std::function<void()> action);

} // namespace DelayedAction
