/*
 * Drives CompanyRecencyService on a manual clock and an in-memory store, so ages are exact and no
 * test waits for time to pass. One group replays dated visits and compares the boost with worked
 * numbers, one records more companies than the service keeps, and one starts from stored JSON and
 * follows it through reading, recording and clearing.
 */
#include "harness/TestRegistry.h"
#include "companies/CompanyRecencyService.h"

#include "core/ManualClock.h"
#include "core/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;

namespace {

// "id@hoursAgo" views, oldest first, replayed on a manual clock.
struct RecencyVisits
{
    // The service is built on the clock and the store, so both are declared before it and outlive
    // it on destruction.
    ManualClock clock;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<CompanyRecencyService> service;

    explicit RecencyVisits(const QStringList &visits)
    {
        service = std::make_unique<CompanyRecencyService>(*defaults, "pellora_company_recency", &clock);
        qint64 hoursBefore = 0;
        for (const QString &visit : visits)
            hoursBefore = std::max(hoursBefore, visit.section('@', 1).toLongLong());
        qint64 elapsed = 0;
        QList<std::pair<qint64, qint64>> ordered;
        // Ages become offsets from the oldest visit: 1@168, 2@5, 2@4, 2@3 give 0, 163, 164 and
        // 165.
        for (const QString &visit : visits)
            ordered.append({hoursBefore - visit.section('@', 1).toLongLong(), visit.section('@', 0, 0).toLongLong()});
        std::stable_sort(ordered.begin(), ordered.end());
        for (const auto &[at, id] : ordered) {
            // The clock moves by steps, so the previous offset is subtracted: 0, 163, 1 and 1
            // hours in that example.
            clock.advance(std::chrono::hours(at - elapsed));
            elapsed = at;
            service->recordView(id);
        }
        // Brings the clock to the present, 168 - 165 = 3 hours on; without it the latest visit
        // would count as just made.
        clock.advance(std::chrono::hours(hoursBefore - elapsed));
    }
};

} // namespace

class TestCompanyRecency : public QObject
{
    Q_OBJECT
private slots:
    void boostFromVisits_data()
    {
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<qint64>("company");
        QTest::addColumn<double>("boost");
        QTest::newRow("never viewed") << QStringList{"1@0"} << qint64(2) << 0.0;
        QTest::newRow("only company, just now") << QStringList{"1@0"} << qint64(1) << 1.0;
        // 0.7 * 0.5 for the week plus 0.3 * 0.5 for the count. One view against three fits ln 2 /
        // ln 4 = 0.5; a plain third would make 0.45.
        QTest::newRow("once a week ago, top has 3") << QStringList{"1@168", "2@5", "2@4", "2@3"} << qint64(1) << 0.5;
        // Two weeks halve the 0.7 part twice; the 0.3 part stays whole because the company is
        // itself the most viewed.
        QTest::newRow("two weeks, alone") << QStringList{"1@336"} << qint64(1) << 0.7 * 0.25 + 0.3;
    }
    void boostFromVisits()
    {
        QFETCH(QStringList, visits);
        QFETCH(qint64, company);
        QFETCH(double, boost);
        RecencyVisits history(visits);
        QVERIFY(std::abs(history.service->personalBoost(company) - boost) < 1e-9);
    }

    void recentIdsAndPruning()
    {
        RecencyVisits history({});
        // Views are a second apart, so no two tie, and the 201st pushes out the oldest, id 1.
        for (qint64 id = 1; id <= 201; ++id) {
            history.service->recordView(id);
            history.clock.advance(1s);
        }
        QCOMPARE(history.service->recentCompanyIds(3), QList<qint64>({201, 200, 199}));
        QCOMPARE(history.service->recentCompanyIds(0), QList<qint64>());
        QCOMPARE(history.service->recentCompanyIds(500).size(), 200);
        QVERIFY(!history.service->recentCompanyIds(500).contains(1));
    }

    // Hand-edited stores: duplicate spellings merge, bad names drop, zero counts stay finite.
    void storedHistory_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QList<qint64>>("ids");
        // A negative value means that no exact boost is expected, only one within 0 to 1.
        QTest::addColumn<double>("boostOf12");
        QTest::newRow("plus spelling merges") << QByteArray(R"({"12":{"lastViewedAt":0,"viewCount":1},"+12":{"lastViewedAt":10,"viewCount":4},"ab":{"lastViewedAt":5,"viewCount":1}})")
                                              << QList<qint64>{12} << -1.0;
        // With a top count of zero, a share of it would be 0 / 0, which the finite check below
        // would catch.
        QTest::newRow("every count zero") << QByteArray(R"({"12":{"lastViewedAt":0,"viewCount":0},"13":{"lastViewedAt":0,"viewCount":0}})")
                                          << QList<qint64>{12, 13} << -1.0;
        QTest::newRow("not entries") << QByteArray(R"({"12":{"lastViewedAt":"x","viewCount":1}})") << QList<qint64>{} << 0.0;
    }
    void storedHistory()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QList<qint64>, ids);
        QFETCH(double, boostOf12);
        ManualClock clock;
        std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
        defaults->setValue("pellora_company_recency", stored);
        CompanyRecencyService service(*defaults, "pellora_company_recency", &clock);
        QList<qint64> recent = service.recentCompanyIds(10);
        // 12 and 13 have equal times in one row, so the ids are compared without regard to order.
        std::sort(recent.begin(), recent.end());
        QCOMPARE(recent, ids);
        const double boost = service.personalBoost(12);
        QVERIFY(std::isfinite(boost) && boost >= 0 && boost <= 1);
        if (boostOf12 >= 0)
            QCOMPARE(boost, boostOf12);
        service.recordView(12);
        // Read straight from the store, so recordView must have written by now, with the entry
        // under the plain spelling.
        const QJsonObject saved = QJsonDocument::fromJson(defaults->dataValue("pellora_company_recency")).object();
        QVERIFY(saved.contains("12") && !saved.contains("+12"));
        service.clear();
        QCOMPARE(service.personalBoost(12), 0.0);
        QVERIFY(!defaults->contains("pellora_company_recency"));
    }
};

PELLORA_TEST_MAIN(TestCompanyRecency)
#include "tst_companyrecency.moc"
