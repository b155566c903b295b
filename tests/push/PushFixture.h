/*
 * Drives push registration end to end without a real notification service: a fake platform hands
 * out tokens on demand, and requests go over loopback to scripted replies. The constructor builds
 * the objects in dependency order and joins them through raw pointers, references and callbacks,
 * so the fixture has to outlive whatever it hands out. Tests can enter through the platform and
 * service, or call attempt(), which goes straight to the coordinator with the fixture's own
 * callbacks. Results are then read back from the requests the backend received and from the
 * identity service's proof queue.
 */
#pragma once

#include "harness/AnalyticsCapture.h"
#include "shell/ServiceWiring.h"
#include "push/PushEndpoints.h"
#include "FakeBackend.h"
#include "harness/Await.h"
#include "state/AppState.h"
#include "net/APIClient.h"
#include "analytics/AnalyticsService.h"
#include "net/KeychainService.h"
#include "push/DeviceTokenRegistrationCoordinator.h"
#include "push/InstallationIdentityService.h"
#include "push/PushNotificationsService.h"
#include "push/RemoteNotificationPlatform.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QCoreApplication>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

inline const QString deviceTokenPath = QStringLiteral("/api/roleseek/device-token");
inline const QString revokeProofPath = QStringLiteral("/api/roleseek/device-token/revoke-proof");

// A platform that issues device tokens when the test says so and records what it was asked.
class FakeNotificationPlatform final : public RemoteNotificationPlatform
{
    Q_OBJECT
public:
    AuthorizationStatus status = AuthorizationStatus::Authorized;
    std::optional<bool> grant = true;
    int tokenRequests = 0;
    QStringList actions;

    // Reads `status` when called and finishes without suspending, so a test has to set the field
    // before the code under test asks.
    QCoro::Task<AuthorizationStatus> authorizationStatus() override { co_return status; }
    QCoro::Task<std::optional<bool>> requestAuthorization() override { co_return grant; }
    // Only counts the request. No token follows until the test calls issueToken(), which leaves
    // room to check the state in between.
    void registerForRemoteNotifications() override { ++tokenRequests; }
    // This and the overrides below append to one list in call order, so a test can check the
    // sequence as well as the calls.
    void unregisterForRemoteNotifications() override { actions.append(QStringLiteral("unregister")); }
    void removeDeliveredNotifications() override { actions.append(QStringLiteral("delivered")); }
    void removePendingNotificationRequests() override { actions.append(QStringLiteral("pending")); }
    void clearBadge() override { actions.append(QStringLiteral("badge")); }
    void openNotificationSettings() override { actions.append(QStringLiteral("settings")); }

    void issueToken(const QByteArray &bytes) { emit deviceTokenReceived(bytes); }
};

// The whole push layer over one loopback backend: a client, a keychain in memory, the
// identity service, the registration store and coordinator, the service and its platform,
// all on one manual clock.
struct PushFixture : AnalyticsCapture
{

    PushFixture() : PushFixture(DeviceTokenRegistrationCoordinator::Options()) {}
    explicit PushFixture(DeviceTokenRegistrationCoordinator::Options options)
    {
        // The backend has to be listening before its URL is copied into the client configuration
        // below.
        if (!backend.start())
            qFatal("fake backend cannot listen");
        keychain = KeychainService::hermetic(keychainStore, UserDefaults::inMemory(&network));
        identity = std::make_unique<InstallationIdentityService>(*keychain);
        APIClient::TestConfiguration configuration;
        configuration.session = &network;
        configuration.baseURL = backend.url().toString();
        configuration.keychainService = keychain;
        configuration.authStateDefaults = authDefaults.get();
        configuration.clock = &clock;
        client = std::make_unique<APIClient>(configuration);
        ServiceWiring::connectClient(*client);

        options.identityService = identity.get();
        options.clock = &clock;
        // A submitter supplied by the test is kept; only an empty one is replaced by the real
        // endpoint call. The lambda holds a raw client pointer, which is why the client is created
        // first.
        if (!options.submitRevocationProof)
            options.submitRevocationProof = [c = client.get()](InstallationRevocationProof proof) {
                return PushEndpoints::submitRevocationProof(*c, proof);
            };
        coordinator = std::make_unique<DeviceTokenRegistrationCoordinator>(
            DeviceTokenRegistrationStore(*defaults, &clock), options);

        AppState::Dependencies appDependencies;
        appDependencies.userDefaults = appDefaults.get();
        appDependencies.completionAuthValidator = [] { return false; };
        appState = std::make_unique<AppState>(appDependencies);

        PushNotificationsService::Dependencies dependencies;
        dependencies.api = client.get();
        dependencies.coordinator = coordinator.get();
        dependencies.platform = &platform;
        dependencies.appState = appState.get();
        dependencies.clock = &clock;
        // The service sees "development" here, while registerToken() defaults to "production", so
        // the two routes build their registration contexts from different entitlements.
        dependencies.environmentResolver.readEntitlement = [] { return QVariant(QStringLiteral("development")); };
        dependencies.applicationMetadata = {{"version", "1.0.0"}, {"build", "7"}};
        service = std::make_unique<PushNotificationsService>(dependencies);

        // Registration succeeds by default. Revocation proofs get no reply here, so a test that
        // submits them sets its own.
        backend.on("POST", deviceTokenPath, FakeReply::json(200, QJsonObject{{"success", true}}));
    }

    // A failed QVERIFY in a helper returns from the helper alone: the failure is recorded, but the
    // calling test runs on.
    void signIn() { QVERIFY(client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false)); }
    DeviceTokenRegistrationStore &store() { return coordinator->store(); }

    // What the service hands the coordinator.
    DeviceTokenRegistrationCoordinator::AuthenticationCheck isAuthenticated()
    {
        return [c = client.get()] { return c->isAuthenticated(); };
    }
    // Registers through the client, with a context signed for `entitlement`.
    DeviceTokenRegistrationCoordinator::RegisterFunction registerToken(QString entitlement = QStringLiteral("production"))
    {
        // The lambda is not a coroutine itself. It passes its captures by value to a static one,
        // whose frame keeps its own copies, so a suspended registration survives the destruction
        // of the lambda.
        return [c = client.get(), id = identity.get(), entitlement](QString token) {
            return sendRegistration(c, id, entitlement, token);
        };
    }
    static QCoro::Task<Outcome<DeviceTokenRegistrationError>> sendRegistration(APIClient *client,
                                                                               InstallationIdentityService *identity,
                                                                               QString entitlement, QString token)
    {
        SignedAPNSEnvironmentResolver resolver;
        resolver.readEntitlement = [entitlement] { return QVariant(entitlement); };
        const auto context =
            InstallationRegistrationContext::current(*identity, resolver, {{"version", "1.0.0"}, {"build", "7"}});
        // A context that cannot be built ends the attempt before any request is sent. The visit
        // converts whichever error alternative is held into the common registration error.
        if (!context.ok())
            co_return std::visit([](const auto &e) { return DeviceTokenRegistrationError(e); }, context.error());
        auto call = PushEndpoints::registerDeviceToken(*client, token, context.value());
        const auto outcome = co_await call;
        if (!outcome.ok())
            co_return DeviceTokenRegistrationError(outcome.error());
        co_return Done{};
    }
    QCoro::Task<bool> attempt(bool force = false, bool allowRepairCompletion = false, bool retryPendingProofs = true)
    {
        return coordinator->attemptRegisterIfPossible(force, isAuthenticated(), registerToken(),
                                                      allowRepairCompletion, retryPendingProofs);
    }

    // Signs in and starts registering the pending token "aa", its reply held until the
    // "reg" gate opens. The request may not have reached the backend yet.
    Pending<bool> startHeldRegistration()
    {
        signIn();
        store().storePendingToken("aa");
        // The held reply is queued before attempt() runs because the task starts at once and may
        // send its request immediately. Queued later, it could miss that request, which the
        // constructor's plain success would answer.
        backend.enqueue("POST", deviceTokenPath, FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("reg"));
        return Pending<bool>(attempt());
    }

    // Queues `count` proofs by rotating the secret.
    void queueProofs(int count)
    {
        // Stops at the first failed rotation: with `count` 3 and a failure on the second, only one
        // rotation has succeeded. Proofs already pending are not cleared first.
        for (int i = 0; i < count; ++i)
            QVERIFY(identity->rotateCurrentSecret(true).ok());
    }
    int queuedProofs() { return int(identity->pendingRevocationProofs().value().size()); }
    // Counts requests, not successes, so a registration answered with an error is included.
    int registrations() const { return backend.requestCount("POST", deviceTokenPath); }
    int proofSubmissions() const { return backend.requestCount("POST", revokeProofPath); }
    QString lastRegisteredDeviceToken() const
    {
        // Empty both when nothing was sent and when the last body has no "deviceToken" string;
        // registrations() tells the two apart.
        const auto sent = backend.requests("POST", deviceTokenPath);
        return sent.isEmpty() ? QString() : sent.last().jsonObject().value("deviceToken").toString();
    }


    // Declaration order matters: members are destroyed in reverse, so the service goes first, then
    // the coordinator, then the client, and the backend last. Moving a member above something it
    // points to would leave it with a dangling pointer during teardown.
    FakeBackend backend;
    QNetworkAccessManager network;
    ManualClock clock;
    std::shared_ptr<InMemoryKeychainStore> keychainStore = std::make_shared<InMemoryKeychainStore>();
    std::shared_ptr<KeychainService> keychain;
    std::unique_ptr<InstallationIdentityService> identity;
    // Three separate stores keep the client's auth state, the coordinator's registration state and
    // the app state from seeing each other's keys.
    std::unique_ptr<UserDefaults> authDefaults{UserDefaults::inMemory()};
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<UserDefaults> appDefaults{UserDefaults::inMemory()};
    std::unique_ptr<APIClient> client;
    std::unique_ptr<DeviceTokenRegistrationCoordinator> coordinator;
    FakeNotificationPlatform platform;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<PushNotificationsService> service;
};

