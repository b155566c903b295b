// Measures the request pipeline against a bare QNetworkAccessManager GET of the same
// loopback reply, and the decoding of a large account reply against a bare parse of the
// same bytes, in the same run. Prints each time and the ratio to its baseline.
//
//   build-release/bench/bench_apiclient [calls=2000] [decodes=2000]

#include "FakeBackend.h"
#include "auth/PelloraUserResponse.h"
#include "net/APIClient.h"
#include "core/UserDefaults.h"

#include <QCoroNetworkReply>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

// The two arrays are each used twice: 60 states for `usStates` and `caProvinces`, 40 functions for
// `wantedJobFunctions` and `experienceRanges`. That puts 200 strings in the reply, so array
// decoding carries much of the work.
QJsonObject largeAccountReply()
{
    QJsonArray states;
    for (int i = 0; i < 60; ++i)
        states.append(QStringLiteral("S%1").arg(i));
    QJsonArray functions;
    for (int i = 0; i < 40; ++i)
        functions.append(QStringLiteral("function_%1").arg(i));
    const QJsonObject preferences{{"wantsPM", true}, {"wantsStrategyOps", true}, {"wantsPartnerships", false},
                                  {"locationFilter", "us"}, {"needsSponsorship", false},
                                  {"wantedJobFunctions", functions}, {"usStates", states},
                                  {"caProvinces", states}, {"experienceRanges", functions},
                                  {"discoveryPreferenceRevision", 12}};
    const QJsonObject user{{"id", 42}, {"email", "ada@example.com"}, {"name", "Ada"},
                           {"preferences", preferences}, {"subscription", QJsonObject{{"status", "active"}}},
                           {"feature_flags", QJsonObject{{"voiceV3", true}}}, {"onboarding_completed", true}};
    return QJsonObject{{"success", true}, {"user", user}};
}

// Filled by `runCalls` through a pointer, so it must outlive that coroutine. The times are totals
// for a whole round, in nanoseconds, and start at the largest value so that the first round's
// `std::min` always replaces them.
struct Timing
{
    qint64 pipelineNs = std::numeric_limits<qint64>::max();
    qint64 bareNs = std::numeric_limits<qint64>::max();
    int failures = 0;
    bool done = false;
};

// Each call is awaited before the next is made, so the result is the summed latency of `calls`
// requests with no overlap. Failures are added to the caller's count and do not stop the loop, so
// a failed call's time is still in the total.
QCoro::Task<qint64> pipelineCalls(APIClient *client, int calls, int *failures)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i) {
        auto call = client->makeRequest<QJsonObject>(QStringLiteral("/api/ping"));
        const auto result = co_await call;
        *failures += result.ok() ? 0 : 1;
    }
    co_return timer.nsecsElapsed();
}

// The floor: the same GET through the same manager, the body parsed as JSON.
QCoro::Task<qint64> bareCalls(QNetworkAccessManager *network, QUrl url, int calls, int *failures)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i) {
        QNetworkRequest request(url);
        // The same token that `main` gives the client.
        request.setRawHeader("Authorization", "Bearer access");
        QNetworkReply *reply = network->get(request);
        co_await reply;
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        *failures += reply->error() == QNetworkReply::NoError && document.isObject() ? 0 : 1;
        // The caller owns the reply. The coroutine may be resumed from within the reply's own
        // finished signal, so deletion is left to the event loop.
        reply->deleteLater();
    }
    co_return timer.nsecsElapsed();
}

// Warms both up, then alternates them and keeps the best round of each.
QCoro::Task<> runCalls(APIClient *client, QNetworkAccessManager *network, QUrl url, int calls, Timing *timing)
{
    // Warm-up failures are dropped, so the printed count covers the measured rounds alone. The
    // warm-up is a tenth of a round: 200 calls for 2000, none for fewer than 10.
    int ignored = 0;
    auto warmPipeline = pipelineCalls(client, calls / 10, &ignored);
    co_await warmPipeline;
    auto warmBare = bareCalls(network, url, calls / 10, &ignored);
    co_await warmBare;
    for (int round = 0; round < 3; ++round) {
        auto bare = bareCalls(network, url, calls, &timing->failures);
        const qint64 bareNs = co_await bare;
        timing->bareNs = std::min(timing->bareNs, bareNs);
        auto pipeline = pipelineCalls(client, calls, &timing->failures);
        const qint64 pipelineNs = co_await pipeline;
        timing->pipelineNs = std::min(timing->pipelineNs, pipelineNs);
    }
    // Set before quitting, because a quit with no event loop running has no effect; `main` reads
    // the flag to know whether to start one.
    timing->done = true;
    QCoreApplication::quit();
}

// Gives the mean over all runs, not a best round: 5,000,000 ns over 2000 runs is 2.5 us.
template<typename F>
double microsecondsPerRun(int runs, F &&work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work();
    return timer.nsecsElapsed() / 1000.0 / runs;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    const int decodes = argc > 2 ? QByteArray(argv[2]).toInt() : 2000;
    QTextStream out(stdout);

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/ping", FakeReply::json(200, QJsonObject{{"success", true}}));
    QNetworkAccessManager network;
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    APIClient::TestConfiguration configuration;
    configuration.session = &network;
    configuration.baseURL = backend.url().toString();
    // The client is handed the addresses of `network` and `defaults`, so both are declared before
    // it and destroyed after it.
    configuration.authStateDefaults = defaults.get();
    APIClient client(configuration);
    client.setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);

    Timing timing;
    const QUrl pingUrl(backend.url().toString() + QStringLiteral("/api/ping"));
    // The task starts at once and runs until its first suspension; dropping the returned object
    // does not cancel it. The rest proceeds inside `app.exec()`, while the locals passed by
    // pointer stay alive in `main`.
    runCalls(&client, &network, pingUrl, calls, &timing);
    if (!timing.done)
        app.exec();
    // Best round's total to microseconds per call: 400,000,000 ns over 2000 calls is 200 us.
    const double pipelineUs = timing.pipelineNs / 1000.0 / calls;
    const double bareUs = timing.bareNs / 1000.0 / calls;
    out << "pipeline: " << calls << " sequential calls on loopback, " << pipelineUs << " us per call; bare GET "
        << bareUs << " us; pipeline / bare GET = " << QString::number(pipelineUs / bareUs, 'f', 2) << " ("
        << timing.failures << " failures)\n";

    const QByteArray body = QJsonDocument(largeAccountReply()).toJson(QJsonDocument::Compact);
    int decoded = 0;
    // A good parse adds 0 and a bad one takes 1 away, so the result is used and `decoded` reaches
    // `decodes` only if every parse and every decode succeeded.
    const double parseUs = microsecondsPerRun(decodes, [&] {
        decoded += QJsonDocument::fromJson(body).isObject() ? 0 : -1;
    });
    const double decodeUs = microsecondsPerRun(decodes, [&] {
        decoded += Json::decode<PelloraUserResponse>(body).ok() ? 1 : 0;
    });
    out << "decode: " << body.size() << "-byte account reply, " << decodeUs << " us per decode; bare parse "
        << parseUs << " us; decode / bare parse = " << QString::number(decodeUs / parseUs, 'f', 2) << " ("
        << decoded << "/" << decodes << " decoded)\n";
    return 0;
}
