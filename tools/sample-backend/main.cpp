// pellora-sample-backend: serves SampleData on 127.0.0.1 for developer runs of the app.
//
//   pellora-sample-backend [--port N] [--quiet] [--appcast-build N]
//
// Prints exactly one line to stdout once it listens:
//   pellora-sample-backend listening on http://127.0.0.1:PORT
// and logs each request to stderr (unless --quiet). It binds to loopback only.

#include "FakeBackend.h"
#include "NewAccount.h"
#include "SampleData.h"
#include "SampleUpdates.h"
#include "SampleVoicePeer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Checks the port and build options before it sets anything up, then installs the replies, starts
// the optional peer and only then listens. Exit code 2 means a bad option value, 1 that the port
// could not be opened.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pellora-sample-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Loopback HTTP backend with sample data for Pellora."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not log requests."));
    const QCommandLineOption newVoiceOption(QStringLiteral("new-account-voice"),
                                            QStringLiteral("The not-yet-onboarded account is offered voice onboarding."));
    const QCommandLineOption newNoExperienceOption(
        QStringLiteral("new-account-no-experience"),
        QStringLiteral("The not-yet-onboarded account lacks the experience filter."));
    parser.addOption(portOption);
    parser.addOption(quietOption);
    const QCommandLineOption newDelayOption(QStringLiteral("new-account-delay-ms"),
                                            QStringLiteral("The not-yet-onboarded account's reads take N ms."),
                                            QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption voicePeerOption(
        QStringLiteral("voice-peer"),
        QStringLiteral("Answer voice calls with a loopback realtime peer (needs python3-aiortc)."));
    parser.addOption(voicePeerOption);
    parser.addOption(newVoiceOption);
    parser.addOption(newDelayOption);
    parser.addOption(newNoExperienceOption);
    const QCommandLineOption appcastOption(
        QStringLiteral("appcast-build"),
        QStringLiteral("The newest build /appcast.xml lists (1: nothing newer than a developer build)."),
        QStringLiteral("N"), QStringLiteral("2"));
    parser.addOption(appcastOption);
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options declared above.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // Text that is not an unsigned number fails the conversion; 70000 converts but is over the
    // limit. The limit also keeps the cast to quint16 below from cutting the value. 0 passes and
    // asks for a free port.
    if (!ok || port > 65535) {
        std::fprintf(stderr, "pellora-sample-backend: invalid --port %s\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }

    const QString appcastBuild = parser.value(appcastOption);
    bool numericBuild = false;
    // Only the success flag matters here; the feed takes the text itself.
    appcastBuild.toUInt(&numericBuild);
    if (!numericBuild) {
        std::fprintf(stderr, "pellora-sample-backend: invalid --appcast-build %s\n", qPrintable(appcastBuild));
        return 2;
    }

    // The second value is turned round, as the option says what the account lacks. A delay that is
    // not a number becomes 0.
    NewAccount::configure({parser.isSet(newVoiceOption), !parser.isSet(newNoExperienceOption),
                           parser.value(newDelayOption).toInt()});
    FakeBackend backend;
    SampleData::install(backend);
    SampleUpdates::install(backend, appcastBuild);
    // The peer belongs to the application object and is told to stop when that is destroyed. If it
    // cannot start, the backend runs on without it.
    if (parser.isSet(voicePeerOption))
        if (const auto peer = SampleVoicePeer::start(&app))
            std::fprintf(stderr, "pellora-sample-backend: realtime voice peer at %s\n", qPrintable(peer->toString()));
    // Connected before the server starts, so the first request is logged too.
    if (!parser.isSet(quietOption)) {
        QObject::connect(&backend, &FakeBackend::requestReceived, &backend,
                         [](const RecordedRequest &request) {
                             std::fprintf(stderr, "%s %s\n", qPrintable(request.method),
                                          request.target.constData());
                             std::fflush(stderr);
                         });
    }
    if (!backend.start(quint16(port))) {
        std::fprintf(stderr, "pellora-sample-backend: cannot listen on 127.0.0.1:%u: %s\n", port,
                     qPrintable(backend.errorString()));
        return 1;
    }

    // The URL is read only after a successful start, because with port 0 the real port is not
    // known earlier.
    std::fprintf(stdout, "pellora-sample-backend listening on %s\n",
                 backend.url().toString().toUtf8().constData());
    // Standard output is usually buffered in full when it goes to a pipe, so without the flush a
    // program waiting for this line might not see it while the server runs.
    std::fflush(stdout);
    return app.exec();
}
