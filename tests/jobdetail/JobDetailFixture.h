#pragma once

#include "core/AppEvents.h"
#include "core/LinkGate.h"
#include "jobdetail/JobDetailScreen.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobSharingEndpoints.h"
#include "state/ActionToastCoordinator.h"
#include "state/PromptsFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

// A job as the detail endpoint sends it.
inline QJsonObject detailJobJson(qint64 id, const QString &status = {}, const QString &title = {})
{
    QJsonObject job{{"id", id},
                    {"title", title.isEmpty() ? QStringLiteral("Role %1").arg(id) : title},
                    {"company", QJsonObject{{"id", id + 100}, {"name", QStringLiteral("Company %1").arg(id)}}},
                    {"job_url", QStringLiteral("https://jobs.example.com/%1").arg(id)},
                    {"first_seen_at", "2026-12-01T10:00:00Z"},
                    {"description", QStringLiteral("About role %1.").arg(id)},
                    {"match_score", 80}};
    if (!status.isEmpty())
        job.insert("user_status", status);
    return job;
}

inline QJsonObject detailReplyJson(const QJsonObject &job)
{
    return QJsonObject{{"success", true}, {"job", job}};
}

// A detail screen (and its view model) over the apply-confirmation set-up of the state tests
// (a signed-in client of a loopback backend, its own store and prompts, a manual clock),
// with its own toast. Outside addresses are recorded, never opened.
struct JobDetailFixture : PromptsFixture
{
    JobDetailFixture()
    {
        LinkGate::setOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        screen = makeScreen();
    }
    ~JobDetailFixture() { LinkGate::setOpener({}); }

    // The client's loopback address turns job sharing off; this turns it on, with share
    // links asked of the loopback backend, for the jobs loaded from then on.
    void turnSharingOn()
    {
        JobSharingEndpoints::setJobSharingEndpointForTesting(*f.client, f.backend.url("/api/sharing/native-links"));
    }

    // Without `resolveSponsorship`, the screen's own worker finds the sponsorship sentence.
    std::unique_ptr<JobDetailScreen> makeScreen(
        std::function<QFuture<ResolvedSponsorshipEvidence>(const JobPosting &, const JobDescriptionState &)>
            resolveSponsorship = {})
    {
        JobDetailScreen::Dependencies dependencies;
        dependencies.resolveSponsorship = std::move(resolveSponsorship);
        dependencies.viewModel.apiClient = f.client.get();
        dependencies.viewModel.applyConfirmation = coordinator.get();
        dependencies.viewModel.appState = store.get();
        dependencies.viewModel.clock = &clock;
        // The client's own fetch, counted as the view model starts it.
        dependencies.viewModel.jobFetcher = [this](qint64 id, bool forceRefresh) {
            ++detailFetchesStarted;
            return JobEndpoints::getJob(*f.client, id, forceRefresh);
        };
        dependencies.clock = &clock;
        dependencies.reducesMotion = [] { return false; };
        dependencies.copyText = [this](const QString &text) { copied.append(text); };
        auto made = std::make_unique<JobDetailScreen>(std::move(dependencies));
        made->setActionToast(&toast);
        return made;
    }

    JobDetailViewModel &model() { return *screen->viewModel(); }

    void serveDetail(qint64 id, const QString &status = {})
    {
        f.backend.on("GET", detailPath(id), FakeReply::json(200, detailReplyJson(detailJobJson(id, status))));
    }

    void load(qint64 id) { Pending<void>(model().load(id)).result(); }

    int detailRequests(qint64 id) const { return f.backend.requestCount("GET", detailPath(id)); }

    ActionToastCoordinator toast{ActionToastCoordinator::Dependencies{{}, [] { return quint64(0); }, {}, {}, &clock}};
    int detailFetchesStarted = 0;
    QList<QUrl> opened;
    QStringList copied;
    std::unique_ptr<JobDetailScreen> screen;
};
