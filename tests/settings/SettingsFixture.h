#pragma once

#include "state/PreferenceServer.h"
#include "state/StoreFixture.h"

#include "analytics/AnalyticsService.h"
#include "core/ManualClock.h"
#include "preferences/BrowseFilterState.h"
#include "companies/CompanyEndpoints.h"
#include "settings/SettingsViewModel.h"

#include "harness/NetworkSettle.h"

#include <QJsonArray>
#include <QNetworkReply>

#include <memory>

using namespace std::chrono_literals;

// A settings model over its own store on in-memory settings, a signed-in client on the
// loopback backend that keeps a preferences copy (PreferenceServer), its own browse
// filters, preview flag and analytics switch, and a manual clock. `log` records the
// analytics events and the analytics switch in the order they happen.
struct SettingsFixture
{
    static inline const QString favoritesPath = QStringLiteral("/api/roleseek/companies/favorites");

    SettingsFixture()
    {
        QVERIFY(stores.api.client->setTokens("access", "refresh", false));
        stores.build();
        SettingsViewModel::Dependencies d;
        d.appState = stores.store.get();
        d.browseFilters = &browseFilters;
        d.clock = &stores.clock;
        d.previewDefaults = previewDefaults.get();
        d.track = [this](const QString &event, const QVariantMap &properties) {
            events.append({event, properties});
            log.append(event + QStringLiteral(" ") + properties.value(QStringLiteral("key")).toString());
        };
        APIClient *client = stores.api.client.get();
        d.favoriteCompaniesCount = [client] {
            return CompanyEndpoints::getCachedFavoriteCompaniesCount(*client, CompanyDiscoveryFilters{});
        };
        d.analyticsEnabled = [this] { return analyticsEnabled(); };
        d.setAnalyticsEnabled = [this](bool enabled) {
            log.append(QStringLiteral("analytics %1").arg(enabled));
            setAnalyticsEnabled(enabled);
        };
        d.analyticsDefaults = analyticsDefaults.get();
        d.copyText = [this](const QString &text) { copied.append(text); };
        d.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        d.findDesktopAssistant = [] { return std::optional<QString>(); };
        d.launchDesktopAssistant = [](const QString &) { return false; };
        model = std::make_unique<SettingsViewModel>(std::move(d));
    }

    void favorites(int count, const QString &gate = {})
    {
        QJsonArray companies;
        for (int i = 1; i <= count; ++i)
            companies.append(QJsonObject{{"id", i}, {"name", QStringLiteral("Company %1").arg(i)}, {"is_favorite", true}});
        const FakeReply reply = FakeReply::json(200, QJsonObject{{"success", true}, {"companies", companies}});
        backend().on("GET", favoritesPath, gate.isEmpty() ? reply : reply.heldUntil(gate));
    }

    QList<AnalyticsCapture::Event> eventsNamed(const QString &name) const
    {
        QList<AnalyticsCapture::Event> named;
        for (const auto &event : events)
            if (event.name == name)
                named.append(event);
        return named;
    }

    // The analytics switch, kept in settings as the analytics service keeps it.
    bool analyticsEnabled() const { return analyticsDefaults->boolValue(AnalyticsService::enabledKey(), true); }
    void setAnalyticsEnabled(bool enabled) const { analyticsDefaults->setValue(AnalyticsService::enabledKey(), enabled); }

    // Runs the event loop until no request is on its way and its answer's work has run.
    void settle() { settleNetwork(stores.api.network); }
    void advance(std::chrono::milliseconds by) { stores.clock.advance(by); }

    FakeBackend &backend() { return stores.backend(); }
    AppState &store() { return *stores.store; }
    int uploads() const { return stores.uploads(); }
    JobPreferences upload(int index) const { return JobPreferences::fromJson(stores.upload(index)).value_or(JobPreferences{}); }

    StoreFixture stores;
    PreferenceServer server{stores.api.backend};
    BrowseFilterState browseFilters{[] { return JobPreferences(); }};
    std::unique_ptr<UserDefaults> previewDefaults{UserDefaults::inMemory()};
    std::unique_ptr<UserDefaults> analyticsDefaults{UserDefaults::inMemory()};
    QList<AnalyticsCapture::Event> events;
    QStringList log;
    QStringList copied;
    QList<QUrl> opened;
    std::unique_ptr<SettingsViewModel> model;
};
