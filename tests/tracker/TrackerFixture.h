/*
 * Builds server replies for tracked jobs and a tracker view model to feed them to. Requests go
 * through the client fixture, while detail prefetches end in a list the test can read. Time moves
 * only when the test advances the clock.
 */
#pragma once

#include "core/ManualClock.h"
#include "net/ClientFixture.h"
#include "tracker/TrackerViewModel.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// One tracked job as the server sends it.
inline QJsonObject trackerJobJson(qint64 id, const QString &title, const QString &company,
                                  const QString &stage = QStringLiteral("backlog"))
{
    return QJsonObject{{"id", id},
                       {"title", title},
                       {"company_name", company},
                       {"company_id", id % 5 + 1},
                       {"job_url", QStringLiteral("https://jobs.example.com/%1").arg(id)},
                       {"tracker_stage", stage}};
}

inline QJsonObject trackerPageJson(const QJsonArray &jobs)
{
    // The total is the size of this page, so the list is complete and asks for no second page.
    return QJsonObject{{"success", true}, {"jobs", jobs}, {"total", jobs.size()}, {"has_more", false}};
}

// A tracker view model over a loopback backend on a manual clock; detail prefetches are
// recorded instead of sent.
struct TrackerFixture
{
    TrackerFixture()
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        TrackerViewModel::Dependencies dependencies;
        dependencies.apiClient = client.client.get();
        // Captures this, so the fixture has to stay where it was built.
        dependencies.prefetchDetails = [this](APIClient &, QList<qint64> ids, int limit) {
            prefetches.append({ids, limit});
        };
        model = std::make_unique<TrackerViewModel>(std::move(dependencies));
    }

    struct Prefetch
    {
        QList<qint64> ids;
        int limit = 0;
    };

    // Declared before the client, which takes its address. The model comes last and is destroyed
    // first, while its client still exists.
    ManualClock clock;
    ClientFixture client{false, {}, &clock};
    QList<Prefetch> prefetches;
    std::unique_ptr<TrackerViewModel> model;
};
