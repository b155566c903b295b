/*
 * Wires an analytics service to a client that posts to a fake backend, with the inputs a test may
 * want to vary held in plain fields. An event passes through the service's two sinks into the
 * recorded lists and, once posted, can be read back from the backend's request log. The dependency
 * callbacks read the fields when they are called, so changing `bundled` or `authenticated` needs
 * no new service.
 */
#pragma once

#include "FakeBackend.h"
#include "analytics/AnalyticsClient.h"
#include "analytics/AnalyticsService.h"
#include "core/UITestMode.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QThread>

#include <memory>

// A service of its own over in-memory defaults, with hooks recorded, a scripted session and
// installation identity, and a client that posts to a loopback backend. The build carries no
// analytics key until a test gives it one.
struct AnalyticsFixture
{
    struct Event
    {
        QString name;
        QVariantMap properties;
        // The thread the sink ran on, so that tests can check the hand-over to the main thread.
        QThread *thread = nullptr;
    };

    FakeBackend backend;
    QNetworkAccessManager network;
    ManualClock clock;
    std::unique_ptr<UserDefaults> standard{UserDefaults::inMemory()};
    std::unique_ptr<UserDefaults> flags{UserDefaults::inMemory()};
    AnalyticsService::BundledConfiguration bundled;
    bool authenticated = false;
    Result<std::optional<QString>, int> installationIdentity{std::optional<QString>()};
    int identityLookups = 0;
    QList<Event> debugEvents;
    QList<Event> capturedEvents;
    std::unique_ptr<AnalyticsClient> client;
    std::unique_ptr<AnalyticsService> service;

    explicit AnalyticsFixture(bool unitTestHost = true)
    {
        // The flag is static, not part of this object, so the destructor puts it back to false for
        // whatever runs next.
        UITestMode::setUnitTestHost(unitTestHost);
        if (!backend.start())
            qFatal("fake backend cannot listen");
        backend.on(QStringLiteral("POST"), QStringLiteral("/batch"), FakeReply::json(200, QJsonObject{{"status", 1}}));
        // Keeps a system proxy from coming between the client and the loopback backend.
        network.setProxy(QNetworkProxy::NoProxy);
        client = std::make_unique<AnalyticsClient>(&network, &clock);
        service = makeService();
    }
    ~AnalyticsFixture()
    {
        // The service was given a raw pointer to the client, so it is destroyed first.
        service.reset();
        client.reset();
        UITestMode::setUnitTestHost(false);
    }

    // Each service made here shares the fixture's defaults, client and event lists. Its callbacks
    // capture `this`, so it must not outlive the fixture.
    std::unique_ptr<AnalyticsService> makeService()
    {
        AnalyticsService::Dependencies deps;
        deps.standardDefaults = standard.get();
        deps.client = client.get();
        deps.bundledConfiguration = [this] { return bundled; };
        deps.isAuthenticated = [this] { return authenticated; };
        // Counts the lookups as well as answering them, so a test can tell how often the identity
        // was asked for.
        deps.installationIdentityLookup = [this] {
            ++identityLookups;
            return installationIdentity;
        };
        auto made = std::make_unique<AnalyticsService>(deps);
        made->setDebugEventSink([this](const QString &name, const QVariantMap &properties) {
            debugEvents.append({name, properties, QThread::currentThread()});
        });
        made->setCapturedEventSink([this](const QString &name, const QVariantMap &properties) {
            capturedEvents.append({name, properties, QThread::currentThread()});
        });
        return made;
    }

    // The build's key and the backend as its host.
    void configureBuild(const QString &key = QStringLiteral("phc_build_key"))
    {
        bundled = {key, backend.url().toString()};
    }

    QStringList capturedNames() const
    {
        QStringList names;
        for (const Event &event : capturedEvents)
            names.append(event.name);
        return names;
    }

    static QJsonObject bodyOf(const RecordedRequest &request) { return QJsonDocument::fromJson(request.body).object(); }

    // Every event posted so far, in order.
    QList<QJsonObject> postedEvents() const
    {
        QList<QJsonObject> events;
        for (const RecordedRequest &request : backend.requests(QStringLiteral("POST"), QStringLiteral("/batch"))) {
            // One request can carry several events, so the batches are flattened: requests with
            // one and two events give a list of three.
            for (const QJsonValue &event : bodyOf(request).value("batch").toArray())
                events.append(event.toObject());
        }
        return events;
    }

    QStringList postedNames() const
    {
        QStringList names;
        for (const QJsonObject &event : postedEvents())
            names.append(event.value("event").toString());
        return names;
    }

    // True once the client has nothing queued or on its way.
    bool clientIsIdle() const { return client->pendingEventCount() == 0 && !client->isPosting(); }
};
