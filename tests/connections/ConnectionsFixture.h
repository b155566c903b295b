#pragma once

#include "connections/ConnectionActionViewModel.h"
#include "connections/JobConnectionsSlot.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "harness/Await.h"
#include "harness/TestStore.h"
#include "net/ClientFixture.h"
#include "state/AppState.h"

#include "harness/NetworkSettle.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QTest>

#include <memory>

// Job detail's connections place over a signed-in client on the loopback backend, its own
// store on in-memory settings, a manual clock, and the analytics events recorded.
struct ConnectionsFixture
{
    static inline const QString statusPath = QStringLiteral("/api/linkedin/import/connections-vault/status");

    static QString peoplePath(qint64 jobId) { return QStringLiteral("/api/roleseek/jobs/%1/connections").arg(jobId); }
    static QString ensurePath(qint64 jobId) { return QStringLiteral("/api/job-outreach/jobs/%1/people/ensure").arg(jobId); }
    static QString actionPath(const QString &action) { return QStringLiteral("/api/job-outreach/3/people/9/") + action; }
    static inline const QString feedbackPath = QStringLiteral("/api/job-outreach/connection-actions/limit-feedback");

    ConnectionsFixture()
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        makeStoreAndSlot();
        backend().on("GET", statusPath, FakeReply::json(200, QJsonObject{{"active", false}, {"total_connections", 0}}));
    }

    // A fresh store and job detail's place for people over the fixture's client.
    void makeStoreAndSlot()
    {
        slot.reset();
        store = makeTestStore(client.client.get(), defaults.get(), &clock);
        JobConnectionsSlot::Dependencies slotDependencies;
        slotDependencies.list = {client.client.get(), &clock, nullptr, {}};
        slotDependencies.store = store.get();
        slot = std::make_unique<JobConnectionsSlot>(std::move(slotDependencies));
    }

    // The client goes in the same turn as the test's last steps, with the replies its
    // cancelled runs let go of still waiting for their deletion, as when the app quits right
    // after closing a sheet: ending those replies again must not reach the runs' awaits.
    ~ConnectionsFixture()
    {
        slot.reset();
    }

    JobConnectionsViewModel &list() { return *slot->list(); }

    static QJsonObject person(int id, const QString &name, const QJsonObject &extra = {})
    {
        QJsonObject p = extra;
        p.insert("id", id);
        p.insert("name", name);
        if (!p.contains("source_table"))
            p.insert("source_table", "contacts");
        return p;
    }
    static QJsonObject page(const QJsonArray &people, std::optional<int> total, const QJsonArray &managers = {})
    {
        QJsonObject reply{{"success", true}, {"connections", people}};
        if (total)
            reply.insert("total", *total);
        if (!managers.isEmpty())
            reply.insert("hiring_managers", managers);
        return reply;
    }
    static QJsonArray people(int first, int count)
    {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(person(first + i, QStringLiteral("Person %1").arg(first + i)));
        return list;
    }

    // An action model for person 9 of job 42, answered with plan 3 and person 9.
    std::unique_ptr<ConnectionActionViewModel> actions(const QJsonObject &extra = {})
    {
        auto model = std::make_unique<ConnectionActionViewModel>(
            ConnectionActionViewModel::Dependencies{client.client.get(), nullptr, &clock});
        Connection c;
        c.id = QStringLiteral("contacts-9");
        c.contactId = 9;
        c.name = QStringLiteral("Ada Lovelace");
        c.sourceTable = QStringLiteral("contacts");
        c.linkedinUrl = extra.value("linkedin_url").toString(QStringLiteral("https://www.linkedin.com/in/ada"));
        if (extra.contains("email"))
            c.email = extra.value("email").toString();
        if (!extra.contains("no_ensure_route"))
            backend().on("POST", ensurePath(42),
                         FakeReply::json(200, QJsonObject{{"success", true}, {"plan_id", 3}, {"person_id", 9},
                                                          {"has_job_description", true}, {"has_resume", true}}));
        model->setSubject(42, c);
        return model;
    }

    FakeBackend &backend() { return client.backend; }
    int requests(const QString &method, const QString &path) const { return client.backend.requestCount(method, path); }

    int openReplies() const { return ::openReplies(client.network); }
    // Runs the event loop until no request is on its way and its answer's work has run.
    void settle() { settleNetwork(client.network); }
    // Runs the event loop until `count` requests have arrived.
    bool waitForRequests(int count) { return client.backend.waitForRequestCount(count); }

    ManualClock clock;
    ClientFixture client;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
    std::unique_ptr<JobConnectionsSlot> slot;
};
