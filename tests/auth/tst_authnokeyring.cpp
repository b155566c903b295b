// Signing in on a desktop with no Secret Service: the sign-in holds for this run in memory
// only, the user is told once why the next start will ask again, signing out leaves nothing
// behind, and a desktop with a keyring sees none of it. Each run's settings are files in a
// folder of the test's own, so that what reached the disk can be read back.
#include "harness/TestRegistry.h"
#include "auth/AuthServiceFixture.h"
#include "auth/AuthCallbackRouter.h"

#include <QDirIterator>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// One start of the application on a desktop with no Secret Service, its settings in `home`.
struct RunWithoutKeyring
{
    explicit RunWithoutKeyring(const QString &home)
        : latches(std::make_unique<UserDefaults>(home + QStringLiteral("/config/keychain-latches.json"))),
          f([this, home](AuthServiceFixture &f) {
              f.keychain = std::make_shared<KeychainService>(
                  QStringLiteral("app.test.auth"),
                  KeychainService::desktopStore(SecretServicePresence::absent(QStringLiteral("none in this test")),
                                                home + QStringLiteral("/keychain")),
                  latches.get());
              f.defaults = std::make_unique<UserDefaults>(home + QStringLiteral("/config/auth-state.json"));
              answerSignIns(f);
          })
    {}

    std::unique_ptr<UserDefaults> latches;
    AuthServiceFixture f;
};

// Signs in "browser" (the page and its return) or "review" (e-mail and password).
void signIn(AuthServiceFixture &f, const QString &way)
{
    if (way == u"review") {
        auto task = f.service->signInWithReview(QStringLiteral("maya.chen@example.com"),
                                                QStringLiteral("pellora-sample"));
        Q_UNUSED(task);
    } else {
        QVERIFY(f.service->signInViaBrowser());
        const auto &attempt = f.service->activeDesktopAuthorizationAttempt();
        QVERIFY(attempt);
        QVERIFY(AuthCallbackRouter::shared().deliver(browserCallback(attempt->state())));
    }
    QTRY_VERIFY_WITH_TIMEOUT(f.service->isAuthenticated(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!f.service->isLoading(), 5000);
}

// The files under `home` whose bytes hold a token the server issued.
QStringList filesHoldingTokens(const QString &home)
{
    UserDefaults::flushAll();
    QStringList found;
    QDirIterator files(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (bytes.contains("access-1") || bytes.contains("refresh-1"))
            found.append(file.fileName());
    }
    return found;
}

// A keyring whose standing the test sets, told to its observers as the Secret Service's
// store tells it: the keyring read or not, answering or not, changes saved or not.
class StandingKeychainStore final : public InMemoryKeychainStore
{
public:
    Standing standing(const QString &) const override { return m_standing; }
    void onChange(QObject *context, std::function<void()> changed) override
    {
        m_observers.append({context, std::move(changed)});
    }
    void set(Standing standing)
    {
        m_standing = standing;
        for (const auto &[context, changed] : std::as_const(m_observers)) {
            if (context)
                changed();
        }
    }

private:
    Standing m_standing;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_observers;
};

QStringList keychainMessages;

void keepKeychainMessages(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArrayView(context.category) == "app.pellora.desktop.keychain")
        keychainMessages.append(message);
}

} // namespace

class TestAuthNoKeyring : public QObject
{
    Q_OBJECT

private slots:
    void signsInForThisRunOnly_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("browser") << QStringLiteral("browser");
        QTest::newRow("e-mail") << QStringLiteral("review");
    }
    // Signed in, with nothing of the sign-in in any file; the next start asks again. The
    // only keychain line of the whole run is the one that says why.
    void signsInForThisRunOnly()
    {
        QFETCH(QString, way);
        QTemporaryDir home;
        keychainMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepKeychainMessages);
        {
            RunWithoutKeyring run(home.path());
            AuthServiceFixture &f = run.f;
            QVERIFY(!f.service->isAuthenticated());
            signIn(f, way);
            QVERIFY(f.client->isAuthenticated());
            QVERIFY(f.service->errorText().isEmpty());
            QVERIFY(f.failureReasons().isEmpty());
            QCOMPARE(filesHoldingTokens(home.path()), QStringList());
            QVERIFY(!QDir(home.filePath(QStringLiteral("keychain"))).exists());
        }
        qInstallMessageHandler(previous);
        QCOMPARE(keychainMessages.size(), 1);
        QVERIFY(keychainMessages.first().startsWith(QStringLiteral("No Secret Service:")));

        RunWithoutKeyring next(home.path());
        QVERIFY(!next.f.client->isAuthenticated());
        QVERIFY(!next.f.service->isAuthenticated());
        QVERIFY(next.f.service->noKeyringNotice().isEmpty());
    }

    // Told at the first sign-in of the run, before the signed-in screens are shown; read,
    // it is gone, and a second sign-in in the same run says nothing more.
    void theNoticeIsShownOnce()
    {
        QTemporaryDir home;
        RunWithoutKeyring run(home.path());
        AuthServiceFixture &f = run.f;
        QVERIFY(f.service->noKeyringNotice().isEmpty());
        QString noticeWhenSignedIn;
        QObject::connect(f.service.get(), &AuthService::isAuthenticatedChanged, f.service.get(),
                         [&] { noticeWhenSignedIn = f.service->noKeyringNotice(); });
        QSignalSpy changes(f.service.get(), &AuthService::noKeyringNoticeChanged);
        signIn(f, QStringLiteral("browser"));
        QCOMPARE(noticeWhenSignedIn, AuthService::noKeyringNoticeText());
        QCOMPARE(f.service->noKeyringNotice(), AuthService::noKeyringNoticeText());
        QVERIFY(f.service->noKeyringNotice().contains(QStringLiteral("gnome-keyring")));

        f.service->acknowledgeNoKeyringNotice();
        QVERIFY(f.service->noKeyringNotice().isEmpty());
        f.service->signOut(false);
        signIn(f, QStringLiteral("review"));
        QVERIFY(f.service->noKeyringNotice().isEmpty());
        QCOMPARE(changes.count(), 2);
    }

    // Signing out leaves no token in the client or in the memory that stood for the keyring.
    void signOutClearsTheMemory()
    {
        QTemporaryDir home;
        RunWithoutKeyring run(home.path());
        AuthServiceFixture &f = run.f;
        signIn(f, QStringLiteral("browser"));
        QVERIFY(f.keychain->readAuthEnvelope().envelope->accessToken.has_value());

        f.service->signOut(false);
        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.client->isAuthenticated());
        const auto stored = f.keychain->readAuthEnvelope();
        QCOMPARE(stored.status, KeychainStatus::success);
        QVERIFY(!stored.envelope->accessToken && !stored.envelope->refreshToken);
        QVERIFY(!f.keychain->loadPersistedAuthTokenPair(false));
        QVERIFY(!f.keychain->hasUnpublishedLogout());
        QCOMPARE(filesHoldingTokens(home.path()), QStringList());
    }

    // With a keyring nothing changes: the sign-in is stored there and no notice is given.
    void aKeyringKeepsTheSignInWithoutANotice()
    {
        AuthServiceFixture f(answerSignIns);
        QSignalSpy changes(f.service.get(), &AuthService::noKeyringNoticeChanged);
        signIn(f, QStringLiteral("browser"));
        QCOMPARE(f.keychain->readAuthEnvelope().envelope->accessToken, std::optional<QString>("access-1"));
        QVERIFY(f.service->noKeyringNotice().isEmpty());
        QCOMPARE(changes.count(), 0);
    }

    // A keyring that missed its deadline is told while that stands: at the start (the saved
    // sign-in could not be read, so the user is signed out for now), or with a change of the
    // sign-in it has not taken. A keyring only slow to answer, with nothing waiting, says
    // nothing. Once it answers and has taken everything, the notice goes, unread.
    void aKeyringThatDoesNotAnswerIsTold_data()
    {
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QString>("notice");
        QTest::newRow("not read at the start") << false << false << AuthService::silentKeyringAtStartText();
        QTest::newRow("a change not saved") << true << true << AuthService::unsavedSignInText();
        QTest::newRow("read, nothing waiting") << true << false << QString();
    }
    void aKeyringThatDoesNotAnswerIsTold()
    {
        QFETCH(bool, read);
        QFETCH(bool, unsaved);
        QFETCH(QString, notice);
        auto store = std::make_shared<StandingKeychainStore>();
        store->set({read, false, unsaved});
        AuthServiceFixture f([store](AuthServiceFixture &f) {
            f.keychain = std::make_shared<KeychainService>(QStringLiteral("app.test.auth"), store,
                                                           UserDefaults::inMemory(&f.network));
        });
        QCOMPARE(f.service->noKeyringNotice(), notice);
        QCOMPARE(f.service->noKeyringNoticeTitle(), notice.isEmpty() ? QString() : AuthService::silentKeyringTitle());
        QSignalSpy changed(f.service.get(), &AuthService::noKeyringNoticeChanged);
        store->set({true, true, false});
        QVERIFY(f.service->noKeyringNotice().isEmpty());
        QCOMPARE(changed.count(), notice.isEmpty() ? 0 : 1);
    }
};

PELLORA_TEST_MAIN(TestAuthNoKeyring)
#include "tst_authnokeyring.moc"
