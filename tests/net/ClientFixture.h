#pragma once

#include "shell/ServiceWiring.h"
#include "FakeBackend.h"
#include "net/APIClient.h"
#include "analytics/AnalyticsService.h"
#include "net/KeychainService.h"
#include "core/UserDefaults.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

#include <memory>

// One client wired to a fresh loopback backend, with its own keychain, defaults and a
// recorder of analytics events.
struct ClientFixture
{
    struct Event
    {
        QString name;
        QVariantMap properties;
    };

    explicit ClientFixture(bool persist = false, std::shared_ptr<InMemoryKeychainStore> store = {},
                           Clock *clock = nullptr)
        : keychainStore(store ? store : std::make_shared<InMemoryKeychainStore>())
    {
        if (!backend.start())
            qFatal("fake backend cannot listen");
        keychain = KeychainService::hermetic(keychainStore, UserDefaults::inMemory(&network));
        APIClient::TestConfiguration configuration;
        configuration.session = &network;
        configuration.baseURL = backend.url().toString();
        configuration.keychainService = keychain;
        configuration.persistTokenState = persist;
        configuration.authStateDefaults = defaults.get();
        configuration.clock = clock;
        client = std::make_unique<APIClient>(configuration);
        ServiceWiring::connectClient(*client);
        AnalyticsService::shared().setDebugEventSink(
            [this](const QString &name, const QVariantMap &properties) { events.append({name, properties}); });
    }
    ~ClientFixture() { AnalyticsService::shared().setDebugEventSink({}); }

    QList<Event> eventsNamed(const QString &name) const
    {
        QList<Event> out;
        for (const Event &e : events)
            if (e.name == name)
                out.append(e);
        return out;
    }

    FakeBackend backend;
    QNetworkAccessManager network;
    std::shared_ptr<InMemoryKeychainStore> keychainStore;
    std::shared_ptr<KeychainService> keychain;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<APIClient> client;
    QList<Event> events;
};

// Runs the event loop until `task` has its result.
template<typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> out;
    QEventLoop loop;
    auto run = [](QCoro::Task<T> t, std::optional<T> *result, QEventLoop *l) -> QCoro::Task<> {
        result->emplace(co_await t);
        l->quit();
    };
    run(std::move(task), &out, &loop);
    if (!out)
        loop.exec();
    return std::move(*out);
}

inline void await(QCoro::Task<> task)
{
    bool done = false;
    QEventLoop loop;
    auto run = [](QCoro::Task<> t, bool *finished, QEventLoop *l) -> QCoro::Task<> {
        co_await t;
        *finished = true;
        l->quit();
    };
    run(std::move(task), &done, &loop);
    if (!done)
        loop.exec();
}

inline QJsonObject ok(QJsonObject extra = {})
{
    extra.insert("success", true);
    return extra;
}
