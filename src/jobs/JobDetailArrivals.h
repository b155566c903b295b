#pragma once

#include "jobs/APIJobDetail.h"

#include <QList>

#include <functional>

// Told of each job detail the client keeps in its detail cache (a detail read ahead of the
// user included), so that the work its display needs can start before the job is opened.
// On the main thread. A listener answers false once its owner is gone, and is let go.
struct JobDetailArrivals
{
    using Listener = std::function<bool(const APIJobDetail &job)>;

    void listen(Listener listener) { listeners.append(std::move(listener)); }
    void tell(const APIJobDetail &job)
    {
        listeners.removeIf([&job](const Listener &listener) { return !listener(job); });
    }

    QList<Listener> listeners;
};
