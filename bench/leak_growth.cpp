// Measures whether anything grows while the app runs: signs in, refreshes the feed and the
// access token, and signs out, N times over against the loopback fake backend, printing
// the heap in use (mallinfo2), the resident size and the live QObject count at intervals.
// A steady heap and object count after the first rounds means nothing accumulates.
//
//   build-release/bench/leak_growth [rounds=2000] [refreshes per round=5] [report every=200]

#include "FakeBackend.h"
#include "analytics/AnalyticsService.h"
#include "auth/AuthService.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "jobs/JobEndpoints.h"
#include "net/APIClient.h"
#include "net/KeychainService.h"
#include "shell/ServiceWiring.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <memory>

// Qt's object hooks (qhooks_p.h): slots 3 and 4 are called for every QObject made and
// destroyed, which is how a live count is kept without Qt's private headers.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

using namespace std::chrono_literals;

std::atomic<qint64> liveObjects{0};

void objectAdded(QObject *) { ++liveObjects; }
void objectRemoved(QObject *) { --liveObjects; }

void countObjects()
{
    constexpr int addQObject = 3;
    constexpr int removeQObject = 4;
    qtHookData[addQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[removeQObject] = reinterpret_cast<quintptr>(&objectRemoved);
}

qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4 : -1;
}

QJsonObject feedPage()
{
    QJsonArray jobs;
    for (int id = 1; id <= 20; ++id)
        jobs.append(QJsonObject{{"id", id}, {"title", QStringLiteral("Job %1").arg(id)}, {"company_name", "Acme"}});
    return {{"success", true}, {"jobs", jobs}, {"total", 20}};
}

QJsonObject signedIn(int round)
{
    return {{"success", true},
            {"token", QStringLiteral("access-%1").arg(round)},
            {"refreshToken", QStringLiteral("refresh-%1").arg(round)},
            {"user", QJsonObject{{"id", 42}, {"email", "ada@example.com"}, {"name", "Ada"}}}};
}

QJsonObject account()
{
    const QJsonObject prefs{{"wantsPM", true}, {"wantsStrategyOps", false}, {"wantsPartnerships", false},
                            {"locationFilter", "us"}, {"needsSponsorship", false}};
    return {{"success", true},
            {"user", QJsonObject{{"id", 42}, {"email", "ada@example.com"}, {"preferences", prefs},
                                 {"subscription", QJsonObject{{"status", "active"}}}}}};
}

struct Options
{
    int rounds = 2000;
    int refreshes = 5;
    int every = 200;
};

// The client, sign-in and their backend as the application wires them, on a manual clock.
struct World
{
    FakeBackend backend;
    QNetworkAccessManager network;
    ManualClock clock;
    std::shared_ptr<KeychainService> keychain;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<APIClient> client;
    std::unique_ptr<AuthService> auth;

    bool start()
    {
        if (!backend.start())
            return false;
        backend.on("GET", "/api/roleseek/me", FakeReply::json(200, account()));
        backend.on("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPage()));
        backend.setDefaultHandler([](const RecordedRequest &) { return FakeReply::json(200, QJsonObject{{"success", true}}); });
        keychain = KeychainService::hermetic(std::make_shared<InMemoryKeychainStore>(), UserDefaults::inMemory(&network));
        APIClient::TestConfiguration configuration;
        configuration.session = &network;
        configuration.baseURL = backend.url().toString();
        configuration.keychainService = keychain;
        configuration.persistTokenState = true;
        configuration.authStateDefaults = defaults.get();
        configuration.clock = &clock;
        client = std::make_unique<APIClient>(configuration);
        ServiceWiring::connectClient(*client);
        AnalyticsService::shared().setDebugEventSink([](const QString &, const QVariantMap &) {});
        AuthService::Dependencies deps;
        deps.api = client.get();
        ServiceWiring::bindApplicationState(deps);
        deps.keychain = keychain.get();
        deps.clock = &clock;
        deps.resetResumeScoring = [] {};
        deps.clearPushRegistrationState = [](bool) {};
        deps.clearCrashReporterIdentity = [] {};
        deps.trackLaunchForSignedOutStart = [] {};
        deps.activateMainWindow = [] {};
        auth = std::make_unique<AuthService>(deps);
        return true;
    }
};

// One round: sign in, refresh the feed (each third refresh meets a 401 and renews the
// token first), sign out, and let an hour pass so that every timer of the round is due.
QCoro::Task<int> round(World *world, int index, int refreshes)
{
    int failures = 0;
    world->backend.enqueue("POST", "/api/auth/mobile", FakeReply::json(200, signedIn(index)));
    auto signIn = world->auth->signInWithReview(QStringLiteral("ada@example.com"), QStringLiteral("pw"));
    co_await signIn;
    failures += world->auth->isAuthenticated() ? 0 : 1;
    for (int i = 0; i < refreshes; ++i) {
        if (i % 3 == 2) {
            world->backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(401, QJsonObject{}));
            world->backend.enqueue("POST", "/api/auth/refresh",
                                   FakeReply::json(200, QJsonObject{{"token", QStringLiteral("renewed-%1-%2").arg(index).arg(i)},
                                                                    {"refreshToken", QStringLiteral("r-%1-%2").arg(index).arg(i)}}));
        }
        JobFeedFilters filters;
        filters.status = QStringLiteral("new");
        // Forced, as a pull to refresh is, so that the cache never answers.
        auto feed = JobEndpoints::getJobs(*world->client, filters, true);
        const auto page = co_await feed;
        failures += page.ok() ? 0 : 1;
    }
    world->auth->signOut(true);
    world->clock.advance(1h);
    co_return failures;
}

QCoro::Task<> run(World *world, Options options, bool *done)
{
    QTextStream out(stdout);
    out << "round,heap_in_use_bytes,resident_kib,live_qobjects,failures\n";
    int failures = 0;
    for (int i = 0; i <= options.rounds; ++i) {
        if (i % options.every == 0) {
            // Let deferred deletions run before counting.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            out << i << ',' << qint64(mallinfo2().uordblks) << ',' << residentKiB() << ',' << liveObjects.load()
                << ',' << failures << Qt::endl;
        }
        if (i == options.rounds)
            break;
        auto next = round(world, i, options.refreshes);
        failures += co_await next;
        world->backend.clearRequests();
    }
    *done = true;
}

} // namespace

int main(int argc, char **argv)
{
    countObjects();
    QCoreApplication app(argc, argv);
    Options options;
    const QStringList args = app.arguments();
    if (args.size() > 1)
        options.rounds = args[1].toInt();
    if (args.size() > 2)
        options.refreshes = args[2].toInt();
    if (args.size() > 3)
        options.every = std::max(1, args[3].toInt());

    World world;
    if (!world.start())
        qFatal("fake backend cannot listen");
    bool done = false;
    auto task = run(&world, options, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return 0;
}
