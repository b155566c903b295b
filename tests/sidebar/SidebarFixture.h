/*
 * Stands up a real sidebar view model against a loopback server, so a test steers it by changing
 * tables and reading back the states it shows. Each count request looks its status up in those
 * tables at that moment, so an entry changed mid-test affects the next request and not one already
 * answered. The model, the client and the reveal coordination share one manual clock, which the
 * test moves itself.
 */
#pragma once

#include "core/ManualClock.h"
#include "net/ClientFixture.h"
#include "preferences/BrowseFilterState.h"
#include "sidebar/SidebarViewModel.h"
#include "ui/ResourceRevealCoordination.h"

#include <QHash>
#include <QJsonObject>

#include <memory>

// A sidebar model over a loopback backend that answers the four folder counts, the company
// lists and the notice from tables the test changes; time is a manual clock.
struct SidebarFixture
{
    // The route handler and the reveal callback capture this, so the fixture has to stay at its
    // address while they can still run.
    explicit SidebarFixture(bool backgroundRetries = false)
    {
        // A failed check returns from the constructor here, which leaves model null.
        QVERIFY(client.client->setTokens("access", "refresh", false));
        client.backend.on("GET", "/api/roleseek/jobs/count", [this](const RecordedRequest &request) {
            const QString status = request.queryValue("status");
            ++countRequests[status];
            // Failure is looked up first: a status both failing and held answers 500 at once. The
            // request was counted above in either case.
            if (failingStatuses.contains(status))
                return FakeReply::json(500, QJsonObject{{"success", false}});
            // A status missing from serverCounts answers a total of 0, not an error.
            QJsonObject body{{"success", true}, {"total", serverCounts.value(status)}};
            if (refreshingStatuses.contains(status))
                body.insert("refreshing", true);
            const FakeReply reply = FakeReply::json(200, body);
            return heldStatuses.contains(status) ? reply.heldUntil(status) : reply;
        });
        SidebarViewModel::Dependencies dependencies;
        dependencies.apiClient = client.client.get();
        dependencies.preferences = [] { return JobPreferences(); };
        dependencies.browseFilters = &browse;
        dependencies.arriveAtCountReveal = [this](ResourceRevealRequestID id) {
            return reveal.arrive(id, ResourceRevealKind::Count);
        };
        dependencies.schedulesBackgroundCountRetries = backgroundRetries;
        dependencies.clock = &clock;
        model = std::make_unique<SidebarViewModel>(std::move(dependencies));
    }

    // The server's folder statuses: "new", "check_later", "applied_confirmed", "not_interested".
    void setServerCounts(qint64 fresh, qint64 later, qint64 applied, qint64 dismissed)
    {
        serverCounts = {{"new", fresh}, {"check_later", later}, {"applied_confirmed", applied}, {"not_interested", dismissed}};
    }

    int totalCountRequests() const
    {
        int total = 0;
        for (int n : countRequests)
            total += n;
        return total;
    }

    // The visible states, "newJobs checkLater applied notInterested" ("9 4 loading unavailable").
    QString states() const
    {
        QStringList out;
        for (SidebarSection folder : SidebarSections::countedJobFolders()) {
            const SidebarCountState state = *model->countState(folder);
            out << (state.isExact() ? QString::number(state.value) : state.kindName());
        }
        return out.join(u' ');
    }

    // Members are destroyed in reverse order. The clock comes first because the client and the
    // coordination take it, and the model last so that it goes before the client, filters and
    // clock it points to.
    ManualClock clock;
    ClientFixture client{false, {}, &clock};
    BrowseFilterState browse{[] { return JobPreferences(); }};
    ResourceRevealCoordination reveal{std::chrono::milliseconds(100), std::chrono::seconds(5), clock};
    QHash<QString, qint64> serverCounts;
    QSet<QString> failingStatuses;
    QSet<QString> refreshingStatuses;
    // Replies held until the test releases the gate named after the status.
    QSet<QString> heldStatuses;
    QHash<QString, int> countRequests;
    std::unique_ptr<SidebarViewModel> model;
};
