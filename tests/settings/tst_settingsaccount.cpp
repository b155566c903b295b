// The account card over the real push layer and client on the loopback backend: a failed
// deletion's one line and its kept key, Cancel forgetting the key, and the sign-out that
// withdraws this installation with the credentials captured before they are cleared, once
// however often it is pressed.

#include "harness/TestRegistry.h"
#include "push/PushFixture.h"

#include "auth/AuthEndpoints.h"
#include "settings/SettingsAccountModel.h"

#include <QTest>

namespace {

const QString accountPath = QStringLiteral("/api/roleseek/account");

} // namespace

class TestSettingsAccount : public QObject
{
    Q_OBJECT

    struct World
    {
        PushFixture push;
        QStringList signOuts;
        int retries = 0;
        std::unique_ptr<SettingsAccountModel> account;

        World()
        {
            push.signIn();
            AccountDeletion::Dependencies deletion;
            deletion.beginLogout = AccountDeletion::coordinatorLogout(*push.coordinator);
            APIClient *client = push.client.get();
            deletion.deleteAccount = [client](QString key) { return AuthEndpoints::deleteAccount(*client, std::move(key)); };
            deletion.signOut = [this](bool established) { signOuts << QStringLiteral("deleted %1").arg(established); };
            deletion.track = [](const QString &) {};
            deletion.defaults = push.appDefaults.get();
            AccountSignOut::Dependencies signOut;
            signOut.coordinator = push.coordinator.get();
            signOut.api = client;
            signOut.signOut = [this, client] {
                signOuts << QStringLiteral("signed out");
                client->clearTokens(false);
            };
            signOut.retryRegistration = [this]() -> QCoro::Task<> {
                ++retries;
                co_return;
            };
            account = std::make_unique<SettingsAccountModel>(std::move(deletion), std::move(signOut));
        }

        QList<QByteArray> keys() const
        {
            QList<QByteArray> sent;
            for (const auto &request : push.backend.requests("DELETE", accountPath))
                sent << request.header("Idempotency-Key");
            return sent;
        }
    };

private slots:
    void aFailedDeletionSaysSoAndARetryRepeatsTheKey();
    void cancelForgetsTheKey_data();
    void cancelForgetsTheKey();
    void twoQuickSignOutsRunOne_data();
    void twoQuickSignOutsRunOne();
};

void TestSettingsAccount::aFailedDeletionSaysSoAndARetryRepeatsTheKey()
{
    World w;
    w.push.backend.on("DELETE", accountPath, FakeReply::json(500, QJsonObject{{"error", "Database exploded at row 7"}}));
    w.account->confirmDelete(); // the confirmation is not open: nothing happens
    QCOMPARE(w.push.backend.requestCount("DELETE", accountPath), 0);

    w.account->openDeleteConfirmation();
    w.account->confirmDelete();
    QVERIFY(w.account->isDeleting());
    w.account->confirmDelete(); // a second press while it runs
    QTRY_VERIFY(!w.account->isDeleting());
    QCOMPARE(w.account->deleteError(), QStringLiteral("Failed to delete account. Please try again."));
    QVERIFY(w.account->showDeleteConfirmation());
    QVERIFY(!w.push.coordinator->isSigningOut());

    w.account->confirmDelete();
    QVERIFY(w.account->deleteError().isEmpty());
    QTRY_VERIFY(!w.account->isDeleting());
    const auto keys = w.keys();
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.at(1), keys.at(0));
    QVERIFY(w.signOuts.isEmpty());
    QVERIFY(w.push.client->isAuthenticated());
}

void TestSettingsAccount::cancelForgetsTheKey_data()
{
    QTest::addColumn<bool>("byCancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("the account signed out elsewhere") << false;
}

// Cancel, or the account leaving while the screen is kept, forgets the failed attempt: its
// message, its confirmation and its key. An accepted deletion leaves no confirmation open
// for the next account.
void TestSettingsAccount::cancelForgetsTheKey()
{
    QFETCH(bool, byCancel);
    World w;
    w.push.backend.enqueue("DELETE", accountPath,
                           {FakeReply::json(500, QJsonObject{}),
                            FakeReply::json(200, QJsonObject{{"success", true}, {"status", "accepted"}, {"deletion_id", "d1"}})});
    w.account->openDeleteConfirmation();
    w.account->confirmDelete();
    QTRY_VERIFY(!w.account->deleteError().isEmpty());
    if (byCancel)
        w.account->cancelDelete();
    else
        w.account->forgetAccount();
    QVERIFY(!w.account->showDeleteConfirmation());
    QVERIFY(w.account->deleteError().isEmpty());

    w.account->openDeleteConfirmation();
    w.account->confirmDelete();
    QTRY_COMPARE(w.signOuts, QStringList{"deleted 1"});
    QVERIFY(!w.account->isDeleting()); // not "Deleting..." for good
    QVERIFY2(!w.account->showDeleteConfirmation(), "no confirmation left ready to press");
    w.account->confirmDelete();
    const auto keys = w.keys();
    QCOMPARE(keys.size(), 2);
    QVERIFY(keys.at(1) != keys.at(0));
}

void TestSettingsAccount::twoQuickSignOutsRunOne_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("signed in") << true;
    QTest::newRow("no sign-in to capture") << false;
}

void TestSettingsAccount::twoQuickSignOutsRunOne()
{
    QFETCH(bool, signedIn);
    World w;
    if (!signedIn)
        w.push.client->clearTokens(false);
    w.push.backend.on("DELETE", deviceTokenPath, FakeReply::json(200, QJsonObject{{"success", true}}));
    w.account->signOut();
    QVERIFY(w.account->isSigningOut());
    w.account->signOut();
    QTRY_VERIFY_WITH_TIMEOUT(!w.account->isSigningOut(), 10000);
    QCOMPARE(w.signOuts, QStringList{"signed out"});
    QCOMPARE(w.retries, 1);
    // The installation is withdrawn only with the captured sign-in.
    QCOMPARE(w.push.backend.requestCount("DELETE", deviceTokenPath), signedIn ? 1 : 0);
    QVERIFY(!w.push.coordinator->isSigningOut());
}

PELLORA_TEST_GUILESS_MAIN(TestSettingsAccount)
#include "tst_settingsaccount.moc"
