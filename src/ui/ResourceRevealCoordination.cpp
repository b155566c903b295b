/*
 * Keeps a gate in m_pending for each request from its first arrival until both kinds are in, the
 * window runs out or the request is cancelled. A release moves the id to m_released, where later
 * arrivals pass straight through until the retention timer drops it. Both timers are coroutines
 * nobody awaits, each stopped through the token stored beside its gate or id.
 */
#include "ui/ResourceRevealCoordination.h"

void ResourceRevealCoordination::Waiters::open()
{
    // Set before anyone is resumed, so a caller that reaches its co_await later does not suspend
    // on an open gate.
    opened = true;
    for (auto handle : std::exchange(handles, {}))
        handle.resume();
}

ResourceRevealCoordination::ResourceRevealCoordination(std::chrono::milliseconds window,
                                                       std::chrono::milliseconds releaseRetention,
                                                       Clock &clock, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_releaseRetention(releaseRetention)
    , m_clock(clock)
{
}

ResourceRevealCoordination::~ResourceRevealCoordination()
{
    // Nobody stays suspended on a coordinator that is gone.
    const auto ids = m_pending.keys();
    // Walks a copy of the keys, since cancel() erases from m_pending.
    for (const auto &id : ids)
        cancel(id);
    for (const auto &token : std::as_const(m_releaseCleanupTasks))
        token.cancel();
}

ResourceRevealCoordination &ResourceRevealCoordination::shared()
{
    static auto *coordinator = new ResourceRevealCoordination;
    return *coordinator;
}

QCoro::Task<> ResourceRevealCoordination::arrive(ResourceRevealRequestID requestID,
                                                ResourceRevealKind resource)
{
    if (m_released.contains(requestID))
        co_return;
    // Arrivals form a set, so a second Jobs does not count as the missing Count. With the default
    // 100 ms window, Jobs at 0 and Count at 40 both go on at 40; if Count comes at 130, Jobs went
    // on at 100 and Count returns at once.
    PendingGate &gate = m_pending[requestID];
    gate.arrivals.insert(resource);
    // Copied first because release() erases the gate and leaves the reference dangling, while the
    // shared Waiters must last until the co_await below.
    const auto waiters = gate.waiters;
    if (gate.arrivals.size() == 2)
        release(requestID);
    else if (!gate.timeout)
        startTimeout(requestID, gate); // runs from the first arrival, never restarted
    WaitForOpen open{waiters};
    // The arrival that completes the pair does not suspend here: release() has already opened the
    // waiters and resumed the earlier caller.
    co_await open;
}

void ResourceRevealCoordination::cancel(const ResourceRevealRequestID &requestID)
{
    if (auto gate = m_pending.find(requestID); gate != m_pending.end()) {
        PendingGate removed = std::move(gate.value());
        m_pending.erase(gate);
        if (removed.timeout)
            removed.timeout->cancel();
        removed.waiters->open();
    }
    if (auto cleanup = m_releaseCleanupTasks.find(requestID); cleanup != m_releaseCleanupTasks.end()) {
        cleanup->cancel();
        m_releaseCleanupTasks.erase(cleanup);
    }
    m_released.remove(requestID);
}

void ResourceRevealCoordination::release(const ResourceRevealRequestID &requestID)
{
    auto gate = m_pending.find(requestID);
    if (gate == m_pending.end())
        return;
    // Moved out and erased before open(), because resumed callers run inside that call and may
    // change m_pending.
    PendingGate removed = std::move(gate.value());
    m_pending.erase(gate);
    if (removed.timeout)
        removed.timeout->cancel();
    // Recorded before open() too, so a resumed caller that arrives again for this id returns at
    // once and starts no new gate.
    m_released.insert(requestID);
    startRetention(requestID);
    removed.waiters->open();
}

void ResourceRevealCoordination::startTimeout(const ResourceRevealRequestID &requestID, PendingGate &gate)
{
    CancellationToken token;
    gate.timeout = token;
    releaseAfter(this, &m_clock, m_window, requestID, token);
}

void ResourceRevealCoordination::startRetention(const ResourceRevealRequestID &requestID)
{
    if (auto previous = m_releaseCleanupTasks.find(requestID); previous != m_releaseCleanupTasks.end()) {
        previous->cancel();
        m_releaseCleanupTasks.erase(previous);
    }
    CancellationToken token;
    m_releaseCleanupTasks.insert(requestID, token);
    forgetAfter(this, &m_clock, m_releaseRetention, requestID, token);
}

// Parameters are taken by value because the coroutine outlives its caller's references; the
// QPointer turns null once the coordinator is destroyed.
QCoro::Task<> ResourceRevealCoordination::releaseAfter(QPointer<ResourceRevealCoordination> self,
                                                       Clock *clock, std::chrono::milliseconds delay,
                                                       ResourceRevealRequestID id, CancellationToken token)
{
    auto sleep = clock->sleep(delay, token);
    const bool elapsed = co_await sleep;
    // A cancelled timeout belongs to a gate that was already released or cancelled; acting
    // on it could release a newer gate of the same id early.
    if (elapsed && self)
        self->release(id);
}

QCoro::Task<> ResourceRevealCoordination::forgetAfter(QPointer<ResourceRevealCoordination> self,
                                                      Clock *clock, std::chrono::milliseconds delay,
                                                      ResourceRevealRequestID id, CancellationToken token)
{
    auto sleep = clock->sleep(delay, token);
    const bool elapsed = co_await sleep;
    if (!elapsed || !self)
        co_return;
    // The id and its timer entry go together. With the default 5 s retention, a party 3 s after
    // the release passes at once, while one after 6 s opens a new gate and waits.
    self->m_released.remove(id);
    self->m_releaseCleanupTasks.remove(id);
}
