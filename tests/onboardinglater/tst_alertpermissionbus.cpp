#include "harness/StandInNotificationServer.h"
#include "harness/TestRegistry.h"

#include "LaterFixture.h"
#include "onboardinglater/AlertsStepViewModel.h"
#include "push/DeviceTokenRegistrationCoordinator.h"
#include "push/InstallationIdentityService.h"
#include "push/LinuxRemoteNotificationPlatform.h"
#include "push/PushNotificationsService.h"

#include <QDBusConnection>

// The alerts step's permission request through the real push service and this desktop's
// platform, on a private session bus: with a notification server it counts as allowed,
// without one the step reports an unknown state and goes on, and nothing opens settings.
class TestAlertPermissionBus : public QObject
{
    Q_OBJECT

    struct World
    {
        // The members below are handed pointers or references to earlier ones, so they are
        // declared in order of dependence; destruction runs backwards and takes the step first and
        // the fixture last.
        LaterFixture fixture;
        std::unique_ptr<InstallationIdentityService> identity;
        std::unique_ptr<UserDefaults> pushDefaults{UserDefaults::inMemory()};
        std::unique_ptr<DeviceTokenRegistrationCoordinator> coordinator;
        LinuxRemoteNotificationPlatform platform;
        std::unique_ptr<PushNotificationsService> push;
        std::unique_ptr<AlertsStepViewModel> step;
        int continues = 0;

        World()
        {
            identity = std::make_unique<InstallationIdentityService>(*fixture.client.keychain);
            DeviceTokenRegistrationCoordinator::Options options;
            options.identityService = identity.get();
            options.clock = &fixture.clock;
            coordinator = std::make_unique<DeviceTokenRegistrationCoordinator>(
                DeviceTokenRegistrationStore(*pushDefaults, &fixture.clock), options);
            PushNotificationsService::Dependencies dependencies;
            dependencies.api = fixture.client.client.get();
            dependencies.coordinator = coordinator.get();
            dependencies.platform = &platform;
            dependencies.appState = fixture.store.get();
            dependencies.clock = &fixture.clock;
            push = std::make_unique<PushNotificationsService>(dependencies);

            // An empty favourites list is scripted before the step appears, which gives
            // requestAlerts() a definite scope status to wait for.
            fixture.client.backend.on("GET", favoritesPath,
                                      FakeReply::json(200, QJsonObject{{"success", true}, {"companies", QJsonArray{}}}));
            AlertsStepViewModel::Dependencies d;
            d.store = fixture.store.get();
            d.permission = AlertPermissionAccess::desktop(*push);
            d.host.boundSettings = [] { return NotificationSettingsSelection{QStringLiteral("realtime"), false, false}; };
            d.host.onContinue = [this] { ++continues; };
            step = std::make_unique<AlertsStepViewModel>(std::move(d));
        }

        // Drives the step from appearing to going on, and returns the first completion event, or a
        // default one if none was recorded.
        ClientFixture::Event requestAlerts()
        {
            step->appear();
            // QTRY_COMPARE contains a plain `return;`, which won't compile in a function that
            // returns a value, hence the lambda. A failure leaves only the lambda and the code
            // below still runs.
            [&] { QTRY_COMPARE(step->favoriteScopeStatus(), FavoriteAlertScopeStatus::Empty); }();
            step->enableAlerts();
            [&] { QTRY_COMPARE(continues, 1); }();
            const auto events = fixture.events("onboarding_push_permission_completed");
            return events.isEmpty() ? ClientFixture::Event{} : events.constFirst();
        }
    };

private slots:
    void initTestCase()
    {
        // The variable's value is itself the reason shown for the skip.
        if (qEnvironmentVariableIsSet("PELLORA_SESSION_BUS_UNAVAILABLE"))
            QSKIP(qPrintable(qEnvironmentVariable("PELLORA_SESSION_BUS_UNAVAILABLE")));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void withoutAServerTheStepGoesOn()
    {
        World w;
        const auto event = w.requestAlerts();
        QCOMPARE(event.properties.value("granted").toBool(), false);
        // A missing property also reads as false above, so this comparison is the one that shows
        // the event was really recorded.
        QCOMPARE(event.properties.value("source").toString(), QStringLiteral("unknown_status"));
        QVERIFY(!w.step->isRequesting());
    }

    void aServerOnTheBusCountsAsAllowed()
    {
        // Declared before the World so that the server is on the bus when the permission is read,
        // and is still there while the World is torn down.
        StandInNotificationServerOnBus server;
        QVERIFY(server.isRegistered());

        World w;
        const auto event = w.requestAlerts();
        QCOMPARE(event.properties.value("granted").toBool(), true);
        QCOMPARE(event.properties.value("source").toString(), QStringLiteral("already_authorized"));
    }
};

PELLORA_TEST_MAIN(TestAlertPermissionBus)
#include "tst_alertpermissionbus.moc"
