/*
 * Puts a network screen model together with everything it depends on, so that a test can drive it
 * and count its traffic. A test scripts the backend with serve(), lets the model load with
 * appearLoaded(), then checks the model or the request counts. The client, store and clock are
 * shared by plain pointer, so what a test does to them is what the model sees.
 */
#pragma once

#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "net/ClientFixture.h"
#include "network/NetworkHomeModel.h"
#include "state/AppState.h"

#include "harness/NetworkSettle.h"
#include "harness/TestStore.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QTest>

#include <memory>

// A network screen model over a signed-in client on the loopback backend, its own store on
// in-memory settings, and a manual clock.
struct NetworkFixture
{
    static inline const QString status = QStringLiteral("/api/linkedin/import/connections-vault/status");
    static inline const QString people = QStringLiteral("/api/network/people");
    static inline const QString coverage = QStringLiteral("/api/network/coverage");
    static inline const QString imports = QStringLiteral("/api/linkedin/imports");

    NetworkFixture()
    {
        // Signs in before the store and the model are made, so both start over a signed-in client.
        // The false keeps the tokens out of the keychain.
        QVERIFY(client.client->setTokens("access", "refresh", false));
        store = makeTestStore(client.client.get(), defaults.get(), &clock);
        model = std::make_unique<NetworkHomeModel>(
            NetworkHomeModel::Dependencies{client.client.get(), store.get(), &clock});
    }

    static QJsonObject person(int id, const QString &name, const QString &table = QStringLiteral("linkedin_vault"))
    {
        return QJsonObject{{"id", id}, {"name", name}, {"source_table", table}};
    }
    static QJsonObject listing(const QJsonArray &contacts) { return QJsonObject{{"success", true}, {"contacts", contacts}}; }
    static QJsonObject vault(bool active, int total)
    {
        return QJsonObject{{"active", active}, {"total_connections", total}};
    }
    static QJsonObject activeCoverage(int total)
    {
        return QJsonObject{{"active", true}, {"total_connections", total}};
    }

    // The three reads answer as given from now on.
    void serve(const QJsonObject &vaultStatus, const QJsonObject &peopleReply, const QJsonObject &coverageReply)
    {
        backend().on("GET", status, FakeReply::json(200, vaultStatus));
        backend().on("GET", people, FakeReply::json(200, peopleReply));
        backend().on("GET", coverage, FakeReply::json(200, coverageReply));
    }

    FakeBackend &backend() { return client.backend; }
    int requests(const QString &method, const QString &path) const { return client.backend.requestCount(method, path); }
    // Sums the three paths that serve() answers; one request to each gives 3. Requests to the
    // imports path are not counted.
    int reads() const { return requests("GET", status) + requests("GET", people) + requests("GET", coverage); }

    // Runs the event loop until no request is on its way and its answer's work has run.
    void settle() { settleNetwork(client.network); }

    void appearLoaded()
    {
        model->appear();
        settle();
    }

    // The order of these members matters. They are destroyed from last to first, so the model goes
    // before the store, and both go before the defaults, client and clock they were given pointers
    // to.
    ManualClock clock;
    ClientFixture client;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
    std::unique_ptr<NetworkHomeModel> model;
};
