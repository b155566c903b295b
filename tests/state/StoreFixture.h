/*
 * Assembles an AppState from in-memory defaults, a manual clock and a client on a fake backend,
 * and reads back the preference uploads that backend received. No store exists until build(), so
 * seeded defaults are in place when it is constructed.
 */
#pragma once

#include "net/ClientFixture.h"
#include "state/AppState.h"
#include "core/AppStateKeys.h"
#include "core/ManualClock.h"

#include <QJsonDocument>

#include <functional>
#include <memory>

// An application store on in-memory defaults and a manual clock, whose REST client talks to
// a fresh loopback backend. Put what the store should load into `defaults`, then build().
struct StoreFixture
{
    using Adjust = std::function<void(AppState::Dependencies &)>;

    // A second call puts a new store over the same defaults, like a relaunch; the old one is
    // destroyed only after the new one is constructed, and references to it then dangle.
    AppState &build(const Adjust &adjust = {})
    {
        AppState::Dependencies dependencies;
        dependencies.userDefaults = defaults.get();
        // Reads signedIn at each call, so a test can flip it after build().
        dependencies.completionAuthValidator = [this] { return signedIn; };
        dependencies.apiClient = api.client.get();
        dependencies.clock = &clock;
        // Runs last, so it can override anything set above.
        if (adjust)
            adjust(dependencies);
        store = std::make_unique<AppState>(std::move(dependencies));
        return *store;
    }

    void savePreferences(const JobPreferences &preferences)
    {
        defaults->setValue(AppStateKeys::preferences(),
                           QJsonDocument(preferences.toJson()).toJson(QJsonDocument::Compact));
    }

    // Needs build() first; store is null until then.
    DiscoveryPreferenceSync &sync() { return store->discoveryPreferenceSync(); }
    FakeBackend &backend() { return api.backend; }
    int uploads() const { return api.backend.requestCount(QStringLiteral("PUT"), QStringLiteral("/api/roleseek/preferences")); }
    QJsonObject upload(int index) const
    {
        return api.backend.requests(QStringLiteral("PUT"), QStringLiteral("/api/roleseek/preferences"))
            .value(index)
            .jsonObject();
    }

    ManualClock clock;
    ClientFixture api;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    bool signedIn = true;
    std::unique_ptr<AppState> store;
};
