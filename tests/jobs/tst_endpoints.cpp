/*
 * Runs the endpoint functions through a real client against a fake HTTP backend and judges caching
 * mostly by counting requests: a cached read adds none. Gates hold replies back, so a test can
 * change state while a read is under way and then see whether the late reply is stored. The share
 * link tests first point the endpoint at the backend and set tokens, since without the override
 * the call is refused before anything is sent. The remaining tests cover prefetching and the exact
 * form of bodies and queries.
 */
#include "preferences/SearchFocusEndpoints.h"
#include "jobs/JobSharingEndpoints.h"
#include "jobs/JobEndpoints.h"
#include "companies/CompanyEndpoints.h"
#include "state/BrowsingPrefetch.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include "core/ManualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUuid>

using namespace std::chrono_literals;

namespace {

QJsonObject jobsPage(const QList<int> &ids)
{
    QJsonArray jobs;
    for (const int id : ids)
        jobs.append(QJsonObject{{"id", id}, {"title", QStringLiteral("Job %1").arg(id)}});
    return ok({{"jobs", jobs}, {"total", ids.size()}});
}

QJsonObject detail(int id) { return ok({{"job", QJsonObject{{"id", id}, {"title", "Detail"}}}}); }

QJsonObject countsReply(int fresh) { return ok({{"counts", QJsonObject{{"new", fresh}, {"check_later", 2}}}}); }

// Cached lists are looked up by their filters, so the tests build them in one place; a differing
// field could make a later lookup miss for the wrong reason.
JobFeedFilters newJobs()
{
    JobFeedFilters f;
    f.status = QStringLiteral("new");
    f.sort = QStringLiteral("newest");
    return f;
}

} // namespace

// Each test builds its own ClientFixture, so the request totals start at zero and do not depend on
// the order of the tests.
class TestEndpoints : public QObject
{
    Q_OBJECT
private slots:
    void folderCountsCoalescedCachedAndNeverStale();
    void statusUpdateSendsActionAndClearsCaches();
    void failedStatusUpdateKeepsCaches();
    void companyListFallsBackToOlderPath_data();
    void companyListFallsBackToOlderPath();
    void failedRepliesAreNotCached();
    void listReadBeforeInvalidationDoesNotStore();
    void detailReadBeforeStatusChangeDoesNotStore();
    void shareLinkCreatedOncePerOperationKey();
    void shareLinkRefusesBadArguments_data();
    void shareLinkRefusesBadArguments();
    void shareLinkRefreshFailureKeepsSession();
    void shareLinkOutOfFormatIsInvalid_data();
    void shareLinkOutOfFormatIsInvalid();
    void shareLinkReplyIsAbortedPastItsLimit_data();
    void shareLinkReplyIsAbortedPastItsLimit();
    void shareLinkPendingWhenItsClientIsDestroyedEndsAsStale_data();
    void shareLinkPendingWhenItsClientIsDestroyedEndsAsStale();
    void prefetchWarmsEverythingTogether();
    void prefetchStopsWhenCompaniesFail();
    void notificationReceiptBody();
    void focusBrowseQuery();
};

void TestEndpoints::folderCountsCoalescedCachedAndNeverStale()
{
    // Declared before the fixture that is given its address, so it is destroyed after it.
    ManualClock clock;
    ClientFixture f(false, {}, &clock);
    f.backend.on("GET", "/api/roleseek/counts", FakeReply::json(200, countsReply(5)).heldUntil("counts"));

    // The two calls name the same set in different order, case and spacing. Both must be reduced
    // to "hybrid,remote", or they would not share one request.
    auto first = JobEndpoints::getRoleSeekCounts(*f.client, QStringLiteral("remote,hybrid"));
    auto second = JobEndpoints::getRoleSeekCounts(*f.client, QStringLiteral("Hybrid, remote"));
    QVERIFY(f.backend.waitForRequestCount(1));
    f.backend.releaseGate("counts");
    QVERIFY(await(std::move(first)).ok());
    QVERIFY(await(std::move(second)).ok());
    // Two calls but one request: the second joined the first while its reply was still held.
    QCOMPARE(f.backend.requestCount(), 1);
    QCOMPARE(f.backend.lastRequest().queryValue("workArrangements"), QStringLiteral("hybrid,remote"));

    // At 119 seconds the entry is still used; one second more makes 120 and the next read goes to
    // the server. The lifetime is thus under 120 seconds, with the boundary itself already
    // expired.
    clock.advance(119s);
    QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client, QStringLiteral("hybrid,remote"))).ok());
    QCOMPARE(f.backend.requestCount(), 1);
    clock.advance(1s);
    QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client, QStringLiteral("hybrid,remote"))).ok());
    QCOMPARE(f.backend.requestCount(), 2);

    // A reply fetched before a change is handed out but never cached.
    f.backend.closeGate("counts");
    // "remote" alone is a different selection from "hybrid,remote", so the entry cached above
    // cannot answer it.
    auto inFlight = JobEndpoints::getRoleSeekCounts(*f.client, QStringLiteral("remote"), true);
    QVERIFY(f.backend.waitForRequestCount(3));
    // The order matters: the request has reached the backend but its reply is held, so the
    // invalidation falls between the two.
    JobEndpoints::invalidateRoleSeekCountsCache(*f.client);
    f.backend.releaseGate("counts");
    QVERIFY(await(std::move(inFlight)).ok());
    QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client, QStringLiteral("remote"))).ok());
    // The fourth request shows that the held reply was not stored. One came from the first pair,
    // one from the expiry, one was in flight and one is this last read.
    QCOMPARE(f.backend.requestCount(), 4);
}

void TestEndpoints::statusUpdateSendsActionAndClearsCaches()
{
    ClientFixture f;
    f.backend.on("GET", "/api/roleseek/jobs/42", FakeReply::json(200, detail(42)));
    f.backend.on("GET", "/api/roleseek/jobs", FakeReply::json(200, jobsPage({42})));
    f.backend.on("GET", "/api/roleseek/counts", FakeReply::json(200, countsReply(1)));
    f.backend.on("POST", "/api/roleseek/jobs/42/action",
                 FakeReply::json(200, ok({{"status", "check_later"}})));
    // Fills all three caches first, so that the requests repeated after the update can only be due
    // to the update clearing them.
    QVERIFY(await(JobEndpoints::getJob(*f.client, 42)).ok());
    QVERIFY(await(JobEndpoints::getJobs(*f.client, newJobs())).ok());
    QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
    QCOMPARE(f.backend.requestCount(), 3);

    const auto reply = await(JobEndpoints::updateJobStatus(*f.client, 42, JobAction::CheckLater));
    QVERIFY(reply.ok());
    QCOMPARE(reply.value().status, QStringLiteral("check_later"));
    const RecordedRequest post = f.backend.lastRequest();
    QCOMPARE(post.path, QStringLiteral("/api/roleseek/jobs/42/action"));
    QCOMPARE(post.jsonObject(), (QJsonObject{{"action", "check_later"}}));

    // The caches are inspected before anything is read again, as the reads below would fill them.
    QVERIFY(!JobEndpoints::cachedJobDetailForDisplay(*f.client, 42));
    QVERIFY(!JobEndpoints::getCachedJobsSnapshot(*f.client, newJobs()));
    QVERIFY(await(JobEndpoints::getJob(*f.client, 42)).ok());
    QVERIFY(await(JobEndpoints::getJobs(*f.client, newJobs())).ok());
    QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
    // Three reads before the update, the POST itself, and the same three reads again make seven.
    QCOMPARE(f.backend.requestCount(), 7);
}

// The server refused the change, so the cached detail still describes the job; dropping it would
// cost a needless request.
void TestEndpoints::failedStatusUpdateKeepsCaches()
{
    ClientFixture f;
    f.backend.on("GET", "/api/roleseek/jobs/42", FakeReply::json(200, detail(42)));
    f.backend.on("POST", "/api/roleseek/jobs/42/action", FakeReply::json(500, QJsonObject{}));
    QVERIFY(await(JobEndpoints::getJob(*f.client, 42)).ok());
    const auto reply = await(JobEndpoints::updateJobStatus(*f.client, 42, JobAction::Undo));
    QVERIFY(!reply.ok());
    QCOMPARE(f.backend.lastRequest().jsonObject(), (QJsonObject{{"action", "undo"}}));
    QVERIFY(JobEndpoints::cachedJobDetailForDisplay(*f.client, 42));
}

void TestEndpoints::companyListFallsBackToOlderPath_data()
{
    QTest::addColumn<int>("firstStatus");
    QTest::addColumn<bool>("fallsBack");
    QTest::newRow("404 falls back") << 404 << true;
    QTest::newRow("500 fails at once") << 500 << false;
}

void TestEndpoints::companyListFallsBackToOlderPath()
{
    QFETCH(int, firstStatus);
    QFETCH(bool, fallsBack);
    ClientFixture f;
    // The older path always answers 200 here, so whether the call succeeds depends only on whether
    // a 500 or a 404 makes the client try it.
    f.backend.on("GET", "/api/roleseek/companies", FakeReply::json(firstStatus, QJsonObject{}));
    f.backend.on("GET", "/api/companies", FakeReply::json(200, ok({{"companies", QJsonArray{}}})));
    CompanyDiscoveryFilters filters;
    filters.locationFilter = QStringLiteral("us");
    filters.workArrangements = QStringLiteral("Remote");
    const auto reply = await(CompanyEndpoints::getCompanies(*f.client, filters));
    QCOMPARE(reply.ok(), fallsBack);
    QCOMPARE(f.backend.requestCount(), fallsBack ? 2 : 1);
    if (fallsBack) {
        QCOMPARE(f.backend.lastRequest().path, QStringLiteral("/api/companies"));
        // The fallback must carry the filters along: "Remote" is sent in lower case, and the
        // filters left unset do not appear at all.
        QCOMPARE(f.backend.lastRequest().rawQuery, QByteArray("locationFilter=us&workArrangements=remote"));
    }
}

void TestEndpoints::failedRepliesAreNotCached()
{
    ClientFixture f;
    f.backend.on("GET", "/api/roleseek/jobs", FakeReply::json(200, QJsonObject{{"success", false}}));
    f.backend.on("GET", "/api/roleseek/companies", FakeReply::json(200, QJsonObject{{"success", false}}));
    // The call counts as ok because HTTP 200 arrived and the body was read; the "success" field is
    // what must keep the reply out of the cache. Each list is therefore requested twice, four
    // requests in all.
    QVERIFY(await(JobEndpoints::getJobs(*f.client, newJobs())).ok());
    QVERIFY(await(JobEndpoints::getJobs(*f.client, newJobs())).ok());
    QVERIFY(await(CompanyEndpoints::getCompanies(*f.client, {})).ok());
    QVERIFY(await(CompanyEndpoints::getCompanies(*f.client, {})).ok());
    QCOMPARE(f.backend.requestCount(), 4);
}

void TestEndpoints::listReadBeforeInvalidationDoesNotStore()
{
    ClientFixture f;
    f.backend.on("GET", "/api/roleseek/companies",
                 FakeReply::json(200, ok({{"companies", QJsonArray{QJsonObject{{"id", 1}, {"name", "Acme"}}}}}))
                     .heldUntil("list"));
    auto read = CompanyEndpoints::getCompanies(*f.client, {});
    QVERIFY(f.backend.waitForRequestCount(1));
    // Invalidating the counts also has to void a company list read that is already under way, not
    // only the lists stored so far.
    f.client->invalidateCountsCache(); // a favourite changed meanwhile
    f.backend.releaseGate("list");
    QVERIFY(await(std::move(read)).ok());
    QVERIFY(!CompanyEndpoints::getCachedCompaniesSnapshot(*f.client, {}));
    // The gate is open by now, so this read is answered at once. It needs a second request because
    // the first reply was returned to its caller without being stored.
    QCOMPARE(await(CompanyEndpoints::getCachedCompaniesCount(*f.client, {})).value(), 1);
    QCOMPARE(f.backend.requestCount(), 2);
}

// A detail read (a prefetch) under way when the user triages the job answers with the job
// as it was; kept, it would show the job open again from the cache for minutes.
void TestEndpoints::detailReadBeforeStatusChangeDoesNotStore()
{
    ClientFixture f;
    f.backend.on("GET", "/api/roleseek/jobs/42", FakeReply::json(200, detail(42)).heldUntil("detail"));
    f.backend.on("GET", "/api/roleseek/jobs/43", FakeReply::json(200, detail(43)).heldUntil("detail"));
    f.backend.on("POST", "/api/roleseek/jobs/42/action", FakeReply::json(200, ok({{"status", "not_interested"}})));
    auto read = JobEndpoints::getJob(*f.client, 42);
    auto otherRead = JobEndpoints::getJob(*f.client, 43);
    // Both reads must have reached the backend before the status changes; otherwise they would
    // count as begun after it and be kept.
    QVERIFY(f.backend.waitForRequestCount(2));
    QVERIFY(await(JobEndpoints::updateJobStatus(*f.client, 42, JobAction::NotInterested)).ok());
    // One gate holds both replies, so the two jobs' answers arrive after the change under the same
    // conditions and only the job id sets them apart.
    f.backend.releaseGate("detail");
    QVERIFY(await(std::move(read)).ok());
    QVERIFY(await(std::move(otherRead)).ok());
    QVERIFY(!JobEndpoints::cachedJobDetailForDisplay(*f.client, 42));
    QVERIFY(JobEndpoints::cachedJobDetailForDisplay(*f.client, 43)); // another job's read still counts

    // A read begun after the change is kept.
    QVERIFY(await(JobEndpoints::getJob(*f.client, 42)).ok());
    QVERIFY(JobEndpoints::cachedJobDetailForDisplay(*f.client, 42));
}

void TestEndpoints::shareLinkCreatedOncePerOperationKey()
{
    ClientFixture f;
    JobSharingEndpoints::setJobSharingEndpointForTesting(*f.client, f.backend.url("/api/sharing/native-links"));
    QVERIFY(f.client->setTokens("access", "refresh", false));
    f.backend.on("POST", "/api/sharing/native-links",
                 FakeReply::json(200, QJsonObject{{"status", "ready"}, {"url", "https://pellora.app/j/42/Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z/senior-product-manager"}}));
    // An operation key is the job's id, a dot and a UUID without braces. The id part ties the key
    // to one job.
    const QString key = QStringLiteral("42.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto link = await(JobSharingEndpoints::createJobShareLink(*f.client, 42, key));
    QVERIFY(link.ok());
    QCOMPARE(link.value().url, QUrl("https://pellora.app/j/42/Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z/senior-product-manager"));
    QCOMPARE(f.backend.requestCount(), 1);
    const RecordedRequest sent = f.backend.lastRequest();
    QCOMPARE(sent.jsonObject(), (QJsonObject{{"jobId", 42}, {"operationKey", key}}));
    // The header and cookie checks pin what leaves the device: the bearer token goes out, no
    // cookie does, and the exchange is marked as not to be stored.
    QCOMPARE(sent.header("cache-control"), QByteArray("no-store"));
    QCOMPARE(sent.header("authorization"), QByteArray("Bearer access"));
    QVERIFY(!sent.hasHeader("cookie"));
    QVERIFY(sent.hasHeader("x-pellora-client"));

    // A 401 is cured by one refresh and one repeat with the same key.
    f.backend.enqueue("POST", "/api/sharing/native-links", FakeReply::json(401, QJsonObject{}));
    f.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, QJsonObject{{"token", "a2"}, {"refreshToken", "r2"}}));
    QVERIFY(await(JobSharingEndpoints::createJobShareLink(*f.client, 42, key)).ok());
    const auto shares = f.backend.requests("POST", "/api/sharing/native-links");
    // One request from the first call, then the refused one and its repeat. The repeat carries the
    // refreshed token but the same operation key, so the server can recognise it as the same
    // operation.
    QCOMPARE(shares.size(), 3);
    QCOMPARE(shares.last().jsonObject().value("operationKey").toString(), key);
    QCOMPARE(shares.last().header("authorization"), QByteArray("Bearer a2"));
}

void TestEndpoints::shareLinkRefusesBadArguments_data()
{
    QTest::addColumn<qint64>("jobId");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("testEndpoint");
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The key is given the prefix "0." so that it agrees with the job id, leaving the id itself as
    // the only reason to refuse.
    QTest::newRow("job 0") << qint64(0) << "0." + uuid << true;
    QTest::newRow("other job's key") << qint64(42) << "43." + uuid << true;
    QTest::newRow("no uuid") << qint64(42) << QStringLiteral("42.abc") << true;
    // Id and key are both good here; the call is refused only because the endpoint was not
    // replaced by the test address.
    QTest::newRow("not the production origin") << qint64(42) << "42." + uuid << false;
}

void TestEndpoints::shareLinkRefusesBadArguments()
{
    QFETCH(qint64, jobId);
    QFETCH(QString, key);
    QFETCH(bool, testEndpoint);
    ClientFixture f;
    if (testEndpoint)
        JobSharingEndpoints::setJobSharingEndpointForTesting(*f.client, f.backend.url("/api/sharing/native-links"));
    QVERIFY(f.client->setTokens("access", "refresh", false));
    const auto link = await(JobSharingEndpoints::createJobShareLink(*f.client, jobId, key));
    QVERIFY(!link.ok());
    QVERIFY(link.error().is(APIError::Kind::InvalidResponse));
    // Zero requests shows that the arguments are checked before anything is sent, so neither the
    // token nor the key goes out.
    QCOMPARE(f.backend.requestCount(), 0);
}

// Only a link in the share format for this very job is handed on.
void TestEndpoints::shareLinkOutOfFormatIsInvalid_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    const QString token = QStringLiteral("Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z");
    QTest::newRow("share link") << "ready" << "https://pellora.app/j/42/" + token + "/pm" << true;
    // With "source_only" an address on another host is accepted; the rows below use "ready", where
    // the link must have the share format.
    QTest::newRow("posting's own address") << "source_only" << "https://jobs.example.com/42" << true;
    QTest::newRow("short form") << "ready" << "https://pellora.app/j/42" << false;
    // Well formed in every part, but for job 43 while job 42 was asked for.
    QTest::newRow("another job") << "ready" << "https://pellora.app/j/43/" + token + "/pm" << false;
    QTest::newRow("another host") << "ready" << "https://evil.example.com/j/42/" + token + "/pm" << false;
    // The same address as the accepted first row with a query added, so the query alone causes the
    // refusal.
    QTest::newRow("with a query") << "ready" << "https://pellora.app/j/42/" + token + "/pm?x=1" << false;
}

void TestEndpoints::shareLinkOutOfFormatIsInvalid()
{
    QFETCH(QString, status);
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    ClientFixture f;
    JobSharingEndpoints::setJobSharingEndpointForTesting(*f.client, f.backend.url("/api/sharing/native-links"));
    QVERIFY(f.client->setTokens("access", "refresh", false));
    f.backend.on("POST", "/api/sharing/native-links", FakeReply::json(200, QJsonObject{{"status", status}, {"url", url}}));
    const QString key = QStringLiteral("42.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto link = await(JobSharingEndpoints::createJobShareLink(*f.client, 42, key));
    QCOMPARE(link.ok(), accepted);
    if (!accepted)
        QVERIFY(link.error().is(APIError::Kind::InvalidResponse));
}

// A 503 from the refresh says nothing about whether the session is still valid. Reporting it as
// Unauthorized could sign the user out over a passing server problem, so the tokens must survive.
void TestEndpoints::shareLinkRefreshFailureKeepsSession()
{
    ClientFixture f;
    JobSharingEndpoints::setJobSharingEndpointForTesting(*f.client, f.backend.url("/api/sharing/native-links"));
    QVERIFY(f.client->setTokens("access", "refresh", false));
    f.backend.on("POST", "/api/sharing/native-links", FakeReply::json(401, QJsonObject{}));
    f.backend.on("POST", "/api/auth/refresh", FakeReply::json(503, QJsonObject{}));
    const QString key = QStringLiteral("42.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto link = await(JobSharingEndpoints::createJobShareLink(*f.client, 42, key));
    QVERIFY(!link.ok());
    QVERIFY(!link.error().is(APIError::Kind::Unauthorized));
    QVERIFY(f.client->isAuthenticated());
}

void TestEndpoints::shareLinkReplyIsAbortedPastItsLimit_data()
{
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<bool>("accepted");
    // 8,192 bytes in all is the largest answer taken; one byte more is refused.
    QTest::newRow("at the limit") << 0 << true;
    QTest::newRow("4 KiB chunks") << 4096 << false;
    QTest::newRow("1 KiB chunks") << 1024 << false;
}

// A large chunked answer is aborted once it passes 8,192 bytes: the rest is never sent.
void TestEndpoints::shareLinkReplyIsAbortedPastItsLimit()
{
    QFETCH(int, chunkBytes);
    QFETCH(bool, accepted);
    ClientFixture f;
    JobSharingEndpoints::setJobSharingEndpointForTesting(*f.client, f.backend.url("/api/sharing/native-links"));
    QVERIFY(f.client->setTokens("access", "refresh", false));
    QList<QByteArray> chunks;
    // The last byte of the compact JSON is its closing brace. Holding it back until the end keeps
    // the document incomplete while the padding is sent, so the client cannot finish early.
    const QByteArray link = QJsonDocument(QJsonObject{{"status", "ready"}, {"url", "https://pellora.app/j/42/Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z/senior-product-manager"}})
                                .toJson(QJsonDocument::Compact);
    if (chunkBytes == 0) {
        // With a link of n bytes the parts are n - 1, 8192 - n and 1, which add up to exactly
        // 8,192. JSON allows spaces before the closing brace, so the padded answer still parses.
        chunks = {link.left(link.size() - 1), QByteArray(8192 - link.size(), ' '), link.right(1)};
    } else {
        chunks.append(link.left(link.size() - 1));
        // 200 chunks of 4,096 bytes make 819,200, and of 1,024 bytes 204,800. With the opening
        // part counted, the limit is passed at the second chunk in one case and at the eighth in
        // the other, long before the end.
        for (int i = 0; i < 200; ++i)
            chunks.append(QByteArray(chunkBytes, ' '));
        chunks.append(link.right(1));
    }
    f.backend.on("POST", "/api/sharing/native-links", FakeReply::chunks(200, chunks, 5, "application/json"));
    QSignalSpy parts(&f.backend, &FakeBackend::replyPartSent);
    const QString key = QStringLiteral("42.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto result = await(JobSharingEndpoints::createJobShareLink(*f.client, 42, key));
    QCOMPARE(result.ok(), accepted);
    if (accepted)
        return;
    QVERIFY(result.error().is(APIError::Kind::InvalidResponse));
    // Waits for the connection to close, so the number of parts sent is final when it is read.
    QTRY_COMPARE(f.backend.openConnectionCount(), 0);
    const int sentParts = int(parts.count());
    // There are 202 parts in all, so fewer than 101 may have gone out. The margin leaves room for
    // parts already on their way when the client aborts.
    QVERIFY2(sentParts < chunks.size() / 2, qPrintable(QString::number(sentParts)));
    // An oversized answer is final: the call must not ask again.
    QCOMPARE(f.backend.requestCount(), 1);
}

void TestEndpoints::shareLinkPendingWhenItsClientIsDestroyedEndsAsStale_data()
{
    QTest::addColumn<bool>("heldOnRefresh");
    QTest::newRow("share request held") << false;
    QTest::newRow("refresh after a 401 held") << true;
}

// Its own session's reply is aborted with the client, as the client's requests are, so
// the call ends at once instead of waiting out its timeout.
void TestEndpoints::shareLinkPendingWhenItsClientIsDestroyedEndsAsStale()
{
    QFETCH(bool, heldOnRefresh);
    ClientFixture f;
    JobSharingEndpoints::setJobSharingEndpointForTesting(*f.client, f.backend.url("/api/sharing/native-links"));
    QVERIFY(f.client->setTokens("access", "refresh", false));
    const FakeReply linkReply = FakeReply::json(200, QJsonObject{{"status", "ready"}, {"url", "https://pellora.app/j/42/Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z/senior-product-manager"}});
    // In this case the share request gets its 401 at once and it is the refresh that hangs. The
    // standing link route would answer a repeat, so one being sent would show in the final count.
    if (heldOnRefresh) {
        f.backend.enqueue("POST", "/api/sharing/native-links", FakeReply::json(401, QJsonObject{}));
        f.backend.on("POST", "/api/sharing/native-links", linkReply);
        f.backend.on("POST", "/api/auth/refresh",
                     FakeReply::json(200, QJsonObject{{"token", "a2"}, {"refreshToken", "r2"}}).heldUntil("held"));
    } else {
        // linkReply is const, so a copy is made and the gate set on that.
        f.backend.on("POST", "/api/sharing/native-links", FakeReply(linkReply).heldUntil("held"));
    }
    const QString key = QStringLiteral("42.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto call = JobSharingEndpoints::createJobShareLink(*f.client, 42, key);
    // Two requests in the refresh case, the share and the refresh; one otherwise. Destroying the
    // client any earlier would not catch the call where the row means to.
    QVERIFY(f.backend.waitForRequestCount(heldOnRefresh ? 2 : 1));
    QCOMPARE(f.backend.heldReplyCount("held"), 1);
    f.client.reset();
    // The share reply ends with the client; a refresh waited on ends one turn later.
    if (heldOnRefresh)
        QTRY_VERIFY(call.isReady());
    // Checked without waiting in the share case, so the call has to be finished by the time the
    // client's destructor returns.
    QVERIFY(call.isReady());
    QVERIFY(await(std::move(call)).error().isStale());
    QTRY_COMPARE(f.backend.openConnectionCount(), 0);
    // The gate is opened only after the call has ended, so the held reply cannot have been what
    // ended it.
    f.backend.releaseGate("held");
    // One share request in both cases: after the client is gone, the 401 must not lead to a
    // repeat.
    QCOMPARE(f.backend.requestCount("POST", "/api/sharing/native-links"), 1);
}

void TestEndpoints::prefetchWarmsEverythingTogether()
{
    ClientFixture f;
    f.backend.on("GET", "/api/roleseek/jobs", [](const RecordedRequest &r) {
        // The two feeds overlap in job 2, and the newest one is longer than the number of details
        // expected from it.
        return FakeReply::json(200, r.queryValue("sort") == u"match" ? jobsPage({2, 5}) : jobsPage({1, 2, 3, 4}));
    });
    f.backend.on("GET", "/api/roleseek/companies", FakeReply::json(200, ok({{"companies", QJsonArray{}}})));
    f.backend.onRegex("GET", QRegularExpression("^/api/roleseek/jobs/\\d+$"), [](const RecordedRequest &r) {
        return FakeReply::json(200, detail(r.path.section('/', -1).toInt()));
    });
    JobPreferences preferences;
    preferences.jobModality = JobModality::Internship;
    await(BrowsingPrefetch::prefetchBrowsingData(*f.client, preferences, SponsorshipFilterMode::OnlyYes));

    QStringList details;
    int feeds = 0;
    for (const RecordedRequest &r : f.backend.requests()) {
        if (r.path == u"/api/roleseek/jobs") {
            ++feeds;
            QCOMPARE(r.queryValue("sponsorship"), QStringLiteral("only_yes"));
            QCOMPARE(r.queryValue("jobModality"), QStringLiteral("internship"));
        } else if (r.path == u"/api/roleseek/companies") {
            QCOMPARE(r.queryValue("jobModality"), QStringLiteral("internship"));
            // Null means that the parameter is absent, as opposed to present and empty: the
            // company list is not narrowed by sponsorship.
            QVERIFY(r.queryValue("sponsorship").isNull());
        } else {
            details.append(r.path.section('/', -1));
        }
    }
    QCOMPARE(feeds, 2);
    // Jobs 1, 2 and 3 are the first three of the newest feed, while the fourth is left out. The
    // match feed adds 5, and job 2, found in both, is read once.
    QCOMPARE(details, (QStringList{"1", "2", "3", "5"}));
    // The warmed reads are answered without a request.
    const int before = f.backend.requestCount();
    // These must be the very filters the prefetch used, down to the empty function list and the
    // limit of 40. A difference would look like a cold cache although the list had been fetched.
    JobFeedFilters newest = newJobs();
    newest.sponsorship = SponsorshipFilterMode::OnlyYes;
    newest.jobModality = QStringLiteral("internship");
    newest.jobFunctions = QStringList{};
    newest.limit = 40;
    QVERIFY(JobEndpoints::getCachedJobsSnapshot(*f.client, newest));
    QVERIFY(JobEndpoints::cachedJobDetailForDisplay(*f.client, 5));
    QCOMPARE(f.backend.requestCount(), before);
}

void TestEndpoints::prefetchStopsWhenCompaniesFail()
{
    ClientFixture f;
    // The feed does list job 1, so there would be a detail to read; it is the failed company list
    // that keeps the prefetch from going on to it.
    f.backend.on("GET", "/api/roleseek/jobs", FakeReply::json(200, jobsPage({1})));
    f.backend.on("GET", "/api/roleseek/companies", FakeReply::json(500, QJsonObject{}));
    await(BrowsingPrefetch::prefetchBrowsingData(*f.client, JobPreferences{}, SponsorshipFilterMode::All));
    QCOMPARE(f.backend.requestCount("GET", "/api/roleseek/jobs/1"), 0);
}

void TestEndpoints::notificationReceiptBody()
{
    ClientFixture f;
    f.backend.on("POST", "/api/roleseek/notifications/receipt", FakeReply::json(200, ok()));
    QVERIFY(await(JobEndpoints::recordNotificationReceipt(*f.client, "t1", "delivered")).ok());
    QStringList keys = f.backend.lastRequest().jsonObject().keys();
    keys.sort();
    // The exact list also shows that "jobId" is left out when no job is given, rather than sent as
    // null or 0.
    QCOMPARE(keys, (QStringList{"channel", "clientCreatedAt", "eventType", "metadata", "platform", "trackingId"}));
    QVERIFY(await(JobEndpoints::recordNotificationReceipt(*f.client, "t1", "opened", 42)).ok());
    QCOMPARE(f.backend.lastRequest().jsonObject().value("jobId"), QJsonValue(42));
}

void TestEndpoints::focusBrowseQuery()
{
    NewJobsFilterSnapshot snapshot;
    snapshot.locationFilter = QStringLiteral("us");
    snapshot.jobModality = QStringLiteral("all");
    // An unknown function, used to see that it is dropped from the query while the parameter
    // itself remains.
    snapshot.jobFunctions = QStringList{QStringLiteral("nonsense")};
    snapshot.internshipLevels = QStringList{};
    snapshot.preferenceRevision = 7;
    // With filters off the snapshot is left out of the query altogether. The ids keep the caller's
    // order, 3 before 1, and are not sorted.
    QCOMPARE(SearchFocusEndpoints::searchFocusBrowseQuery({3, 1}, false, snapshot, 50, 0),
             QStringLiteral("focusIds=3,1&applyFilters=false&status=new&limit=50&offset=0"));
    // Out-of-range paging is moved to the nearest allowed value: a limit of 0 becomes 1 and an
    // offset of -1 becomes 0.
    QCOMPARE(SearchFocusEndpoints::searchFocusBrowseQuery({3}, true, std::nullopt, 0, -1),
             QStringLiteral("focusIds=3&applyFilters=true&status=new&limit=1&offset=0"));
    // The upper bounds work the same way, 250 becoming 100 and 2,000,000 becoming 1,000,000. Lists
    // that end up empty are still sent, as "jobFunction=" and "internshipLevels=", so a chosen but
    // empty filter stays distinct from none.
    QCOMPARE(SearchFocusEndpoints::searchFocusBrowseQuery({3}, true, snapshot, 250, 2'000'000),
             QStringLiteral("focusIds=3&applyFilters=true&status=new&limit=100&offset=1000000"
                            "&jobFunction=&locationFilter=us&jobModality=all&internshipLevels=&filterRevision=7"));
}

PELLORA_TEST_GUILESS_MAIN(TestEndpoints)
#include "tst_endpoints.moc"
