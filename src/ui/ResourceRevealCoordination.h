#pragma once

#include "core/Cancellation.h"
#include "core/Clock.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

// Identity of one reveal of a folder (its job list and its sidebar count).
struct ResourceRevealRequestID
{
    QUuid rawValue;

    static ResourceRevealRequestID create() { return {QUuid::createUuid()}; }
    friend bool operator==(const ResourceRevealRequestID &, const ResourceRevealRequestID &) = default;
};

inline size_t qHash(const ResourceRevealRequestID &id, size_t seed = 0)
{
    return qHash(id.rawValue, seed);
}

enum class ResourceRevealKind { Jobs, Count };

// Lets a folder's job list and its count appear together: each party calls arrive() when
// its resource is ready and shows it when the call returns. Both return at the same moment,
// as soon as both kinds arrived or `window` after the first arrival, whichever is first.
// A released id is remembered for `releaseRetention`, so a late party is not held again.
// Main thread only; timers run on the injected clock.
class ResourceRevealCoordination : public QObject
{
    Q_OBJECT
public:
    explicit ResourceRevealCoordination(std::chrono::milliseconds window = std::chrono::milliseconds(100),
                                        std::chrono::milliseconds releaseRetention = std::chrono::seconds(5),
                                        Clock &clock = Clock::shared(), QObject *parent = nullptr);
    ~ResourceRevealCoordination() override;

    static ResourceRevealCoordination &shared();

    // Returns when the request is released (at once when it already was).
    QCoro::Task<> arrive(ResourceRevealRequestID requestID, ResourceRevealKind resource);
    // Forgets the request and lets its waiters go; a later arrive starts afresh.
    void cancel(const ResourceRevealRequestID &requestID);

    int pendingRequestCount() const { return int(m_pending.size()); }
    int retainedReleaseCount() const { return int(m_released.size()); }

private:
    // The suspended callers of one pending request, resumed in arrival order.
    struct Waiters
    {
        bool opened = false;
        std::vector<std::coroutine_handle<>> handles;
        void open();
    };
    struct WaitForOpen
    {
        std::shared_ptr<Waiters> waiters;
        bool await_ready() const noexcept { return waiters->opened; }
        void await_suspend(std::coroutine_handle<> h) { waiters->handles.push_back(h); }
        void await_resume() const noexcept {}
    };
    struct PendingGate
    {
        QSet<ResourceRevealKind> arrivals;
        std::shared_ptr<Waiters> waiters = std::make_shared<Waiters>();
        std::optional<CancellationToken> timeout;
    };

    void release(const ResourceRevealRequestID &requestID);
    void startTimeout(const ResourceRevealRequestID &requestID, PendingGate &gate);
    void startRetention(const ResourceRevealRequestID &requestID);
    static QCoro::Task<> releaseAfter(QPointer<ResourceRevealCoordination> self, Clock *clock,
                                      std::chrono::milliseconds delay, ResourceRevealRequestID id,
                                      CancellationToken token);
    static QCoro::Task<> forgetAfter(QPointer<ResourceRevealCoordination> self, Clock *clock,
                                     std::chrono::milliseconds delay, ResourceRevealRequestID id,
                                     CancellationToken token);

    std::chrono::milliseconds m_window;
    std::chrono::milliseconds m_releaseRetention;
    Clock &m_clock;
    QHash<ResourceRevealRequestID, PendingGate> m_pending;
    QSet<ResourceRevealRequestID> m_released;
    QHash<ResourceRevealRequestID, CancellationToken> m_releaseCleanupTasks;
};
