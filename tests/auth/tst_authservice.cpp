// The authentication service against the loopback backend: the whole browser sign-in, from
// the start page to the signed-in service, with the callback forwarded by a second launch
// through the single-instance channel; the refusals on the way; and the sign-out.
#include "FakeBackend.h"
#include "app/AppState.h"
#include "models/DesktopAuthorizationAttempt.h"
#include "services/APIClient.h"
#include "services/AnalyticsService.h"
#include "services/AuthCallbackRouter.h"
#include "services/AuthService.h"
#include "services/KeychainService.h"
#include "services/SingleInstanceChannel.h"
#include "utilities/LinkGate.h"
#include "utilities/ManualClock.h"
#include "utilities/UserDefaults.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString code = QString(43, u'c');

QJsonObject signedInReply()
{
    return {{"success", true},
            {"token", "access-1"},
            {"refreshToken", "refresh-1"},
            {"user", QJsonObject{{"id", 42}, {"email", "ada@example.com"}, {"name", "Ada"}}}};
}

QUrl callbackURL(const QString &state, const QString &callbackCode = code)
{
    QUrl url(QStringLiteral("pellora://auth/callback"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), callbackCode);
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    return url;
}

} // namespace

class TestAuthService : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        explicit Fixture(std::chrono::milliseconds lifetime = DesktopAuthorizationAttempt::lifetime,
                         const std::function<void(Fixture &)> &beforeStart = {})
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
            LinkGate::setOpener([this](const QUrl &url) {
                opened.append(url);
                return true;
            });
            AnalyticsService::shared().setDebugEventSink([this](const QString &name, const QVariantMap &properties) {
                events.append({name, properties});
            });

            AuthService::Dependencies deps;
            deps.api = client.get();
            deps.keychain = keychain.get();
            deps.clock = &clock;
            deps.desktopAuthorizationLifetime = lifetime;
            deps.firstAnalyticsIdentityRetryDelay = 20ms;
            deps.resetResumeScoring = [this] { ++resumeScoringResets; };
            deps.clearPushRegistrationState = [this](bool repair) { pushClears.append(repair); };
            deps.clearCrashReporterIdentity = [this] { ++crashIdentityClears; };
            deps.trackLaunchForSignedOutStart = [this] { ++signedOutLaunches; };
            deps.activateMainWindow = [this] { ++mainWindowActivations; };
            service = std::make_unique<AuthService>(deps);
        }
        ~Fixture()
        {
            service.reset();
            LinkGate::setOpener({});
            AnalyticsService::shared().setDebugEventSink({});
        }

        QStringList failureReasons() const
        {
            QStringList out;
            for (const auto &[name, properties] : events)
                if (name == u"auth_sign_in_failed")
                    out.append(properties.value("reason").toString());
            return out;
        }

        FakeBackend backend;
        QNetworkAccessManager network;
        std::shared_ptr<InMemoryKeychainStore> store = std::make_shared<InMemoryKeychainStore>();
        std::shared_ptr<KeychainService> keychain;
        std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
        std::unique_ptr<APIClient> client;
        ManualClock clock;
        std::unique_ptr<AuthService> service;
        QList<QUrl> opened;
        QList<std::pair<QString, QVariantMap>> events;
        int resumeScoringResets = 0;
        QList<bool> pushClears;
        int crashIdentityClears = 0;
        int signedOutLaunches = 0;
        int mainWindowActivations = 0;
    };

    // Signs in through the browser flow with the callback delivered straight to the router.
    static void signIn(Fixture &f)
    {
        f.backend.on("POST", "/api/auth/desktop/exchange", FakeReply::json(200, signedInReply()));
        QVERIFY(f.service->signInViaBrowser());
        QSignalSpy finished(f.service.get(), &AuthService::desktopAuthorizationExchangeFinished);
        QVERIFY(AuthCallbackRouter::shared().deliver(callbackURL(f.service->activeDesktopAuthorizationAttempt()->state())));
        QVERIFY(finished.wait(5000));
        QVERIFY(f.service->isAuthenticated());
    }

private slots:
    void browserSignInEndToEnd()
    {
        Fixture f;
        QString sentVerifier;
        f.backend.on("POST", "/api/auth/desktop/exchange", [&](const RecordedRequest &request) {
            sentVerifier = request.jsonObject().value("codeVerifier").toString();
            return request.jsonObject().value("code").toString() == code ? FakeReply::json(200, signedInReply())
                                                                         : FakeReply::json(400, QJsonObject{});
        });
        QSignalSpy loading(f.service.get(), &AuthService::isLoadingChanged);

        QVERIFY(f.service->signInViaBrowser());
        QVERIFY(f.service->isLoading());
        const DesktopAuthorizationAttempt attempt = *f.service->activeDesktopAuthorizationAttempt();

        // The browser was sent to the start page with the attempt's state and challenge.
        QCOMPARE(f.opened.size(), 1);
        const QUrlQuery startQuery(f.opened.first());
        QCOMPARE(startQuery.queryItemValue("state"), attempt.state());
        QCOMPARE(startQuery.queryItemValue("code_challenge"), DesktopAuthorizationAttempt::challenge(attempt.codeVerifier()));
        QCOMPARE(startQuery.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("pellora://auth/callback"));

        // The browser opens the callback address; the desktop entry starts a second launch,
        // which forwards it to this running instance.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString path = runtime.filePath("pellora-test.socket");
        SingleInstanceChannel primary(path);
        QCOMPARE(primary.forwardOrListen(std::nullopt, 500ms), SingleInstanceChannel::Role::primary);
        connect(&primary, &SingleInstanceChannel::urlReceived, this,
                [](const QUrl &url) { QVERIFY(AuthCallbackRouter::shared().deliver(url)); });
        QSignalSpy finished(f.service.get(), &AuthService::desktopAuthorizationExchangeFinished);
        const QUrl callback = callbackURL(attempt.state());
        auto second = QtConcurrent::run([path, callback] {
            SingleInstanceChannel launch(path);
            return launch.forwardOrListen(callback, 3000ms);
        });
        QVERIFY(finished.wait(5000));
        QCOMPARE(second.result(), SingleInstanceChannel::Role::forwarded);

        // The code was exchanged with the verifier behind the challenge.
        QCOMPARE(f.backend.requests().last().path, QStringLiteral("/api/auth/desktop/exchange"));
        QCOMPARE(sentVerifier, attempt.codeVerifier());

        // Tokens installed and stored; the service is signed in.
        QVERIFY(f.client->isAuthenticated());
        const auto stored = f.keychain->readAuthEnvelope();
        QCOMPARE(stored.envelope->state, PersistedAuthEnvelope::State::Login);
        QCOMPARE(stored.envelope->accessToken, std::optional<QString>("access-1"));
        QCOMPARE(stored.envelope->refreshToken, std::optional<QString>("refresh-1"));
        QVERIFY(f.service->isAuthenticated());
        QVERIFY(!f.service->isLoading());
        QCOMPARE(f.service->currentUser()->email, QStringLiteral("ada@example.com"));
        QVERIFY(!f.service->hasActiveDesktopAuthorizationAttempt());
        QCOMPARE(f.mainWindowActivations, 1);
        QVERIFY(f.failureReasons().isEmpty());
        QVERIFY(std::any_of(f.events.cbegin(), f.events.cend(),
                            [](const auto &e) { return e.first == u"auth_sign_in_success"; }));

        // The attempt is used once: the same callback again is no longer anybody's.
        QVERIFY(!AuthCallbackRouter::shared().deliver(callback));
    }

    void foreignCallbacksAreRefused()
    {
        Fixture f;
        QVERIFY(f.service->signInViaBrowser());
        // Another state, or any address opened from outside, never reaches the attempt.
        const QString otherState = QString(43, u's');
        QVERIFY(!AuthCallbackRouter::shared().deliver(callbackURL(otherState)));
        f.service->handleBrowserAuthCallback(callbackURL(otherState));
        QCOMPARE(f.failureReasons(), QStringList{"external_callback_rejected"});
        QVERIFY(f.service->isLoading());
        QVERIFY(f.service->hasActiveDesktopAuthorizationAttempt());
        QVERIFY(f.backend.requests().isEmpty());
    }

    void attemptExpires()
    {
        Fixture f(50ms);
        QVERIFY(f.service->signInViaBrowser());
        const QString state = f.service->activeDesktopAuthorizationAttempt()->state();
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isLoading(), 2000);
        QCOMPARE(f.service->errorText(), QStringLiteral("Secure sign-in expired. Please try again."));
        QCOMPARE(f.failureReasons(), QStringList{"auth_attempt_expired"});
        QVERIFY(!AuthCallbackRouter::shared().deliver(callbackURL(state)));
    }

    void anotherCopySignedInMeanwhile()
    {
        Fixture f;
        KeychainService other(f.keychain->serviceName(), f.store, UserDefaults::inMemory(this));
        f.backend.on("POST", "/api/auth/desktop/exchange", [&](const RecordedRequest &) {
            // Another copy of the application signs in while the code is being exchanged.
            other.savePersistedAuthTokenPairIfUnchanged("other", "other-r", "S9", "R9", std::nullopt);
            return FakeReply::json(200, signedInReply());
        });
        QVERIFY(f.service->signInViaBrowser());

        QSignalSpy finished(f.service.get(), &AuthService::desktopAuthorizationExchangeFinished);
        QVERIFY(AuthCallbackRouter::shared().deliver(callbackURL(f.service->activeDesktopAuthorizationAttempt()->state())));
        QVERIFY(finished.wait(5000));
        QVERIFY(!f.service->isAuthenticated());
        QCOMPARE(f.service->errorText(), QStringLiteral("Secure sign-in could not be completed. Please try again."));
        // The client refuses the exchange's tokens: at the install, or already when the answer
        // arrives, since the request noticed the shared sign-in moving under it.
        QCOMPARE(f.failureReasons().size(), 1);
        QVERIFY(QStringList({"token_install_rejected", "code_exchange_failed"}).contains(f.failureReasons().first()));
        QCOMPARE(f.keychain->readAuthEnvelope().envelope->accessToken, std::optional<QString>("other"));
    }

    void signOutResetsEveryAccountBoundService_data()
    {
        QTest::addColumn<bool>("cleanupEstablished");
        QTest::newRow("cleanup done") << true;
        QTest::newRow("ownership needs repair") << false;
    }

    void signOutResetsEveryAccountBoundService()
    {
        QFETCH(bool, cleanupEstablished);
        Fixture f;
        signIn(f);
        QVERIFY(AnalyticsService::shared().isIdentified());
        const int resetGeneration = AppState::shared().resetGeneration();
        const qint64 checkRevision = f.service->authCheckRevision();
        const qint64 googleRevision = f.service->googleSignInRevision();
        f.events.clear();

        f.service->signOut(cleanupEstablished);

        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.service->currentUser());
        QVERIFY(!f.service->isLoading());
        QVERIFY(!f.service->error());
        QVERIFY(f.service->authCheckRevision() > checkRevision);
        QVERIFY(f.service->googleSignInRevision() > googleRevision);
        QVERIFY(!f.client->isAuthenticated());
        QCOMPARE(f.keychain->readAuthEnvelope().envelope->state, PersistedAuthEnvelope::State::Logout);
        QCOMPARE(f.resumeScoringResets, 1);
        QVERIFY(AppState::shared().resetGeneration() > resetGeneration);
        QVERIFY(!AnalyticsService::shared().isIdentified());
        QCOMPARE(f.crashIdentityClears, 1);
        QCOMPARE(f.signedOutLaunches, 1);
        QCOMPARE(f.pushClears, QList<bool>{!cleanupEstablished});
        QVERIFY(!f.events.isEmpty());
        QCOMPARE(f.events.first().first, QStringLiteral("auth_sign_out"));
    }

    void signOutDuringBrowserSignIn()
    {
        Fixture f;
        f.backend.on("POST", "/api/auth/desktop/exchange", FakeReply::json(200, signedInReply()).withDelay(200));
        QVERIFY(f.service->signInViaBrowser());
        QSignalSpy finished(f.service.get(), &AuthService::desktopAuthorizationExchangeFinished);
        QSignalSpy received(&f.backend, &FakeBackend::requestReceived);
        QVERIFY(AuthCallbackRouter::shared().deliver(callbackURL(f.service->activeDesktopAuthorizationAttempt()->state())));
        QVERIFY(received.wait(5000));
        f.service->signOut(true);
        QVERIFY(finished.wait(5000));
        // The late answer installs nothing through the service.
        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.client->isAuthenticated());
        QVERIFY(!f.failureReasons().contains("canceled"));
    }

    void startUpWithStoredSignIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("userKnown");
        QTest::newRow("account answered") << 200 << true << true;
        QTest::newRow("refused") << 401 << false << false;
        QTest::newRow("server fault") << 500 << true << false;
    }

    void startUpWithStoredSignIn()
    {
        QFETCH(int, status);
        QFETCH(bool, signedIn);
        QFETCH(bool, userKnown);
        Fixture f(DesktopAuthorizationAttempt::lifetime, [status](Fixture &f) {
            QVERIFY(f.keychain->savePersistedAuthTokenPairIfUnchanged("stored", "stored-r", "S1", "R1", std::nullopt));
            const QJsonObject prefs{{"wantsPM", true}, {"wantsStrategyOps", false}, {"wantsPartnerships", false},
                                    {"locationFilter", "us"}, {"needsSponsorship", false}};
            const QJsonObject user{{"id", 7}, {"email", "b@example.com"}, {"preferences", prefs},
                                   {"subscription", QJsonObject{{"status", "active"}}}};
            const QJsonObject body{{"success", true}, {"user", user}};
            f.backend.on("GET", "/api/roleseek/me", FakeReply::json(status, status == 200 ? body : QJsonObject{}));
            f.backend.on("POST", "/api/auth/refresh", FakeReply::json(401, QJsonObject{}));
        });
        QVERIFY(f.service->isAuthenticated());
        QVERIFY(f.service->isInitialAuthCheckPending());
        QTRY_VERIFY_WITH_TIMEOUT(!f.backend.requests().isEmpty(), 5000);
        if (status == 500) {
            // Still signed in, account unknown; the recovery keeps asking in the background.
            QTRY_VERIFY_WITH_TIMEOUT(f.backend.requests().size() >= 3, 5000);
            QVERIFY(f.service->isInitialAuthCheckPending());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!f.service->isInitialAuthCheckPending(), 5000);
        }
        QCOMPARE(f.service->isAuthenticated(), signedIn);
        QCOMPARE(f.service->currentUser().has_value(), userKnown);
        QCOMPARE(f.client->isAuthenticated(), signedIn);
    }

    void startUpWithoutStoredSignIn()
    {
        Fixture f;
        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.service->isInitialAuthCheckPending());
        QTest::qWait(20);
        QVERIFY(f.backend.requests().isEmpty());
    }

    void reviewSignIn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty email") << "  \n" << "pw" << "Enter email and password";
        QTest::newRow("empty password") << "a@example.com" << "" << "Enter email and password";
    }

    void reviewSignIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, error);
        Fixture f;
        auto task = f.service->signInWithReview(email, password);
        QCOMPARE(f.service->errorText(), error);
        QVERIFY(f.backend.requests().isEmpty());
    }
};

QTEST_MAIN(TestAuthService)
#include "tst_authservice.moc"
