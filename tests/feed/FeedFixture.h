#pragma once

#include <algorithm>

#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "feed/JobFeedViewModel.h"
#include "net/ClientFixture.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "ui/ResourceRevealCoordination.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// One job card as the feed sends it.
inline QJsonObject feedJobJson(qint64 id, const QString &status = {})
{
    QJsonObject job{{"id", id},
                    {"title", QStringLiteral("Role %1").arg(id)},
                    {"company_name", QStringLiteral("Company %1").arg(id % 7)},
                    {"company_id", id % 7 + 1},
                    {"job_url", QStringLiteral("https://jobs.example.com/%1").arg(id)},
                    {"first_seen_at", "2026-12-01T10:00:00Z"},
                    {"match_score", 50}};
    if (!status.isEmpty())
        job.insert("user_status", status);
    return job;
}

inline QJsonObject feedPageJson(qint64 first, int count, std::optional<qint64> total, bool hasMore)
{
    QJsonArray jobs;
    for (qint64 id = first; id < first + count; ++id)
        jobs.append(feedJobJson(id));
    QJsonObject page{{"success", true}, {"jobs", jobs}, {"has_more", hasMore}};
    if (total)
        page.insert("total", *total);
    return page;
}

// A feed model over a loopback backend with its own store, coordinator, filters and
// reveal gate on a manual clock. Every model built here runs under QAbstractItemModelTester.
struct FeedFixture
{
    FeedFixture()
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        AppState::Dependencies storeDependencies;
        storeDependencies.userDefaults = storeDefaults.get();
        storeDependencies.completionAuthValidator = [] { return false; };
        store = std::make_unique<AppState>(std::move(storeDependencies));
        ApplyConfirmationCoordinator::Dependencies promptDependencies;
        promptDependencies.apiClient = client.client.get();
        promptDependencies.userDefaults = storeDefaults.get();
        promptDependencies.appState = store.get();
        promptDependencies.clock = &clock;
        prompts = std::make_unique<ApplyConfirmationCoordinator>(std::move(promptDependencies));
        model = makeModel();
    }

    // What a feed (or a job list controller) over this fixture is built with.
    JobFeedViewModel::Dependencies feedDependencies()
    {
        JobFeedViewModel::Dependencies dependencies;
        dependencies.apiClient = client.client.get();
        dependencies.appState = store.get();
        dependencies.applyConfirmation = prompts.get();
        dependencies.browseFilters = &browse;
        dependencies.clock = &clock;
        dependencies.arriveAtReveal = [this](ResourceRevealRequestID id, ResourceRevealKind kind) {
            return reveal.arrive(id, kind);
        };
        return dependencies;
    }

    std::unique_ptr<JobFeedViewModel> makeModel()
    {
        auto made = std::make_unique<JobFeedViewModel>(feedDependencies());
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            made.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        return made;
    }

    JobFeedViewModel::LoadDisposition load(JobFeedViewModel::LoadOptions options = {.reset = true})
    {
        return Pending<JobFeedViewModel::LoadDisposition>(model->loadJobs(options)).result();
    }

    // The rows' ids; every read also checks that the model's own ids, by which it finds its
    // rows, are still those of its rows.
    QList<qint64> ids() const
    {
        QList<qint64> out;
        for (const JobPosting &job : model->jobs())
            out.append(job.id());
        // std::equal: Qt 6.4's list comparison hands memcmp a null pointer for an empty list.
        if (!std::equal(model->jobIds().begin(), model->jobIds().end(), out.begin(), out.end()))
            QTest::qFail("the feed's ids are not those of its rows", __FILE__, __LINE__);
        return out;
    }

    int feedRequests() const { return client.backend.requestCount("GET", "/api/roleseek/jobs"); }

    ManualClock clock;
    ClientFixture client{false, {}, &clock};
    std::unique_ptr<UserDefaults> storeDefaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
    std::unique_ptr<ApplyConfirmationCoordinator> prompts;
    BrowseFilterState browse{[] { return JobPreferences(); }};
    ResourceRevealCoordination reveal{std::chrono::milliseconds(100), std::chrono::seconds(5), clock};
    std::unique_ptr<JobFeedViewModel> model;
    // After the models, so that each tester goes before its model.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};
