// A locked keyring (after an automatic login, or locked by its owner) through the
// authentication service, over a keychain in memory that locks like a Secret Service and
// answers the unlock prompt as the test says: the stored sign-in at start-up, a sign-in
// through either page or by e-mail, and a keyring locked while the page is open.
#include "harness/TestRegistry.h"
#include "auth/AuthServiceFixture.h"
#include "auth/AuthCallbackRouter.h"

using namespace std::chrono_literals;

namespace {

const QString lockedText = QStringLiteral("Unlock your keyring to stay signed in.");

std::optional<QString> storedAccessToken(AuthServiceFixture &f)
{
    const auto read = f.keychain->readAuthEnvelope();
    return read.envelope ? read.envelope->accessToken : std::nullopt;
}

} // namespace

class TestAuthKeyring : public QObject
{
    Q_OBJECT

    using Fixture = AuthServiceFixture;

    // "browser" or "google": the sign-in screen's two ways in through a page; "review": the
    // e-mail sign-in, which has none.
    static void begin(Fixture &f, const QString &way, TaskWatch &watch)
    {
        if (way == u"browser")
            QVERIFY(f.service->signInViaBrowser());
        else if (way == u"review")
            watch.watch(f.service->signInWithReview(QStringLiteral("maya.chen@example.com"), QStringLiteral("pw")));
        else
            watch.watch(f.service->signInWithGoogle());
    }

    // The page's return to the application, once the page has opened.
    static bool returnFromPage(Fixture &f, const QString &way)
    {
        if (way == u"google")
            return AuthCallbackRouter::shared().deliver(QUrl(QStringLiteral("pellora://auth/google?token=t")));
        const auto &attempt = f.service->activeDesktopAuthorizationAttempt();
        return attempt && AuthCallbackRouter::shared().deliver(browserCallback(attempt->state()));
    }

private slots:
    // The user signed in on an earlier run; this time the keyring is still locked. The
    // start-up read asks once. Refused, the stored sign-in stays as it is (nothing written,
    // nothing latched), and is taken up once the keyring is unlocked some other way.
    void aLockedSignInAtStartUp_data()
    {
        QTest::addColumn<bool>("accepts");
        QTest::newRow("unlocked when asked") << true;
        QTest::newRow("refused") << false;
    }
    void aLockedSignInAtStartUp()
    {
        QFETCH(bool, accepts);
        Fixture f([accepts](Fixture &f) {
            f.storeSignIn();
            f.store->setLocked(true, accepts);
            answerSignIns(f);
        });
        QCOMPARE(f.store->unlockRequests(), 1);
        QCOMPARE(f.client->isAuthenticated(), accepts);
        QCOMPARE(f.service->isAuthenticated(), accepts);
        QVERIFY(!f.keychain->hasUnpublishedLogout());

        f.store->setLocked(false);
        f.clock.advance(2s);
        QTRY_VERIFY_WITH_TIMEOUT(f.service->currentUser().has_value(), 5000);
        QCOMPARE(storedAccessToken(f), std::optional<QString>("stored"));
        QCOMPARE(f.store->unlockRequests(), 1);
        QVERIFY(f.opened.isEmpty());
    }

    // The sign-in screen after a refused start-up (or with a keyring locked before any
    // sign-in): a sign-in asks before its page opens, or by e-mail before the server is asked.
    // Unlocked, the sign-in of the earlier run is simply back; without one, the sign-in goes on
    // and is stored. Refused, no page opens and no server is asked, and the message says what
    // is wrong.
    void signInWithALockedKeyring_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("earlierSignIn");
        QTest::addColumn<bool>("accepts");
        for (const char *way : {"browser", "google", "review"}) {
            QTest::addRow("%s, refused", way) << QString::fromLatin1(way) << true << false;
            QTest::addRow("%s, earlier sign-in back", way) << QString::fromLatin1(way) << true << true;
            QTest::addRow("%s, first sign-in", way) << QString::fromLatin1(way) << false << true;
        }
    }
    void signInWithALockedKeyring()
    {
        QFETCH(QString, way);
        QFETCH(bool, earlierSignIn);
        QFETCH(bool, accepts);
        Fixture f([earlierSignIn](Fixture &f) {
            if (earlierSignIn)
                f.storeSignIn();
            f.store->setLocked(true, false);
            answerSignIns(f);
        });
        QVERIFY(!f.service->isAuthenticated());
        const int atStartUp = f.store->unlockRequests();
        f.store->setLocked(true, accepts);
        TaskWatch watch;
        begin(f, way, watch);
        QTRY_COMPARE_WITH_TIMEOUT(f.store->unlockRequests(), atStartUp + 1, 5000);

        if (!accepts) {
            QTRY_VERIFY_WITH_TIMEOUT(!f.service->isLoading(), 5000);
            QCOMPARE(f.service->errorText(), lockedText);
            QCOMPARE(f.failureReasons(way), QStringList{"keychain_locked"});
            QVERIFY(f.opened.isEmpty());
            QCOMPARE(f.backend.requestCount(), 0);
            QVERIFY(!f.service->isAuthenticated());
        } else if (earlierSignIn) {
            QTRY_VERIFY_WITH_TIMEOUT(f.service->currentUser().has_value(), 5000);
            QVERIFY(f.opened.isEmpty());
            QVERIFY(!f.service->isLoading());
            QCOMPARE(storedAccessToken(f), std::optional<QString>("stored"));
        } else {
            if (way != u"review") {
                QTRY_COMPARE_WITH_TIMEOUT(f.opened.size(), 1, 5000);
                QVERIFY(returnFromPage(f, way));
            }
            QTRY_VERIFY_WITH_TIMEOUT(f.service->isAuthenticated(), 5000);
            QCOMPARE(storedAccessToken(f), std::optional<QString>("access-1"));
        }
        if (way != u"browser")
            QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
    }

    // Locked while the page was open: the tokens the server issued are stored once the user
    // unlocks the keyring when asked; refused, nothing is stored and the message says why.
    void keyringLockedWhileThePageIsOpen_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("accepts");
        for (const char *way : {"browser", "google"}) {
            QTest::addRow("%s, unlocked when asked", way) << QString::fromLatin1(way) << true;
            QTest::addRow("%s, refused", way) << QString::fromLatin1(way) << false;
        }
    }
    void keyringLockedWhileThePageIsOpen()
    {
        QFETCH(QString, way);
        QFETCH(bool, accepts);
        Fixture f(answerSignIns);
        TaskWatch watch;
        begin(f, way, watch);
        QCOMPARE(f.opened.size(), 1);
        f.store->setLocked(true, accepts);
        QVERIFY(returnFromPage(f, way));
        QTRY_COMPARE_WITH_TIMEOUT(f.store->unlockRequests(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isLoading(), 5000);

        QCOMPARE(f.service->isAuthenticated(), accepts);
        QCOMPARE(f.client->isAuthenticated(), accepts);
        if (accepts) {
            QCOMPARE(storedAccessToken(f), std::optional<QString>("access-1"));
            QVERIFY(f.failureReasons().isEmpty());
        } else {
            QCOMPARE(f.service->errorText(), lockedText);
            QCOMPARE(f.failureReasons(way), QStringList{"keychain_locked"});
            f.store->setLocked(false);
            QCOMPARE(f.keychain->readAuthEnvelope().status, KeychainStatus::itemNotFound);
        }
        if (way == u"google")
            QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
    }
};

PELLORA_TEST_MAIN(TestAuthKeyring)
#include "tst_authkeyring.moc"
