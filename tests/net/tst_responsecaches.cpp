/*
 * Checks how long cached answers stay fresh, which invalidations keep late answers out, and when
 * reads share a request. ResponseCache is first tested alone, with times and generations passed in
 * by hand. The later tests go through the client and JobEndpoints, where the backend's request
 * count tells a cached answer from a fetched one. Where age matters, a ManualClock moves the
 * monotonic and the wall time separately.
 */
#include "jobs/JobEndpoints.h"
#include "companies/CompanyCaches.h"
#include "jobs/JobCaches.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include "core/ManualClock.h"
#include "core/TaskHandle.h"

// Response caches (monotonic ages, generation-guarded stores, what each clearing empties)
// and the coalesced inbox counts.

using namespace std::chrono_literals;

namespace {

const QString counts = QStringLiteral("/api/roleseek/counts");

// The number sits under "new" inside "counts" and is read back as counts->newJobs.
QJsonObject countsReply(int newJobs)
{
    return QJsonObject{{"success", true}, {"counts", QJsonObject{{"new", newJobs}}}};
}

} // namespace

class TestResponseCaches : public QObject
{
    Q_OBJECT
private slots:
    void entriesAreFreshStrictlyBeforeTheirTimeToLive()
    {
        // Stored at 10 with a time to live of 120, the entry expires at 130: at 129.999 its age is
        // 119.999 and it is served, at 130.0 its age is exactly 120 and it is not.
        ResponseCache<QString, int> cache(120);
        QVERIFY(cache.store("k", 1, 10.0, cache.generation()));
        QCOMPARE(cache.fresh("k", 129.999), std::optional<int>(1));
        QVERIFY(!cache.fresh("k", 130.0));
        QVERIFY(cache.contains("k")); // a stale entry stays until replaced or cleared
    }

    void aStoreAfterAnInvalidationIsDropped()
    {
        ResponseCache<QString, int> cache(60);
        // A fetch notes the generation when it begins and hands it to store() with its answer.
        // clear() moves the generation on, so the store below returns false and leaves no entry.
        const quint64 started = cache.generation();
        cache.clear();
        QVERIFY(!cache.store("k", 1, 0, started));
        QVERIFY(!cache.contains("k"));
        QVERIFY(cache.store("k", 1, 0, cache.generation()));

        // A removal drops the answers of its key's fetches under way, not of other keys'.
        const quint64 beforeRemoval = cache.generation();
        cache.remove("k");
        QVERIFY(!cache.store("k", 2, 0, beforeRemoval));
        QVERIFY(cache.store("other", 3, 0, beforeRemoval));
        // The removal refuses older generations only: with the current one "k" can be stored
        // again, and fresh() gives 4, not the refused 2.
        QVERIFY(cache.store("k", 4, 0, cache.generation()));
        QCOMPARE(cache.fresh("k", 0), std::optional<int>(4));

        // A fetch begun before the counter wrapped stores nothing after it.
        cache.setGenerationForTesting(std::numeric_limits<quint64>::max());
        // The next step wraps the counter from the largest quint64 to 0. The old generation is now
        // the larger number, so a plain "older than" comparison would take it for a newer one.
        const quint64 beforeWrap = cache.generation();
        cache.clear();
        QCOMPARE(cache.generation(), quint64(0));
        QVERIFY(!cache.store("k", 5, 0, beforeWrap));
        cache.setGenerationForTesting(std::numeric_limits<quint64>::max());
        const quint64 beforeRemovalWrap = cache.generation();
        cache.remove("k");
        // Unlike the removal above, one that wraps the counter also refuses the old fetches of
        // other keys.
        QVERIFY(!cache.store("other", 6, 0, beforeRemovalWrap));
        QVERIFY(cache.store("other", 7, 0, cache.generation()));
    }

    void clearingsEmptyWhatTheySay()
    {
        ClientFixture f;
        // Puts one entry into each of three caches. The generations are read anew on each call,
        // because a number kept from before a clearing would have its store refused.
        auto fill = [&] {
            f.client->withCache([](CacheStorage &c) {
                c.of<JobCaches>().jobDetailCache.store(1, JobDetailResponse{true, std::nullopt}, 0, c.of<JobCaches>().jobDetailCache.generation());
                // "wa:" is the key of the empty filter: removing the entry for "" further down
                // empties this cache.
                c.of<JobCaches>().roleSeekCountsCache.store("wa:", RoleSeekCountsResponse{}, 0, c.of<JobCaches>().roleSeekCountsGeneration());
                c.of<CompanyCaches>().companiesCountCache.store("k", 3, 0, c.of<CompanyCaches>().companiesCountCache.generation());
            });
        };
        // The order is job details, role counts, company counts, so {1, 0, 0} means that only the
        // job details survived.
        auto sizes = [&] {
            return f.client->withCache([](CacheStorage &c) {
                return QList<qsizetype>{c.of<JobCaches>().jobDetailCache.size(), c.of<JobCaches>().roleSeekCountsCache.size(),
                                        c.of<CompanyCaches>().companiesCountCache.size()};
            });
        };
        fill();
        f.client->invalidateCountsCache();
        QCOMPARE(sizes(), (QList<qsizetype>{1, 0, 0}));
        fill();
        // Removing one role counts entry leaves the company counts alone, whereas
        // invalidateCountsCache() above empties both.
        JobEndpoints::invalidateRoleSeekCountsCacheEntry(*f.client, "");
        QCOMPARE(sizes(), (QList<qsizetype>{1, 0, 1}));
        f.client->invalidateAllCaches();
        QCOMPARE(sizes(), (QList<qsizetype>{0, 0, 0}));
        fill();
        // Signing in and out again leaves all three caches empty, so the answers of one session
        // are not there for the next.
        QVERIFY(f.client->setTokens("a", "r", false));
        f.client->clearTokens();
        QCOMPARE(sizes(), (QList<qsizetype>{0, 0, 0}));
    }

    void countsAreCachedByMonotonicAge()
    {
        ManualClock clock;
        // The client takes its time from this clock, so cached answers age by advance() and not by
        // real time.
        ClientFixture f(false, {}, &clock);
        f.backend.on("GET", counts, FakeReply::json(200, countsReply(4)));
        QCOMPARE(await(JobEndpoints::getRoleSeekCounts(*f.client)).value().counts->newJobs, std::optional<qint64>(4));
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        QCOMPARE(f.backend.requestCount(), 1);
        // Exactly the time to live: the second read came from the cache, and the next has to fetch
        // again.
        clock.advance(120s);
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        QCOMPARE(f.backend.requestCount(), 2);
        // The last argument forces a fetch even though the answer just stored is still fresh.
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client, "", true)).ok());
        QCOMPARE(f.backend.requestCount(), 3);
    }

    // Ages are monotonic: setting the wall clock neither expires a fresh answer nor revives
    // an expired one.
    void wallClockJumpsLeaveCachedAgesAlone_data()
    {
        QTest::addColumn<qint64>("jumpSeconds");
        QTest::newRow("a day backwards") << qint64(-86'400);
        QTest::newRow("an hour backwards") << qint64(-3'600);
        QTest::newRow("a day forwards") << qint64(86'400);
    }
    void wallClockJumpsLeaveCachedAgesAlone()
    {
        QFETCH(qint64, jumpSeconds);
        ManualClock clock;
        ClientFixture f(false, {}, &clock);
        f.backend.on("GET", counts, FakeReply::json(200, countsReply(4)));
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        QCOMPARE(f.backend.requestCount(), 1);

        const QDateTime wallBefore = clock.now();
        const double monotonicBefore = clock.monotonicSeconds();
        clock.jumpWallClock(std::chrono::seconds(jumpSeconds));
        // Confirms first that the jump moves the wall clock alone; otherwise the reads below would
        // prove nothing about monotonic ages.
        QCOMPARE(clock.now(), wallBefore.addSecs(jumpSeconds));
        QCOMPARE(clock.monotonicSeconds(), monotonicBefore);
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        clock.advance(119s);
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        QCOMPARE(f.backend.requestCount(), 1); // still fresh

        // 119 + 1 seconds reach the time to live of 120, while the opposite jump undoes the first
        // one.
        clock.advance(1s);
        clock.jumpWallClock(std::chrono::seconds(-jumpSeconds));
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        QCOMPARE(f.backend.requestCount(), 2); // expired, whatever the wall clock says
        // Now the wall clock goes to the other side: in the row "a day backwards" it ends a day
        // ahead, yet the answer just fetched has a monotonic age of 0.
        clock.jumpWallClock(std::chrono::seconds(-jumpSeconds));
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        QCOMPARE(f.backend.requestCount(), 2); // the new answer is fresh
    }

    void failedCountsAreReturnedButNotCached()
    {
        ClientFixture f;
        // A 200 answer that says "success": false still reaches the caller as a result, but is not
        // stored, so the second read makes a second request.
        f.backend.on("GET", counts, FakeReply::json(200, QJsonObject{{"success", false}}));
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        QCOMPARE(f.backend.requestCount(), 2);
    }

    void concurrentReadsShareOneRequestAndACancelledCallerDoesNotCancelIt()
    {
        ClientFixture f;
        // The answer is held until its gate is released, which keeps the request under way while
        // the other caller joins and the first is cancelled.
        f.backend.on("GET", counts, FakeReply::json(200, countsReply(7)).heldUntil("counts"));
        // Declared before the task handle and so destroyed after it, because the coroutine writes
        // here through a reference.
        std::optional<Result<RoleSeekCountsResponse, APIError>> cancelledCallerResult;
        TaskHandle cancelledCaller;
        APIClient *client = f.client.get();
        cancelledCaller.start([client, &cancelledCallerResult](CancellationToken) -> QCoro::Task<> {
            auto read = JobEndpoints::getRoleSeekCounts(*client);
            cancelledCallerResult.emplace(co_await read);
        });
        auto second = JobEndpoints::getRoleSeekCounts(*f.client, "", true); // a forced read joins too
        QVERIFY(f.backend.waitForRequestCount(1));
        // Cancelled only once the request has reached the server. The caller's token is not passed
        // to the read, and the other caller still needs the answer.
        cancelledCaller.cancel();
        f.backend.releaseGate("counts");
        QCOMPARE(await(std::move(second)).value().counts->newJobs, std::optional<qint64>(7));
        QCOMPARE(f.backend.requestCount(), 1);
        // The two callers need not resume in the same turn, so this one is waited for with the
        // event loop running.
        QTRY_VERIFY(cancelledCallerResult.has_value());
        // The shared answer was stored.
        QVERIFY(await(JobEndpoints::getRoleSeekCounts(*f.client)).ok());
        QCOMPARE(f.backend.requestCount(), 1);
    }

    void anInvalidationDuringTheRequestKeepsItsAnswerOutOfTheCache()
    {
        ClientFixture f;
        // The first request gets the held answer 1, any later one the standing answer 2.
        f.backend.enqueue("GET", counts, FakeReply::json(200, countsReply(1)).heldUntil("first"));
        f.backend.on("GET", counts, FakeReply::json(200, countsReply(2)));
        auto first = JobEndpoints::getRoleSeekCounts(*f.client);
        QVERIFY(f.backend.waitForRequestCount(1));
        JobEndpoints::invalidateRoleSeekCountsCache(*f.client);
        // A read after the invalidation does not join the old request.
        QCOMPARE(await(JobEndpoints::getRoleSeekCounts(*f.client)).value().counts->newJobs, std::optional<qint64>(2));
        f.backend.releaseGate("first");
        // The first caller still receives its own late answer of 1. The cache keeps 2, as the next
        // read shows without a third request.
        QCOMPARE(await(std::move(first)).value().counts->newJobs, std::optional<qint64>(1));
        QCOMPARE(await(JobEndpoints::getRoleSeekCounts(*f.client)).value().counts->newJobs, std::optional<qint64>(2));
        QCOMPARE(f.backend.requestCount(), 2);
    }

    void differentFiltersFetchIndependently()
    {
        ClientFixture f;
        f.backend.on("GET", counts, FakeReply::json(200, countsReply(1)));
        auto all = JobEndpoints::getRoleSeekCounts(*f.client);
        auto remote = JobEndpoints::getRoleSeekCounts(*f.client, "Remote");
        QVERIFY(await(std::move(all)).ok());
        QVERIFY(await(std::move(remote)).ok());
        QCOMPARE(f.backend.requestCount(), 2);
        // The two requests may arrive in either order. Only one carries a filter, so joining both
        // values gives "remote" either way, in lower case although "Remote" was passed.
        QCOMPARE(f.backend.requests().at(0).queryValue("workArrangements")
                     + f.backend.requests().at(1).queryValue("workArrangements"),
                 QStringLiteral("remote"));
    }
};

#include "tst_responsecaches.moc"
PELLORA_TEST_GUILESS_MAIN(TestResponseCaches)
