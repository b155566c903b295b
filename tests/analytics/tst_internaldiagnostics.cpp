// The in-memory latency history of the main list loads and its per-route summaries.

#include "harness/TestRegistry.h"
#include "analytics/InternalDiagnosticsService.h"
#include "core/ManualClock.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// Records latencies into a service driven by a manual clock and checks the summaries it derives
// for each route. Each test builds its own service, so samples never carry over, but m_clock is
// shared and keeps the time that earlier tests advanced it to. Timestamps are therefore compared
// with the clock or with each other, not with fixed values. Summaries come back as a list whose
// order depends on time and title, which is why tests with several routes search by id or check
// the order explicitly.
class TestInternalDiagnostics : public QObject
{
    Q_OBJECT

    ManualClock m_clock;

private slots:
    void routeVocabulary()
    {
        const QList<std::tuple<InternalPerfRoute, QString, QString>> routes{
            {InternalPerfRoute::JobsFeed, "jobs.feed", "Jobs Feed"},
            {InternalPerfRoute::JobsBestMatch, "jobs.best_match", "Jobs Best Match"},
            {InternalPerfRoute::JobsLoadMore, "jobs.load_more", "Jobs Load More"},
            {InternalPerfRoute::CompaniesAll, "companies.all", "Companies All"},
            {InternalPerfRoute::CompaniesFavorites, "companies.favorites", "Companies Favorites"}};
        // Each raw value must lead back to its own route, so a renamed or swapped one fails in at
        // least one direction.
        for (const auto &[route, raw, title] : routes) {
            QCOMPARE(InternalPerfRoutes::rawValue(route), raw);
            QCOMPARE(InternalPerfRoutes::title(route), title);
            QVERIFY(InternalPerfRoutes::fromRawValue(raw) == route);
        }
        // A title is not accepted in place of a raw value, and the empty string gives no route
        // instead of a default one.
        QVERIFY(!InternalPerfRoutes::fromRawValue(u"Jobs Feed"));
        QVERIFY(!InternalPerfRoutes::fromRawValue(u""));
    }

    void summaryOfOneRoute_data()
    {
        QTest::addColumn<QList<int>>("durations");
        QTest::addColumn<QList<bool>>("succeeded");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("average");
        QTest::addColumn<int>("p50");
        QTest::addColumn<int>("p95");
        QTest::addColumn<int>("slowest");
        // With one sample all latency figures are that sample. A failed load lowers the success
        // rate but still counts towards the latencies.
        QTest::newRow("one failed sample") << QList<int>{120} << QList<bool>{false} << 0.0 << 120 << 120 << 120 << 120;
        // The percentiles fit index floor(p × (n − 1)) in the sorted samples. For 10, 20, 30, 40,
        // p50 gives floor(1.5) = 1, so 20, and p95 gives floor(2.85) = 2, so 30.
        QTest::newRow("four samples") << QList<int>{40, 10, 30, 20} << QList<bool>{true, true, true, true} << 100.0
                                      << 25 << 20 << 30 << 40;
        // The average 1.5 becomes 2, while both percentiles stay at the lower of the two samples.
        QTest::newRow("half rounds up") << QList<int>{1, 2} << QList<bool>{true, false} << 50.0 << 2 << 1 << 1 << 2;
        // The -5 is counted as 0 before averaging: (0 + 10) / 2 = 5, whereas the raw values would
        // average 2.5.
        QTest::newRow("negative kept as zero") << QList<int>{-5, 10} << QList<bool>{true, true} << 100.0 << 5 << 0 << 0
                                               << 10;
        // The rate is rounded to one decimal: 2 of 3 is 66.666…, reported as 66.7.
        QTest::newRow("two of three") << QList<int>{5, 5, 5} << QList<bool>{true, true, false} << 66.7 << 5 << 5 << 5
                                      << 5;
        QTest::newRow("one of eight") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8}
                                      << QList<bool>{true, false, false, false, false, false, false, false} << 12.5
                                      << 5 << 4 << 7 << 8;
    }
    void summaryOfOneRoute()
    {
        QFETCH(QList<int>, durations);
        QFETCH(QList<bool>, succeeded);
        QFETCH(double, rate);
        QFETCH(int, average);
        QFETCH(int, p50);
        QFETCH(int, p95);
        QFETCH(int, slowest);
        InternalDiagnosticsService service(&m_clock);
        for (qsizetype i = 0; i < durations.size(); ++i) {
            // Advancing before each record leaves the clock at the time of the last sample, which
            // the lastUpdatedAt check below relies on.
            m_clock.advance(1s);
            service.record(InternalPerfRoute::JobsFeed, durations[i], succeeded[i]);
        }
        const auto summaries = service.summaries();
        // Checked before summaries[0] is taken, since an empty list has no first element.
        QCOMPARE(summaries.size(), 1);
        const InternalPerfRouteSummary &summary = summaries[0];
        QCOMPARE(summary.id, "jobs.feed");
        QCOMPARE(summary.title, "Jobs Feed");
        QCOMPARE(summary.sampleCount, int(durations.size()));
        QCOMPARE(summary.successRatePct, rate);
        // "Last" follows the order of recording, not of size: for 40, 10, 30, 20 it is 20.
        QCOMPARE(summary.lastLatencyMs, std::max(durations.last(), 0));
        QCOMPARE(summary.avgLatencyMs, average);
        QCOMPARE(summary.p50LatencyMs, p50);
        QCOMPARE(summary.p95LatencyMs, p95);
        QCOMPARE(summary.slowestLatencyMs, slowest);
        QCOMPARE(summary.lastUpdatedAt, m_clock.now());
    }

    void percentilesTakeTheLowerRank()
    {
        InternalDiagnosticsService service(&m_clock);
        // Fed from slowest to fastest, so the right percentile depends on the service sorting. The
        // 95th of 20 samples has index floor(0.95 × 19) = 18, which is 190.
        for (int i = 20; i >= 1; --i)
            service.record(InternalPerfRoute::CompaniesAll, i * 10, true);
        for (int i = 1; i <= 10; ++i)
            service.record(InternalPerfRoute::JobsLoadMore, i, true);
        const auto summaries = service.summaries();
        const auto companies = std::find_if(summaries.cbegin(), summaries.cend(),
                                            [](const auto &s) { return s.id == u"companies.all"; });
        const auto loadMore = std::find_if(summaries.cbegin(), summaries.cend(),
                                           [](const auto &s) { return s.id == u"jobs.load_more"; });
        QCOMPARE(companies->p95LatencyMs, 190);
        QCOMPARE(loadMore->p50LatencyMs, 5);
    }

    void keepsSixtySamplesPerRoute()
    {
        InternalDiagnosticsService service(&m_clock);
        service.record(InternalPerfRoute::CompaniesFavorites, 7, true);
        // The sample that must fall out: slow and failed, so if it were still kept, both the
        // slowest latency and the success rate would show it.
        service.record(InternalPerfRoute::JobsFeed, 1000, false);
        // With the 1000 ms sample this makes 61 for the route, one over the limit, so the oldest
        // is dropped.
        for (int i = 1; i <= 60; ++i)
            service.record(InternalPerfRoute::JobsFeed, i, true);
        const auto summaries = service.summaries();
        QCOMPARE(summaries.size(), 2);
        for (const auto &summary : summaries) {
            if (summary.id == u"jobs.feed") {
                QCOMPARE(summary.sampleCount, 60);
                QCOMPARE(summary.slowestLatencyMs, 60);
                QCOMPARE(summary.successRatePct, 100.0);
            } else {
                // The limit applies to each route separately: this sample was recorded before all
                // the others and still survives.
                QCOMPARE(summary.sampleCount, 1);
            }
        }
    }

    void newestFirstThenByTitle()
    {
        InternalDiagnosticsService service(&m_clock);
        service.record(InternalPerfRoute::JobsLoadMore, 1, true);
        m_clock.advance(1s);
        service.record(InternalPerfRoute::JobsFeed, 1, true);
        // Recorded at the same instant as JobsFeed but after it. "Companies All" still comes first
        // in the result, so ties go by title and not by order of recording.
        service.record(InternalPerfRoute::CompaniesAll, 1, true);
        m_clock.advance(1s);
        service.record(InternalPerfRoute::JobsBestMatch, 1, true);
        QStringList titles;
        for (const auto &summary : service.summaries())
            titles.append(summary.title);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // braced list at its commas into further macro arguments.
        QCOMPARE(titles, (QStringList{"Jobs Best Match", "Companies All", "Jobs Feed", "Jobs Load More"}));
    }

    void observersSeeEveryChange()
    {
        InternalDiagnosticsService service(&m_clock);
        // The spy is connected before the first record, so it counts every signal from the start.
        QSignalSpy changed(&service, &InternalDiagnosticsService::samplesChanged);
        QVERIFY(!service.hasData());
        service.record(InternalPerfRoute::JobsFeed, 3, true);
        QVERIFY(service.hasData());
        // Reads the value through the meta-object. An unknown property name would give an invalid
        // QVariant and thus false, so this also proves that the property exists.
        QCOMPARE(service.property("hasData").toBool(), true);
        service.clear();
        // One signal for record() and one for clear(): emptying the history has to notify
        // observers too.
        QCOMPARE(changed.size(), 2);
        QVERIFY(!service.hasData());
        QVERIFY(service.summaries().isEmpty());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestInternalDiagnostics)
#include "tst_internaldiagnostics.moc"
