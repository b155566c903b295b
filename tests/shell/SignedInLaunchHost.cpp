// The application itself (AppMain, as `pellora` runs it) for a user whose sign-in is
// stored: a keychain holding a session for the --api-base-url origin is handed in, in
// memory, before anything reads it, since a test or scratch home has no Secret Service.
// Everything else is the real start, with the arguments given: the settings file of the
// home (a second launch finds what the first one saved) and the backend named by
// --api-base-url, which takes any token. Two programs are built from this file:
//
//   pellora_signed_in_host: tst_signedinscreenshot runs it with --screenshot against a
//     loopback backend;
//   bench_startup_signed_in --api-base-url http://127.0.0.1:PORT --startup-time: prints when
//     the first finished frame of the main window was shown, the feed's first page in place
//     of its loading placeholders (bench/measure-startup.sh runs it).

#include "net/KeychainService.h"
#include "net/KeychainStore.h"
#include "net/PersistedAuthEnvelope.h"
#include "shell/AppMain.h"

#include <QDateTime>
#include <QtQml/qqmlextensionplugin.h>

#include <cstring>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

int main(int argc, char *argv[])
{
    QString baseURL;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--api-base-url") == 0)
            baseURL = QString::fromLocal8Bit(argv[i + 1]);
    }
    PersistedAuthEnvelope envelope;
    envelope.sessionID = QStringLiteral("stored-session");
    envelope.revisionID = QStringLiteral("stored-revision");
    envelope.accessToken = QStringLiteral("stored-access-token");
    envelope.refreshToken = QStringLiteral("stored-refresh-token");
    envelope.createdAt = double(QDateTime::currentSecsSinceEpoch());
    auto store = std::make_shared<InMemoryKeychainStore>();
    store->add(KeychainService::serviceName(baseURL), KeychainService::envelopeAccount(),
               KeychainStore::Item{envelope.encode(), envelope.storageRevision()});
    KeychainService::setApplicationStoreForProcess(store);
    return AppMain::run(argc, argv);
}
