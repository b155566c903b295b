// The installation identity in a real Secret Service: run-with-secret-service.sh starts a
// private session bus with a throw-away gnome-keyring. Skips when none can start.
#include "harness/TestRegistry.h"
#include "net/KeychainService.h"
#include "net/SecretServiceKeychainStore.h"
#include "push/InstallationIdentityService.h"
#include "core/UserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

class TestInstallationIdentitySecretService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_state;
    // Both launches receive this one in-memory object, so a flag set by the first is still there
    // for the second. It belongs to the test class and therefore outlives the launches that hold
    // its raw pointer.
    std::unique_ptr<UserDefaults> m_latches{UserDefaults::inMemory()};

    // One launch of the application: its own store, keychain and identity service.
    struct Launch
    {
        Launch(const QString &service, const QString &stateDirectory, UserDefaults *latches)
            : keychain(service, std::make_shared<SecretServiceKeychainStore>(stateDirectory), latches),
              identity(keychain)
        {}
        // The identity service is constructed from the keychain, and members are initialised in
        // declaration order, so keychain has to stay declared before identity.
        KeychainService keychain;
        InstallationIdentityService identity;
    };

private slots:
    void initTestCase()
    {
        const QByteArray unavailable = qgetenv("PELLORA_SECRET_SERVICE_UNAVAILABLE");
        // The variable carries the reason as text. A skip in initTestCase also keeps the test
        // functions of the class from running.
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No Secret Service for this test: ") + QString::fromUtf8(unavailable)));
        QString reason;
        if (!SecretServiceKeychainStore::isAvailable(&reason))
            QSKIP(qPrintable(QStringLiteral("No Secret Service answers on the session bus: ") + reason));
        QVERIFY(m_state.isValid());
    }

    void theIdentityAndItsProofsSurviveARestart()
    {
        // The random part keeps this run from finding items that another run left in the same
        // keyring.
        const QString service = QStringLiteral("app.pellora.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        PelloraInstallationIdentity first;
        InstallationRevocationProof proof;
        {
            // The inner scope destroys this launch before the next one is built, so the second has
            // to get the identity from the Secret Service and the state directory.
            Launch launch(service, m_state.path(), m_latches.get());
            first = launch.identity.currentIdentity().value();
            // The pair is taken before the rotation, because the current identity carries a
            // different secret afterwards.
            proof = {first.installationId, first.revocationSecret};
            QVERIFY(launch.identity.rotateCurrentSecret(true).ok());
        }
        Launch restarted(service, m_state.path(), m_latches.get());
        const auto current = restarted.identity.currentIdentity().value();
        QCOMPARE(current.installationId, first.installationId);
        QVERIFY(current.revocationSecret != first.revocationSecret);
        // Rotating with true left the old id and secret as the single pending proof, and that
        // queue has to outlast the restart too.
        QCOMPARE(restarted.identity.pendingRevocationProofs().value(), QList<InstallationRevocationProof>{proof});

        // Nothing secret lands in the store's files.
        QDirIterator files(m_state.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            QVERIFY(!content.contains(first.revocationSecret.toLatin1()));
            QVERIFY(!content.contains(current.revocationSecret.toLatin1()));
        }
    }
};

PELLORA_TEST_GUILESS_MAIN(TestInstallationIdentitySecretService)
#include "tst_installationidentity_secretservice.moc"
