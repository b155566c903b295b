#pragma once

// An authentication service wired to the loopback backend, an in-memory keychain, a manual
// clock, and sinks for the browser, analytics and account-bound services it calls.
#include "auth/InvitationValues.h"
#include "auth/PendingSignupIntent.h"
#include "shell/ServiceWiring.h"
#include "FakeBackend.h"
#include <QTest>
#include "harness/Await.h"
#include "net/PelloraAccessCode.h"
#include "auth/PendingSignupIntent.h"
#include "net/APIClient.h"
#include "auth/AccessGatePolicy.h"
#include "analytics/AnalyticsService.h"
#include "auth/AuthService.h"
#include "net/KeychainService.h"
#include "core/LinkGate.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrlQuery>
#include <QtTest>

#include <functional>
#include <memory>

// A keychain in memory in which one account can never be written.
class RefusingKeychainStore final : public KeychainStore
{
public:
    explicit RefusingKeychainStore(QString account) : m_account(std::move(account)) {}

    int read(const QString &service, const QString &account, Item *out) override
    {
        return m_items.read(service, account, out);
    }
    int add(const QString &service, const QString &account, const Item &item) override
    {
        return account == m_account ? KeychainStatus::notAvailable : m_items.add(service, account, item);
    }
    int update(const QString &service, const QString &account, const Item &item,
               const std::optional<QString> &matchGeneric) override
    {
        return account == m_account ? KeychainStatus::notAvailable
                                    : m_items.update(service, account, item, matchGeneric);
    }
    int remove(const QString &service, const QString &account) override { return m_items.remove(service, account); }

private:
    QString m_account;
    InMemoryKeychainStore m_items;
};

struct AuthServiceFixture
{
    using Setup = std::function<void(AuthServiceFixture &)>;

    // `beforeStart` runs before the client and the service exist: stored sign-ins, routes.
    explicit AuthServiceFixture(const Setup &beforeStart = {}, const Setup &adjust = {})
    {
        if (!backend.start())
            qFatal("fake backend cannot listen");
        keychain = KeychainService::hermetic(store, UserDefaults::inMemory(&network));
        if (beforeStart)
            beforeStart(*this);
        APIClient::TestConfiguration configuration;
        configuration.session = &network;
        configuration.baseURL = backend.url().toString();
        configuration.keychainService = keychain;
        configuration.persistTokenState = true;
        configuration.loadPersistedTokenState = true;
        configuration.authStateDefaults = defaults.get();
        client = std::make_unique<APIClient>(configuration);
        ServiceWiring::connectClient(*client);
        LinkGate::setOpener([this](const QUrl &url) {
            opened.append(url);
            return browserOpens;
        });
        AnalyticsService::shared().reset();
        AnalyticsService::shared().setDebugEventSink([this](const QString &name, const QVariantMap &properties) {
            events.append({name, properties});
        });

        deps.api = client.get();
        ServiceWiring::bindApplicationState(deps);
        deps.keychain = keychain.get();
        deps.clock = &clock;
        deps.resetResumeScoring = [this] { ++resumeScoringResets; };
        deps.clearPushRegistrationState = [this](bool repair) { pushClears.append(repair); };
        deps.clearCrashReporterIdentity = [this] { ++crashIdentityClears; };
        deps.trackLaunchForSignedOutStart = [this] { ++signedOutLaunches; };
        deps.activateMainWindow = [this] { ++mainWindowActivations; };
        deps.desktopAuthorizationExchangeDidFinish = [this] { ++exchangesFinished; };
        if (adjust)
            adjust(*this);
        service = std::make_unique<AuthService>(deps);
    }

    ~AuthServiceFixture()
    {
        service.reset();
        LinkGate::setOpener({});
        AnalyticsService::shared().setDebugEventSink({});
        AnalyticsService::shared().reset();
    }

    AuthServiceFixture(const AuthServiceFixture &) = delete;
    AuthServiceFixture &operator=(const AuthServiceFixture &) = delete;

    // A sign-in stored by an earlier run, so the service starts signed in.
    void storeSignIn()
    {
        QVERIFY(keychain->savePersistedAuthTokenPairIfUnchanged("stored", "stored-r", "S1", "R1", std::nullopt));
    }

    // The events named `name`, in order.
    QList<QVariantMap> eventsNamed(const QString &name) const
    {
        QList<QVariantMap> out;
        for (const auto &[event, properties] : events)
            if (event == name)
                out.append(properties);
        return out;
    }

    // Reasons of "auth_sign_in_failed", optionally of one provider.
    QStringList failureReasons(const QString &provider = {}) const
    {
        QStringList out;
        for (const QVariantMap &properties : eventsNamed(QStringLiteral("auth_sign_in_failed")))
            if (provider.isEmpty() || properties.value("provider").toString() == provider)
                out.append(properties.value("reason").toString());
        return out;
    }

    std::optional<QString> storedIntent() const
    {
        return keychain->load(QStringLiteral("pellora_pending_signup_intent"));
    }

    FakeBackend backend;
    QNetworkAccessManager network;
    std::shared_ptr<InMemoryKeychainStore> store = std::make_shared<InMemoryKeychainStore>();
    std::shared_ptr<KeychainService> keychain;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<APIClient> client;
    ManualClock clock;
    AuthService::Dependencies deps;
    std::unique_ptr<AuthService> service;
    bool browserOpens = true;
    QList<QUrl> opened;
    QList<std::pair<QString, QVariantMap>> events;
    int resumeScoringResets = 0;
    QList<bool> pushClears;
    int crashIdentityClears = 0;
    int signedOutLaunches = 0;
    int mainWindowActivations = 0;
    // Handlings of a browser sign-in code that have ended, whatever their outcome.
    int exchangesFinished = 0;

    // Waits until one more code handling than `before` has ended.
    bool waitForExchangeAfter(int before)
    {
        return QTest::qWaitFor([&] { return exchangesFinished > before; }, 5000);
    }
};

inline QJsonObject signedInReply(qint64 id = 42, const QString &email = QStringLiteral("ada@example.com"))
{
    return {{"success", true},
            {"token", "access-1"},
            {"refreshToken", "refresh-1"},
            {"user", QJsonObject{{"id", id}, {"email", email}, {"name", "Ada"}}}};
}

// The account reply of "/api/roleseek/me".
inline QJsonObject accountReply(qint64 id = 7)
{
    const QJsonObject prefs{{"wantsPM", true}, {"wantsStrategyOps", false}, {"wantsPartnerships", false},
                            {"locationFilter", "us"}, {"needsSponsorship", false}};
    const QJsonObject user{{"id", id}, {"email", "b@example.com"}, {"preferences", prefs},
                           {"subscription", QJsonObject{{"status", "active"}}}};
    return {{"success", true}, {"user", user}};
}

// An error body carrying an access-gate code.
inline QJsonObject accessCodeReply(const QString &code)
{
    return {{"success", false}, {"code", code}, {"error", "Access denied"}};
}

// Every answer a sign-in through either page, and the account check after it, asks for.
inline void answerSignIns(AuthServiceFixture &f)
{
    f.backend.on("POST", "/api/auth/desktop/exchange", FakeReply::json(200, signedInReply()));
    f.backend.on("POST", "/api/auth/mobile", FakeReply::json(200, signedInReply()));
    f.backend.on("GET", "/api/roleseek/me", FakeReply::json(200, accountReply()));
}

// The page's return to the application after a browser sign-in of that state.
inline QUrl browserCallback(const QString &state)
{
    QUrl url(QStringLiteral("pellora://auth/callback"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), QString(43, u'c'));
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    return url;
}

// Runs `task` to its end in the background and records that it ended.
struct TaskWatch
{
    void watch(QCoro::Task<> task) { running.emplace(std::move(task)); }
    bool hasEnded() const { return running && running->done(); }

    std::optional<Pending<void>> running;
};

// A held intent, as an accepted invitation leaves it.
inline void holdIntent(AuthServiceFixture &f)
{
    const auto stored = PendingSignupIntent::encoded(kIntent, f.clock.now().addSecs(900));
    QVERIFY(f.keychain->save(*stored, QStringLiteral("pellora_pending_signup_intent")));
}
