// The application itself (AppMain, as `pellora` runs it) started by a user who is signed in:
// a keychain holding the sample account's sign-in is handed in before anything reads it,
// in memory, since a scratch home has no Secret Service. Everything else is the real start:
// the settings file of the scratch home (a second launch finds what the first one saved),
// the loopback sample backend named by --api-base-url, and `--startup-time`, which prints
// when the first finished frame of the main window was shown: the feed's first page in
// place of its loading placeholders.
//
//   bench_startup_signed_in --api-base-url http://127.0.0.1:PORT --startup-time
// (bench/measure-startup.sh runs it.)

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
    // The sample backend takes any token.
    PersistedAuthEnvelope envelope;
    envelope.sessionID = QStringLiteral("bench-session");
    envelope.revisionID = QStringLiteral("bench-revision");
    envelope.accessToken = QStringLiteral("bench-access-token");
    envelope.refreshToken = QStringLiteral("bench-refresh-token");
    envelope.createdAt = double(QDateTime::currentSecsSinceEpoch());
    auto store = std::make_shared<InMemoryKeychainStore>();
    store->add(KeychainService::serviceName(baseURL), KeychainService::envelopeAccount(),
               KeychainStore::Item{envelope.encode(), envelope.storageRevision()});
    KeychainService::setApplicationStoreForProcess(store);
    return AppMain::run(argc, argv);
}
