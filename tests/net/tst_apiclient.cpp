/*
 * Scripts the replies of a loopback FakeBackend, sends calls through an APIClient, and checks both
 * what the caller gets and what the server recorded. Replies given with enqueue are used up first,
 * in order; the standing reply set with on answers whatever follows, which is how one call can
 * meet a 401 and then a 200. Replies held behind a gate let a test cancel, sign out or destroy the
 * client while a request is open. Each test has its own backend and client, but AppState::shared()
 * and AppEvents::shared() span the whole process.
 */
#include "push/PushEndpoints.h"
#include "auth/AuthEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include "state/AppState.h"
#include "auth/AuthResponse.h"
#include "net/BasicResponse.h"
#include "push/InstallationRegistrationContext.h"
#include "core/AppEvents.h"

#include <QRegularExpression>
#include <QSignalSpy>

// The request pipeline against a real loopback server: headers, errors, the 401 refresh
// and repeat, stale answers, maintenance, raw data requests and endpoint fallback.

namespace {

const QString path = QStringLiteral("/api/roleseek/me");

// Body of a refresh answer. Both fields must be present as strings for the refresh to count, as
// the refreshFailures rows show.
QJsonObject tokens(const QString &access, const QString &refresh)
{
    return QJsonObject{{"token", access}, {"refreshToken", refresh}};
}

// Waits until the call has ended, so a test that must act while a request is still open starts
// makeRequest itself and awaits it later.
Result<QJsonObject, APIError> get(APIClient &client, const QString &endpoint = path,
                                  APIClient::RequestOptions options = {})
{
    return await(client.makeRequest<QJsonObject>(endpoint, options));
}

using CallOutcome = std::optional<Result<QJsonObject, APIError>>;

// Runs a GET of `path` to its end, whenever that comes, into `out`.
QCoro::Task<> runCall(APIClient *client, std::shared_ptr<CallOutcome> out)
{
    // The client is touched only before the co_await, so it may be destroyed while this coroutine
    // is suspended. The shared pointer is copied into the coroutine's frame, which keeps the
    // outcome alive even if the test function returns early.
    auto call = client->makeRequest<QJsonObject>(path);
    out->emplace(co_await call);
}

} // namespace


class TestAPIClient : public QObject
{
    Q_OBJECT
private slots:
    void everyRequestCarriesTheClientHeadersAndAFreshLowerCaseRequestId()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        // The queued 401 answers the first GET and the standing 200 the repeat, so a single call
        // yields two GETs with a refresh between them.
        f.backend.enqueue("GET", path, FakeReply::json(401, QJsonObject{}));
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, tokens("access-2", "refresh-2")));
        f.backend.on("GET", path, FakeReply::json(200, ok()));

        QVERIFY(get(*f.client).ok());
        const auto calls = f.backend.requests("GET", path);
        QCOMPARE(calls.size(), 2);
        // Anchored at both ends, so upper-case digits fail, and so does QUuid's default text with
        // its braces.
        static const QRegularExpression lowerUuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
        for (const RecordedRequest &r : calls) {
            QVERIFY2(lowerUuid.match(r.headerText("X-Request-Id")).hasMatch(), qPrintable(r.headerText("X-Request-Id")));
            QCOMPARE(r.headerText("X-Pellora-Client"), QStringLiteral("macos"));
            QVERIFY(!r.headerText("X-Pellora-Version").isEmpty());
            QVERIFY(!r.headerText("X-Pellora-Build").isEmpty());
            QCOMPARE(r.headerText("X-Pellora-Capabilities"), QStringLiteral("current_listing_description_v1"));
            QCOMPARE(r.headerText("Content-Type"), QStringLiteral("application/json"));
        }
        // The id belongs to one sending, not to the call: the repeat gets a new one, and its
        // Authorization is built again from the refreshed token.
        QVERIFY(calls[0].headerText("X-Request-Id") != calls[1].headerText("X-Request-Id"));
        QCOMPARE(calls[0].headerText("Authorization"), QStringLiteral("Bearer access-1"));
        QCOMPARE(calls[1].headerText("Authorization"), QStringLiteral("Bearer access-2"));

        // The refresh carries only its own two headers.
        const RecordedRequest refresh = f.backend.requests("POST", "/api/auth/refresh").first();
        QVERIFY(!refresh.hasHeader("Authorization"));
        QVERIFY(!refresh.hasHeader("X-Pellora-Client"));
        QVERIFY(lowerUuid.match(refresh.headerText("X-Request-Id")).hasMatch());
        // The old refresh token travels in the body, which is why the refresh needs no
        // Authorization header.
        QCOMPARE(refresh.jsonObject().value("refreshToken").toString(), QStringLiteral("refresh-1"));
    }

    void successReportsTheServersRequestIdElseTheOneSent()
    {
        ClientFixture f;
        f.backend.enqueue("GET", path, FakeReply::json(200, ok()).withHeader("X-Request-Id", "server-id"));
        f.backend.enqueue("GET", path, FakeReply::json(200, ok()));
        APIClient::RequestOptions options;
        auto echoed = await(f.client->makeRequestWithMetadata<QJsonObject>(path, options));
        // The client sent an id of its own with this request too; the one in the reply's header
        // takes precedence.
        QCOMPARE(echoed.value().requestId, std::optional<QString>("server-id"));
        auto sent = await(f.client->makeRequestWithMetadata<QJsonObject>(path, options));
        // The second reply has no id header, so the result must fall back to the id that the
        // server recorded on the request.
        QCOMPARE(sent.value().requestId, std::optional(f.backend.lastRequest().headerText("X-Request-Id")));
    }

    void signedOutCallsGoWithoutAuthorizationAndAdditionalHeadersComeLast()
    {
        ClientFixture f;
        f.backend.on("GET", path, FakeReply::json(200, ok()));
        QVERIFY(get(*f.client).ok());
        QVERIFY(!f.backend.lastRequest().hasHeader("Authorization"));

        QVERIFY(f.client->setTokens("a", "r", false));
        APIClient::RequestOptions options;
        // With token "a" installed the client would send "Bearer a". Additional headers are
        // applied after the client's own, so the caller's value replaces it instead of being added
        // beside it.
        options.additionalHeaders = {{"Authorization", "Custom x"}, {"Idempotency-Key", "k-1"}};
        QVERIFY(get(*f.client, path, options).ok());
        QCOMPARE(f.backend.lastRequest().headerText("Authorization"), QStringLiteral("Custom x"));
        QCOMPARE(f.backend.lastRequest().headerText("Idempotency-Key"), QStringLiteral("k-1"));
    }

    void cancelledCallsAreAbortedOrNeverSent_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("requestsSent");
        QTest::newRow("before sending") << "before" << 0;
        QTest::newRow("while the answer is held") << "held" << 1;
        // Two requests: the GET that got the 401 and the refresh POST. The repeated GET would be a
        // third.
        QTest::newRow("during the refresh after a 401") << "refresh" << 2;
    }

    // A cancelled token aborts the call's request (the server sees the connection closed)
    // or keeps it from being sent; the call ends as a cancelled transport error.
    void cancelledCallsAreAbortedOrNeverSent()
    {
        QFETCH(QString, when);
        QFETCH(int, requestsSent);
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        if (when == u"refresh") {
            f.backend.enqueue("GET", path, FakeReply::json(401, QJsonObject{}));
            f.backend.on("POST", "/api/auth/refresh",
                         FakeReply::json(200, tokens("access-2", "refresh-2")).heldUntil("answer"));
        }
        // Set in the refresh case as well, so that a repeat sent by mistake would be recorded and
        // break the counts below.
        f.backend.on("GET", path, FakeReply::json(200, ok()).heldUntil("answer"));
        QSignalSpy closed(&f.backend, &FakeBackend::connectionClosed);
        APIClient::RequestOptions options;
        // Copies of a token share one state: options holds a copy, yet cancel() on this one
        // reaches a call that has already started. It also works on a const token.
        const CancellationToken cancel;
        options.cancel = cancel;
        if (when == u"before")
            cancel.cancel();

        auto result = std::make_shared<std::optional<Result<QJsonObject, APIError>>>();
        // Everything the coroutine needs comes in as a parameter, since parameters are copied into
        // its frame. Captures would live in the lambda object, which is gone if a failed check
        // returns from the test while the call is still suspended.
        const auto runCancellableCall = [](APIClient *client, APIClient::RequestOptions callOptions,
                                           std::shared_ptr<std::optional<Result<QJsonObject, APIError>>> out)
            -> QCoro::Task<> {
            auto call = client->makeRequest<QJsonObject>(path, callOptions);
            out->emplace(co_await call);
        };
        // QCoro tasks start at once and keep running when the returned Task is dropped, so the
        // call is under way here and reports through result.
        runCancellableCall(f.client.get(), options, result);
        if (requestsSent > 0) {
            // Cancelling only after the server has seen the expected requests fixes the moment:
            // with 1 the GET is open, with 2 the refresh is.
            QVERIFY(f.backend.waitForRequestCount(requestsSent));
            cancel.cancel();
        }
        if (when == u"held")
            QTRY_COMPARE(closed.count(), 1);
        // A refresh under way is not the call's to cancel: it ends, and the repeat is not sent.
        f.backend.releaseGate("answer");
        // Spins the event loop until the call ends. In the refresh case that happens only after
        // the gate has let the refresh finish.
        QTRY_VERIFY(result->has_value());
        QVERIFY(!result->value().ok());
        QVERIFY(result->value().error().is(APIError::Kind::Transport));
        // The same error code in all three cases, so a caller need not know how far the request
        // got.
        QCOMPARE(result->value().error().networkError(), int(QNetworkReply::OperationCanceledError));
        QCOMPARE(f.backend.requestCount(), requestsSent);
        // min turns the total into the number of GETs: 0 stays 0, 1 stays 1, and the 2 of the
        // refresh case is one GET and one POST.
        QCOMPARE(f.backend.requestCount("GET", path), std::min(requestsSent, 1));
    }

    // Both time limits end an unanswered request by aborting it; the caller hears of a
    // timeout (a failure that may pass), never of a cancellation it did not ask for.
    void aRequestThatRunsOutOfTimeReportsATimeout_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::newRow("no byte within the transfer time") << "transfer";
        QTest::newRow("no end within the whole-exchange time") << "exchange";
    }
    void aRequestThatRunsOutOfTimeReportsATimeout()
    {
        QFETCH(QString, limit);
        ClientFixture f;
        // Only one limit is shortened per row; the other keeps the application's much longer
        // value, so the 50 ms limit under test is the one that ends the request.
        if (limit == u"transfer")
            f.limitTransferTime(50);
        else
            f.limitExchangeTime(50);
        f.backend.on("GET", path, FakeReply::noResponse());
        const auto result = get(*f.client);
        QVERIFY(!result.ok());
        QVERIFY(result.error().is(APIError::Kind::Transport));
        // A plain abort() ends a QNetworkReply with OperationCanceledError, the code a cancelled
        // call reports, so the client has to tell its own time limits apart from a cancellation.
        QCOMPARE(result.error().networkError(), int(QNetworkReply::TimeoutError));
        QCOMPARE(result.error().errorDescription(), QStringLiteral("The request timed out."));
        // A timeout is handed to the caller at once; the request is not sent a second time.
        QCOMPARE(f.backend.requestCount("GET", path), 1);
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<bool>("pinOldGeneration");
        QTest::addColumn<int>("kind");
        QTest::newRow("plain http off loopback") << "http://example.com" << false << int(APIError::Kind::InvalidURL);
        QTest::newRow("not a URL") << "ht tp://bad" << false << int(APIError::Kind::InvalidURL);
        QTest::newRow("another generation") << "" << true << int(APIError::Kind::Stale);
    }
    void refusedBeforeSending()
    {
        QFETCH(QString, baseURL);
        QFETCH(bool, pinOldGeneration);
        QFETCH(int, kind);
        ClientFixture f;
        // The base URL is given when a client is built, so each row needs a client of its own; the
        // fixture only lends its backend. The session is declared before the client and therefore
        // outlives it.
        QNetworkAccessManager network;
        APIClient::TestConfiguration configuration;
        configuration.session = &network;
        // Rows that do not test the address use the backend's real one, so that only the pinned
        // generation can stop them.
        configuration.baseURL = baseURL.isEmpty() ? f.backend.url().toString() : baseURL;
        APIClient client(configuration);
        APIClient::RequestOptions options;
        if (pinOldGeneration) {
            QVERIFY(client.setTokens("a", "r", false));
            // Installing tokens has moved the client past generation 0, so a call pinned to 0
            // belongs to an earlier session and must not go out with the present tokens.
            options.requiredAuthGeneration = APIClient::Generation{0};
        }
        const auto result = get(client, path, options);
        QCOMPARE(int(result.error().kind()), kind);
        // The refusal has to come before any traffic: an error alone would not show that nothing
        // was sent.
        QCOMPARE(f.backend.requestCount(), 0);
    }

    void concurrentUnauthorizedCallersShareOneRefreshAndRepeatOnce()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("old", "refresh-1", false));
        // Answers by the token presented, not by order of arrival, because ten first tries and ten
        // repeats may reach the server interleaved.
        f.backend.on("GET", path, [](const RecordedRequest &r) {
            return r.headerText("Authorization") == u"Bearer new" ? FakeReply::json(200, ok())
                                                                   : FakeReply::json(401, QJsonObject{});
        });
        // The delay holds the refresh open while the other 401s come in, so that they meet a
        // refresh already running and have to join it.
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, tokens("new", "refresh-2")).withDelay(50));

        // QCoro tasks start when they are created, so all ten requests are under way before the
        // first one is awaited.
        std::vector<QCoro::Task<Result<QJsonObject, APIError>>> calls;
        for (int i = 0; i < 10; ++i)
            calls.push_back(f.client->makeRequest<QJsonObject>(path));
        for (auto &call : calls)
            QVERIFY(await(std::move(call)).ok());
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 1);
        // Ten calls at two GETs each: one refused with the old token and one repeat with the new.
        QCOMPARE(f.backend.requestCount("GET", path), 20);
        QVERIFY(f.client->isAuthenticated());
    }

    void signOutDuringARequestEndsItAsStale()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        f.backend.on("GET", path, FakeReply::json(200, ok()).heldUntil("reply"));
        auto call = f.client->makeRequest<QJsonObject>(path);
        // The request must have reached the server before the sign-out; otherwise the test would
        // cover a call stopped before sending.
        QVERIFY(f.backend.waitForRequestCount(1));
        f.client->clearTokens();
        f.backend.releaseGate("reply");
        // The server still answers 200 after the sign-out, but the answer belongs to a session
        // that has ended, so the caller must not get it as a success.
        QVERIFY(await(std::move(call)).error().isStale());
    }

    // Its reply is aborted with the client, so the awaiting frames end instead of leaking.
    void aRequestPendingWhenItsClientIsDestroyedEndsAsStale()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        f.backend.on("GET", path, FakeReply::json(200, ok()).heldUntil("reply"));
        auto call = f.client->makeRequest<QJsonObject>(path);
        QVERIFY(f.backend.waitForRequestCount(1));
        f.client.reset();
        // Checked without a turn of the event loop in between: destroying the client ends the call
        // before reset() returns. The session belongs to the fixture and outlives the client in
        // this test.
        QVERIFY(call.isReady());
        QVERIFY(await(std::move(call)).error().isStale());
        f.backend.releaseGate("reply");
    }

    void destroyingTheClientWithItsSessionEndsTheCall_data()
    {
        QTest::addColumn<bool>("refreshFirst");
        QTest::newRow("plain call") << false;
        QTest::newRow("refresh after a 401") << true;
    }

    // As in the app, the client owns its session, whose replies go with it: a reply the
    // call still holds (the 401 it answered by refreshing) is deleted before the call gets
    // to end, and the call ends as stale without touching it.
    void destroyingTheClientWithItsSessionEndsTheCall()
    {
        QFETCH(bool, refreshFirst);
        FakeBackend backend;
        QVERIFY(backend.start());
        // Created without an owner, because the client that is to own it needs the session in its
        // configuration first; setParent below hands it over.
        auto *session = new QNetworkAccessManager;
        APIClient::TestConfiguration configuration;
        configuration.session = session;
        configuration.baseURL = backend.url().toString();
        auto client = std::make_unique<APIClient>(configuration);
        // From here on ~QObject deletes the session as a child, which happens after the client's
        // own destructor body has run and its members are gone. Whatever ends the call must not
        // rely on either by then.
        session->setParent(client.get());
        QVERIFY(client->setTokens("a", "r", false));
        if (refreshFirst) {
            backend.enqueue("GET", path, FakeReply::json(401, QJsonObject{}));
            backend.on("POST", "/api/auth/refresh", FakeReply::json(200, tokens("b", "r2")).heldUntil("answer"));
        }
        backend.on("GET", path, FakeReply::json(200, ok()).heldUntil("answer"));
        const auto outcome = std::make_shared<CallOutcome>();
        runCall(client.get(), outcome);
        // With the refresh two requests are open to view: the GET already answered with 401 and
        // the held POST.
        QVERIFY(backend.waitForRequestCount(refreshFirst ? 2 : 1));

        client.reset();
        // Waits in the event loop, as the call may end a little after the client is gone.
        QTRY_VERIFY(outcome->has_value());
        QVERIFY(outcome->value().error().isStale());
        backend.releaseGate("answer");
        // Once the gate is open, no connection may stay behind on the server's side.
        QTRY_COMPARE(backend.openConnectionCount(), 0);
    }

    // A refresh the server refused (any 4xx, or an answer without both tokens) signs out; one
    // that failed on the way (no connection, an outage, "not now") keeps the session.
    void refreshFailures_data()
    {
        QTest::addColumn<FakeReply>("refreshReply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("signedIn");
        // Splits the rows in two: a refused refresh surfaces as Unauthorized and signs out, while
        // a failed one surfaces as its own error and leaves the tokens in place.
        const int refused = int(APIError::Kind::Unauthorized);
        QTest::newRow("server error") << FakeReply::json(503, QJsonObject{{"error", "busy"}})
                                      << int(APIError::Kind::ServerErrorDetailed) << true;
        QTest::newRow("dropped connection") << FakeReply::dropConnection() << int(APIError::Kind::Transport) << true;
        // The exception among the 4xx rows: 429 says nothing about the refresh token, so the
        // session stays and the caller sees the server error.
        QTest::newRow("too many requests") << FakeReply::json(429, QJsonObject{})
                                           << int(APIError::Kind::ServerErrorDetailed) << true;
        QTest::newRow("unreadable 200") << FakeReply::text(200, "<html>") << refused << false;
        QTest::newRow("200 without a refresh token") << FakeReply::json(200, QJsonObject{{"token", "b"}}) << refused
                                                     << false;
        // A number is not converted to the text "5"; a token of the wrong type counts as missing,
        // even with a proper refresh token beside it.
        QTest::newRow("200 with a numeric token") << FakeReply::json(200, QJsonObject{{"token", 5}, {"refreshToken", "r2"}})
                                                  << refused << false;
        QTest::newRow("refused 401") << FakeReply::json(401, QJsonObject{}) << refused << false;
        QTest::newRow("refused 400") << FakeReply::json(400, QJsonObject{}) << refused << false;
        QTest::newRow("revoked 403") << FakeReply::json(403, QJsonObject{{"error", "revoked"}}) << refused << false;
        QTest::newRow("unknown 404") << FakeReply::notFound() << refused << false;
        // The full body holds both tokens, but only 10 bytes arrive. The 200 must not be judged by
        // that fragment: it is a broken connection, unlike the unreadable 200 above, which arrived
        // whole.
        QTest::newRow("200 cut short") << FakeReply::json(200, QJsonObject{{"token", "b"}, {"refreshToken", "r2"}})
                                               .droppingAfter(10)
                                        << int(APIError::Kind::Transport) << true;
    }
    void refreshFailures()
    {
        QFETCH(FakeReply, refreshReply);
        QFETCH(int, kind);
        QFETCH(bool, signedIn);
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        // A standing reply, not a queued one, so a repeat sent after the failed refresh would also
        // be answered and show up in the GET count.
        f.backend.on("GET", path, FakeReply::json(401, QJsonObject{}));
        f.backend.on("POST", "/api/auth/refresh", refreshReply);
        // Attached before the call, since a spy records only what is emitted while it exists. The
        // sender is shared by the whole process, but the spy starts counting at zero for each row.
        QSignalSpy invalidated(&AppEvents::shared(), &AppEvents::pelloraAuthDidInvalidate);
        const auto result = get(*f.client);
        QCOMPARE(int(result.error().kind()), kind);
        QCOMPARE(f.client->isAuthenticated(), signedIn);
        // Signing out is announced exactly once, and a kept session is not announced as lost.
        QCOMPARE(invalidated.count(), signedIn ? 0 : 1);
        QCOMPARE(f.backend.requestCount("GET", path), 1);
    }

    // The repeat's outcome is the call's outcome: a failure after the refresh reaches the
    // caller in its own words, and the new tokens stay.
    void theRepeatsOwnOutcomeIsTheCallsOutcome()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        f.backend.enqueue("GET", path, FakeReply::json(401, QJsonObject{}));
        // Queued replies go out in order: 401 to the first GET, 500 to the repeat.
        f.backend.enqueue("GET", path, FakeReply::json(500, QJsonObject{{"error", "Boom"}}));
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, tokens("b", "r2")));
        const auto failed = get(*f.client);
        QVERIFY(failed.error().isServerStatus(500));
        QCOMPARE(failed.error().errorDescription(), QStringLiteral("Boom"));
        QVERIFY(f.client->isAuthenticated());
        QCOMPARE(f.client->authSessionSnapshot().accessToken, std::optional<QString>("b"));
        // Only the final 500 is reported; the 401 that the refresh dealt with leaves no event.
        QCOMPARE(f.eventsNamed("api_error").size(), 1);
    }

    void aSecond401OnTheRepeatSignsOutWithoutAnotherRefresh()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        // Refuses the old token and the new one alike. A client that refreshed on each 401 would
        // go round without end, so the second 401 has to finish the call.
        f.backend.on("GET", path, FakeReply::json(401, QJsonObject{}));
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, tokens("b", "r2")));
        QVERIFY(get(*f.client).error().is(APIError::Kind::Unauthorized));
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 1);
        QVERIFY(!f.client->isAuthenticated());
    }

    void unauthorizedWithoutClearingKeepsTheSession()
    {
        ClientFixture f;
        f.backend.on("GET", path, FakeReply::json(401, QJsonObject{}));
        APIClient::RequestOptions options;
        // With this off, a refused refresh, which otherwise signs out, still gives the caller
        // Unauthorized but leaves the tokens in place and logs no api_error.
        options.clearTokensOnUnauthorized = false;
        QVERIFY(f.client->setTokens("a", "r", false));
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(401, QJsonObject{}));
        QVERIFY(get(*f.client, path, options).error().is(APIError::Kind::Unauthorized));
        QVERIFY(f.client->isAuthenticated());
        QVERIFY(f.eventsNamed("api_error").isEmpty());
    }

    void accessGateRepliesAreNeverRefreshed()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        // The code in the body decides: this 401 concerns access, not an expired token, so new
        // tokens would not help and the present ones are kept.
        f.backend.on("GET", path, FakeReply::json(401, QJsonObject{{"code", "invitation-required"}}));
        const auto result = get(*f.client);
        QVERIFY(result.error().is(APIError::Kind::PelloraAccess));
        // Codes of this kind are normalized before they are reported: upper case, with the hyphen
        // turned into an underscore.
        QCOMPARE(result.error().serverCode(), std::optional<QString>("INVITATION_REQUIRED"));
        QCOMPARE(result.error().errorDescription(), QStringLiteral("Pellora access could not be verified."));
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 0);
        QVERIFY(f.client->isAuthenticated());
        QVERIFY(f.events.isEmpty());
    }

    void failedRepliesBecomeTypedErrorsWithTheirTexts_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        // Both ids and both texts are present to fix the precedence: the body's id wins over the
        // header's, and "error" over "message".
        QTest::newRow("message and body id")
            << FakeReply::json(422, QJsonObject{{"error", "Bad"}, {"message", "m"}, {"request_id", "b-1"}})
                   .withHeader("X-Request-Id", "h-1")
            << "Bad (Request ID: b-1)" << "";
        // A body that is not JSON never reaches the user; the text is built from the status, and
        // the header's id is still added.
        QTest::newRow("proxy html") << FakeReply::text(503, "<html>").withHeader("X-Request-Id", "abc")
                                    << "Server error: 503 (Request ID: abc)" << "";
        // Text of spaces only counts as no message. No id is shown either, although the client
        // sent one: only ids from the reply appear.
        QTest::newRow("blank message") << FakeReply::json(500, QJsonObject{{"error", "  "}})
                                       << "Server error: 500" << "";
        // One field of the wrong type, the text "5" where a number belongs, rejects the whole
        // body, so even the readable "x" is dropped.
        QTest::newRow("mistyped field is no envelope")
            << FakeReply::json(500, QJsonObject{{"error", "x"}, {"retry_after_seconds", "5"}})
            << "Server error: 500" << "";
        QTest::newRow("monthly limit") << FakeReply::json(429, QJsonObject{{"code", "MONTHLY_ACTION_LIMIT_REACHED"}})
                                       << "Monthly beta limit reached." << "MONTHLY_ACTION_LIMIT_REACHED";
        // This code is matched by exact case. In lower case it gives neither the special text nor
        // a server code.
        QTest::newRow("monthly limit in lower case")
            << FakeReply::json(429, QJsonObject{{"code", "monthly_action_limit_reached"}}) << "Server error: 429" << "";
    }
    void failedRepliesBecomeTypedErrorsWithTheirTexts()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, text);
        QFETCH(QString, code);
        ClientFixture f;
        f.backend.on("GET", path, reply);
        // The backend finds its reply by the path alone, while the event checked below keeps the
        // endpoint with its query.
        const auto result = get(*f.client, path + "?x=1");
        QCOMPARE(result.error().errorDescription(), text);
        // Turns a missing code into an empty text, so rows without a code can compare against the
        // column directly.
        QCOMPARE(result.error().serverCode().value_or(QString()), code);
        const auto events = f.eventsNamed("api_error");
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].properties.value("endpoint").toString(), path + "?x=1");
        QCOMPARE(events[0].properties.value("status_code").toInt(), reply.status);
        QCOMPARE(events[0].properties.value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(events[0].properties.value("error_code").toString(), code);
    }

    void maintenanceIsEnteredFromTheReplyHeadersAndStatus_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::optional<qint64>>("retryAfter");
        // The header's value becomes the notice's code, trimmed of spaces but with its case kept.
        QTest::newRow("code header")
            << FakeReply::empty(503).withHeader("X-Pellora-Maintenance", "  Planned_Maintenance ")
            << "Planned_Maintenance" << std::optional<qint64>();
        // "TRUE" is accepted in any case, but it is only a flag, so the notice gets the generic
        // code. Retry-After is taken as seconds.
        QTest::newRow("mode header with retry") << FakeReply::empty(503)
                                                      .withHeader("X-Maintenance-Mode", "TRUE")
                                                      .withHeader("Retry-After", "120")
                                                << "maintenance_mode" << std::optional<qint64>(120);
        // Zero seconds is a value of its own and must not collapse into "not given", as the
        // optional column makes visible.
        QTest::newRow("body flag") << FakeReply::json(503, QJsonObject{{"active", true}, {"retry_after_seconds", 0}})
                                   << "maintenance_mode" << std::optional<qint64>(0);
    }
    void maintenanceIsEnteredFromTheReplyHeadersAndStatus()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, code);
        QFETCH(std::optional<qint64>, retryAfter);
        // The notice lives in the shared state and would carry over from an earlier row or test,
        // satisfying the check below without this reply.
        AppState::shared().clearMaintenanceNotice();
        ClientFixture f;
        f.backend.on("GET", path, reply);
        const auto result = get(*f.client);
        QVERIFY(result.error().is(APIError::Kind::Maintenance));
        QCOMPARE(result.error().maintenanceNotice()->code, code);
        QCOMPARE(result.error().maintenanceNotice()->retryAfterSeconds, retryAfter);
        QCOMPARE(result.error().errorDescription(), MaintenanceNotice::defaultMessage());
        // The shared state may be updated slightly after the call has returned, so this waits
        // where the checks on the result do not.
        QTRY_VERIFY(AppState::shared().maintenanceNotice().has_value());
        QCOMPARE(AppState::shared().maintenanceNotice()->code, code);
        QCOMPARE(f.eventsNamed("api_error").size(), 1);
        AppState::shared().clearMaintenanceNotice();
    }

    void activeFalseIsNeverMaintenance()
    {
        ClientFixture f;
        // Body code and header both point to maintenance; an explicit "active": false outweighs
        // them, and the reply stays an ordinary 503.
        f.backend.on("GET", path, FakeReply::json(503, QJsonObject{{"active", false}, {"code", "maintenance_mode"}})
                                      .withHeader("X-Maintenance-Mode", "true"));
        QVERIFY(get(*f.client).error().isServerStatus(503));
    }

    void theStatusEndpointEntersAndLeavesMaintenance()
    {
        ClientFixture f;
        const QString status = QStringLiteral("/api/maintenance-status");
        // Three checks follow, answered in this order: maintenance on, a failed check, maintenance
        // off.
        f.backend.enqueue("GET", status, FakeReply::json(200, QJsonObject{{"active", true}, {"error", "Upgrading"}}));
        f.backend.enqueue("GET", status, FakeReply::json(500, QJsonObject{}));
        f.backend.enqueue("GET", status, FakeReply::json(200, QJsonObject{}));
        const auto entered = await(f.client->refreshMaintenanceStatus());
        QCOMPARE(entered->title, QStringLiteral("Upgrading"));
        QCOMPARE(AppState::shared().maintenanceNotice()->message, QStringLiteral("Upgrading"));
        // The status check goes out without the request id that ordinary calls carry.
        QVERIFY(!f.backend.lastRequest().hasHeader("X-Request-Id"));
        QVERIFY(!await(f.client->refreshMaintenanceStatus()).has_value());
        QVERIFY(AppState::shared().maintenanceNotice().has_value()); // a failed check changes nothing
        // Both a failed check and an all-clear return nothing, so only the shared state tells them
        // apart: kept after the 500, cleared after this 200 without an active flag.
        QVERIFY(!await(f.client->refreshMaintenanceStatus()).has_value());
        QVERIFY(!AppState::shared().maintenanceNotice().has_value());
    }

    // An answer whose connection broke after its headers is a lost connection, never a
    // success with part of a body (a broken file) nor an answer that failed to decode.
    void anAnswerCutShortIsALostConnection_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("asData");
        const QByteArray body(4096, 'x');
        // 100 of 4096 bytes arrive. A data request does not decode its body, so nothing later
        // would notice that the file is incomplete.
        QTest::newRow("a file") << FakeReply::raw(200, body, "application/pdf").droppingAfter(100) << true;
        QTest::newRow("a JSON answer") << FakeReply::json(200, QJsonObject{{"success", true}, {"note", QString(body)}})
                                              .droppingAfter(100)
                                       << false;
        // The first chunk, {"success":, is exactly 11 bytes long, so the cut falls between two
        // chunks. No chunk is torn; only the missing end of the body gives the break away.
        QTest::newRow("chunks cut between") << FakeReply::chunks(200, {"{\"success\":", "true}"}, 20).droppingAfter(11)
                                            << false;
    }
    void anAnswerCutShortIsALostConnection()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, asData);
        ClientFixture f;
        f.backend.on("GET", path, reply);
        std::optional<APIError> error;
        if (asData) {
            const auto answer = await(f.client->makeDataRequest(path, APIClient::DataRequestOptions{}));
            if (!answer.ok())
                error = answer.error();
        } else if (const auto answer = get(*f.client); !answer.ok()) {
            error = answer.error();
        }
        // Makes sure there is an error before the next line dereferences it, and names the failure
        // where a part of the body was accepted.
        QVERIFY2(error, "an answer cut short passed for a success");
        QVERIFY2(error->is(APIError::Kind::Transport), qPrintable(error->errorDescription()));
    }

    // A status check cut short changes nothing, as a failed one does: maintenance stays.
    void aStatusCheckCutShortKeepsMaintenance()
    {
        ClientFixture f;
        const QString status = QStringLiteral("/api/maintenance-status");
        f.backend.enqueue("GET", status, FakeReply::json(200, QJsonObject{{"active", true}, {"error", "Upgrading"}}));
        // The padding makes the body far longer than the 5 bytes that arrive, so the break is
        // certain to fall inside it.
        f.backend.enqueue("GET", status,
                          FakeReply::json(200, QJsonObject{{"active", true}, {"error", QString(200, 'u')}}).droppingAfter(5));
        QVERIFY(await(f.client->refreshMaintenanceStatus()).has_value());
        QVERIFY(!await(f.client->refreshMaintenanceStatus()).has_value());
        QVERIFY(AppState::shared().maintenanceNotice().has_value());
    }

    void endpointFallbackMovesOnOnlyAfter404_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<int>("expectedRequests");
        QTest::addColumn<int>("endStatus");
        QTest::newRow("404 then 200") << 404 << 200 << 2 << 200;
        QTest::newRow("404 twice") << 404 << 404 << 2 << 404;
        QTest::newRow("500 stops") << 500 << 200 << 1 << 500;
    }
    void endpointFallbackMovesOnOnlyAfter404()
    {
        QFETCH(int, firstStatus);
        QFETCH(int, secondStatus);
        QFETCH(int, expectedRequests);
        QFETCH(int, endStatus);
        ClientFixture f;
        // The bodies say success whatever the status, so the fallback has to go by the status
        // alone.
        f.backend.on("GET", "/api/roleseek/companies", FakeReply::json(firstStatus, ok()));
        f.backend.on("GET", "/api/companies", FakeReply::json(secondStatus, ok()));
        const auto result = await(f.client->makeRequestWithEndpointFallback<QJsonObject>(
            {"/api/roleseek/companies?q=1", "/api/companies?q=1"}, "GET"));
        QCOMPARE(f.backend.requestCount(), expectedRequests);
        // A success carries no status to compare, so it is counted as 200.
        QCOMPARE(result.ok() ? 200 : result.error().statusCode(), endStatus);
        // One event per failed try, including a 404 that the next endpoint made good: 404 then 200
        // gives 2 - 1 = 1, 404 twice gives 2, and 500 alone gives 1.
        QCOMPARE(f.eventsNamed("api_error").size(), expectedRequests - (endStatus == 200 ? 1 : 0));
    }

    void dataRequestsReturnAcceptedStatusesUnclassified()
    {
        ClientFixture f;
        f.backend.on("PUT", "/api/roleseek/preferences",
                     FakeReply::json(409, QJsonObject{{"error", "conflict"}}).withHeader("X-Maintenance-Mode", "true"));
        f.backend.on("DELETE", "/api/chat/sessions/s1", FakeReply::empty(204));
        APIClient::DataRequestOptions put;
        put.method = "PUT";
        put.body = QJsonObject{{"a", 1}};
        // Listing 409 hands it back as a plain answer for the caller to judge: no error, no event,
        // and the maintenance header on it is not acted on.
        put.acceptedStatusCodes = {409};
        const auto conflict = await(f.client->makeDataRequest("/api/roleseek/preferences", put));
        QCOMPARE(conflict.value().statusCode, 409);
        QVERIFY(conflict.value().body.contains("conflict"));
        QVERIFY(f.events.isEmpty());
        QCOMPARE(f.backend.lastRequest().headerText("Content-Type"), QStringLiteral("application/json"));

        APIClient::DataRequestOptions remove;
        remove.method = "DELETE";
        // 204 was not listed, yet it is accepted: a success status needs no entry.
        QCOMPARE(await(f.client->makeDataRequest("/api/chat/sessions/s1", remove)).value().statusCode, 204);
        // Content-Type goes out only with a body, which the PUT had and this DELETE has not.
        QVERIFY(!f.backend.lastRequest().hasHeader("Content-Type"));
    }

    // Any 2xx basic response registers, "success": false included; a refusal is a status.
    void aRegistrationTakesAnyBasicAnswer()
    {
        ClientFixture f;
        f.backend.enqueue("POST", "/api/roleseek/device-token",
                          FakeReply::json(200, QJsonObject{{"success", false}, {"error", "bad token"}}));
        f.backend.enqueue("POST", "/api/roleseek/device-token", FakeReply::json(409, QJsonObject{}));
        // Filled by position, so the order of the fields in the struct matters; the body check
        // below ties "inst" to installationId.
        const InstallationRegistrationContext context{"inst", "dmg", "1.0", "7", QString(64, u'a'), "production"};
        QVERIFY(await(PushEndpoints::registerDeviceToken(*f.client, "tok", context)).ok());
        const auto refused = await(PushEndpoints::registerDeviceToken(*f.client, "tok", context));
        QVERIFY(!refused.ok());
        // The status decides, not the body: the 200 with "success": false passed, and the 409 with
        // an empty object fails with its status.
        QCOMPARE(refused.error().statusCode(), 409);
        const QJsonObject body = f.backend.lastRequest().jsonObject();
        QCOMPARE(body.value("platform").toString(), QStringLiteral("macos"));
        QCOMPARE(body.value("installationId").toString(), QStringLiteral("inst"));
        QCOMPARE(body.value("deviceToken").toString(), QStringLiteral("tok"));
    }

    void signInInstallsTokensOnlyForTheSnapshotItWasAskedUnder()
    {
        ClientFixture f(true);
        f.backend.on("POST", "/api/auth/mobile",
                     FakeReply::json(200, ok(QJsonObject{{"token", "t"}, {"refresh_token", "rt"}})));
        const auto signedIn = await(AuthEndpoints::authenticateWithReview(*f.client, "e@x", "pw"));
        QVERIFY(signedIn.ok());
        QCOMPARE(signedIn.value().refreshToken, std::optional<QString>("rt"));
        QVERIFY(f.client->isAuthenticated());
        QCOMPARE(f.backend.lastRequest().jsonObject().value("registration_source").toString(), QStringLiteral("macos"));

        const auto google = await(AuthEndpoints::authenticateWithGoogle(*f.client, "id", false));
        QVERIFY(google.ok());
        // The client starts at generation 0 and the first sign-in moved it to 1. Still being at 1
        // shows that the second call, made with false, returned its answer without installing
        // tokens again.
        QCOMPARE(f.client->currentGeneration().value, quint64(1));
    }
};

#include "tst_apiclient.moc"
PELLORA_TEST_GUILESS_MAIN(TestAPIClient)
