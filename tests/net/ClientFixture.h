#pragma once

#include "harness/AnalyticsCapture.h"
#include "shell/ServiceWiring.h"
#include "FakeBackend.h"
#include "harness/Await.h"
#include "net/APIClient.h"
#include "analytics/AnalyticsService.h"
#include "net/KeychainService.h"
#include "core/UserDefaults.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

#include <memory>

// One client wired to a fresh loopback backend, with its own keychain, defaults and a
// recorder of analytics events.
struct ClientFixture : AnalyticsCapture
{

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
    }

    // Short time limits on the client's session in place of the application's (30 s without
    // a byte, 60 s for the whole exchange), so that a test need not wait for those: Qt's
    // transfer timeout, or the whole-exchange limit that APIClient::send arms per reply.
    void limitTransferTime(int ms) { network.setTransferTimeout(ms); }
    void limitExchangeTime(int ms)
    {
        network.setProperty("pelloraResourceTimeoutMs", ms);
        if (APIClient::resourceTimeoutMs(&network) != ms)
            qFatal("the session's whole-exchange limit is kept elsewhere now");
    }

    FakeBackend backend;
    QNetworkAccessManager network;
    std::shared_ptr<InMemoryKeychainStore> keychainStore;
    std::shared_ptr<KeychainService> keychain;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<APIClient> client;
};

inline QJsonObject ok(QJsonObject extra = {})
{
    extra.insert("success", true);
    return extra;
}
