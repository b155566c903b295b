// Measures the request pipeline's overhead per call against the loopback fake backend, and
// the decoding of a large account reply. Prints one line per measurement.
//
//   build/bench/bench_apiclient [calls=2000] [decodes=2000]

#include "FakeBackend.h"
#include "auth/PelloraUserResponse.h"
#include "net/APIClient.h"
#include "core/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTextStream>

namespace {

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

QCoro::Task<> runCalls(APIClient *client, int calls, qint64 *elapsedNs, int *failures, bool *done)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i) {
        auto call = client->makeRequest<QJsonObject>(QStringLiteral("/api/ping"));
        const auto result = co_await call;
        *failures += result.ok() ? 0 : 1;
    }
    *elapsedNs = timer.nsecsElapsed();
    *done = true;
    QCoreApplication::quit();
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
    configuration.authStateDefaults = defaults.get();
    APIClient client(configuration);
    client.setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);

    qint64 elapsedNs = 0;
    int failures = 0;
    bool done = false;
    runCalls(&client, calls, &elapsedNs, &failures, &done);
    if (!done)
        app.exec();
    out << "pipeline: " << calls << " sequential calls on loopback, " << (elapsedNs / 1000.0 / calls)
        << " us per call (" << failures << " failures)\n";

    const QByteArray body = QJsonDocument(largeAccountReply()).toJson(QJsonDocument::Compact);
    QElapsedTimer timer;
    timer.start();
    int decoded = 0;
    for (int i = 0; i < decodes; ++i)
        decoded += Json::decode<PelloraUserResponse>(body).ok() ? 1 : 0;
    out << "decode: " << body.size() << "-byte account reply, " << (timer.nsecsElapsed() / 1000.0 / decodes)
        << " us per decode (" << decoded << "/" << decodes << " decoded)\n";
    return 0;
}
