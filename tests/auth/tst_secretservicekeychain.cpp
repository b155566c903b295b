// Runs against a real Secret Service: run-with-secret-service.sh starts a private session
// bus with a throw-away gnome-keyring. Skips when none can start.
#include "harness/TestRegistry.h"
#include "auth/AuthServiceFixture.h"
#include "net/APIClient.h"
#include "net/KeychainService.h"
#include "net/SecretServiceKeychainStore.h"
#include "core/UserDefaults.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <csignal>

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

// Removes an item behind the stores' backs, as a keyring manager does.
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

// Deletes the default collection, as on a desktop that never made a login keyring.
bool deleteDefaultCollection()
{
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
    SecretCollection *collection = service ? defaultCollection(service) : nullptr;
    const bool deleted = collection && secret_collection_delete_sync(collection, nullptr, nullptr);
    if (collection)
        g_object_unref(collection);
    if (service)
        g_object_unref(service);
    return deleted;
}

// Makes the default collection again, with the wrapper's password, as its owner would in the
// desktop's prompt: through gnome-keyring's own interface, without that prompt.
bool recreateDefaultCollection()
{
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, nullptr);
    if (!service)
        return false;
    GDBusConnection *bus = g_dbus_proxy_get_connection(G_DBUS_PROXY(service));
    const char *const owner = g_dbus_proxy_get_name(G_DBUS_PROXY(service));
    SecretValue *password = secret_value_new(keyringPassword, -1, "text/plain");
    GVariant *secret = secret_service_encode_dbus_secret(service, password);
    secret_value_unref(password);
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Collection.Label", g_variant_new_string("Login"));
    GVariant *made = g_dbus_connection_call_sync(
        bus, owner, "/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
        "CreateWithMasterPassword", g_variant_new("(a{sv}@(oayays))", &properties, secret), G_VARIANT_TYPE("(o)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    GVariant *aliased = nullptr;
    if (made) {
        const gchar *path = nullptr;
        g_variant_get(made, "(&o)", &path);
        aliased = g_dbus_connection_call_sync(bus, owner, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                                              "SetAlias", g_variant_new("(so)", "default", path), nullptr,
                                              G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        g_variant_unref(made);
    }
    if (aliased)
        g_variant_unref(aliased);
    g_object_unref(service);
    return aliased != nullptr;
}

// The process id of the keyring daemon that owns the Secret Service's name.
qint64 keyringProcess()
{
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return 0;
    GVariant *reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixProcessID",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        nullptr);
    g_object_unref(bus);
    if (!reply)
        return 0;
    guint pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    return pid;
}

// The keyring daemon stopped (SIGSTOP) while it lives: it takes every call and answers none.
class StoppedKeyring
{
public:
    StoppedKeyring() : m_pid(keyringProcess())
    {
        if (m_pid > 0 && ::kill(pid_t(m_pid), SIGSTOP) == 0)
            m_stopped = true;
    }
    ~StoppedKeyring() { resume(); }
    bool stopped() const { return m_stopped; }
    void resume()
    {
        if (std::exchange(m_stopped, false))
            ::kill(pid_t(m_pid), SIGCONT);
    }

private:
    qint64 m_pid;
    bool m_stopped = false;
};

// A store that has read what the keyring holds of `service`.
std::shared_ptr<SecretServiceKeychainStore> readyStore(const QString &state, const QString &service,
                                                       std::chrono::milliseconds deadline =
                                                           SecretServiceKeychainStore::defaultCallDeadline)
{
    auto store = std::make_shared<SecretServiceKeychainStore>(state, deadline);
    store->awaitFirstAnswer(service, 10s);
    return store;
}

QByteArray dataOf(KeychainStore &store, const QString &service, const QString &account)
{
    KeychainStore::Item item;
    const int status = store.read(service, account, &item);
    return status == KeychainStatus::success ? item.data : QByteArray::number(status);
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
        auto store = readyStore(m_state.path(), m_service);
        const QString account = QStringLiteral("pellora_pending_signup_intent");
        KeychainStore::Item item;
        QCOMPARE(store->read(m_service, account, &item), KeychainStatus::itemNotFound);

        QCOMPARE(store->add(m_service, account, {"first", "r1"}), KeychainStatus::success);
        QCOMPARE(store->add(m_service, account, {"again", "r9"}), KeychainStatus::duplicateItem);
        QCOMPARE(store->read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.data, QByteArray("first"));
        QCOMPARE(item.generic, QStringLiteral("r1"));
        QVERIFY(store->awaitSaved(10s));

        // A fresh store (another copy of the application) reads what the Secret Service holds.
        auto other = readyStore(m_state.path(), m_service);
        QCOMPARE(other->read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.data, QByteArray("first"));

        QCOMPARE(store->update(m_service, account, {"second", "r2"}, QStringLiteral("r0")),
                 KeychainStatus::itemNotFound);
        QCOMPARE(store->update(m_service, account, {"second", "r2"}, QStringLiteral("r1")), KeychainStatus::success);
        QCOMPARE(store->update(m_service, QStringLiteral("missing"), {"x", ""}, std::nullopt),
                 KeychainStatus::itemNotFound);
        QVERIFY(store->awaitSaved(10s));
        QTRY_COMPARE_WITH_TIMEOUT(dataOf(*other, m_service, account), QByteArray("second"), 10000);
        QCOMPARE(other->read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.generic, QStringLiteral("r2"));

        QCOMPARE(store->remove(m_service, account), KeychainStatus::success);
        QCOMPARE(store->remove(m_service, account), KeychainStatus::itemNotFound);
        QVERIFY(store->awaitSaved(10s));
        QTRY_COMPARE_WITH_TIMEOUT(other->read(m_service, account, nullptr), KeychainStatus::itemNotFound, 10000);
    }

    // The stored sign-in is followed, not a file of this copy's: an item removed behind the
    // store's back (the user, in a keyring manager) or written by a copy with another runtime
    // folder is read again, and a signed-in client signs out.
    void aChangeInTheKeyringItselfIsFollowed()
    {
        auto latch = UserDefaults::inMemory(this);
        auto keychain = std::make_shared<KeychainService>(m_service, readyStore(m_state.path(), m_service), latch);
        APIClient::TestConfiguration configuration;
        configuration.keychainService = keychain;
        configuration.persistTokenState = true;
        APIClient client(configuration);
        QVERIFY(client.setTokens("a1", "r1"));
        QVERIFY(client.isAuthenticated());

        QTemporaryDir elsewhere;
        auto otherCopy = readyStore(elsewhere.path(), m_service);
        QTRY_COMPARE_WITH_TIMEOUT(otherCopy->read(m_service, KeychainService::envelopeAccount(), nullptr),
                                  KeychainStatus::success, 10000);
        clearDirectly(m_service, KeychainService::envelopeAccount());
        QTRY_VERIFY_WITH_TIMEOUT(!client.isAuthenticated(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(otherCopy->read(m_service, KeychainService::envelopeAccount(), nullptr),
                                  KeychainStatus::itemNotFound, 10000);
    }

    void envelopeCompareAndSwapAcrossCopies()
    {
        auto latchA = UserDefaults::inMemory(this);
        auto latchB = UserDefaults::inMemory(this);
        auto storeA = readyStore(m_state.path(), m_service);
        auto storeB = readyStore(m_state.path(), m_service);
        KeychainService a(m_service, storeA, latchA);
        KeychainService b(m_service, storeB, latchB);

        const auto first = loginEnvelope("S1", "R1", "a1");
        QCOMPARE(*a.addAuthEnvelopeIfAbsent(first).envelope, first);
        QVERIFY(storeA->awaitSaved(10s));
        QTRY_VERIFY_WITH_TIMEOUT(b.readAuthEnvelope().envelope == first, 10000);
        // The second copy finds the stored sign-in instead of adding its own.
        const auto rival = loginEnvelope("S2", "R2", "b1");
        QCOMPARE(*b.addAuthEnvelopeIfAbsent(rival).envelope, first);

        // Both saw R1 and both replace it: the keyring takes one, and both copies end with it.
        const auto fromA = loginEnvelope("S1", "R3", "a2");
        const auto fromB = loginEnvelope("S1", "R4", "b2");
        QVERIFY(a.replaceAuthEnvelope(fromA, QStringLiteral("R1")));
        QVERIFY(b.replaceAuthEnvelope(fromB, QStringLiteral("R1")));
        QVERIFY(storeA->awaitSaved(10s));
        QVERIFY(storeB->awaitSaved(10s));
        QTRY_VERIFY_WITH_TIMEOUT(a.readAuthEnvelope().envelope == b.readAuthEnvelope().envelope, 10000);
        const auto won = *a.readAuthEnvelope().envelope;
        QVERIFY(won == fromA || won == fromB);
        KeychainService fresh(m_service, readyStore(m_state.path(), m_service), UserDefaults::inMemory(this));
        QVERIFY(fresh.readAuthEnvelope().envelope == won);
        // One that saw the winner cannot replace what it did not see.
        QVERIFY(!b.replaceAuthEnvelope(fromB, QStringLiteral("R1")));

        const auto pair = b.loadPersistedAuthTokenPair(false);
        QVERIFY(pair);
        QCOMPARE(pair->accessToken, *won.accessToken);
        QCOMPARE(pair->revisionID, won.revisionID);

        b.deletePersistedAuthTokens(QStringLiteral("S1"));
        QVERIFY(storeB->awaitSaved(10s));
        QTRY_VERIFY_WITH_TIMEOUT(a.readAuthEnvelope().envelope
                                     && a.readAuthEnvelope().envelope->state == PersistedAuthEnvelope::State::Logout,
                                 10000);
        QVERIFY(!a.loadPersistedAuthTokenPair(false));
    }

    // A keyring that takes calls and answers none (its daemon stopped) holds no caller: a start
    // goes on signed out well before one libsecret call would have given up (25 s), says the
    // keyring does not answer, and takes up the stored sign-in once the keyring answers.
    void aStartOnAStoppedKeyringGoesOnSignedOut()
    {
        auto earlierLatch = UserDefaults::inMemory(this);
        auto earlierStore = readyStore(m_state.path(), m_service);
        KeychainService earlier(m_service, earlierStore, earlierLatch);
        QVERIFY(earlier.savePersistedAuthTokenPairIfUnchanged("stored", "stored-r", "S1", "R1", std::nullopt));
        QVERIFY(earlierStore->awaitSaved(10s));

        StoppedKeyring stopped;
        QVERIFY(stopped.stopped());
        QElapsedTimer started;
        started.start();
        auto latch = UserDefaults::inMemory(this);
        auto keychain = std::make_shared<KeychainService>(
            m_service, std::make_shared<SecretServiceKeychainStore>(m_state.path(), 1s), latch);
        APIClient::TestConfiguration configuration;
        configuration.keychainService = keychain;
        configuration.persistTokenState = true;
        configuration.loadPersistedTokenState = true;
        APIClient client(configuration);
        QVERIFY2(started.elapsed() < 5000, qPrintable(QString::number(started.elapsed())));
        QVERIFY(!client.isAuthenticated());
        QVERIFY(!keychain->standing().read);
        QTRY_VERIFY_WITH_TIMEOUT(!keychain->standing().answering, 10000);

        stopped.resume();
        QTRY_VERIFY_WITH_TIMEOUT(client.isAuthenticated(), 20000);
        QCOMPARE(client.authSessionSnapshot().accessToken, std::optional<QString>("stored"));
    }

    // Signing out while the keyring does not answer drops the tokens at once; the keyring
    // is told of the sign-out once it answers again, and until then the change stands unsaved.
    void aSignOutWhileTheKeyringIsStoppedIsSavedOnceItAnswers()
    {
        auto latch = UserDefaults::inMemory(this);
        auto store = readyStore(m_state.path(), m_service, 1s);
        auto keychain = std::make_shared<KeychainService>(m_service, store, latch);
        APIClient::TestConfiguration configuration;
        configuration.keychainService = keychain;
        configuration.persistTokenState = true;
        APIClient client(configuration);
        QVERIFY(client.setTokens("a1", "r1"));
        QVERIFY(store->awaitSaved(10s));

        StoppedKeyring stopped;
        QVERIFY(stopped.stopped());
        QElapsedTimer started;
        started.start();
        client.clearTokens();
        QVERIFY2(started.elapsed() < 5000, qPrintable(QString::number(started.elapsed())));
        QVERIFY(!client.isAuthenticated());
        QTRY_VERIFY_WITH_TIMEOUT(!keychain->standing().answering && keychain->standing().unsaved, 20000);

        stopped.resume();
        QVERIFY(store->awaitSaved(20s));
        QTemporaryDir elsewhere;
        KeychainService fresh(m_service, readyStore(elsewhere.path(), m_service), UserDefaults::inMemory(this));
        const auto stored = fresh.readAuthEnvelope();
        QVERIFY(stored.envelope);
        QCOMPARE(stored.envelope->state, PersistedAuthEnvelope::State::Logout);
    }

    // Reads and writes never raise the desktop's prompt: a locked keyring answers them as a
    // locked item does, and only unlock() asks. Headless, the desktop cannot show its
    // prompt, which comes to the same as the user refusing.
    void aLockedKeyringIsAskedOnlyByUnlock()
    {
        auto writer = readyStore(m_state.path(), m_service);
        const QString account = KeychainService::envelopeAccount();
        const QString absent = QStringLiteral("pellora_pending_signup_intent");
        QCOMPARE(writer->add(m_service, account, {"one", "r1"}), KeychainStatus::success);
        QVERIFY(writer->awaitSaved(10s));
        QVERIFY(!writer->isLocked(m_service, account));
        QVERIFY(lockDefaultCollection());

        auto store = readyStore(m_state.path(), m_service);
        KeychainStore::Item item;
        QCOMPARE(store->read(m_service, account, &item), KeychainStatus::interactionNotAllowed);
        QCOMPARE(store->update(m_service, account, {"two", "r2"}, QStringLiteral("r1")),
                 KeychainStatus::interactionNotAllowed);
        QCOMPARE(store->add(m_service, absent, {"x", ""}), KeychainStatus::interactionNotAllowed);
        QVERIFY(store->isLocked(m_service, account));
        QVERIFY(store->isLocked(m_service, absent)); // the collection a new item would go to
        QCOMPARE(store->unlock(m_service, account), KeychainStatus::interactionNotAllowed);
        QCOMPARE(store->read(m_service, account, &item), KeychainStatus::interactionNotAllowed);

        // Unlocked by its owner: nothing of the locked answers was kept, and nothing changed.
        QVERIFY(unlockAsOwner());
        QTRY_VERIFY_WITH_TIMEOUT(!store->isLocked(m_service, account), 10000);
        QCOMPARE(store->unlock(m_service, account), KeychainStatus::success);
        QCOMPARE(store->read(m_service, account, &item), KeychainStatus::success);
        QCOMPARE(item.data, QByteArray("one"));
        QCOMPARE(store->read(m_service, absent, &item), KeychainStatus::itemNotFound);
    }

    // A keyring with no default collection: writing a new item would raise the desktop's
    // prompt to make one, so it stands as locked and only unlock() asks (headless, as a user
    // who dismisses it). Once the owner has made one, the item is written.
    void aKeyringWithNoCollectionIsAskedOnlyByUnlock()
    {
        const QString account = KeychainService::envelopeAccount();
        QVERIFY(deleteDefaultCollection());
        auto store = readyStore(m_state.path(), m_service);
        QVERIFY(store->isLocked(m_service, account));
        QCOMPARE(store->add(m_service, account, {"one", "r1"}), KeychainStatus::interactionNotAllowed);
        QCOMPARE(store->unlock(m_service, account), KeychainStatus::interactionNotAllowed);
        QVERIFY(!store->standing(m_service).unsaved);

        QVERIFY(recreateDefaultCollection());
        QTRY_VERIFY_WITH_TIMEOUT(!store->isLocked(m_service, account), 10000);
        QCOMPARE(store->add(m_service, account, {"one", "r1"}), KeychainStatus::success);
        QVERIFY(store->awaitSaved(10s));
        QCOMPARE(dataOf(*readyStore(m_state.path(), m_service), m_service, account), QByteArray("one"));
    }

    // An earlier run's sign-in in a keyring that is locked at this start: start-up asks the
    // desktop to unlock it, and so does the sign-in the user then starts. Neither can be
    // answered here, so the user is told to unlock the keyring; no page opens and no server
    // is asked. Once the owner unlocks it, the earlier sign-in is taken up.
    void aSignInAsksTheDesktopToUnlock()
    {
        auto earlierLatch = UserDefaults::inMemory(this);
        auto earlierStore = readyStore(m_state.path(), m_service);
        KeychainService earlier(m_service, earlierStore, earlierLatch);
        QVERIFY(earlier.savePersistedAuthTokenPairIfUnchanged("stored", "stored-r", "S1", "R1", std::nullopt));
        QVERIFY(earlierStore->awaitSaved(10s));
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
        QTRY_VERIFY_WITH_TIMEOUT(f.service->currentUser().has_value(), 15000);
        QCOMPARE(f.keychain->readAuthEnvelope().envelope->accessToken, std::optional<QString>("stored"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSecretServiceKeychain)
#include "tst_secretservicekeychain.moc"
