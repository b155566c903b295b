/*
 * Checks how the company list loads, orders its rows, reports errors and decides to refresh. The
 * tests steer timing in two ways: a held gate makes a reply arrive late, and the manual clock lets
 * a pause or an age limit pass without waiting. Whether a reload happened is mostly read from the
 * number of GET requests for the list. Each test function builds its own fixture, so those counts
 * start at zero.
 */
#include "harness/TestRegistry.h"
#include "companies/CompaniesFixture.h"

#include "companies/CompanyFavoriteEvents.h"
#include "core/AppEvents.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class TestCompaniesViewModel : public QObject
{
    Q_OBJECT
private slots:
    void loadOrdersByJobsThenName()
    {
        CompaniesFixture f;
        // "beta" and "Alpha" tie at 5 jobs and arrive in the wrong order, so the name has to break
        // the tie; "Gamma" with 9 jobs arrives last and must come first.
        f.allCompanies = {CompaniesFixture::company(1, "beta", 5), CompaniesFixture::company(2, "Alpha", 5),
                          CompaniesFixture::company(3, "Gamma", 9)};
        f.load();
        QCOMPARE(f.visibleNames(CompanyListMode::All), QStringList({"Gamma", "Alpha", "beta"}));
        QVERIFY(!f.model->isLoading() && !f.model->errorMessage());
        // One load reports one view event, carrying the number of rows loaded.
        QCOMPARE(f.client.eventsNamed("company_jobs_viewed").size(), 1);
        QCOMPARE(f.client.eventsNamed("company_jobs_viewed")[0].properties.value("result_count").toInt(), 3);
    }

    void failedLoadShowsErrorOnlyOverEmptyList_data()
    {
        QTest::addColumn<bool>("rowsShown");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty, server error") << false << 500 << "Failed to load companies";
        // A 200 reply whose body says success false counts as a failure, with the same message as
        // a 500.
        QTest::newRow("empty, success false") << false << 200 << "Failed to load companies";
        // With rows already on screen a failed refresh stays silent and the old row remains.
        QTest::newRow("rows shown, server error") << true << 500 << "";
    }
    void failedLoadShowsErrorOnlyOverEmptyList()
    {
        QFETCH(bool, rowsShown);
        QFETCH(int, status);
        QFETCH(QString, message);
        CompaniesFixture f;
        if (rowsShown) {
            f.allCompanies = {CompaniesFixture::company(1, "Acme", 3)};
            f.load();
        }
        // Queued after the optional first load, so that the failure meets the second load and not
        // the one that fills the list.
        f.client.backend.enqueue("GET", "/api/roleseek/companies", FakeReply::json(status, QJsonObject{{"success", false}}));
        f.load();
        QCOMPARE(f.model->errorMessageText(), message);
        QCOMPARE(f.model->companies().size(), rowsShown ? 1 : 0);
    }

    // A list reply that arrives after the mode changed never lands under the new mode.
    void replyForPreviousModeIsDropped()
    {
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(1, "Everyone Inc", 40)};
        f.favoriteCompanies = {CompaniesFixture::company(2, "Loved Co", 4, true)};
        f.heldGates = {"all"};
        Pending<void> allLoad(f.model->loadCompanies(CompanyListMode::All));
        // The All request must have reached the backend before the mode changes; otherwise there
        // would be no late reply to drop.
        QVERIFY(f.client.backend.waitForRequestCount(1));
        Pending<void> favoritesLoad(f.model->loadCompanies(CompanyListMode::Favorites));
        QCOMPARE(f.model->currentMode(), CompanyListMode::Favorites);
        // Released once Favorites is already the current mode, so the All reply comes in under the
        // wrong mode.
        f.client.backend.releaseGate("all");
        allLoad.result();
        favoritesLoad.result();
        QTRY_COMPARE(f.visibleNames(CompanyListMode::Favorites), QStringList({"Loved Co"}));
        // A single row shows that "Everyone Inc" was neither put in place of the favourites nor
        // added to them.
        QCOMPARE(f.model->companies().size(), 1);
        QVERIFY(!f.model->isLoading() && !f.model->isRefreshing());
    }

    void burstOfFilterChangesLoadsOnce()
    {
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(1, "Acme", 3)};
        // The calls fall at 0, 100 and 200 ms and the loop ends at 300 ms. A 250 ms wait counted
        // from the first call would have run out by then, so the zero requests below show that
        // each call restarts it.
        for (int i = 0; i < 3; ++i) {
            f.model->debouncedRefresh();
            f.clock.advance(100ms);
        }
        QCOMPARE(f.client.backend.requestCount("GET", "/api/roleseek/companies"), 0);
        // Brings the clock to 450 ms, which is 250 ms after the last call.
        f.clock.advance(150ms);
        QTRY_COMPARE(f.model->companies().size(), 1);
        QCOMPARE(f.client.backend.requestCount("GET", "/api/roleseek/companies"), 1);
    }

    // `expectedLoads` includes the first load, so 1 means no reload. The age limit is inclusive:
    // 599 s is still fresh and 600 s is stale. Committed filters make the list stale at any age,
    // here after 10 s.
    void reloadIfStaleFollowsAgeAndFilters_data()
    {
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<bool>("commitFilters");
        QTest::addColumn<int>("expectedLoads");
        QTest::newRow("599 s, same filters") << 599 << false << 1;
        QTest::newRow("600 s") << 600 << false << 2;
        QTest::newRow("10 s, filters committed") << 10 << true << 2;
    }
    void reloadIfStaleFollowsAgeAndFilters()
    {
        QFETCH(int, secondsLater);
        QFETCH(bool, commitFilters);
        QFETCH(int, expectedLoads);
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(1, "Acme", 3)};
        f.load();
        if (commitFilters)
            f.browse.commitFilterChange(false);
        f.clock.advance(std::chrono::seconds(secondsLater));
        f.model->reloadIfStale(f.clock.now());
        // A stale list does not have to reload at once; this step lets the 250 ms refresh pause
        // run out before requests are counted.
        f.clock.advance(250ms);
        QTRY_COMPARE(f.client.backend.requestCount("GET", "/api/roleseek/companies"), expectedLoads);
        QTRY_VERIFY(!f.model->isRefreshing());
    }

    // While the window is active the list checks its age every minute on the injected
    // clock: the check at ten minutes reloads; after the window goes inactive none runs.
    void watchingStalenessChecksEveryMinute()
    {
        CompaniesFixture f;
        f.allCompanies = {CompaniesFixture::company(1, "Acme", 3)};
        f.load();
        const auto loads = [&f] { return f.client.backend.requestCount("GET", "/api/roleseek/companies"); };
        f.model->setWatchesStaleness(true);
        // Nine checks bring the list to an age of 540 s, short of the 600 s limit. The 250 ms that
        // follow give a wrongly started reload time to show.
        for (int minute = 1; minute < 10; ++minute)
            f.clock.advance(std::chrono::seconds(60));
        f.clock.advance(250ms);
        QCOMPARE(loads(), 1);
        // The 250 ms already spent are taken off, so the clock lands exactly on 600 s, when the
        // tenth check is due.
        f.clock.advance(std::chrono::seconds(60) - 250ms);
        f.clock.advance(250ms);
        QTRY_COMPARE(loads(), 2);
        QTRY_VERIFY(!f.model->isRefreshing() && !f.model->isLoading());

        f.model->setWatchesStaleness(false);
        // Twelve minutes exceed the ten-minute limit, so a watch that was still running would have
        // reloaded.
        for (int minute = 0; minute < 12; ++minute)
            f.clock.advance(std::chrono::seconds(60));
        f.clock.advance(250ms);
        QCOMPARE(loads(), 2);
    }
};

PELLORA_TEST_MAIN(TestCompaniesViewModel)
#include "tst_companiesviewmodel.moc"
