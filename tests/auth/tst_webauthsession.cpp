/*
 * Checks browser sign-in in layers: the sorting of errors, the coordinator driven by fake
 * sessions, the real session with its router and a recorded browser, and finally coordinator and
 * real session together. A real session opens its page, waits in a router and ends once, through a
 * matching callback or a cancellation. The coordinator hands that ending on in a later turn of the
 * event loop, or drops it if the session was replaced, cancelled or outlived the coordinator.
 * Tests that expect silence therefore process events before they look at their counters. The last
 * two tests use the process-wide shared router, so they must not leave a session waiting in it.
 */
#include "harness/TestRegistry.h"
#include "auth/CallbackValues.h"
#include "auth/BrowserAuthCallback.h"
#include "auth/DesktopAuthorizationAttempt.h"
#include "auth/AuthCallbackRouter.h"
#include "auth/BrowserAuthenticationSessionCoordinator.h"
#include "auth/WebAuthenticationErrorDisposition.h"
#include "auth/WebAuthenticationSession.h"
#include "core/LinkGate.h"
#include "core/ManualClock.h"

#include <QTest>

namespace {


// The state comes last in the address, so a test can shorten, empty or repeat it simply through
// the argument or by appending.
QUrl startPage(const QString &state = kState)
{
    return QUrl(QStringLiteral("https://pellora.app/api/auth/desktop/start?source=dmg&state=") + state);
}

// Uses the same default state as startPage(), so callback() without an argument answers
// startPage() without one.
QUrl callback(const QString &state = kState)
{
    return QUrl(QStringLiteral("pellora://auth/callback?code=") + kCode + QStringLiteral("&state=") + state);
}

// A session whose outcome the test decides.
struct FakeSession : BrowserAuthenticationSession
{
    QUrl url;
    // Kept after it has been called, which lets a test end the same session a second time or long
    // after its cancellation.
    CompletionHandler handler;
    bool startResult = true;
    int starts = 0;
    int cancels = 0;

    bool start() override
    {
        // Does not touch the handler: a start that fails is reported by the return value alone.
        ++starts;
        return startResult;
    }
    void cancel() override
    {
        ++cancels;
        // Like the platform session: a cancelled session reports the cancellation.
        if (handler)
            handler(std::nullopt, WebAuthenticationError::canceled());
    }
    // Performs no check of its own, so a handler must be set; Fixture::factory() sets one on each
    // session it makes.
    void finish(const std::optional<QUrl> &address, const std::optional<WebAuthenticationError> &error)
    {
        handler(address, error);
    }
};

// Shares ownership of the sessions it produces, so a test can still end one after the coordinator
// has let go of it. The factory captures this object, which must therefore be declared before the
// coordinator and outlive it.
struct Fixture
{
    QList<std::shared_ptr<FakeSession>> sessions;
    // Copied into a session when it is created, so it has to be set before the coordinator's
    // start().
    bool nextStartResult = true;

    BrowserAuthenticationSessionCoordinator::SessionFactory factory()
    {
        return [this](const QUrl &url, const QString &scheme, BrowserAuthenticationSession::CompletionHandler handler) {
            // The coordinator passes the callback scheme by itself; the tests give it only the
            // page.
            Q_ASSERT(scheme == u"pellora");
            auto session = std::make_shared<FakeSession>();
            session->url = url;
            session->handler = std::move(handler);
            session->startResult = nextStartResult;
            sessions.append(session);
            return session;
        };
    }
};

// Records every address the browser was asked to open.
struct BrowserSpy
{
    QList<QUrl> opened;
    // Decides only what the opener returns. The address is recorded either way, so the list counts
    // attempts, not successes.
    bool succeeds = true;
    BrowserSpy()
    {
        // The opener is global to LinkGate and captures this object, so the spy must stay in place
        // while any session may open a page.
        LinkGate::setOpener([this](const QUrl &url) {
            opened.append(url);
            return succeeds;
        });
    }
    // Puts an empty opener back; otherwise the next open would call into a destroyed spy.
    ~BrowserSpy() { LinkGate::setOpener({}); }
};

// Keeps the latest ending and counts all of them, so a repeated ending shows in the count even if
// its values are equal. The handler captures this object, so it is declared before the session
// that uses it.
struct SessionOutcome
{
    int calls = 0;
    std::optional<QUrl> callback;
    std::optional<WebAuthenticationError> error;
    BrowserAuthenticationSession::CompletionHandler handler()
    {
        return [this](const std::optional<QUrl> &address, const std::optional<WebAuthenticationError> &e) {
            ++calls;
            callback = address;
            error = e;
        };
    }
};

} // namespace

class TestWebAuthSession : public QObject
{
    Q_OBJECT
private slots:
    void classifiesOnlyTheUsersCancellationAsCanceled()
    {
        using D = WebAuthenticationErrorDisposition;
        // The extra parentheses are needed because the preprocessor would split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(D::classify(WebAuthenticationError::canceled()), (D{D::canceled, {}}));
        QCOMPARE(D::classify(WebAuthenticationError::browserNotOpened()), (D{D::notOpened, {}}));
        // The session's own domain is not enough to make a cancellation: code 7 counts as a
        // failure and keeps its message.
        const WebAuthenticationError otherCode{WebAuthenticationError::sessionDomain(), 7, QStringLiteral("no page")};
        QCOMPARE(D::classify(otherCode), (D{D::failed, QStringLiteral("no page")}));
        // An error from another domain is a failure as well, whatever its code.
        const WebAuthenticationError otherDomain{QStringLiteral("Network"), 1, QStringLiteral("offline")};
        QCOMPARE(D::classify(otherDomain), (D{D::failed, QStringLiteral("offline")}));
    }

    void deliversEachKindOfEnding_data()
    {
        // The number selects a branch of the switch in the test body; 3 has no case of its own and
        // takes the default branch.
        QTest::addColumn<int>("ending");
        QTest::addColumn<BrowserAuthenticationSessionResult>("expected");
        QTest::newRow("callback") << 0 << BrowserAuthenticationSessionResult::callbackTo(callback());
        QTest::newRow("canceled") << 1
                                  << BrowserAuthenticationSessionResult{BrowserAuthenticationSessionResult::canceled, {}, {}};
        QTest::newRow("failed") << 2 << BrowserAuthenticationSessionResult::failure(QStringLiteral("offline"));
        // An ending with neither address nor error equals a default-constructed result.
        QTest::newRow("missing") << 3 << BrowserAuthenticationSessionResult{};
        QTest::newRow("not opened") << 4
                                    << BrowserAuthenticationSessionResult{BrowserAuthenticationSessionResult::notOpened, {}, {}};
    }
    void deliversEachKindOfEnding()
    {
        QFETCH(int, ending);
        QFETCH(BrowserAuthenticationSessionResult, expected);
        Fixture fixture;
        BrowserAuthenticationSessionCoordinator coordinator(fixture.factory());
        QList<BrowserAuthenticationSessionResult> results;
        QVERIFY(coordinator.start(startPage(), [&](const auto &r) { results.append(r); }));
        QCOMPARE(fixture.sessions.first()->url, startPage());
        // The reference stays valid after the coordinator drops the session, because the fixture
        // still owns it; the second ending below relies on that.
        auto &session = *fixture.sessions.first();
        switch (ending) {
        case 0: session.finish(callback(), std::nullopt); break;
        case 1: session.finish(std::nullopt, WebAuthenticationError::canceled()); break;
        case 2: session.finish(std::nullopt, WebAuthenticationError{QStringLiteral("Network"), 9, QStringLiteral("offline")}); break;
        case 4: session.finish(std::nullopt, WebAuthenticationError::browserNotOpened()); break;
        default: session.finish(std::nullopt, std::nullopt); break;
        }
        // The handler has already run at this point, yet nothing may reach the caller from inside
        // that call.
        QVERIFY(results.isEmpty()); // delivered on the main thread's next turn
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results.first(), expected);
        // By the time the caller hears of the ending, the coordinator no longer counts a session
        // as showing, so a new start would have nothing to cancel.
        QVERIFY(!coordinator.isShowing());
        session.finish(callback(), std::nullopt); // a second ending of the same session
        QCoreApplication::processEvents();
        QCOMPARE(results.size(), 1);
    }

    void secondStartCancelsTheFirstSessionAndDropsItsEnding()
    {
        Fixture fixture;
        BrowserAuthenticationSessionCoordinator coordinator(fixture.factory());
        int firstCalls = 0;
        QList<BrowserAuthenticationSessionResult> second;
        QVERIFY(coordinator.start(startPage(), [&](const auto &) { ++firstCalls; }));
        QVERIFY(coordinator.start(startPage(), [&](const auto &r) { second.append(r); }));
        // The fake reports its cancellation from within cancel(), so the first session ends here
        // once already, and a second time through the late callback below. Neither may reach the
        // first caller.
        QCOMPARE(fixture.sessions.first()->cancels, 1);
        fixture.sessions.first()->finish(callback(), std::nullopt); // late ending of the first
        fixture.sessions.last()->finish(callback(), std::nullopt);
        QTRY_COMPARE(second.size(), 1);
        // One more turn, so that anything queued for the first caller would be counted before the
        // check.
        QCoreApplication::processEvents();
        QCOMPARE(firstCalls, 0);
    }

    void failedStartHoldsNoSessionAndNeverCompletes()
    {
        Fixture fixture;
        fixture.nextStartResult = false;
        BrowserAuthenticationSessionCoordinator coordinator(fixture.factory());
        int calls = 0;
        QVERIFY(!coordinator.start(startPage(), [&](const auto &) { ++calls; }));
        QVERIFY(!coordinator.isShowing());
        // A failed start moves the generation twice, to 2, where a single cancel on a fresh
        // coordinator moves it to 1. A handler made for the failed session thus belongs to an
        // older generation.
        QCOMPARE(coordinator.generation(), 2);
        // Even a valid callback from a session that never started must not complete anything.
        fixture.sessions.first()->finish(callback(), std::nullopt);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }

    void cancelDropsTheEndingAndIdleCancelOnlyMovesTheGeneration()
    {
        Fixture fixture;
        BrowserAuthenticationSessionCoordinator coordinator(fixture.factory());
        // With no session there is nothing to close, but the generation still moves.
        coordinator.cancel();
        QCOMPARE(coordinator.generation(), 1);
        int calls = 0;
        QVERIFY(coordinator.start(startPage(), [&](const auto &) { ++calls; }));
        coordinator.cancel();
        QCOMPARE(fixture.sessions.first()->cancels, 1);
        // Follows the cancellation that the fake has already reported, so two endings of different
        // kinds are both dropped.
        fixture.sessions.first()->finish(callback(), std::nullopt);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }

    void endingAfterTheCoordinatorIsGoneIsDropped()
    {
        Fixture fixture;
        // Declared outside the inner scope, since the callback refers to it and might run after
        // the coordinator is destroyed.
        int calls = 0;
        {
            BrowserAuthenticationSessionCoordinator coordinator(fixture.factory());
            QVERIFY(coordinator.start(startPage(), [&](const auto &) { ++calls; }));
            // The handler only queues the delivery. The coordinator is destroyed at the closing
            // brace, before the event loop turns, so the queued call must not be carried out
            // afterwards.
            fixture.sessions.first()->handler(callback(), std::nullopt); // queued
        }
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }

    void browserSessionOpensThePageAndTakesOnlyItsOwnCallbackOnce()
    {
        BrowserSpy browser;
        AuthCallbackRouter router;
        SessionOutcome outcome;
        // The router is passed in, which keeps this test apart from the shared one that the
        // coordinator's own sessions use.
        WebAuthenticationSession session(startPage(), QStringLiteral("pellora"), outcome.handler(), router);
        QVERIFY(!router.deliver(callback())); // nothing waits yet
        QVERIFY(session.start());
        QCOMPARE(browser.opened, QList<QUrl>{startPage()});
        QVERIFY(router.hasWaitingSession());

        QString forged = kState;
        // One changed character keeps the length and shape of a real state, so only a comparison
        // of the whole value can tell the two apart.
        forged[5] = u'X';
        QVERIFY(!router.deliver(callback(forged)));
        QVERIFY(!router.deliver(QUrl(QStringLiteral("pellora://auth/callback?code=") + kCode))); // no state
        QVERIFY(!router.deliver(QUrl(QStringLiteral("pellora://auth/callback?state=") + kState + QStringLiteral("&state=") + kState)));
        // Code and state are both right here; the scheme alone makes it a stranger.
        QVERIFY(!router.deliver(QUrl(QStringLiteral("other://auth/callback?code=") + kCode + QStringLiteral("&state=") + kState)));
        // Refused addresses must not use up the wait either, or a stray callback could end a
        // sign-in that is still open in the browser.
        QCOMPARE(outcome.calls, 0);
        QVERIFY(session.isWaiting());

        QVERIFY(router.deliver(callback()));
        // Unlike the coordinator, the session calls its handler inside deliver(), so no event
        // processing is needed before this check.
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(outcome.callback, std::optional<QUrl>(callback()));
        QCOMPARE(outcome.error, std::nullopt);
        QVERIFY(!router.hasWaitingSession());
        QVERIFY(!router.deliver(callback())); // single use
        session.cancel();                      // after the end: nothing more
        QCOMPARE(outcome.calls, 1);
        QVERIFY(!session.start()); // a session runs once
    }

    void browserSessionRefusesAPageWithAMalformedState_data()
    {
        QTest::addColumn<QUrl>("page");
        QTest::newRow("short") << startPage(QStringLiteral("abc"));
        // Here the parameter is present but empty, which is refused. A page with no state
        // parameter at all is a different case and is accepted, as the test after this one shows.
        QTest::newRow("empty") << startPage(QString());
        // Both values are equal and well formed; the repetition itself is the reason for refusal.
        QTest::newRow("twice") << QUrl(startPage().toString() + QStringLiteral("&state=") + kState);
    }
    void browserSessionRefusesAPageWithAMalformedState()
    {
        QFETCH(QUrl, page);
        BrowserSpy browser;
        AuthCallbackRouter router;
        SessionOutcome outcome;
        WebAuthenticationSession session(page, QStringLiteral("pellora"), outcome.handler(), router);
        // The false return is the only sign of the refusal: the page is not opened, nothing waits
        // in the router and the handler stays uncalled.
        QVERIFY(!session.start());
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(!router.hasWaitingSession());
        QCOMPARE(outcome.calls, 0);
    }

    // The service's Google page is given no state and brings none back: such a session
    // takes one callback of its scheme while it waits, and nothing before or after.
    void sessionOfAPageWithoutStateIsBoundByItsWaiting()
    {
        BrowserSpy browser;
        AuthCallbackRouter router;
        SessionOutcome outcome;
        const QUrl page(QStringLiteral("https://pellora.app/auth/google/mobile?app=pellora"));
        const QUrl token(QStringLiteral("pellora://auth/google?token=t"));
        WebAuthenticationSession session(page, QStringLiteral("pellora"), outcome.handler(), router);
        QVERIFY(!router.deliver(token)); // nothing waits yet
        QVERIFY(session.start());
        QCOMPARE(browser.opened, QList<QUrl>{page});
        // Without a state the scheme is still compared, and a mismatch leaves the session waiting
        // for the real callback.
        QVERIFY(!router.deliver(QUrl(QStringLiteral("other://auth/google?token=t"))));
        QCOMPARE(outcome.calls, 0);

        QVERIFY(router.deliver(token));
        QCOMPARE(outcome.calls, 1);
        QCOMPARE(outcome.callback, std::optional<QUrl>(token));
        QCOMPARE(outcome.error, std::nullopt);
        QVERIFY(!router.hasWaitingSession());
        // With no state to compare, the end of the wait is what keeps a repeated token out.
        QVERIFY(!router.deliver(token)); // single use
        QCOMPARE(outcome.calls, 1);
    }

    void browserThatCannotOpenFailsTheStart()
    {
        BrowserSpy browser;
        browser.succeeds = false;
        AuthCallbackRouter router;
        SessionOutcome outcome;
        WebAuthenticationSession session(startPage(), QStringLiteral("pellora"), outcome.handler(), router);
        QVERIFY(!session.start());
        // A session whose page did not open must not stay in the router, where it could still take
        // a callback.
        QVERIFY(!router.hasWaitingSession());
        QCOMPARE(outcome.calls, 0);

        // LinkGate refuses anything but web addresses before any browser is asked.
        WebAuthenticationSession local(QUrl(QStringLiteral("file:///tmp/x?state=") + kState), QStringLiteral("pellora"),
                                       outcome.handler(), router);
        QVERIFY(!local.start());
        // Still the one attempt of the first session, which the spy recorded although it reported
        // failure.
        QCOMPARE(browser.opened.size(), 1);
    }

    void cancelEndsWithTheCancellationAndANewSessionReplacesTheWaitingOne()
    {
        BrowserSpy browser;
        AuthCallbackRouter router;
        SessionOutcome first;
        SessionOutcome second;
        WebAuthenticationSession one(startPage(), QStringLiteral("pellora"), first.handler(), router);
        auto otherState = kState;
        // Changes only the first character, so the second state is as well formed as the first but
        // does not match it.
        otherState[0] = u'o';
        WebAuthenticationSession two(startPage(otherState), QStringLiteral("pellora"), second.handler(), router);
        QVERIFY(one.start());
        // Starting the second session ends the first with a cancellation before start() returns,
        // which is why its outcome can be checked at once.
        QVERIFY(two.start());
        QCOMPARE(first.calls, 1);
        QCOMPARE(first.error, std::optional(WebAuthenticationError::canceled()));
        // The second session is waiting at this moment, so the refusal comes from the state and
        // not from an empty router.
        QVERIFY(!router.deliver(callback())); // the first one's state no longer opens anything
        two.cancel();
        QCOMPARE(second.calls, 1);
        QCOMPARE(second.error, std::optional(WebAuthenticationError::canceled()));
        QVERIFY(!router.hasWaitingSession());
    }

    void coordinatorWithTheBrowserSessionCompletesFromTheRouter()
    {
        BrowserSpy browser;
        ManualClock clock;
        const auto attempt = DesktopAuthorizationAttempt::generate(clock);
        QVERIFY(attempt.ok());
        // Without a factory the coordinator creates real browser sessions, which wait in
        // AuthCallbackRouter::shared().
        BrowserAuthenticationSessionCoordinator coordinator;
        QList<BrowserAuthenticationSessionResult> results;
        QVERIFY(coordinator.start(attempt.value().signInURL(), [&](const auto &r) { results.append(r); }));
        QCOMPARE(browser.opened.size(), 1);

        // The state was generated for this attempt, so the callback has to be built from the
        // attempt rather than with callback().
        const QUrl address(QStringLiteral("pellora://auth/callback?code=") + kCode + QStringLiteral("&state=") + attempt.value().state());
        QVERIFY(AuthCallbackRouter::shared().deliver(address));
        // deliver() has returned, but the coordinator passes the result on in a later turn, so the
        // test waits for it.
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results.first(), BrowserAuthenticationSessionResult::callbackTo(address));
        const auto parsed = BrowserAuthCallback::parse(results.first().url);
        QVERIFY(parsed);
        // The code is handed out for an address carrying the attempt's own state, at the very time
        // the attempt was generated, since the test does not move the clock.
        QCOMPARE(attempt.value().authorizationCode(*parsed, clock.now()), std::optional<QString>(kCode));
    }

    void coordinatorCancelClosesTheBrowserSessionSilently()
    {
        BrowserSpy browser;
        BrowserAuthenticationSessionCoordinator coordinator;
        int calls = 0;
        QVERIFY(coordinator.start(startPage(), [&](const auto &) { ++calls; }));
        QVERIFY(AuthCallbackRouter::shared().hasWaitingSession());
        coordinator.cancel();
        // Cancelling the coordinator must take its session out of the shared router as well, or a
        // later test would find it still waiting there.
        QVERIFY(!AuthCallbackRouter::shared().hasWaitingSession());
        QVERIFY(!AuthCallbackRouter::shared().deliver(callback()));
        // The real session reports its cancellation to the coordinator too; this turn would expose
        // it if it were passed on to the caller.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestWebAuthSession)
#include "tst_webauthsession.moc"
