// The keychain items of the installation identity: their own service, the copy out of the
// place older versions used, and the write that absorbs a racing writer.
#include "harness/TestRegistry.h"
#include "net/KeychainService.h"
#include "push/InstallationIdentityService.h"
#include "core/UserDefaults.h"

#include <QDir>
#include <QTemporaryDir>

#include <QtTest>

#include <functional>

namespace {

// Tests that seed or inspect the inner store directly must use the same account as the calls
// through KeychainService, or the two would look at different items.
const QString identityAccount = QStringLiteral("pellora_installation_identity_v1");

// Items in memory with hooks that may answer in the store's place.
class ScriptedKeychainStore final : public KeychainStore
{
public:
    // A hook that returns a status replaces the store's answer, and the inner store is not
    // touched. An unset hook, or one that returns nullopt, lets the call through, so a test can
    // fail one service and leave the other working.
    std::function<std::optional<int>(const QString &service)> readHook;
    std::function<std::optional<int>(const QString &service)> addHook;
    std::function<std::optional<int>(const QString &service)> updateHook;
    // Both counters go up before the hook is asked, so they count attempts, including those a hook
    // answers with a failure.
    int updates = 0;
    int adds = 0;

    int read(const QString &service, const QString &account, Item *out) override
    {
        if (readHook)
            if (auto status = readHook(service))
                return *status;
        return inner.read(service, account, out);
    }
    int add(const QString &service, const QString &account, const Item &item) override
    {
        ++adds;
        if (addHook)
            if (auto status = addHook(service))
                return *status;
        return inner.add(service, account, item);
    }
    int update(const QString &service, const QString &account, const Item &item,
               const std::optional<QString> &matchGeneric) override
    {
        ++updates;
        if (updateHook)
            if (auto status = updateHook(service))
                return *status;
        return inner.update(service, account, item, matchGeneric);
    }
    int remove(const QString &service, const QString &account) override { return inner.remove(service, account); }

    // Public so that tests can seed and inspect items without running the hooks or moving the
    // counters.
    InMemoryKeychainStore inner;
};

struct Fixture
{
    // The keychain gets the shared store and a raw pointer to the latches, so both must be
    // declared before it. Destruction runs in reverse order, which keeps the latches alive until
    // the keychain is gone.
    Fixture() : keychain(QStringLiteral("app.test.auth"), items, latches.get()) {}
    QString installation() const { return keychain.installationServiceName(); }

    std::unique_ptr<UserDefaults> latches{UserDefaults::inMemory()};
    std::shared_ptr<ScriptedKeychainStore> items = std::make_shared<ScriptedKeychainStore>();
    KeychainService keychain;
};

} // namespace

class TestKeychainInstallationIdentity : public QObject
{
    Q_OBJECT

private slots:
    void savedItemsLiveUnderTheInstallationService()
    {
        Fixture f;
        QCOMPARE(f.installation(), QStringLiteral("app.test.auth.installation.dmg"));
        QVERIFY(f.keychain.saveInstallationIdentity("first", identityAccount));
        QVERIFY(f.keychain.saveInstallationIdentity("second", identityAccount));
        // The first save has to add the item; the second finds it and updates it in place, so the
        // count stays at one.
        QCOMPARE(f.items->adds, 1);
        QCOMPARE(f.keychain.loadInstallationIdentity(identityAccount).value(), std::optional<QString>("second"));
        KeychainStore::Item item;
        // The base service name, without the installation suffix, must stay empty: a save does not
        // write to the older place.
        QCOMPARE(f.items->inner.read(f.keychain.serviceName(), identityAccount, &item), KeychainStatus::itemNotFound);
        // An account without an item is a successful read holding an empty optional, not an error.
        QVERIFY(!f.keychain.loadInstallationIdentity(QStringLiteral("other")).value());
    }

    void anOlderItemIsCopiedIntoPlace()
    {
        Fixture f;
        // Seeding through the inner store puts the item under the base service name, where a save
        // through the keychain would not place it. Status 0 means success.
        QCOMPARE(f.items->inner.add(f.keychain.serviceName(), identityAccount, {"older", {}}), 0);
        QCOMPARE(f.keychain.loadInstallationIdentity(identityAccount).value(), std::optional<QString>("older"));
        KeychainStore::Item copied;
        QCOMPARE(f.items->inner.read(f.installation(), identityAccount, &copied), 0);
        QCOMPARE(copied.data, QByteArray("older"));
        KeychainStore::Item left;
        QCOMPARE(f.items->inner.read(f.keychain.serviceName(), identityAccount, &left), 0); // stays where it was
    }

    void aFailedCopyFailsTheRead()
    {
        Fixture f;
        QCOMPARE(f.items->inner.add(f.keychain.serviceName(), identityAccount, {"older", {}}), 0);
        // Refuses just the add under the installation service, which is the write that copies the
        // older item.
        f.items->addHook = [&f](const QString &service) -> std::optional<int> {
            return service == f.installation() ? std::optional(KeychainStatus::notAvailable) : std::nullopt;
        };
        const auto read = f.keychain.loadInstallationIdentity(identityAccount);
        // The older value was readable, yet the caller gets an error instead of "older": a value
        // that could not be copied into place is not handed out.
        QVERIFY(!read.ok());
        QCOMPARE(read.error(), KeychainError::unexpectedStatus(-25291));
    }

    void readFailures_data()
    {
        // The same status counts differently by place. A locked item in the older place reads as
        // no item, while a locked item in the installation place is an error; an unavailable store
        // is an error in both.
        QTest::addColumn<bool>("inOlderPlace");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fails");
        QTest::newRow("locked item in the older place") << true << KeychainStatus::interactionNotAllowed << false;
        QTest::newRow("older place unavailable") << true << KeychainStatus::notAvailable << true;
        QTest::newRow("installation place unavailable") << false << KeychainStatus::notAvailable << true;
        QTest::newRow("locked installation item") << false << KeychainStatus::interactionNotAllowed << true;
    }
    void readFailures()
    {
        QFETCH(bool, inOlderPlace);
        QFETCH(int, status);
        QFETCH(bool, fails);
        Fixture f;
        const QString failing = inOlderPlace ? f.keychain.serviceName() : f.installation();
        // The place that is not failing falls through to an empty inner store, so the result
        // depends on the one status under test. Capturing by copy keeps the hook independent of
        // the locals.
        f.items->readHook = [=](const QString &service) -> std::optional<int> {
            return service == failing ? std::optional(status) : std::nullopt;
        };
        const auto read = f.keychain.loadInstallationIdentity(identityAccount);
        QCOMPARE(!read.ok(), fails);
        if (fails)
            QCOMPARE(read.error(), KeychainError::unexpectedStatus(status));
        else
            QVERIFY(!read.value());
    }

    void itemsThatAreNotTextAreInvalid_data()
    {
        QTest::addColumn<bool>("inOlderPlace");
        QTest::newRow("installation place") << false;
        QTest::newRow("older place") << true;
    }
    void itemsThatAreNotTextAreInvalid()
    {
        QFETCH(bool, inOlderPlace);
        Fixture f;
        const QString service = inOlderPlace ? f.keychain.serviceName() : f.installation();
        // The bytes 0xff and 0xfe cannot occur in valid UTF-8, so decoding has to fail. The length
        // is given explicitly, and the check covers the older place as well, where bad data must
        // not be copied as if it were text.
        QCOMPARE(f.items->inner.add(service, identityAccount, {QByteArray("\xff\xfe", 2), {}}), 0);
        QCOMPARE(f.keychain.loadInstallationIdentity(identityAccount).error(), KeychainError::invalidData());
    }

    void aRacingWriterIsAbsorbed()
    {
        Fixture f;
        // The item appears between the update and the add.
        f.items->addHook = [&f](const QString &service) -> std::optional<int> {
            // Goes to the inner store directly, so the hook does not call itself. Returning
            // duplicateItem then tells the keychain that another writer came first.
            f.items->inner.add(service, identityAccount, {"theirs", {}});
            return KeychainStatus::duplicateItem;
        };
        QVERIFY(f.keychain.saveInstallationIdentity("ours", identityAccount));
        // The sequence is update (no item yet), add (duplicate), update (replaces "theirs"), which
        // makes two updates and leaves "ours" as the stored value.
        QCOMPARE(f.items->updates, 2);
        QCOMPARE(f.keychain.loadInstallationIdentity(identityAccount).value(), std::optional<QString>("ours"));
    }

    void otherWriteFailuresAreReported()
    {
        Fixture f;
        f.items->updateHook = [](const QString &) -> std::optional<int> { return KeychainStatus::notAvailable; };
        QVERIFY(!f.keychain.saveInstallationIdentity("value", identityAccount));
        // An add follows an update that found no item. Another update failure ends the save at
        // once, so the add counter stays at zero.
        QCOMPARE(f.items->adds, 0);
    }

    // With no Secret Service the identity follows the sign-in: one identity, kept in memory
    // for the whole run and never written to a file; the next start makes a new one.
    void withoutASecretServiceTheIdentityLastsTheRun()
    {
        QTemporaryDir home;
        const QString state = home.filePath(QStringLiteral("keychain"));
        // Each call builds a new store for the same path, which stands for a fresh start of the
        // application.
        const auto start = [&] {
            return KeychainService::desktopStore(SecretServicePresence::absent(QStringLiteral("none in this test")),
                                                 state);
        };
        std::unique_ptr<UserDefaults> latches{UserDefaults::inMemory()};
        // Both runs share the service name, the path and the latches, so an identity that carried
        // over would have to come from something kept outside the store object.
        KeychainService firstRun(QStringLiteral("app.test.auth"), start(), latches.get());
        InstallationIdentityService identities(firstRun);
        const auto identity = identities.currentIdentity();
        QVERIFY(identity.ok());
        // A second call must return the identity made by the first; otherwise each caller in the
        // run would see a different installation.
        QCOMPARE(identities.currentIdentity().value().installationId, identity.value().installationId);

        KeychainService nextRun(QStringLiteral("app.test.auth"), start(), latches.get());
        const auto next = InstallationIdentityService(nextRun).currentIdentity();
        QVERIFY(next.ok());
        QVERIFY(next.value().installationId != identity.value().installationId);
        // The state directory must not even be created. The listing below includes hidden entries,
        // so a dot file elsewhere in the temporary home would be noticed too.
        QVERIFY(!QDir(state).exists());
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestKeychainInstallationIdentity)
#include "tst_keychaininstallationidentity.moc"
