// Runs against a real Secret Service: run-with-secret-service.sh starts a private session
// bus with a throw-away gnome-keyring. Skips when none can start.
#include "harness/TestRegistry.h"
#include "auth/AuthServiceFixture.h"
#include "net/KeychainService.h"
#include "net/SecretServiceKeychainStore.h"
#include "core/UserDefaults.h"

#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#undef signals
// For secret_service_encode_dbus_secret, which only the owner's unlock below needs.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

using namespace std::chrono_literals;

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

// The keyring's default collection, which the wrapper script made with this password.
const char *const keyringPassword = "pellora-test";

SecretCollection *defaultCollection(SecretService *service)
{
    return secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr,
                                            nullptr);
}

// Locks the default collection, as an automatic login leaves it.
bool lockDefaultCollection()
{
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
    SecretCollection *collection = service ? defaultCollection(service) : nullptr;
    if (!collection)
        return false;
    GList *objects = g_list_append(nullptr, collection);
    const gint locked = secret_service_lock_sync(service, objects, nullptr, nullptr, nullptr);
    g_list_free_full(objects, g_object_unref);
    g_object_unref(service);
    return locked == 1;
}

// Unlocks it as its owner would, typing the password, without the desktop's prompt (which
// cannot be shown here): through gnome-keyring's own interface for that.
bool unlockAsOwner()
{
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, nullptr);
    SecretCollection *collection = service ? defaultCollection(service) : nullptr;
    if (!collection)
        return false;
    SecretValue *password = secret_value_new(keyringPassword, -1, "text/plain");
    GVariant *secret = secret_service_encode_dbus_secret(service, password);
    GError *error = nullptr;
    GVariant *reply = g_dbus_connection_call_sync(
        g_dbus_proxy_get_connection(G_DBUS_PROXY(service)), g_dbus_proxy_get_name(G_DBUS_PROXY(service)),
        "/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
        "UnlockWithMasterPassword",
        g_variant_new("(o@(oayays))", g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection)), secret), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    secret_value_unref(password);
    g_object_unref(collection);
    g_object_unref(service);
    if (reply)
        g_variant_unref(reply);
    if (error)
        g_error_free(error);
    return reply != nullptr;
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
    // A test that locked the keyring leaves it open for the next.
    void cleanup() { QVERIFY(unlockAsOwner()); }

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

    // Reads and writes never raise the desktop's prompt: a locked keyring answers them as a
    // locked item does, and only unlock() asks. Headless, the desktop cannot show its
    // prompt, which comes to the same as the user refusing.
    void aLockedKeyringIsAskedOnlyByUnlock()
    {
        SecretServiceKeychainStore writer(m_state.path());
        const QString account = KeychainService::envelopeAccount();
        const QString absent = QStringLiteral("pellora_pending_signup_intent");
        QCOMPARE(writer.add(m_service, account, {"one", "r1"}), KeychainStatus::success);
        QVERIFY(!writer.isLocked(m_service, account));
        QVERIFY(lockDefaultCollection());

        SecretServiceKeychainStore store(m_state.path());
        KeychainStore::Item item;
        QCOMPARE(store.read(m_service, account, &item), KeychainStatus::interactionNotAllowed);
        QCOMPARE(store.update(m_service, account, {"two", "r2"}, QStringLiteral("r1")),
                 KeychainStatus::interactionNotAllowed);
        QCOMPARE(store.add(m_service, absent, {"x", ""}), KeychainStatus::interactionNotAllowed);
        QVERIFY(store.isLocked(m_service, account));
        QVERIFY(store.isLocked(m_service, absent)); // the collection a new item would go to
        QCOMPARE(store.unlock(m_service, account), KeychainStatus::interactionNotAllowed);
        QCOMPARE(store.read(m_service, account, &item), KeychainStatus::interactionNotAllowed);

        // Unlocked by its owner: nothing of the locked answers was kept, and nothing changed.
        QVERIFY(unlockAsOwner());
        QVERIFY(!store.isLocked(m_service, account));
        QCOMPARE(store.unlock(m_service, account), KeychainStatus::success);
        QCOMPARE(store.read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.data, QByteArray("one"));
        QCOMPARE(store.read(m_service, absent, &item), KeychainStatus::itemNotFound);
    }

    // An earlier run's sign-in in a keyring that is locked at this start: start-up asks the
    // desktop to unlock it, and so does the sign-in the user then starts. Neither can be
    // answered here, so the user is told to unlock the keyring; no page opens and no server
    // is asked. Once the owner unlocks it, the earlier sign-in is taken up.
    void aSignInAsksTheDesktopToUnlock()
    {
        auto earlierLatch = UserDefaults::inMemory(this);
        KeychainService earlier(m_service, std::make_shared<SecretServiceKeychainStore>(m_state.path()),
                                earlierLatch);
        QVERIFY(earlier.savePersistedAuthTokenPairIfUnchanged("stored", "stored-r", "S1", "R1", std::nullopt));
        QVERIFY(lockDefaultCollection());

        const QString service = m_service;
        const QString state = m_state.path();
        AuthServiceFixture f([service, state](AuthServiceFixture &f) {
            f.keychain = std::make_shared<KeychainService>(
                service, std::make_shared<SecretServiceKeychainStore>(state), UserDefaults::inMemory(&f.network));
            f.backend.on("GET", "/api/roleseek/me", FakeReply::json(200, accountReply()));
        });
        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(f.service->signInViaBrowser());
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isLoading(), 10000);
        QCOMPARE(f.service->errorText(), QStringLiteral("Unlock your keyring to stay signed in."));
        QCOMPARE(f.failureReasons("browser"), QStringList{"keychain_locked"});
        QVERIFY(f.opened.isEmpty());
        QCOMPARE(f.backend.requestCount(), 0);
        QVERIFY(!f.keychain->hasUnpublishedLogout());

        QVERIFY(unlockAsOwner());
        f.clock.advance(2s);
        QTRY_VERIFY_WITH_TIMEOUT(f.service->currentUser().has_value(), 5000);
        QCOMPARE(f.keychain->readAuthEnvelope().envelope->accessToken, std::optional<QString>("stored"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSecretServiceKeychain)
#include "tst_secretservicekeychain.moc"
