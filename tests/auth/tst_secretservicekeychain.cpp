// Runs against a real Secret Service: run-with-secret-service.sh starts a private session
// bus with a throw-away gnome-keyring. Skips when none can start.
#include "harness/TestRegistry.h"
#include "net/KeychainService.h"
#include "net/SecretServiceKeychainStore.h"
#include "core/UserDefaults.h"

#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#undef signals
#include <libsecret/secret.h>

namespace {

PersistedAuthEnvelope loginEnvelope(const QString &session, const QString &revision, const QString &access)
{
    PersistedAuthEnvelope e;
    e.state = PersistedAuthEnvelope::State::Login;
    e.sessionID = session;
    e.revisionID = revision;
    e.accessToken = access;
    e.refreshToken = QStringLiteral("refresh-") + access;
    e.createdAt = 1700000000.0;
    return e;
}

// Removes an item behind the stores' backs, without touching their revision file.
void clearDirectly(const QString &service, const QString &account)
{
    static const SecretSchema schema = {"app.pellora.KeychainItem",
                                        SECRET_SCHEMA_NONE,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"revision", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    GError *error = nullptr;
    secret_password_clear_sync(&schema, nullptr, &error, "service", service.toUtf8().constData(), "account",
                               account.toUtf8().constData(), nullptr);
    if (error)
        g_error_free(error);
}

} // namespace

class TestSecretServiceKeychain : public QObject
{
    Q_OBJECT

private:
    QString m_service;
    QTemporaryDir m_state;

    QString freshService()
    {
        return QStringLiteral("app.pellora.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

private slots:
    void initTestCase()
    {
        const QByteArray unavailable = qgetenv("PELLORA_SECRET_SERVICE_UNAVAILABLE");
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No Secret Service for this test: ") + QString::fromUtf8(unavailable)));
        QString reason;
        if (!SecretServiceKeychainStore::isAvailable(&reason))
            QSKIP(qPrintable(QStringLiteral("No Secret Service answers on the session bus: ") + reason));
        QVERIFY(m_state.isValid());
    }

    void init() { m_service = freshService(); }

    void itemRoundTrip()
    {
        SecretServiceKeychainStore store(m_state.path());
        const QString account = QStringLiteral("pellora_pending_signup_intent");
        KeychainStore::Item item;
        QCOMPARE(store.read(m_service, account, &item), KeychainStatus::itemNotFound);

        QCOMPARE(store.add(m_service, account, {"first", "r1"}), KeychainStatus::success);
        QCOMPARE(store.add(m_service, account, {"again", "r9"}), KeychainStatus::duplicateItem);
        QCOMPARE(store.read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.data, QByteArray("first"));
        QCOMPARE(item.generic, QStringLiteral("r1"));

        // A fresh store (another copy of the application) reads what the Secret Service holds.
        SecretServiceKeychainStore other(m_state.path());
        QCOMPARE(other.read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.data, QByteArray("first"));

        QCOMPARE(store.update(m_service, account, {"second", "r2"}, QStringLiteral("r0")),
                 KeychainStatus::itemNotFound);
        QCOMPARE(store.update(m_service, account, {"second", "r2"}, QStringLiteral("r1")), KeychainStatus::success);
        QCOMPARE(store.update(m_service, QStringLiteral("missing"), {"x", ""}, std::nullopt),
                 KeychainStatus::itemNotFound);
        QCOMPARE(other.read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.data, QByteArray("second"));
        QCOMPARE(item.generic, QStringLiteral("r2"));

        QCOMPARE(store.remove(m_service, account), KeychainStatus::success);
        QCOMPARE(store.remove(m_service, account), KeychainStatus::itemNotFound);
        QCOMPARE(other.read(m_service, account, &item), KeychainStatus::itemNotFound);
    }

    void readsComeFromMemoryUntilTheRevisionFileMoves()
    {
        SecretServiceKeychainStore reader(m_state.path());
        SecretServiceKeychainStore writer(m_state.path());
        const QString account = KeychainService::envelopeAccount();
        QCOMPARE(writer.add(m_service, account, {"one", "r1"}), KeychainStatus::success);
        KeychainStore::Item item;
        QCOMPARE(reader.read(m_service, account, &item), KeychainStatus::success);

        // Gone from the Secret Service, but the revision file has not moved: no round trip.
        clearDirectly(m_service, account);
        QCOMPARE(reader.read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.data, QByteArray("one"));

        // A write by another copy moves the revision file; the next read asks again.
        QCOMPARE(writer.add(m_service, account, {"two", "r2"}), KeychainStatus::success);
        QCOMPARE(reader.read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.data, QByteArray("two"));
    }

    void envelopeCompareAndSwapAcrossCopies()
    {
        auto latchA = UserDefaults::inMemory(this);
        auto latchB = UserDefaults::inMemory(this);
        KeychainService a(m_service, std::make_shared<SecretServiceKeychainStore>(m_state.path()), latchA);
        KeychainService b(m_service, std::make_shared<SecretServiceKeychainStore>(m_state.path()), latchB);

        const auto first = loginEnvelope("S1", "R1", "a1");
        QCOMPARE(*a.addAuthEnvelopeIfAbsent(first).envelope, first);
        // The second copy finds the stored sign-in instead of adding its own.
        const auto rival = loginEnvelope("S2", "R2", "b1");
        QCOMPARE(*b.addAuthEnvelopeIfAbsent(rival).envelope, first);

        // Both saw R1; the first replace wins, the second loses and changes nothing.
        const auto fromA = loginEnvelope("S1", "R3", "a2");
        const auto fromB = loginEnvelope("S1", "R4", "b2");
        QVERIFY(a.replaceAuthEnvelope(fromA, QStringLiteral("R1")));
        QVERIFY(!b.replaceAuthEnvelope(fromB, QStringLiteral("R1")));
        QCOMPARE(*b.readAuthEnvelope().envelope, fromA);
        QCOMPARE(*a.readAuthEnvelope().envelope, fromA);

        const auto pair = b.loadPersistedAuthTokenPair(false);
        QVERIFY(pair);
        QCOMPARE(pair->accessToken, QStringLiteral("a2"));
        QCOMPARE(pair->revisionID, std::optional<QString>(QStringLiteral("R3")));

        b.deletePersistedAuthTokens(QStringLiteral("S1"));
        const auto after = a.readAuthEnvelope();
        QVERIFY(after.envelope);
        QCOMPARE(after.envelope->state, PersistedAuthEnvelope::State::Logout);
        QVERIFY(!a.loadPersistedAuthTokenPair(false));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSecretServiceKeychain)
#include "tst_secretservicekeychain.moc"
