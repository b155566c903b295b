/*
 * Gives the later onboarding tests a ready AppState, wired to a scripted backend, in-memory
 * defaults and a clock that the test moves itself.
 */
#pragma once

#include "PreviewJobs.h"
#include "net/ClientFixture.h"
#include "state/AppState.h"
#include "companies/BulkCompanyIdentity.h"
#include "companies/CompanyListItem.h"
#include "core/ManualClock.h"

#include <QTest>

#include <memory>

inline const QString jobsPath = QStringLiteral("/api/roleseek/jobs");
inline const QString favoritesPath = QStringLiteral("/api/roleseek/companies/favorites");
inline const QString searchPath = QStringLiteral("/api/roleseek/companies/search");

// A signed-in store over the loopback backend on a manual clock, in a fresh onboarding
// session, as the later onboarding steps see it.
struct LaterFixture
{
    LaterFixture()
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        AppState::Dependencies dependencies;
        dependencies.userDefaults = defaults.get();
        // Replaces the completion's sign-in check with one that passes, so tests needn't set one
        // up.
        dependencies.completionAuthValidator = [] { return true; };
        dependencies.apiClient = client.client.get();
        dependencies.clock = &clock;
        store = std::make_unique<AppState>(std::move(dependencies));
        store->setOnboardingSessionId(QStringLiteral("session-1"));
    }

    // The flag counts as known only for a favourite: a company built with the default is "not
    // known", rather than "known not to be a favourite".
    static CompanyListItem company(qint64 id, const QString &name, bool favorite = false)
    {
        CompanyListItem item(BulkCompanyIdentity{id, name, std::nullopt});
        item.isFavorite = favorite;
        item.isFavoriteKnown = favorite;
        return item;
    }

    QList<RecordedRequest> requests(const QString &path) const { return client.backend.requests("GET", path); }
    QList<ClientFixture::Event> events(const QString &name) const { return client.eventsNamed(name); }

    // Order matters: members are destroyed in reverse, so the store, declared last, goes before
    // the clock, client and defaults whose raw pointers it was given.
    ManualClock clock{PreviewJobs::now()};
    ClientFixture client;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
};
