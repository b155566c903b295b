// The installation identity: its keychain record, the rotation of its revocation secret with
// the queue of proofs, validation of what is read, and the registration context built from it.
#include "harness/TestRegistry.h"
#include "push/InstallationRegistrationContext.h"
#include "net/KeychainService.h"
#include "push/InstallationIdentityService.h"
#include "net/InstallationIdentitySecureStore.h"
#include "core/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The record's key, used here to look into the keychain items directly, past the identity service.
const QString key = QStringLiteral("pellora_installation_identity_v1");
const QString idA = QStringLiteral("0f3c2d1e-4b5a-4c6d-8e7f-90a1b2c3d4e5");
// 43 is the length of 32 bytes in base64 without padding: 256 bits at 6 per character need 42.7,
// rounded up.
const QString secretA = QString(43, u'a');

// A store with switches for the failures the service must survive.
class TestSecureStore final : public InstallationIdentitySecureStore
{
public:
    // No value means that no record is stored, which the service answers by creating one;
    // unreadable storage is an error instead.
    std::optional<QString> text;
    // Counts attempts, refused ones included, so zero means that the service did not even try to
    // write.
    int saves = 0;
    bool failReads = false;
    bool failSaves = false;
    // Reads answer with something else than what was written.
    bool alterReadBack = false;

    Result<std::optional<QString>, KeychainError> loadInstallationIdentity(const QString &) override
    {
        if (failReads)
            return KeychainError::unexpectedStatus(-25291);
        // With no record yet this still answers none, so the service goes on to create one; the
        // added space then shows up in the read after the save.
        if (alterReadBack && text)
            return std::optional<QString>(*text + u' ');
        return text;
    }
    // The general save refuses, so a service that used it in place of saveInstallationIdentity
    // would fail these tests.
    bool save(const QString &, const QString &) override { return false; }
    bool saveInstallationIdentity(const QString &value, const QString &) override
    {
        ++saves;
        if (failSaves)
            return false;
        text = value;
        return true;
    }
};

// Counts up from first: fixedBytes(3, 40) holds 40, 41 and 42. Predictable bytes make the secret
// built from them predictable.
QByteArray fixedBytes(int count, char first = 0)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char(first + i);
    return bytes;
}

QJsonObject proofObject(const QString &id, const QString &secret)
{
    return {{"installationId", id}, {"revocationSecret", secret}};
}

// Compact output has no spaces, and QJsonObject keeps its keys sorted, so the order in which a
// test sets them does not matter.
QString record(const QJsonObject &object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

// A record the service accepts, which tests then spoil in one respect at a time.
QJsonObject validRecord(const QJsonArray &proofs = {})
{
    return {{"installationId", idA}, {"pendingProofs", proofs}, {"revocationSecret", secretA}, {"version", 1}};
}

// 42 letters and a digit make the required 43 characters. Numbers 0 to 9 give ten different
// secrets; 10 would repeat 0.
QString secretNumber(int n) { return QString(42, u'p') + QString::number(n % 10); }

} // namespace

class TestInstallationIdentity : public QObject
{
    Q_OBJECT

private slots:
    void theFirstIdentityIsCreatedOnceAndStoredSorted()
    {
        TestSecureStore store;
        InstallationIdentityService service(store);
        const auto first = service.currentIdentity();
        QVERIFY(first.ok());
        const auto second = service.currentIdentity();
        QCOMPARE(second.value(), first.value());
        // The second call reads the stored record instead of making another, so one save is
        // counted.
        QCOMPARE(store.saves, 1);

        const QString &id = first.value().installationId;
        QCOMPARE(id.size(), 36);
        QCOMPARE(id, id.toLower());
        QVERIFY(QRegularExpression("^[A-Za-z0-9_-]{43}$").match(first.value().revocationSecret).hasMatch());
        // The exact text matters: keys in alphabetical order, no spaces, and an empty array where
        // no proof is queued.
        QCOMPARE(*store.text,
                 QStringLiteral("{\"installationId\":\"%1\",\"pendingProofs\":[],\"revocationSecret\":\"%2\","
                                "\"version\":1}")
                     .arg(id, first.value().revocationSecret));
    }

    void theIdentitySurvivesARestart()
    {
        // A restart: new keychain and identity services over the same stored items.
        auto items = std::make_shared<InMemoryKeychainStore>();
        // The items and latches are declared outside the block and outlive the first pair of
        // services, so the second pair starts from them alone.
        std::unique_ptr<UserDefaults> latches(UserDefaults::inMemory());
        PelloraInstallationIdentity before;
        {
            auto keychain = KeychainService::hermetic(items, latches.get());
            InstallationIdentityService service(*keychain);
            // No record exists yet, so this call creates the identity and replaces its secret at
            // once, which leaves one proof in the queue.
            QVERIFY(service.rotateCurrentSecret(true).ok());
            before = service.currentIdentity().value();
        }
        auto keychain = KeychainService::hermetic(items, latches.get());
        InstallationIdentityService service(*keychain);
        QCOMPARE(service.currentIdentity().value(), before);
        QCOMPARE(service.pendingRevocationProofs().value().size(), 1);
        // Kept under the installation service, apart from the sign-in items.
        KeychainStore::Item item;
        QCOMPARE(items->read(keychain->installationServiceName(), key, &item), 0);
        QCOMPARE(items->read(keychain->serviceName(), key, &item), KeychainStatus::itemNotFound);
    }

    void aRotationQueuesTheReplacedSecret()
    {
        TestSecureStore store;
        InstallationIdentityService service(store);
        const auto old = service.currentIdentity().value();
        const auto rotated = service.rotateCurrentSecret(true).value();
        QCOMPARE(rotated.installationId, old.installationId);
        QVERIFY(rotated.revocationSecret != old.revocationSecret);
        QCOMPARE(rotated.revocationSecret.size(), 43);
        const auto queue = service.pendingRevocationProofs().value();
        // A new proof goes to the end of the queue and pairs the unchanged id with the replaced
        // secret.
        QCOMPARE(queue.last(), (InstallationRevocationProof{old.installationId, old.revocationSecret}));
        QCOMPARE(service.currentIdentity().value(), rotated);

        // Without queueing only the secret changes.
        QVERIFY(service.rotateCurrentSecret(false).ok());
        // The proof queued above is still there: rotating without queueing drops nothing.
        QCOMPARE(service.pendingRevocationProofs().value().size(), 1);
    }

    void aProofAlreadyQueuedIsNotAddedAgainEvenWithAFullQueue()
    {
        TestSecureStore store;
        QJsonArray proofs;
        for (int i = 0; i < 7; ++i)
            proofs.append(proofObject(idA, secretNumber(i)));
        proofs.append(proofObject(idA, secretA)); // the current secret
        store.text = record(validRecord(proofs));
        InstallationIdentityService service(store);
        // Seven other proofs and the current secret's fill the queue with eight. The rotation
        // needs no new entry for a proof already there, so it succeeds and the count stays at
        // eight.
        const auto rotated = service.rotateCurrentSecret(true);
        QVERIFY(rotated.ok());
        QCOMPARE(service.pendingRevocationProofs().value().size(), 8);
    }

    void aFullQueueStopsTheRotation()
    {
        TestSecureStore store;
        QJsonArray proofs;
        for (int i = 0; i < 8; ++i)
            proofs.append(proofObject(idA, secretNumber(i)));
        store.text = record(validRecord(proofs));
        InstallationIdentityService service(store);
        // None of the eight proofs is for the current secret, so its proof would be the ninth. The
        // rotation is refused before any save, and the current secret stays in use rather than
        // being replaced with no proof kept of it.
        const auto rotated = service.rotateCurrentSecret(true);
        QVERIFY(!rotated.ok());
        QCOMPARE(rotated.error(), InstallationIdentityError::PendingProofLimitReached);
        QCOMPARE(store.saves, 0);
        QCOMPARE(service.currentIdentity().value().revocationSecret, secretA);
    }

    void aRotationWithoutARecordCreatesTheIdentityFirst()
    {
        TestSecureStore store;
        int calls = 0;
        InstallationIdentityService service(store, [&calls](int count) {
            // The first call's bytes start at 40, the second's at 80, so the two secrets differ.
            // The last byte is 80 + 31 = 111, still within a signed char.
            return std::optional<QByteArray>(fixedBytes(count, char(++calls * 40)));
        });
        const auto rotated = service.rotateCurrentSecret(true).value();
        // One call for the secret first created and one for its replacement.
        QCOMPARE(calls, 2);
        const auto queue = service.pendingRevocationProofs().value();
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.first().installationId, rotated.installationId);
        QVERIFY(queue.first().revocationSecret != rotated.revocationSecret);
        // Both steps end in one write, so no state between them is stored.
        QCOMPARE(store.saves, 1);
    }

    void theSecretIsUrlSafeBase64OfThirtyTwoRandomBytes()
    {
        TestSecureStore store;
        InstallationIdentityService service(store, [](int count) { return std::optional<QByteArray>(fixedBytes(count)); });
        // Bytes 0, 1 and 2 encode as AAEC. The last two, 30 and 31, give Hh8, and the padding sign
        // that would make 44 characters is left off.
        QCOMPARE(service.currentIdentity().value().revocationSecret,
                 QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8"));
    }

    void randomFailuresWriteNothing_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("length");
        QTest::newRow("generator fails") << true << 32;
        // 31 bytes would encode to 42 characters, one fewer than a valid secret.
        QTest::newRow("short answer") << false << 31;
    }
    void randomFailuresWriteNothing()
    {
        QFETCH(bool, fails);
        QFETCH(int, length);
        TestSecureStore store;
        InstallationIdentityService service(store, [=](int) {
            return fails ? std::nullopt : std::optional<QByteArray>(fixedBytes(length));
        });
        // Both failures are reported alike, and rotating without a record needs random bytes too,
        // so neither call gets as far as saving.
        QCOMPARE(service.currentIdentity().error(), InstallationIdentityError::RandomGenerationFailed);
        QCOMPARE(service.rotateCurrentSecret(true).error(), InstallationIdentityError::RandomGenerationFailed);
        QCOMPARE(store.saves, 0);
    }

    void confirmingRemovesOnlyAQueuedProof()
    {
        TestSecureStore store;
        const QJsonArray proofs{proofObject(idA, secretNumber(1)), proofObject(idA, secretNumber(2)),
                                proofObject(idA, secretNumber(3))};
        store.text = record(validRecord(proofs));
        InstallationIdentityService service(store);
        // Confirming a proof that is not queued succeeds without a write, so a confirmation may be
        // repeated.
        QVERIFY(service.confirmRevocationProof({idA, secretNumber(9)}).ok());
        QCOMPARE(store.saves, 0);
        QVERIFY(service.confirmRevocationProof({idA, secretNumber(2)}).ok());
        QCOMPARE(store.saves, 1);
        const auto queue = service.pendingRevocationProofs().value();
        QCOMPARE(queue, (QList<InstallationRevocationProof>{{idA, secretNumber(1)}, {idA, secretNumber(3)}}));
        // Nothing stored: nothing to confirm, and an empty queue.
        TestSecureStore empty;
        InstallationIdentityService fresh(empty);
        QVERIFY(fresh.confirmRevocationProof({idA, secretA}).ok());
        QVERIFY(fresh.pendingRevocationProofs().value().isEmpty());
        QCOMPARE(empty.saves, 0);
    }

    void anInvalidRecordIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("stored");
        QJsonObject longSecret = validRecord();
        longSecret["revocationSecret"] = QString(44, u'a');
        QJsonObject version2 = validRecord();
        version2["version"] = 2;
        QJsonObject badId = validRecord();
        badId["installationId"] = QStringLiteral("not-a-uuid");
        QJsonArray nine;
        // One more than the eight the queue holds.
        for (int i = 0; i < 9; ++i)
            nine.append(proofObject(idA, secretNumber(i)));
        QJsonObject noProofs = validRecord();
        noProofs.remove("pendingProofs");
        // The secret is well formed, so the id "x" is what makes the proof bad. One bad proof
        // spoils the whole record.
        QJsonArray badProof{proofObject(QStringLiteral("x"), secretA)};
        QTest::newRow("44-character secret") << record(longSecret);
        QTest::newRow("version 2") << record(version2);
        QTest::newRow("id not a UUID") << record(badId);
        QTest::newRow("nine proofs") << record(validRecord(nine));
        QTest::newRow("missing key") << record(noProofs);
        QTest::newRow("bad proof") << record(validRecord(badProof));
        QTest::newRow("not JSON") << QStringLiteral("{");
    }
    void anInvalidRecordIsNeverReplaced()
    {
        QFETCH(QString, stored);
        TestSecureStore store;
        store.text = stored;
        InstallationIdentityService service(store);
        // All four calls report the same error and none writes. Creating a fresh record in its
        // place would lose the installation id and the proofs still queued.
        const auto corrupt = InstallationIdentityError::CorruptSecureState;
        QCOMPARE(service.currentIdentity().error(), corrupt);
        QCOMPARE(service.rotateCurrentSecret(true).error(), corrupt);
        QCOMPARE(service.pendingRevocationProofs().error(), corrupt);
        QCOMPARE(service.confirmRevocationProof({idA, secretA}).error(), corrupt);
        QCOMPARE(store.saves, 0);
        QCOMPARE(*store.text, stored);
    }

    void anUppercaseIdIsStillValid()
    {
        TestSecureStore store;
        QJsonObject upper = validRecord();
        upper["installationId"] = idA.toUpper();
        store.text = record(upper);
        InstallationIdentityService service(store);
        // The id comes back as stored, not lowercased, though new ones are created in lower case.
        QCOMPARE(service.currentIdentity().value().installationId, idA.toUpper());
    }

    void storageFailures_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("unreadable store") << 0;
        QTest::newRow("save refused") << 1;
        QTest::newRow("read-back differs") << 2;
    }
    void storageFailures()
    {
        QFETCH(int, failure);
        TestSecureStore store;
        store.failReads = failure == 0;
        store.failSaves = failure == 1;
        store.alterReadBack = failure == 2;
        InstallationIdentityService service(store);
        // The store is empty, so creating the identity has to read, save and read back; each row
        // breaks one of these steps and ends in the same error.
        QCOMPARE(service.currentIdentity().error(), InstallationIdentityError::SecureStorageUnavailable);
    }

    void theHashIsSha256OfTheSecretText()
    {
        const PelloraInstallationIdentity identity{idA, QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQ")};
        // The hash is taken over the 43 characters as text, not over the bytes they encode, and
        // written as 64 lowercase hex digits.
        QCOMPARE(identity.revocationSecretHash(),
                 QStringLiteral("46a2199782c8827f0ac56f503be9d39efee97f40a736b92cc7d7c5f825cfd851"));
    }

    void descriptionsNeverShowTheSecret()
    {
        const PelloraInstallationIdentity identity{idA, secretA};
        QCOMPARE(identity.description(),
                 QStringLiteral("PelloraInstallationIdentity(installationId: %1, revocationSecret: <redacted>)").arg(idA));
        const InstallationRevocationProof proof{idA, secretA};
        QCOMPARE(proof.description(),
                 QStringLiteral("InstallationRevocationProof(installationId: %1, revocationSecret: <redacted>)").arg(idA));
        QString logged;
        // The temporary QDebug is destroyed at the end of the statement, which makes sure its text
        // is in logged before the check.
        QDebug(&logged) << identity << proof;
        QVERIFY(!logged.contains(secretA));
    }

    void theEntitlementNamesTheEnvironment_data()
    {
        QTest::addColumn<QVariant>("entitlement");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("failure");
        // Letter case does not matter, and development maps to the name sandbox. The message for
        // "Staging" shows the value lowercased too.
        QTest::newRow("development") << QVariant("development") << "sandbox" << "";
        QTest::newRow("Development") << QVariant("Development") << "sandbox" << "";
        QTest::newRow("PRODUCTION") << QVariant("PRODUCTION") << "production" << "";
        QTest::newRow("staging") << QVariant("Staging") << ""
                                 << "The signed app has an unsupported APNs environment entitlement: staging.";
        QTest::newRow("none") << QVariant() << "" << "The signed app has no APNs environment entitlement.";
    }
    void theEntitlementNamesTheEnvironment()
    {
        QFETCH(QVariant, entitlement);
        QFETCH(QString, environment);
        QFETCH(QString, failure);
        SignedAPNSEnvironmentResolver resolver;
        // The rows hold a QVariant, so an invalid one marks a missing entitlement and is turned
        // into nullopt.
        resolver.readEntitlement = [entitlement]() -> std::optional<QVariant> {
            if (!entitlement.isValid())
                return std::nullopt;
            return entitlement;
        };
        const auto resolved = resolver.resolve();
        if (failure.isEmpty())
            QCOMPARE(resolved.value(), environment);
        else
            QCOMPARE(resolved.error().description(), failure);
    }

    void aLinuxBuildHasNoPushEnvironment()
    {
        // With readEntitlement left at its default no entitlement is found, so the error is the
        // missing kind, not the unsupported one.
        QCOMPARE(SignedAPNSEnvironmentResolver().resolve().error().kind,
                 SignedAPNSEnvironmentError::Kind::MissingEntitlement);
    }

    void theContextCarriesTheIdentityAndTheBuild()
    {
        TestSecureStore store;
        InstallationIdentityService service(store);
        SignedAPNSEnvironmentResolver resolver;
        resolver.readEntitlement = [] { return QVariant("production"); };
        // The version is trimmed and the number 42 becomes the text "42".
        const auto context = InstallationRegistrationContext::current(service, resolver,
                                                                      {{"version", " 1.2.3 \n"}, {"build", 42}});
        QVERIFY(context.ok());
        const auto identity = service.currentIdentity().value();
        // The context holds the hash, not the secret. The identity read afterwards matches because
        // building the context created and stored it.
        QCOMPARE(context.value(), (InstallationRegistrationContext{identity.installationId, "dmg", "1.2.3", "42",
                                                                   identity.revocationSecretHash(), "production"}));
    }

    void contextFailures_data()
    {
        QTest::addColumn<QVariantMap>("metadata");
        QTest::addColumn<bool>("entitled");
        QTest::addColumn<int>("expected"); // 0 missing metadata, 1 environment
        // A blank or overlong version counts as missing, like a build that is not there.
        QTest::newRow("blank version") << QVariantMap{{"version", "   "}, {"build", "7"}} << true << 0;
        QTest::newRow("65-character version") << QVariantMap{{"version", QString(65, u'1')}, {"build", "7"}} << true << 0;
        QTest::newRow("no build") << QVariantMap{{"version", "1.0"}} << true << 0;
        QTest::newRow("no entitlement") << QVariantMap{{"version", "1.0"}, {"build", "7"}} << false << 1;
    }
    void contextFailures()
    {
        QFETCH(QVariantMap, metadata);
        QFETCH(bool, entitled);
        QFETCH(int, expected);
        TestSecureStore store;
        InstallationIdentityService service(store);
        SignedAPNSEnvironmentResolver resolver;
        // Without the entitlement the resolver keeps its default reader, which finds none.
        if (entitled)
            resolver.readEntitlement = [] { return QVariant("development"); };
        const auto context = InstallationRegistrationContext::current(service, resolver, metadata);
        QVERIFY(!context.ok());
        // The error is a variant of two types, so the expected number picks which alternative has
        // to be present; std::get throws on the wrong one.
        if (expected == 0)
            QCOMPARE(std::get<InstallationIdentityError>(context.error()), InstallationIdentityError::MissingAppMetadata);
        else
            QVERIFY(std::holds_alternative<SignedAPNSEnvironmentError>(context.error()));
        // The identity is created before anything else is checked.
        QVERIFY(store.text.has_value());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestInstallationIdentity)
#include "tst_installationidentity.moc"
