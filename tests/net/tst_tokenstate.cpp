/*
 * Checks how an API client's generation counter, cached tokens and keychain contents move
 * together, against a backend whose answers are scripted in advance. A test changes the sign-in
 * through one client, then looks at the generation, at the Authorization header the backend
 * received, or at what the keychain gives back. Where two fixtures share a store, a change made
 * through one reaches the other when that one reconciles or sends its next request. The stores
 * belong to the tests, but AppEvents::shared() is common to the clients in the process, so a
 * signal spy counts what both fixtures emit.
 */
#include "auth/AuthEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include "auth/DesktopAuthorizationCodeExchange.h"
#include "core/AppEvents.h"

#include <QSignalSpy>

// Token state, session generations and the sign-in shared through the keychain by several
// copies of the application (two clients over one in-memory keychain).

class TestTokenState : public QObject
{
    Q_OBJECT
private slots:
    // The sign-in takes the generation from 0 to 1 and the two clears take it to 3. The second
    // clear finds no tokens left, yet it still counts and still emits the invalidation signal.
    void generationsAdvanceOnSignInAndEveryClear()
    {
        ClientFixture f(true);
        QCOMPARE(f.client->currentGeneration().value, quint64(0));
        QVERIFY(f.client->setTokens("a", "r"));
        QCOMPARE(f.client->currentGeneration().value, quint64(1));
        QSignalSpy invalidated(&AppEvents::shared(), &AppEvents::pelloraAuthDidInvalidate);
        f.client->clearTokens();
        f.client->clearTokens();
        QCOMPARE(f.client->currentGeneration().value, quint64(3));
        QCOMPARE(invalidated.count(), 2);
        QVERIFY(!f.client->isAuthenticated());
    }

    // The fourth argument of setTokens is the stored state the caller expects to replace. If the
    // keychain has moved on since that snapshot, the call returns false and the client keeps its
    // generation.
    void setTokensIsACompareAndSwapOnTheStoredSignIn()
    {
        auto store = std::make_shared<InMemoryKeychainStore>();
        ClientFixture first(true, store);
        ClientFixture second(true, store);
        // Taken while the keychain is still empty. It has to come before the second client's
        // write, or the snapshot would match and the refusal below would not be reached.
        const auto stale = first.client->sharedAuthPersistenceSnapshot();
        QVERIFY(second.client->setTokens("b", "rb"));
        // The first copy has not seen the second copy's sign-in: its write loses.
        QVERIFY(!first.client->setTokens("a", "ra", true, stale));
        QCOMPARE(first.client->currentGeneration().value, quint64(0));
        first.client->reconcileCachedAuthWithSharedState();
        QCOMPARE(first.client->currentGeneration().value, quint64(1)); // adopted the other sign-in
        QVERIFY(first.client->isAuthenticated());
        // After reconciling, a fresh snapshot wins.
        QVERIFY(first.client->setTokens("a", "ra", true, first.client->sharedAuthPersistenceSnapshot()));
        // Read back through the keychain service rather than the client, so this shows that the
        // winning pair reached the store and not just the client's memory.
        QCOMPARE(first.keychain->readAuthEnvelope().envelope->accessToken, std::optional<QString>("a"));
    }

    // Here the same client makes the change that outdates the snapshot. A sign-in begun before a
    // sign-out must not bring the session back when it finishes after it, so the order is
    // snapshot, clear, install.
    void aSnapshotTakenBeforeASignOutInstallsNothing()
    {
        ClientFixture f(true);
        QVERIFY(f.client->setTokens("a", "r"));
        const auto snapshot = f.client->sharedAuthPersistenceSnapshot();
        f.client->clearTokens();
        QVERIFY(!f.client->setTokens("b", "rb", true, snapshot));
        QVERIFY(!f.client->isAuthenticated());
    }

    // With false as third argument the pair lives in the client alone: it counts as signed in
    // while the keychain reports that it has no item.
    void unpersistedSignInLeavesTheKeychainAlone()
    {
        ClientFixture f(true);
        QVERIFY(f.client->setTokens("a", "r", false));
        QCOMPARE(f.keychain->readAuthEnvelope().status, KeychainStatus::itemNotFound);
        QVERIFY(f.client->isAuthenticated());
    }

    // Follows one session through sign-in, token rotation and sign-out in the other client.
    // Adopting a sign-in or a sign-out advances this client's generation, ending at 2, while
    // adopting rotated tokens leaves it at 1.
    void anotherCopysSignInAndSignOutAreAdopted()
    {
        auto store = std::make_shared<InMemoryKeychainStore>();
        ClientFixture mine(true, store);
        ClientFixture other(true, store);
        QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraAuthDidChange);
        QSignalSpy invalidated(&AppEvents::shared(), &AppEvents::pelloraAuthDidInvalidate);

        QVERIFY(other.client->setTokens("a", "r"));
        mine.client->reconcileCachedAuthWithSharedState();
        QVERIFY(mine.client->isAuthenticated());
        QCOMPARE(mine.client->currentGeneration().value, quint64(1));
        // The spy hears both clients, so the sign-in and its adoption together account for this
        // one signal.
        QCOMPARE(changed.count(), 1);

        // Rotated tokens of the same session: adopted without a new generation.
        mine.backend.on("GET", "/api/roleseek/me", FakeReply::json(200, ok()));
        other.backend.on("POST", "/api/auth/refresh",
                         FakeReply::json(200, QJsonObject{{"token", "a2"}, {"refreshToken", "r2"}}));
        // The two queued answers are used in order: the 401 makes the client refresh to a2 and r2,
        // and its repeat of the request gets the 200.
        other.backend.enqueue("GET", "/api/x", FakeReply::json(401, QJsonObject{}));
        other.backend.enqueue("GET", "/api/x", FakeReply::json(200, ok()));
        QVERIFY(await(other.client->makeRequest<QJsonObject>("/api/x")).ok());
        // No reconcile call comes first: the request itself has to pick up the rotated pair from
        // the shared keychain. A client still on its cached token would send "Bearer a".
        QVERIFY(await(mine.client->makeRequest<QJsonObject>("/api/roleseek/me")).ok());
        QCOMPARE(mine.backend.lastRequest().headerText("Authorization"), QStringLiteral("Bearer a2"));
        QCOMPARE(mine.client->currentGeneration().value, quint64(1));
        QCOMPARE(changed.count(), 1);

        other.client->clearTokens();
        mine.client->reconcileCachedAuthWithSharedState();
        QVERIFY(!mine.client->isAuthenticated());
        QCOMPARE(mine.client->currentGeneration().value, quint64(2));
        // One invalidation comes from the other client's clear and one from this client adopting
        // it.
        QCOMPARE(invalidated.count(), 2);
    }

    // A failed read says nothing about whether a sign-in is stored, so reconciling must keep the
    // cached one. Treating the failure like a missing item would sign the user out whenever the
    // keychain is unavailable for a moment.
    void anUnreadableKeychainNeverSignsOut()
    {
        auto store = std::make_shared<InMemoryKeychainStore>();
        ClientFixture f(true, store);
        QVERIFY(f.client->setTokens("a", "r"));
        store->setReadFailure(-25308);
        f.client->reconcileCachedAuthWithSharedState();
        QVERIFY(f.client->isAuthenticated());
        store->setReadFailure(0);
    }

    // The server rotates the refresh token on every refresh, so the pair it just issued must
    // not be lost when the keychain cannot take it (a keyring locked meanwhile, or a store that
    // cannot be written): it stays in use, never asks the user (this runs in the background),
    // and is stored by the first reconciliation after the keychain takes writes again.
    void aRefreshTheKeychainCannotTakeKeepsItsTokens_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("keyring locked") << true;
        QTest::newRow("keychain not writable") << false;
    }
    void aRefreshTheKeychainCannotTakeKeepsItsTokens()
    {
        QFETCH(bool, locked);
        auto store = std::make_shared<InMemoryKeychainStore>();
        ClientFixture f(true, store);
        QVERIFY(f.client->setTokens("a", "r"));
        // Kept to compare with the envelope written at the end, which must carry the same session
        // ID but another storage revision.
        const auto before = f.keychain->readAuthEnvelope().envelope;
        // One switch for both rows: true makes the store refuse writes, by lock or by write
        // failure, and false lets them through again.
        const auto block = [&](bool on) {
            if (locked)
                store->setLocked(on, true);
            else
                store->setWriteFailure(on ? KeychainStatus::notAvailable : 0);
        };
        // Blocked after the sign-in, so the keychain goes on holding a and r while the client
        // moves to a2 and r2.
        block(true);
        f.backend.on("POST", "/api/auth/refresh",
                     FakeReply::json(200, QJsonObject{{"token", "a2"}, {"refreshToken", "r2"}}));
        f.backend.on("GET", "/api/x", FakeReply::json(200, ok()));
        // The queued 401 is used once, ahead of the standing 200 above. The first attempt
        // therefore triggers the refresh and the repeat succeeds.
        f.backend.enqueue("GET", "/api/x", FakeReply::json(401, QJsonObject{}));
        QVERIFY(await(f.client->makeRequest<QJsonObject>("/api/x")).ok());
        QCOMPARE(f.backend.lastRequest().headerText("Authorization"), QStringLiteral("Bearer a2"));

        // Reconciling while the keychain still shows the replaced pair keeps the new one.
        f.client->reconcileCachedAuthWithSharedState();
        QVERIFY(await(f.client->makeRequest<QJsonObject>("/api/x")).ok());
        QCOMPARE(f.backend.lastRequest().headerText("Authorization"), QStringLiteral("Bearer a2"));
        QCOMPARE(f.client->currentGeneration().value, quint64(1));
        // Neither the refresh nor the reconciliation may ask for the keyring to be unlocked.
        QCOMPARE(store->unlockRequests(), 0);

        block(false);
        f.client->reconcileCachedAuthWithSharedState();
        const auto after = f.keychain->readAuthEnvelope().envelope;
        QCOMPARE(after->accessToken, std::optional<QString>("a2"));
        QCOMPARE(after->refreshToken, std::optional<QString>("r2"));
        // The late write is a rotation within the same session, not a new sign-in: the session ID
        // stays, and the changed revision is what shows that the envelope was rewritten.
        QCOMPARE(after->sessionID, before->sessionID);
        QVERIFY(after->storageRevision() != before->storageRevision());
        // Another copy starting now finds the new pair.
        ClientFixture next(true, store);
        QCOMPARE(next.keychain->loadPersistedAuthTokenPair(false)->refreshToken, QStringLiteral("r2"));
        // A single refresh covers the whole test. A second one would mean that the client had lost
        // a2 or fallen back to the replaced pair.
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 1);
    }

    // Builds the client by hand, because the case depends on the defaults it starts with and on
    // whether it loads the stored sign-in.
    void startUpLoadsTheStoredSignInAndReportsAnAccountSwitch()
    {
        auto store = std::make_shared<InMemoryKeychainStore>();
        ClientFixture writer(true, store);
        QVERIFY(writer.client->setTokens("a", "r"));

        // The defaults and the network manager are declared before the clients that receive plain
        // pointers to them. Locals are destroyed in reverse order, so both outlive those clients.
        std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
        // Must be set before the client is constructed: start-up compares this remembered session
        // with the one in the keychain, and the difference is what gets reported as an account
        // switch.
        defaults->setValue(APIClient::lastSharedAuthSessionDefaultsKey(), "ANOTHER-SESSION");
        QNetworkAccessManager network;
        APIClient::TestConfiguration configuration;
        configuration.session = &network;
        configuration.baseURL = writer.backend.url().toString();
        configuration.keychainService = writer.keychain;
        configuration.persistTokenState = true;
        configuration.authStateDefaults = defaults.get();
        configuration.loadPersistedTokenState = true;
        APIClient loaded(configuration);
        // Loading a stored sign-in advances the generation from 0 to 1, just as signing in does.
        QCOMPARE(loaded.currentGeneration().value, quint64(1));
        QVERIFY(loaded.isAuthenticated());
        QVERIFY(loaded.consumeInitialSharedAccountTransition());
        // The report is handed out once, so a second caller does not handle the same switch again.
        QVERIFY(!loaded.consumeInitialSharedAccountTransition());
        QVERIFY(defaults->stringValue(APIClient::lastSharedAuthSessionDefaultsKey()) != "ANOTHER-SESSION");

        // The keychain still holds the sign-in, so generation 0 here shows that this flag alone
        // decides whether it is loaded.
        configuration.loadPersistedTokenState = false;
        APIClient fresh(configuration);
        QCOMPARE(fresh.currentGeneration().value, quint64(0));
    }

    // Exchanging the code and installing its tokens are separate steps, and a sign-out between
    // them makes the installation fail. The client was not signed in beforehand, so the clear by
    // itself is enough to outdate the first exchange.
    void desktopInstallRefusesASnapshotOfAnEndedSession()
    {
        ClientFixture f(true);
        f.backend.on("POST", "/api/auth/desktop/exchange",
                     FakeReply::json(200, QJsonObject{{"success", true}, {"token", "t"}, {"refreshToken", "r"}}));
        auto exchange = await(AuthEndpoints::exchangeDesktopAuthorizationCode(*f.client, "code", "verifier"));
        QVERIFY(exchange.ok());
        const QJsonObject body = f.backend.lastRequest().jsonObject();
        QCOMPARE(body.value("redirectUri").toString(), QStringLiteral("pellora://auth/callback"));
        QCOMPARE(body.value("source").toString(), QStringLiteral("dmg"));
        QCOMPARE(f.backend.lastRequest().headerText("Cache-Control"), QStringLiteral("no-store"));

        f.client->clearTokens();
        QVERIFY(!AuthEndpoints::installDesktopAuthorizationTokens(*f.client, exchange.value()));
        // The backend gives the same answer as before. This exchange installs because it began
        // after the clear.
        auto again = await(AuthEndpoints::exchangeDesktopAuthorizationCode(*f.client, "code", "verifier"));
        QVERIFY(AuthEndpoints::installDesktopAuthorizationTokens(*f.client, again.value()));
        QVERIFY(f.client->isAuthenticated());
    }

    // The held request went out with token a. By the time its 401 arrives the client holds a2, so
    // the answer concerns a token no longer in use and ends as a stale error instead of a
    // sign-out.
    void aLate401OfAReplacedTokenCannotSignOut()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        f.backend.on("GET", "/api/slow", FakeReply::json(401, QJsonObject{}).heldUntil("slow"));
        APIClient::RequestOptions noRetry;
        // Without this the client could answer the 401 by refreshing and repeating the request,
        // and the test would not see how the bare 401 is handled.
        noRetry.retryOnUnauthorized = false;
        auto call = f.client->makeRequest<QJsonObject>("/api/slow", noRetry);
        // The request must have reached the backend with the old token before the refresh below
        // replaces it.
        QVERIFY(f.backend.waitForRequestCount(1));
        // A refresh elsewhere rotates the tokens (same generation).
        f.backend.enqueue("GET", "/api/x", FakeReply::json(401, QJsonObject{}));
        f.backend.enqueue("GET", "/api/x", FakeReply::json(200, ok()));
        f.backend.on("POST", "/api/auth/refresh",
                     FakeReply::json(200, QJsonObject{{"token", "a2"}, {"refreshToken", "r2"}}));
        QVERIFY(await(f.client->makeRequest<QJsonObject>("/api/x")).ok());
        // Released after the rotation has finished, which is what makes the 401 late.
        f.backend.releaseGate("slow");
        QVERIFY(await(std::move(call)).error().isStale());
        QVERIFY(f.client->isAuthenticated());
    }
};

#include "tst_tokenstate.moc"
PELLORA_TEST_GUILESS_MAIN(TestTokenState)
