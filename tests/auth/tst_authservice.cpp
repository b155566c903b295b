// The authentication service against the loopback backend: the whole browser sign-in, from
// the start page to the signed-in service, with the callback forwarded by a second launch
// through the single-instance channel; the refusals on the way; start-up, the shared sign-in
// poll, the background account recovery; and the sign-out.
#include "harness/TestRegistry.h"
#include "auth/AuthServiceFixture.h"
#include "state/AppState.h"
#include "core/AppEvents.h"
#include "auth/DesktopAuthorizationAttempt.h"
#include "auth/AuthCallbackRouter.h"
#include "auth/SingleInstanceChannel.h"
#include "harness/DesktopOpenerOnPath.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

using namespace std::chrono_literals;

namespace {

// browserSignInEndToEnd compares the code the backend receives with this value, so a callback
// whose code was altered or lost on the way gets a 400 instead of tokens.
const QString code = QString(43, u'c');

// Builds the address the browser would open at the end of a sign-in. The router matches it to a
// waiting sign-in by its state, so a test passes the live attempt's state to be accepted and any
// other to be refused.
QUrl callbackURL(const QString &state, const QString &callbackCode = code)
{
    QUrl url(QStringLiteral("pellora://auth/callback"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), callbackCode);
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    return url;
}

} // namespace

// Each test builds its own Fixture, but AuthCallbackRouter, AnalyticsService and AppState are
// shared by the whole process, so what one test leaves there the next one finds. Two kinds of time
// are in play: f.clock moves only when a test advances it and drives expiry, polling and retries,
// while requests to the loopback backend take real time and need the event loop. That is why a
// test advances the clock first and then waits with a QTRY macro.
class TestAuthService : public QObject
{
    Q_OBJECT

    using Fixture = AuthServiceFixture;

    // Signs in through the browser flow with the callback delivered straight to the router.
    static void signIn(Fixture &f)
    {
        // The reply has to be in place before the callback is delivered, because the delivery
        // starts the exchange. A failed QVERIFY in here returns from this helper only; the calling
        // test carries on, already marked as failed.
        f.backend.on("POST", "/api/auth/desktop/exchange", FakeReply::json(200, signedInReply()));
        QVERIFY(f.service->signInViaBrowser());
        // Read before the delivery: waitForExchangeAfter waits for the count to pass this value,
        // so an exchange that finished before a later reading would be waited for in vain.
        const int handled = f.exchangesFinished;
        QVERIFY(AuthCallbackRouter::shared().deliver(callbackURL(f.service->activeDesktopAuthorizationAttempt()->state())));
        QVERIFY(f.waitForExchangeAfter(handled));
        QVERIFY(f.service->isAuthenticated());
    }

private slots:
    void browserSignInEndToEnd()
    {
        Fixture f;
        QString sentVerifier;
        // The handler keeps the verifier for the check further down and answers with tokens only
        // for the expected code, so the sign-in cannot succeed unless the code came through the
        // second launch unchanged.
        f.backend.on("POST", "/api/auth/desktop/exchange", [&](const RecordedRequest &request) {
            sentVerifier = request.jsonObject().value("codeVerifier").toString();
            return request.jsonObject().value("code").toString() == code ? FakeReply::json(200, signedInReply())
                                                                         : FakeReply::json(400, QJsonObject{});
        });
        QSignalSpy loading(f.service.get(), &AuthService::isLoadingChanged);

        QVERIFY(f.service->signInViaBrowser());
        QVERIFY(f.service->isLoading());
        // A copy, not a reference: the state and verifier are still compared after the exchange,
        // when the service no longer holds an attempt.
        const DesktopAuthorizationAttempt attempt = *f.service->activeDesktopAuthorizationAttempt();

        // The browser was sent to the start page with the attempt's state and challenge.
        QCOMPARE(f.opened.size(), 1);
        const QUrlQuery startQuery(f.opened.first());
        QCOMPARE(startQuery.queryItemValue("state"), attempt.state());
        QCOMPARE(startQuery.queryItemValue("code_challenge"), DesktopAuthorizationAttempt::challenge(attempt.codeVerifier()));
        // The value is itself a URL inside a query, so it is compared fully decoded, whichever of
        // its characters were percent-encoded.
        QCOMPARE(startQuery.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("pellora://auth/callback"));

        // The browser opens the callback address; the desktop entry starts a second launch,
        // which forwards it to this running instance.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        // A socket in the test's own temporary folder keeps the channel apart from an application
        // really running on this desktop and from other test runs.
        const QString path = runtime.filePath("pellora-test.socket");
        SingleInstanceChannel primary(path);
        // With no address to forward and nobody listening on the fresh path, this first channel
        // becomes the primary. It must be listening before the second launch starts, or that one
        // would find nobody to forward to.
        QCOMPARE(primary.forwardOrListen(std::nullopt, 500ms), SingleInstanceChannel::Role::primary);
        connect(&primary, &SingleInstanceChannel::urlReceived, this,
                [](const QUrl &url) { QVERIFY(AuthCallbackRouter::shared().deliver(url)); });
        const int handled = f.exchangesFinished;
        const QUrl callback = callbackURL(attempt.state());
        // The second launch runs on a worker thread so that this thread stays free to run the
        // event loop, where the primary receives the address and the exchange proceeds. Path and
        // callback are captured by value because the task runs beside the test's own code.
        auto second = QtConcurrent::run([path, callback] {
            SingleInstanceChannel launch(path);
            return launch.forwardOrListen(callback, 3000ms);
        });
        QVERIFY(f.waitForExchangeAfter(handled));
        // result() blocks until the worker is done. It comes after the wait for the exchange,
        // since blocking this thread earlier would keep the primary from being served.
        QCOMPARE(second.result(), SingleInstanceChannel::Role::forwarded);

        // The code was exchanged with the verifier behind the challenge.
        QCOMPARE(f.backend.requests().last().path, QStringLiteral("/api/auth/desktop/exchange"));
        // The start page saw only the challenge; the verifier itself first leaves the application
        // in the exchange, where it must be the one the challenge was derived from.
        QCOMPARE(sentVerifier, attempt.codeVerifier());

        // Tokens installed and stored; the service is signed in.
        QVERIFY(f.client->isAuthenticated());
        // Read back from the keychain and not from the client, to show that the tokens were stored
        // as well as installed in memory.
        const auto stored = f.keychain->readAuthEnvelope();
        QCOMPARE(stored.envelope->state, PersistedAuthEnvelope::State::Login);
        QCOMPARE(stored.envelope->accessToken, std::optional<QString>("access-1"));
        QCOMPARE(stored.envelope->refreshToken, std::optional<QString>("refresh-1"));
        QVERIFY(f.service->isAuthenticated());
        QVERIFY(!f.service->isLoading());
        QCOMPARE(f.service->currentUser()->email, QStringLiteral("ada@example.com"));
        QVERIFY(!f.service->hasActiveDesktopAuthorizationAttempt());
        QCOMPARE(f.mainWindowActivations, 1);
        QVERIFY(f.failureReasons().isEmpty());
        QVERIFY(std::any_of(f.events.cbegin(), f.events.cend(),
                            [](const auto &e) { return e.first == u"auth_sign_in_success"; }));

        // The attempt is used once: the same callback again is no longer anybody's.
        QVERIFY(!AuthCallbackRouter::shared().deliver(callback));
    }

    // A browser that cannot be opened ends the sign-in with its error instead of leaving it
    // waiting: refused at once, or told afterwards by the desktop's opener (xdg-open finds no
    // browser, or is not there).
    void aBrowserThatCannotOpenEndsTheWait_data()
    {
        QTest::addColumn<int>("opener");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("refused at once") << 0 << false;
        QTest::newRow("xdg-open finds no browser") << 3 << true;
        QTest::newRow("no xdg-open") << DesktopOpenerOnPath::missing << true;
    }
    void aBrowserThatCannotOpenEndsTheWait()
    {
        QFETCH(int, opener);
        QFETCH(bool, handedOver);
        Fixture f;
        f.browserOpens = false;
        // Optional, because the first row needs no opener, and declared at this level so that the
        // opener stays in place until the test ends, past the wait for the late failure.
        std::optional<DesktopOpenerOnPath> desktop;
        if (opener != 0)
            desktop.emplace(opener);
        // True here does not mean that a browser opened, only that the address was handed on. The
        // same error text and failure reason must follow in both cases.
        QCOMPARE(f.service->signInViaBrowser(), handedOver);
        // Already true for the refusal at once; for the other rows the wait runs the event loop
        // until the opener's result arrives.
        QTRY_VERIFY(!f.service->isLoading());
        QCOMPARE(f.service->errorText(), QStringLiteral("Couldn't open the secure sign-in window. Please try again."));
        QCOMPARE(f.failureReasons(), QStringList{"session_start_failed"});
        QVERIFY(!f.service->hasActiveDesktopAuthorizationAttempt());
        // The router must let go of the session too, or it would still take a callback for a
        // sign-in that has ended.
        QVERIFY(!AuthCallbackRouter::shared().hasWaitingSession());
    }

    void foreignCallbacksAreRefused()
    {
        Fixture f;
        QVERIFY(f.service->signInViaBrowser());
        // Another state, or any address opened from outside, never reaches the attempt.
        const QString otherState = QString(43, u's');
        // The router returns false when no waiting session has the address's state, and records no
        // failure. Handing the same address straight to the service, as the next line does, is
        // what records the one reason expected below.
        QVERIFY(!AuthCallbackRouter::shared().deliver(callbackURL(otherState)));
        f.service->handleBrowserAuthCallback(callbackURL(otherState));
        QCOMPARE(f.failureReasons(), QStringList{"external_callback_rejected"});
        // A refusal must not end the user's own sign-in: the attempt is still waiting for its
        // callback, and no code was sent to the server.
        QVERIFY(f.service->isLoading());
        QVERIFY(f.service->hasActiveDesktopAuthorizationAttempt());
        QVERIFY(f.backend.requests().isEmpty());
    }

    void attemptExpires()
    {
        Fixture f;
        QVERIFY(f.service->signInViaBrowser());
        // The state is copied out now because the attempt is gone once it has expired, and the
        // late callback at the end needs it.
        const QString state = f.service->activeDesktopAuthorizationAttempt()->state();
        // The limit is checked to the millisecond: 299,999 ms leaves the attempt alive, and 1 ms
        // more makes 300,000 ms, the full 300 seconds, and ends it.
        f.clock.advance(299'999ms);
        QVERIFY(f.service->isLoading());
        f.clock.advance(1ms);
        QVERIFY(!f.service->isLoading());
        QCOMPARE(f.service->errorText(), QStringLiteral("Secure sign-in expired. Please try again."));
        QCOMPARE(f.failureReasons(), QStringList{"auth_attempt_expired"});
        QVERIFY(!AuthCallbackRouter::shared().deliver(callbackURL(state)));
    }

    void takenAttemptIsNotCutOffByItsTimer()
    {
        Fixture f;
        // The reply is held at a gate, so the exchange stays unanswered for as long as the test
        // needs, whatever the speed of the machine.
        f.backend.on("POST", "/api/auth/desktop/exchange", FakeReply::json(200, signedInReply()).heldUntil("exchange"));
        QVERIFY(f.service->signInViaBrowser());
        f.clock.advance(299s);
        const int handled = f.exchangesFinished;
        QVERIFY(AuthCallbackRouter::shared().deliver(callbackURL(f.service->activeDesktopAuthorizationAttempt()->state())));
        // The exchange must really be under way before the clock moves on. The callback came at
        // 299 s, and the 10 s that follow bring the attempt to 309 s, past its limit of 300.
        QVERIFY(f.backend.waitForRequestCount(1));
        // The code exchange outlives the attempt's 300 seconds.
        f.clock.advance(10s);
        QVERIFY(f.service->isLoading());
        f.backend.releaseGate("exchange");
        QVERIFY(f.waitForExchangeAfter(handled));
        QVERIFY(f.service->isAuthenticated());
        QVERIFY(f.failureReasons().isEmpty());
    }

    void anotherCopySignedInMeanwhile()
    {
        Fixture f;
        // Same service name and same store, but settings of its own: this stands for a second copy
        // that shares the keyring entry and none of this copy's local state.
        KeychainService other(f.keychain->serviceName(), f.store, UserDefaults::inMemory(this));
        // Saving inside the handler fixes the order: the request has already left this copy, and
        // its answer has not yet arrived. The tokens in the answer therefore belong to a sign-in
        // begun before the shared entry changed.
        f.backend.on("POST", "/api/auth/desktop/exchange", [&](const RecordedRequest &) {
            // Another copy of the application signs in while the code is being exchanged.
            other.savePersistedAuthTokenPairIfUnchanged("other", "other-r", "S9", "R9", std::nullopt);
            return FakeReply::json(200, signedInReply());
        });
        QVERIFY(f.service->signInViaBrowser());

        const int handled = f.exchangesFinished;
        QVERIFY(AuthCallbackRouter::shared().deliver(callbackURL(f.service->activeDesktopAuthorizationAttempt()->state())));
        QVERIFY(f.waitForExchangeAfter(handled));
        QVERIFY(!f.service->isAuthenticated());
        QCOMPARE(f.service->errorText(), QStringLiteral("Secure sign-in could not be completed. Please try again."));
        // The client refuses the exchange's tokens: at the install, or already when the answer
        // arrives, since the request noticed the shared sign-in moving under it.
        QCOMPARE(f.failureReasons().size(), 1);
        QVERIFY(QStringList({"token_install_rejected", "code_exchange_failed"}).contains(f.failureReasons().first()));
        // The other copy's sign-in survives; the refused tokens have not overwritten it.
        QCOMPARE(f.keychain->readAuthEnvelope().envelope->accessToken, std::optional<QString>("other"));
    }

    void signOutResetsEveryAccountBoundService_data()
    {
        // The value passed to signOut. It changes only what the push clearing is told; all the
        // other expectations are the same for both rows.
        QTest::addColumn<bool>("cleanupEstablished");
        QTest::newRow("cleanup done") << true;
        QTest::newRow("ownership needs repair") << false;
    }

    void signOutResetsEveryAccountBoundService()
    {
        QFETCH(bool, cleanupEstablished);
        Fixture f;
        signIn(f);
        // Checked before the sign-out, so that the later check for a missing identity shows a
        // change and not a state that was there all along.
        QVERIFY(AnalyticsService::shared().isIdentified());
        // AppState outlives each test, so its generation depends on what ran before. It is
        // compared with the value read here, never with a fixed number.
        const int resetGeneration = AppState::shared().resetGeneration();
        const qint64 checkRevision = f.service->authCheckRevision();
        const qint64 googleRevision = f.service->googleSignInRevision();
        // Drops the events of the sign-in, so that the first one left afterwards must come from
        // the sign-out.
        f.events.clear();

        f.service->signOut(cleanupEstablished);

        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.service->currentUser());
        QVERIFY(!f.service->isLoading());
        QVERIFY(!f.service->error());
        // Both revisions must move on, so that work begun under the old values can be told from
        // work begun after the sign-out.
        QVERIFY(f.service->authCheckRevision() > checkRevision);
        QVERIFY(f.service->googleSignInRevision() > googleRevision);
        QVERIFY(!f.client->isAuthenticated());
        // The entry is not simply removed: it is left in the Logout state, which other copies
        // sharing the keyring can read as a sign-out.
        QCOMPARE(f.keychain->readAuthEnvelope().envelope->state, PersistedAuthEnvelope::State::Logout);
        QCOMPARE(f.resumeScoringResets, 1);
        QVERIFY(AppState::shared().resetGeneration() > resetGeneration);
        QVERIFY(!AnalyticsService::shared().isIdentified());
        QCOMPARE(f.crashIdentityClears, 1);
        QCOMPARE(f.signedOutLaunches, 1);
        // Exactly one clearing, with the flag inverted: signOut(true) gives a list holding false,
        // and signOut(false), where ownership needs repair, one holding true.
        QCOMPARE(f.pushClears, QList<bool>{!cleanupEstablished});
        QVERIFY(!f.events.isEmpty());
        QCOMPARE(f.events.first().first, QStringLiteral("auth_sign_out"));
    }

    void signOutDuringBrowserSignIn()
    {
        Fixture f;
        // The delay keeps the answer back long enough for the sign-out to fall between the
        // request's arrival and its reply.
        f.backend.on("POST", "/api/auth/desktop/exchange", FakeReply::json(200, signedInReply()).withDelay(200));
        QVERIFY(f.service->signInViaBrowser());
        const int handled = f.exchangesFinished;
        // Connected before the delivery so that the request's arrival cannot be missed. Signing
        // out before it had arrived would test a sign-in with no exchange under way.
        QSignalSpy received(&f.backend, &FakeBackend::requestReceived);
        QVERIFY(AuthCallbackRouter::shared().deliver(callbackURL(f.service->activeDesktopAuthorizationAttempt()->state())));
        QVERIFY(received.wait(5000));
        f.service->signOut(true);
        // The exchange is counted as finished even though its sign-in was abandoned, so the checks
        // below run after the late answer was dealt with, not before it.
        QVERIFY(f.waitForExchangeAfter(handled));
        // The late answer installs nothing through the service.
        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.client->isAuthenticated());
        // Signing out is the user's own doing and must not be reported as a failed sign-in.
        QVERIFY(!f.failureReasons().contains("canceled"));
    }

    void startUpWithStoredSignIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("userKnown");
        QTest::newRow("account answered") << 200 << true << true;
        QTest::newRow("refused") << 401 << false << false;
    }

    void startUpWithStoredSignIn()
    {
        QFETCH(int, status);
        QFETCH(bool, signedIn);
        QFETCH(bool, userKnown);
        // The sign-in is stored in the fixture's setup callback so that the service finds it when
        // it starts.
        Fixture f([status](Fixture &f) {
            f.storeSignIn();
            f.backend.on("GET", "/api/roleseek/me",
                         FakeReply::json(status, status == 200 ? accountReply() : QJsonObject{}));
            // The refresh is refused as well; otherwise the row with 401 could recover by renewing
            // its tokens instead of ending signed out.
            f.backend.on("POST", "/api/auth/refresh", FakeReply::json(401, QJsonObject{}));
        });
        // The stored sign-in counts at once, before the server has answered. Nothing has run the
        // event loop since the start, so the check is still pending here even in the row that ends
        // refused.
        QVERIFY(f.service->isAuthenticated());
        QVERIFY(f.service->isInitialAuthCheckPending());
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isInitialAuthCheckPending(), 5000);
        QCOMPARE(f.backend.requestCount("GET", "/api/roleseek/me"), 1);
        QCOMPARE(f.service->isAuthenticated(), signedIn);
        QCOMPARE(f.service->currentUser().has_value(), userKnown);
        QCOMPARE(f.client->isAuthenticated(), signedIn);
        // A restored session is identified without a provider; a refused one never is.
        QCOMPARE(AnalyticsService::shared().isIdentified(), signedIn);
        if (signedIn)
            QVERIFY(!AnalyticsService::shared().personProperties().contains("provider"));
        // A check that signs out sends no sign-out event.
        QVERIFY(f.eventsNamed("auth_sign_out").isEmpty());
    }

    // Whoever hears of the user (the main window's route among them) finds the account
    // already registered with the store; registering it announces nothing by itself.
    void theStoreKnowsTheAccountWhenTheUserIsAnnounced()
    {
        // An owner left in the shared state by an earlier test could make the check below pass
        // without any registration. The reset at the end does not run when a check fails, so this
        // one is needed too.
        AppState::shared().reset();
        Fixture f([](Fixture &f) {
            f.storeSignIn();
            f.backend.on("GET", "/api/roleseek/me", FakeReply::json(200, accountReply()));
        });
        QList<std::optional<qint64>> registeredAtAnnouncement;
        // Connecting after the start misses nothing, because the account's answer needs the event
        // loop, which first runs in the wait below. Announcements without a user are skipped.
        QObject::connect(f.service.get(), &AuthService::currentUserChanged, f.service.get(), [&] {
            if (f.service->currentUser())
                registeredAtAnnouncement.append(AppState::shared().onboardingDraftOwnerAccountId());
        });
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isInitialAuthCheckPending(), 5000);
        // One entry means that the user was announced once, and its value that account 7 was
        // already the owner at that moment. A registration made after the signal would leave an
        // empty value here.
        QCOMPARE(registeredAtAnnouncement, QList<std::optional<qint64>>{7});
        AppState::shared().reset();
    }

    void startUpWithAnotherSessionsSignIn()
    {
        Fixture f([](Fixture &f) {
            f.storeSignIn();
            // This installation last saw another session.
            f.defaults->setValue(APIClient::lastSharedAuthSessionDefaultsKey(), QStringLiteral("S0"));
            f.backend.on("GET", "/api/roleseek/me", FakeReply::json(200, accountReply()));
        });
        // The previous account's state is reset before the check runs.
        QCOMPARE(f.pushClears, QList<bool>{true});
        QCOMPARE(f.resumeScoringResets, 1);
        // Still 0 although the reset has already happened: the revision moves to 1 only once the
        // check has confirmed the new session.
        QCOMPARE(f.service->authSessionRevision(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.service->authSessionRevision(), 1, 5000);
        QVERIFY(!f.service->isInitialAuthCheckPending());
        QCOMPARE(f.service->currentUser()->id, 7);
        // Identified as a restored session, then once more as adopted from another copy.
        QCOMPARE(AnalyticsService::shared().personProperties().value("provider"), QVariant("shared"));
    }

    void offlineCheckRecoversWithGrowingDelays()
    {
        Fixture f([](Fixture &f) {
            f.storeSignIn();
            // Four answers for four requests: the start-up check gets the first 500, the three
            // recoveries get 500, 503 and then the account.
            f.backend.enqueue("GET", "/api/roleseek/me",
                              {FakeReply::json(500, QJsonObject{}), FakeReply::json(500, QJsonObject{}),
                               FakeReply::json(503, QJsonObject{}), FakeReply::json(200, accountReply())});
        });
        const auto accountRequests = [&f] { return f.backend.requestCount("GET", "/api/roleseek/me"); };
        // The check and then each recovery fails: still signed in, account unknown, the
        // start-up check pending; the next try waits 5, then 10, then 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(accountRequests(), 1, 5000);
        for (const auto wait : {5s, 10s, 20s}) {
            // Both sleeps must be registered with the test clock before it moves. Advancing
            // earlier would use up time that the retry's delay had not begun to count.
            QTRY_VERIFY_WITH_TIMEOUT(f.service->isAnalyticsIdentityRetryScheduled() && f.clock.pendingSleeps() == 2, 5000);
            QVERIFY(f.service->isAuthenticated());
            QVERIFY(!f.service->currentUser());
            QVERIFY(f.service->isInitialAuthCheckPending());
            const int before = accountRequests();
            // Each delay is checked from both sides. In the first round 4,999 ms brings no new
            // request and 1 ms more brings the second; the rounds of 10 and 20 seconds work the
            // same way.
            f.clock.advance(wait - 1ms);
            QCOMPARE(accountRequests(), before);
            f.clock.advance(1ms);
            QTRY_COMPARE_WITH_TIMEOUT(accountRequests(), before + 1, 5000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isInitialAuthCheckPending(), 5000);
        QCOMPARE(f.service->currentUser()->id, 7);
        QVERIFY(AnalyticsService::shared().isIdentified());
        // Far beyond any of the delays above: after a success no further try is left scheduled, so
        // the count stays at 4.
        f.clock.advance(600s);
        QCOMPARE(accountRequests(), 4);
    }

    void signOutStopsTheRecovery()
    {
        Fixture f([](Fixture &f) {
            f.storeSignIn();
            f.backend.on("GET", "/api/roleseek/me", FakeReply::json(500, QJsonObject{}));
        });
        // Waits until a recovery is really scheduled, since otherwise the sign-out would have
        // nothing to stop.
        QTRY_VERIFY_WITH_TIMEOUT(f.service->isAnalyticsIdentityRetryScheduled() && f.clock.pendingSleeps() == 2, 5000);
        f.service->signOut(true);
        f.clock.advance(600s);
        // A request sent by mistake would travel over the loopback connection, so the event loop
        // gets a little real time to let it show up in the count.
        QTest::qWait(20);
        QCOMPARE(f.backend.requestCount("GET", "/api/roleseek/me"), 1);
        QVERIFY(!f.service->isAuthenticated());
    }

    void anotherCopySignsOut()
    {
        Fixture f([](Fixture &f) {
            f.storeSignIn();
            f.backend.on("GET", "/api/roleseek/me", FakeReply::json(200, accountReply()));
        });
        QTRY_VERIFY_WITH_TIMEOUT(f.service->currentUser().has_value(), 5000);
        KeychainService other(f.keychain->serviceName(), f.store, UserDefaults::inMemory(this));
        QVERIFY(other.saveSharedLogoutMarker());
        // The poll lets the client notice within its 2 seconds; the service follows.
        f.clock.advance(2s);
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isAuthenticated(), 5000);
        QVERIFY(!f.service->currentUser());
        // The sign-out is taken over from another copy, and the push state is cleared with true,
        // as after signOut(false).
        QCOMPARE(f.pushClears, QList<bool>{true});
        QVERIFY(f.eventsNamed("auth_sign_out").isEmpty());
    }

    // The keyring can be read but not written: the sign-out cannot be published to the
    // other copies, so it is latched here. The login still stored is the one signed out of:
    // the poll never takes it up again. A newer sign-in by another copy still is.
    void aSignOutThatCannotBePublishedStays_data()
    {
        QTest::addColumn<bool>("anotherCopySignsIn");
        QTest::newRow("only the login signed out of") << false;
        QTest::newRow("another copy signs in afterwards") << true;
    }
    void aSignOutThatCannotBePublishedStays()
    {
        QFETCH(bool, anotherCopySignsIn);
        Fixture f([](Fixture &f) {
            f.storeSignIn();
            f.backend.on("GET", "/api/roleseek/me", FakeReply::json(200, accountReply()));
        });
        QTRY_VERIFY_WITH_TIMEOUT(f.service->currentUser().has_value(), 5000);
        // Set only after the account is known, so the sign-in itself is complete. From here on
        // writes fail while reads still return the stored login.
        f.store->setWriteFailure(KeychainStatus::notAvailable);
        f.service->signOut(true);
        QVERIFY(f.keychain->hasUnpublishedLogout());
        QCOMPARE(f.keychain->readAuthEnvelope().envelope->accessToken, std::optional<QString>("stored"));

        // Created after the sign-out, so it counts only what the poll sets off and not the
        // sign-out's own change.
        QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraAuthDidChange);
        f.clock.advance(2s);
        QCoreApplication::processEvents();
        QVERIFY(!f.client->isAuthenticated());
        QVERIFY(!f.service->isAuthenticated());
        QCOMPARE(changed.count(), 0);
        // A second round of the poll: the old login must be passed over each time it is read, not
        // just the first time.
        f.clock.advance(2s);
        QVERIFY(!f.client->isAuthenticated());
        QCOMPARE(changed.count(), 0);
        if (!anotherCopySignsIn)
            return;

        // Zero lifts the write failure, so the other copy can replace the login this one could not
        // remove.
        f.store->setWriteFailure(0);
        KeychainService other(f.keychain->serviceName(), f.store, UserDefaults::inMemory(this));
        QVERIFY(other.savePersistedAuthTokenPair("other", "other-r", "S2", "R2"));
        f.clock.advance(2s);
        QTRY_VERIFY_WITH_TIMEOUT(f.service->isAuthenticated(), 5000);
        QCOMPARE(changed.count(), 1);
        // Taking up the newer login also drops the latch; the sign-out it recorded concerned a
        // login that is no longer stored.
        QVERIFY(!f.keychain->hasUnpublishedLogout());
    }

    void startUpWithoutStoredSignIn()
    {
        Fixture f;
        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.service->isInitialAuthCheckPending());
        // Real time for a stray request to reach the backend; checking at once would pass even if
        // the start had sent one.
        QTest::qWait(20);
        QVERIFY(f.backend.requests().isEmpty());
    }

    void reviewSignIn_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        // The address holds only blanks and a line break, so it must be trimmed before the test
        // for emptiness. Each row leaves one field filled, to show that either one missing is
        // enough.
        QTest::newRow("empty email") << "  \n" << "pw" << "Enter email and password";
        QTest::newRow("empty password") << "a@example.com" << "" << "Enter email and password";
    }

    void reviewSignIn()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, error);
        Fixture f;
        auto task = f.service->signInWithReview(email, password);
        // Checked straight after the call, without running the event loop: empty input is refused
        // before anything is sent.
        QCOMPARE(f.service->errorText(), error);
        QVERIFY(f.backend.requests().isEmpty());
    }
};

// The moc include that follows is required because the class uses Q_OBJECT inside a .cpp file. Qt
// Test finds each private slot by name and pairs it with the slot of the same name ending in
// _data, so the two must be renamed together.
PELLORA_TEST_MAIN(TestAuthService)
#include "tst_authservice.moc"
