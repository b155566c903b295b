// Google sign-in through the authentication service: the start page opened in the browser,
// the callback brought back through the "pellora" scheme, the token traded at the loopback
// backend, and every way the sign-in can end.
#include "harness/TestRegistry.h"
#include "auth/AuthServiceFixture.h"
#include "core/UrlQueryItems.h"
#include "auth/AuthCallbackRouter.h"
#include "harness/DesktopOpenerOnPath.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

// The address the Google start page returns to: the service's token or error, nothing more.
QUrl googleCallback(const QString &query)
{
    // The question mark is added only for a non-empty query. An empty argument gives the bare
    // address, a return that brings neither token nor error.
    return QUrl(QStringLiteral("pellora://auth/google") + (query.isEmpty() ? "" : "?") + query);
}

} // namespace

// The tests share one course: start runs the sign-in until it waits for the page, deliver hands
// the callback to the waiting session through the shared AuthCallbackRouter, and TaskWatch tells
// when the coroutine has ended. Backend, keychain and clock belong to the fixture of each test,
// but the router belongs to the process, so a test should not leave a session waiting in it.
class TestAuthGoogle : public QObject
{
    Q_OBJECT

    using Fixture = AuthServiceFixture;

    // Starts a Google sign-in and returns the start page the browser was sent to.
    static QUrl start(Fixture &f, TaskWatch &watch)
    {
        // The coroutine runs inside this call up to its first real wait, so the page has already
        // been handed to the browser when watch returns.
        watch.watch(f.service->signInWithGoogle());
        // An empty URL means the sign-in never got as far as the browser, and the check keeps last
        // from being called on an empty list.
        if (f.opened.isEmpty())
            return {};
        return f.opened.last();
    }

private slots:
    void signInEndToEnd()
    {
        Fixture f;
        f.backend.on("POST", "/api/auth/mobile", FakeReply::json(200, signedInReply()));
        // Read before the start, so the comparison at the end covers the whole sign-in.
        const qint64 checkRevision = f.service->authCheckRevision();
        TaskWatch watch;
        const QUrl page = start(f, watch);

        QVERIFY(f.service->isLoading());
        QVERIFY(f.service->hasGoogleAuthSession());
        // Exactly the page the service reads, and its answer carries nothing of ours either.
        QCOMPARE(page, QUrl(QStringLiteral("https://pellora.app/auth/google/mobile?app=pellora")));
        // The start event is sent when the page opens, before any callback has come back.
        QCOMPARE(f.eventsNamed("auth_sign_in_start").size(), 1);
        QCOMPARE(f.eventsNamed("auth_sign_in_start").first().value("provider"), QVariant("google"));

        // The result tells whether a waiting session took the address. The trade with the backend
        // then needs the event loop, hence the wait with a time limit.
        QVERIFY(AuthCallbackRouter::shared().deliver(googleCallback("token=service-token")));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);

        // The token from the callback travels unchanged as idToken; the page's address itself is
        // not sent along.
        const QJsonObject body = f.backend.lastRequest().jsonObject();
        QCOMPARE(f.backend.lastRequest().path, QStringLiteral("/api/auth/mobile"));
        QCOMPARE(body.value("provider").toString(), QStringLiteral("google"));
        QCOMPARE(body.value("idToken").toString(), QStringLiteral("service-token"));
        QCOMPARE(body.value("registration_source").toString(), QStringLiteral("macos"));

        QVERIFY(f.service->isAuthenticated());
        QVERIFY(!f.service->isLoading());
        QVERIFY(!f.service->hasGoogleAuthSession());
        QVERIFY(!f.service->error());
        QCOMPARE(f.service->currentUser()->email, QStringLiteral("ada@example.com"));
        QVERIFY(f.service->authCheckRevision() > checkRevision);
        QVERIFY(f.client->isAuthenticated());
        // The keychain is read apart from the client, because a sign-in held only in memory would
        // be lost at the next start.
        const auto stored = f.keychain->readAuthEnvelope();
        QCOMPARE(stored.envelope->accessToken, std::optional<QString>("access-1"));
        QCOMPARE(stored.envelope->refreshToken, std::optional<QString>("refresh-1"));
        QCOMPARE(AnalyticsService::shared().personProperties().value("provider"), QVariant("google"));
        QCOMPARE(f.eventsNamed("auth_sign_in_success").size(), 1);
        QVERIFY(f.failureReasons().isEmpty());
        // Used once: the same address again belongs to nobody.
        QVERIFY(!AuthCallbackRouter::shared().deliver(googleCallback("token=service-token")));
    }

    void signInUsesAndClearsTheHeldIntent()
    {
        // holdIntent runs as beforeStart, so the intent is in the keychain before the service is
        // built and the service holds it from the beginning.
        Fixture f(holdIntent);
        f.backend.on("POST", "/api/auth/mobile", FakeReply::json(200, signedInReply()));
        QCOMPARE(f.service->signupIntent(), std::optional<QString>(kIntent));
        // Raises the invite on purpose: the check after the sign-in then proves that it was
        // lowered, not that it was never raised.
        f.service->openInvitationEntry();
        QVERIFY(f.service->shouldPresentInvite());
        const qint64 exchangeRevision = f.service->invitationExchangeRevision();

        TaskWatch watch;
        const QUrl page = start(f, watch);
        // The intent rides in the fragment; the query is unchanged.
        QCOMPARE(UrlQueryItems::parse(page.fragment(QUrl::FullyEncoded)),
                 (QList<UrlQueryItem>{{QStringLiteral("signupIntent"), kIntent}}));
        QCOMPARE(page.query(QUrl::FullyEncoded), QStringLiteral("app=pellora"));

        QVERIFY(AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        QVERIFY(f.service->isAuthenticated());
        // Success uses up the intent both in memory and in the keychain. A copy left in the
        // keychain would come back when the service is next built.
        QVERIFY(!f.service->signupIntent());
        QVERIFY(!f.storedIntent());
        QCOMPARE(f.service->invitationState(), PelloraInvitationState{});
        QVERIFY(!f.service->shouldPresentInvite());
        QVERIFY(f.service->invitationExchangeRevision() > exchangeRevision);
    }

    // The browser sign-in already occupies the service, so the Google call gives way: no second
    // page, no new revision, and the running attempt is left alone. The reverse order ends
    // differently, as browserSignInReplacesAWaitingGoogleSignIn shows.
    void returnsAtOnceWhileASignInRuns()
    {
        Fixture f;
        QVERIFY(f.service->signInViaBrowser());
        const qint64 revision = f.service->googleSignInRevision();
        TaskWatch watch;
        watch.watch(f.service->signInWithGoogle());
        // Checked without waiting, since the task has to finish inside the call that started it.
        QVERIFY(watch.hasEnded());
        QCOMPARE(f.opened.size(), 1); // the browser sign-in's page only
        QCOMPARE(f.service->googleSignInRevision(), revision);
        QVERIFY(!f.service->hasGoogleAuthSession());
        QVERIFY(f.service->hasActiveDesktopAuthorizationAttempt());
    }

    // These returns end the sign-in before the backend is asked. An error with a value is looked
    // at first; failing that, a missing token and an empty one count the same.
    void callbacksThatEndTheSignIn_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("page error") << "error=consent_denied"
                                    << "Google sign-in could not be completed. Please try again."
                                    << "oauth_callback_error";
        QTest::newRow("error wins over token") << "token=t&error=boom"
                                               << "Google sign-in could not be completed. Please try again."
                                               << "oauth_callback_error";
        QTest::newRow("no token") << "" << "Failed to get authentication token" << "missing_token";
        QTest::newRow("empty token") << "token=" << "Failed to get authentication token" << "missing_token";
        // An error key without a value does not count as an error, so the sign-in goes on to look
        // for a token and ends for want of one.
        QTest::newRow("empty error ignored") << "error=" << "Failed to get authentication token" << "missing_token";
    }
    void callbacksThatEndTheSignIn()
    {
        QFETCH(QString, query);
        QFETCH(QString, error);
        QFETCH(QString, reason);
        Fixture f;
        TaskWatch watch;
        const QUrl page = start(f, watch);
        // Even a return that fails is accepted here: whether a session takes the address does not
        // depend on what its query says.
        QVERIFY(AuthCallbackRouter::shared().deliver(googleCallback(query)));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        QCOMPARE(f.service->errorText(), error);
        QCOMPARE(f.failureReasons("google"), QStringList{reason});
        QVERIFY(!f.service->isLoading());
        QVERIFY(!f.service->isAuthenticated());
        // No request at all, because there is no token to trade, or the page's error has ruled out
        // the one beside it.
        QCOMPARE(f.backend.requestCount(), 0);
    }

    // An error value that is an access code leads to the invitation screen and not to the general
    // Google message. A redeemed invitation makes the held intent useless, so it is dropped; a
    // full batch keeps it for another try.
    void accessCodeInTheCallback_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("intentKept");
        QTest::newRow("redeemed, as written by the page") << "invitation-redeemed" << false;
        QTest::newRow("batch full") << "ACCESS_BATCH_FULL" << true;
    }
    void accessCodeInTheCallback()
    {
        QFETCH(QString, code);
        QFETCH(bool, intentKept);
        Fixture f(holdIntent);
        TaskWatch watch;
        const QUrl page = start(f, watch);
        QVERIFY(AuthCallbackRouter::shared().deliver(googleCallback("error=" + code)));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);

        // The page may spell the code its own way, as in "invitation-redeemed". State and text are
        // expected in terms of the normalized code, so the expectation goes through the same
        // function.
        const QString normalized = PelloraAccessCode::normalized(code);
        const QString text = AccessGatePolicy::accessRecoveryCopy(normalized);
        QCOMPARE(f.service->invitationState(), PelloraInvitationState::failure(normalized, text));
        QCOMPARE(f.service->errorText(), text);
        QVERIFY(f.service->shouldPresentInvite());
        // The invite is raised once for the failure; a second raise would make this 2.
        QCOMPARE(f.service->invitePresentationRevision(), 1);
        // Memory and keychain are checked separately because they have to agree on whether the
        // intent survives.
        QCOMPARE(f.service->signupIntent().has_value(), intentKept);
        QCOMPARE(f.storedIntent().has_value(), intentKept);
        QVERIFY(!f.service->isLoading());
        QCOMPARE(f.backend.requestCount(), 0);
        const auto gate = f.eventsNamed("auth_sign_in_failed");
        // The refusal is reported once, under access_gate, and not a second time under google.
        QCOMPARE(gate.size(), 1);
        QCOMPARE(gate.first().value("provider"), QVariant("access_gate"));
        QCOMPARE(gate.first().value("source"), QVariant("authentication"));
    }

    // A status of 200 is not yet a sign-in: the body can refuse, or lack something the service
    // needs. An empty reason means that no google failure is expected, and an empty invitationCode
    // that the invitation state stays clear.
    void tokenAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("invitationCode");
        QTest::newRow("refused with a message")
            << 200 << QJsonObject{{"success", false}, {"message", "Account locked"}} << "Account locked"
            << "authentication_failed" << "";
        QTest::newRow("refused without a message")
            << 200 << QJsonObject{{"success", false}} << "Authentication failed" << "authentication_failed" << "";
        // Success, token and user are all there, yet without a refresh token the whole answer is
        // turned down, with the same text as a refusal that gives no message.
        QTest::newRow("no refresh token")
            << 200 << QJsonObject{{"success", true}, {"token", "a"}, {"user", signedInReply().value("user")}}
            << "Authentication failed" << "authentication_failed" << "";
        // This code is reported by an event of its own, auth_invitation_required, so the list of
        // google failures stays empty.
        QTest::newRow("access gate") << 403 << accessCodeReply("INVITATION_REQUIRED")
                                     << AccessGatePolicy::accessRecoveryCopy(u"INVITATION_REQUIRED") << ""
                                     << "INVITATION_REQUIRED";
        QTest::newRow("server fault") << 500 << QJsonObject{} << APIError::serverError(500).errorDescription()
                                      << "server_error_500" << "";
    }
    void tokenAnswers()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, error);
        QFETCH(QString, reason);
        QFETCH(QString, invitationCode);
        Fixture f;
        f.backend.on("POST", "/api/auth/mobile", FakeReply::json(status, reply));
        TaskWatch watch;
        const QUrl page = start(f, watch);
        QVERIFY(AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);

        QCOMPARE(f.service->errorText(), error);
        // An empty reason stands for an empty list, not for a list holding one empty string.
        QCOMPARE(f.failureReasons("google"), reason.isEmpty() ? QStringList{} : QStringList{reason});
        QCOMPARE(f.service->invitationState().code, invitationCode);
        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.service->isLoading());
        // Service, client and keychain each keep their own record of the sign-in, and a refused
        // answer must leave none of them signed in.
        QVERIFY(!f.client->isAuthenticated());
        QVERIFY(!f.keychain->readAuthEnvelope().envelope);
        // The trade is not repeated after a failure, not even after the server error of the last
        // row.
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/mobile"), 1);
        // A 401 after a sign-in is not retried with a refresh.
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 0);
    }

    // The server accepts the sign-in but its tokens cannot be written. It then has to fail as a
    // whole; otherwise the user would appear signed in until the next start and be signed out
    // without a reason.
    void signInThatCannotBeStored()
    {
        // The keychain is swapped in beforeStart because the client and the service are given the
        // fixture's keychain when they are built. A later swap would leave them with the old one.
        Fixture f([](Fixture &f) {
            f.keychain = std::make_shared<KeychainService>(
                f.keychain->serviceName(), std::make_shared<RefusingKeychainStore>(KeychainService::envelopeAccount()),
                UserDefaults::inMemory(&f.network));
        });
        f.backend.on("POST", "/api/auth/mobile", FakeReply::json(200, signedInReply()));
        TaskWatch watch;
        const QUrl page = start(f, watch);
        QVERIFY(AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.client->isAuthenticated());
        QCOMPARE(f.service->errorText(), QStringLiteral("Couldn't securely save your sign-in. Please try again."));
        QCOMPARE(f.failureReasons("google"), QStringList{"credential_persistence_failed"});
    }

    void anotherCopySignedInMeanwhile()
    {
        Fixture f;
        // Same service name and same store, so this second object acts as another running copy of
        // the application that shares the keychain.
        KeychainService other(f.keychain->serviceName(), f.store, UserDefaults::inMemory(this));
        f.backend.on("POST", "/api/auth/mobile", [&](const RecordedRequest &) {
            // Saved inside the backend's handler, after the trade was asked for and before its
            // answer is sent, so the answer meets a keychain that has changed in the meantime.
            other.savePersistedAuthTokenPairIfUnchanged("other", "other-r", "S9", "R9", std::nullopt);
            return FakeReply::json(200, signedInReply());
        });
        TaskWatch watch;
        const QUrl page = start(f, watch);
        QVERIFY(AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        // Either the client refuses the tokens, or the adoption of the other sign-in made
        // this answer stale first; never are this answer's tokens kept.
        QVERIFY(QList<QStringList>({{}, {"credential_persistence_failed"}}).contains(f.failureReasons("google")));
        QVERIFY(f.eventsNamed("auth_sign_in_success").isEmpty());
        // What remains is the other copy's token; access-1 from this answer must not replace it.
        QCOMPARE(f.keychain->readAuthEnvelope().envelope->accessToken, std::optional<QString>("other"));
    }

    void intentChangedWhileThePageWasOpen()
    {
        Fixture f(holdIntent);
        // The reply is held at a gate, which lets the test act between the request and its answer
        // without depending on timing.
        f.backend.on("POST", "/api/auth/mobile", FakeReply::json(200, signedInReply()).heldUntil("mobile"));
        TaskWatch watch;
        const QUrl page = start(f, watch);
        QVERIFY(AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
        // Without this wait the invitation could be cleared before the request was made, and the
        // test would cover a different case.
        QVERIFY(f.backend.waitForRequestCount(1));
        f.service->clearInvitation();
        f.backend.releaseGate("mobile");
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        // The answer belongs to another invitation context: nothing stored, nothing shown.
        QVERIFY(!f.service->isAuthenticated());
        // The answer itself was a success, so only the changed invitation can be what keeps its
        // tokens out of the client.
        QVERIFY(!f.client->isAuthenticated());
        QVERIFY(!f.service->error());
        QVERIFY(!f.service->isLoading());
        QVERIFY(f.failureReasons().isEmpty());
    }

    void cancelWhileThePageIsOpen()
    {
        Fixture f;
        TaskWatch watch;
        const QUrl page = start(f, watch);
        // Cancelling takes effect within the call: loading and the session are gone before the
        // test gives the event loop a turn.
        f.service->cancelActiveSignIn();
        QVERIFY(!f.service->isLoading());
        QVERIFY(!f.service->hasGoogleAuthSession());
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        QTest::qWait(10); // the cancelled session's own ending arrives and changes nothing
        // Cancelling is recorded once as a reason but sets no error text, since the user asked for
        // it.
        QCOMPARE(f.failureReasons(), QStringList{"canceled"});
        QVERIFY(!f.service->error());
        // The page may still be open in the browser. Its late return finds no session, so no token
        // is traded.
        QVERIFY(!AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
        QCOMPARE(f.backend.requestCount(), 0);

        // Nothing running: no event.
        f.service->cancelActiveSignIn();
        QCOMPARE(f.failureReasons().size(), 1);
    }

    // Signing out ends a waiting sign-in as cancelling does, but records no failure.
    void signOutWhileThePageIsOpen()
    {
        Fixture f;
        TaskWatch watch;
        const QUrl page = start(f, watch);
        f.service->signOut(true);
        QVERIFY(!f.service->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        // Gives a late ending of the session time to arrive, so that the empty list below means
        // something.
        QTest::qWait(10);
        QVERIFY(f.failureReasons().isEmpty());
        QVERIFY(!AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
    }

    void signOutWhileTheTokenIsTraded()
    {
        Fixture f;
        f.backend.on("POST", "/api/auth/mobile", FakeReply::json(200, signedInReply()).heldUntil("mobile"));
        TaskWatch watch;
        const QUrl page = start(f, watch);
        QVERIFY(AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
        QVERIFY(f.backend.waitForRequestCount(1));
        // The request is already at the backend, so signing out cannot take it back. The success
        // released afterwards must be ignored, or it would sign the user in again.
        f.service->signOut(true);
        f.backend.releaseGate("mobile");
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        QVERIFY(!f.service->isAuthenticated());
        QVERIFY(!f.client->isAuthenticated());
    }

    // Refused at once, or told afterwards by the desktop's opener (xdg-open finds no browser).
    void browserCannotOpen_data()
    {
        // Zero means that no desktop opener is set up; another value is passed on to
        // DesktopOpenerOnPath.
        QTest::addColumn<int>("opener");
        QTest::newRow("refused at once") << 0;
        QTest::newRow("xdg-open finds no browser") << 3;
    }
    void browserCannotOpen()
    {
        QFETCH(int, opener);
        Fixture f;
        f.browserOpens = false;
        // Optional, so that the first row runs without it. It is declared outside the if because
        // it has to stay in place while the test waits for the refusal that arrives later.
        std::optional<DesktopOpenerOnPath> desktop;
        if (opener != 0)
            desktop.emplace(opener);
        TaskWatch watch;
        start(f, watch);
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        // Both rows expect the same text and the same reason, so an early and a late refusal look
        // alike to the user and in analytics.
        QCOMPARE(f.service->errorText(), QStringLiteral("Could not open Google sign-in. Please try again."));
        QCOMPARE(f.failureReasons(), QStringList{"session_start_failed"});
        QVERIFY(!f.service->isLoading());
        QVERIFY(!f.service->hasGoogleAuthSession());
    }

    void startAddressCannotBeMade()
    {
        // A mailto address cannot serve as the base of a web page. It is set in adjust, which runs
        // after the dependencies are filled in and before the service is built from them.
        Fixture f({}, [](Fixture &f) { f.deps.googleSignInBaseURL = QUrl(QStringLiteral("mailto:nobody")); });
        TaskWatch watch;
        watch.watch(f.service->signInWithGoogle());
        QVERIFY(watch.hasEnded());
        QCOMPARE(f.service->errorText(), QStringLiteral("Could not start Google sign-in. Please try again."));
        // The user sees an error, but no failure event is sent, unlike when the browser refuses to
        // open.
        QVERIFY(f.failureReasons().isEmpty());
        QVERIFY(f.opened.isEmpty());
        QVERIFY(!f.service->isLoading());
    }

    // The service's page brings no state back, so the session takes any "pellora://" address
    // while it waits: it waits no longer than the browser sign-in's attempt lives. A return
    // in time is traded to its end; a later one belongs to nobody and reaches no server.
    void theWaitForThePageIsBounded_data()
    {
        // The limit is 300 seconds and excludes its end: a return after 299 is still taken, one
        // after exactly 300 is not.
        QTest::addColumn<int>("returnsAfterSeconds");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("returns just in time") << 299 << true;
        QTest::newRow("returns too late") << 300 << false;
        QTest::newRow("returns much later") << 3600 << false;
    }
    void theWaitForThePageIsBounded()
    {
        QFETCH(int, returnsAfterSeconds);
        QFETCH(bool, signedIn);
        Fixture f;
        f.backend.on("POST", "/api/auth/mobile", FakeReply::json(200, signedInReply()).heldUntil("mobile"));
        TaskWatch watch;
        start(f, watch);
        // Only the manual clock moves, so even the row of an hour takes no real time.
        f.clock.advance(std::chrono::seconds(returnsAfterSeconds));
        // Delivered right after the clock has moved, so a late return must be refused at the door
        // and not only once the sign-in has wound up.
        QCOMPARE(AuthCallbackRouter::shared().deliver(googleCallback("token=attacker")), signedIn);
        if (signedIn) {
            // The trade of a token that came in time is not cut off by the limit.
            QVERIFY(f.backend.waitForRequestCount(1));
            // 299 and 10 seconds make 309, past the limit of 300, while the answer is still held
            // back. The limit covers the wait for the page and not the trade.
            f.clock.advance(10s);
            f.backend.releaseGate("mobile");
        }
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        // Lets events still queued by the ended session run, so the checks below see the settled
        // state.
        QCoreApplication::processEvents();
        QVERIFY(!f.service->isLoading());
        QVERIFY(!f.service->hasGoogleAuthSession());
        QVERIFY(!AuthCallbackRouter::shared().hasWaitingSession());
        QCOMPARE(f.service->isAuthenticated(), signedIn);
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/mobile"), signedIn ? 1 : 0);
        // Running out of time has its own text and reason, which keeps it apart from a
        // cancellation and from a return without a token.
        if (!signedIn) {
            QCOMPARE(f.service->errorText(), QStringLiteral("Google sign-in expired. Please try again."));
            QCOMPARE(f.failureReasons("google"), QStringList{"auth_attempt_expired"});
        }
    }

    // A token that no Google sign-in of this run waits for is refused: before any sign-in,
    // and after one ended (cancelled here); the address never reaches the service.
    void callbackWhenNothingWaitsIsRefused()
    {
        Fixture f;
        // The service exists, but no sign-in has been started, so the router has nobody to give
        // the address to.
        QVERIFY(!AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
        TaskWatch watch;
        start(f, watch);
        f.service->cancelActiveSignIn();
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        QVERIFY(!AuthCallbackRouter::shared().deliver(googleCallback("token=t")));
        // Had a refused address been queued all the same, its effect would show after this turn of
        // the event loop.
        QCoreApplication::processEvents();
        QVERIFY(!f.service->isLoading());
        QVERIFY(!f.service->isAuthenticated());
        QCOMPARE(f.backend.requestCount(), 0);
    }

    // Only one page waits for its return at a time: the browser sign-in's replaces a waiting
    // Google one, whose caller returns, and whose ending leaves the browser sign-in waiting.
    void browserSignInReplacesAWaitingGoogleSignIn()
    {
        Fixture f;
        TaskWatch watch;
        start(f, watch);
        // Accepted although the Google sign-in is still loading: one that merely waits for its
        // page can be replaced.
        QVERIFY(f.service->signInViaBrowser());
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        QCoreApplication::processEvents(); // the replaced session's own ending arrives
        // Loading now belongs to the browser sign-in. A replaced Google task that reset it on its
        // way out would fail here.
        QVERIFY(f.service->isLoading());
        QVERIFY(!f.service->hasGoogleAuthSession());
        QVERIFY(f.service->hasActiveDesktopAuthorizationAttempt());
        QVERIFY(AuthCallbackRouter::shared().hasWaitingSession());
        // Being replaced is not a failure, so neither provider reports one.
        QVERIFY(f.failureReasons().isEmpty());
        // Ends the browser attempt as well, so that no session stays behind in the shared router
        // for later tests.
        f.service->cancelActiveSignIn();
        QVERIFY(!f.service->isLoading());
    }
};

PELLORA_TEST_MAIN(TestAuthGoogle)
#include "tst_authgoogle.moc"
