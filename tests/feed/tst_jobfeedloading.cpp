/*
 * Drives one feed model at a time through loads, paging and refreshes, and checks the rows, flags
 * and signals it shows along the way. Apart from the folder table, each test builds a fresh
 * FeedFixture, queues the backend's replies, then starts the load that is to take them. A reply
 * held until a named gate keeps its request in flight, so the test can inspect or change the model
 * before letting the answer through. Replies are queued ahead of the request they serve, and
 * debounce time passes as the test advances the manual clock.
 */
#include "feed/FeedFixture.h"
#include "harness/TestRegistry.h"
#include "jobs/JobFeedQueryPolicy.h"

#include <QSignalSpy>
#include <QTest>

using Disposition = JobFeedViewModel::LoadDisposition;

// Full loads, the cached snapshot, generations, paging and the debounced refresh of the
// feed model, over the loopback backend.
class TestJobFeedLoading : public QObject
{
    Q_OBJECT

private slots:
    void folderMembershipFollowsTheTable_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("belongs");
        QTest::newRow("open job in New") << "" << "new" << true;
        QTest::newRow("open job in Check Later") << "" << "checkLater" << false;
        // Check Later and Applying each accept the other's status: this row and the next pin both
        // directions, while the row after them keeps an applying job out of New.
        QTest::newRow("check later in Applying") << "check_later" << "applying" << true;
        QTest::newRow("applying in Check Later") << "applying" << "checkLater" << true;
        QTest::newRow("applying in New") << "applying" << "new" << false;
        QTest::newRow("applied in Applied") << "applied_confirmed" << "applied" << true;
        QTest::newRow("not interested in All") << "not_interested" << "all" << true;
        QTest::newRow("not interested in Applied") << "not_interested" << "applied" << false;
    }
    void folderMembershipFollowsTheTable()
    {
        QFETCH(QString, status);
        QFETCH(QString, folder);
        QFETCH(bool, belongs);
        // An open job has no status at all, so the table's empty text becomes nullopt instead of
        // being parsed. The folder text is dereferenced unchecked on the next line, so a new row
        // must name a folder that fromRawValue knows.
        const auto jobStatus = status.isEmpty() ? std::nullopt : JobUserStatuses::fromRawValue(status);
        QCOMPARE(JobFeedQueryPolicy::matches(jobStatus, *JobStatusFilters::fromRawValue(folder)), belongs);
    }

    void cachedSnapshotShowsFirstThenRevalidatesSilently()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 3, 3, false)));
        QCOMPARE(f.load(), Disposition::Succeeded);

        // The filter stays New, so the next load asks the same query as the first and can find the
        // page that one left in the cache.
        f.model->prepareForScopeChange();
        f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                 FakeReply::json(200, feedPageJson(10, 2, 2, false)).heldUntil("fresh"));
        // The network's reply is held, so rows 1, 2 and 3 can come from nowhere but the cache.
        // Nothing waits between this call and the checks: the cached rows have to be in place by
        // the time loadJobs hands back its task.
        Pending<Disposition> second(f.model->loadJobs({.reset = true}));
        // The cached page is on screen before the network answers, with no indicator.
        QCOMPARE(f.ids(), (QList<qint64>{1, 2, 3}));
        QVERIFY(f.model->isSilentRevalidation());
        QVERIFY(!f.model->isLoading());
        QVERIFY(!f.model->isRefreshing());

        f.client.backend.releaseGate("fresh");
        QCOMPARE(second.result(), Disposition::Succeeded);
        QCOMPARE(f.ids(), (QList<qint64>{10, 11}));
        QVERIFY(!f.model->isSilentRevalidation());
        // The total follows the network's page as well: 3 came with the cached page, 2 with the
        // fresh one.
        QCOMPARE(f.model->total(), std::optional<qint64>(2));
    }

    // A section switch empties the rows and shows the next folder's cached page: told row by
    // row, so the list hands the rows it lets go to the next folder's instead of making each
    // anew; the network's same page after it only changes the rows' values; other rows go and
    // come row by row too, never as a reset (which throws a list back to its top).
    void rowsAreReplacedRowByRowWhereTheyCanBe_data()
    {
        QTest::addColumn<qint64>("freshFirst");
        QTest::addColumn<bool>("otherRows");
        QTest::newRow("the same rows again") << qint64(10) << false;
        QTest::newRow("other rows") << qint64(20) << true;
    }

    void rowsAreReplacedRowByRowWhereTheyCanBe()
    {
        QFETCH(qint64, freshFirst);
        QFETCH(bool, otherRows);
        FeedFixture f;
        // Two loads set the scene: Check Later's page (10, 11) goes into the cache, then New's
        // page (1, 2, 3) ends up on screen. The spies are created after both, so their counts
        // start at the switch back to Check Later.
        f.model->setStatusFilter(JobStatusFilter::CheckLater);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(10, 2, 2, false)));
        QCOMPARE(f.load(), Disposition::Succeeded);
        f.model->setStatusFilter(JobStatusFilter::New);
        f.model->prepareForScopeChange();
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 3, 3, false)));
        QCOMPARE(f.load(), Disposition::Succeeded);

        QSignalSpy resets(f.model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(f.model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(f.model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy replaced(f.model.get(), &JobFeedViewModel::jobsReplaced);
        f.model->setStatusFilter(JobStatusFilter::CheckLater);
        f.model->prepareForScopeChange();
        // The three rows of New leave as one contiguous range, hence a single rowsRemoved.
        QCOMPARE(removed.size(), 1);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                 FakeReply::json(200, feedPageJson(freshFirst, 2, 2, false)).heldUntil("fresh"));
        Pending<Disposition> load(f.model->loadJobs({.reset = true}));
        QCOMPARE(f.ids(), (QList<qint64>{10, 11}));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(resets.size(), 0);

        f.client.backend.releaseGate("fresh");
        QCOMPARE(load.result(), Disposition::Succeeded);
        QCOMPARE(f.ids(), (QList<qint64>{freshFirst, freshFirst + 1}));
        QCOMPARE(resets.size(), 0);
        // With freshFirst 10 the network repeats rows 10 and 11: dataChanged fires, and the counts
        // stay at the one removal of the switch and the one insertion of the cached page. With 20,
        // rows 10 and 11 go and 20 and 21 come, which adds one removal and one insertion and
        // leaves no row to report as changed.
        QCOMPARE(changed.isEmpty(), otherRows);
        QCOMPARE(removed.size(), otherRows ? 2 : 1);
        QCOMPARE(inserted.size(), otherRows ? 2 : 1);
        // A lower bound: the emptying, the cached page and the network's page are three
        // replacements.
        QVERIFY(replaced.size() >= 3);
    }

    // A reload over rows on screen (the one owed after a triage) tells its rows as the changes
    // they are: a row that stays keeps its identity (a view's current row and place follow
    // it) and takes its new values; no reset.
    void aReloadTellsItsRowsAsChanges_data()
    {
        using Ids = QList<qint64>;
        QTest::addColumn<Ids>("before");
        QTest::addColumn<Ids>("after");
        // The id must occur in both lists, since its row is looked up in each. 0 can stand for
        // none because the ids in this table start at 1.
        QTest::addColumn<qint64>("followed"); // 0: none stays
        QTest::newRow("jobs arrived above") << Ids{1, 2, 3, 4, 5, 6} << Ids{9, 8, 1, 2, 3, 4, 5, 6} << qint64(4);
        QTest::newRow("jobs left above and below") << Ids{1, 2, 3, 4, 5, 6} << Ids{2, 4, 5} << qint64(4);
        QTest::newRow("reversed") << Ids{1, 2, 3, 4, 5, 6} << Ids{6, 5, 4, 3, 2, 1} << qint64(5);
        QTest::newRow("moved, arrived and left at once") << Ids{1, 2, 3, 4, 5} << Ids{5, 7, 2, 8, 4} << qint64(2);
        // The doubled id 2 makes matching rows by id alone ambiguous. The followed job is 3, which
        // occurs once in each list, so its move from row 3 to row 1 has one right answer.
        QTest::newRow("a job sent twice") << Ids{1, 2, 2, 3} << Ids{2, 3, 1, 2} << qint64(3);
        QTest::newRow("no job in common") << Ids{1, 2, 3} << Ids{7, 8} << qint64(0);
        QTest::newRow("emptied") << Ids{1, 2} << Ids{} << qint64(0);
    }
    void aReloadTellsItsRowsAsChanges()
    {
        QFETCH(QList<qint64>, before);
        QFETCH(QList<qint64>, after);
        QFETCH(qint64, followed);
        const auto page = [](const QList<qint64> &ids, const QString &edition) {
            QJsonArray jobs;
            for (qint64 id : ids) {
                QJsonObject job = feedJobJson(id);
                // The edition in the title tells old values from new: a kept row that was moved
                // but not updated would still read "Role 4 first" where "Role 4 again" is
                // expected.
                job.insert("title", QStringLiteral("Role %1 %2").arg(id).arg(edition));
                jobs.append(job);
            }
            return FakeReply::json(200, QJsonObject{{"success", true}, {"jobs", jobs}, {"total", ids.size()},
                                                    {"has_more", false}});
        };
        FeedFixture f;
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", page(before, "first"));
        QCOMPARE(f.load(), Disposition::Succeeded);
        QCOMPARE(f.ids(), before);
        // A persistent index is carried along when rows are inserted, removed or moved around it,
        // and turns invalid if its own row is removed or the model resets. So it shows whether the
        // row survived: in the reversed case job 5 has to travel from row 4 to row 1 with this
        // index still on it.
        const QPersistentModelIndex kept = followed ? f.model->index(int(before.indexOf(followed))) : QModelIndex();
        QSignalSpy resets(f.model.get(), &QAbstractItemModel::modelReset);

        f.client.backend.enqueue("GET", "/api/roleseek/jobs", page(after, "again"));
        // Both loads ask the same query, so the cached snapshot is switched off here; otherwise
        // the first page could be served again ahead of the one under test.
        QCOMPARE(f.load({.reset = true, .preserveCurrentSnapshot = true, .useCachedSnapshot = false}),
                 Disposition::Succeeded);
        QCOMPARE(f.ids(), after);
        QCOMPARE(resets.size(), 0);
        for (int row = 0; row < f.model->rowCount(); ++row)
            QCOMPARE(f.model->data(f.model->index(row), JobFeedViewModel::TitleRole).toString(),
                     QStringLiteral("Role %1 again").arg(after.at(row)));
        if (followed) {
            QVERIFY(kept.isValid());
            QCOMPARE(kept.row(), int(after.indexOf(followed)));
            QCOMPARE(kept.data(JobFeedViewModel::IdRole).toLongLong(), followed);
        }
    }

    void lateAnswersAreDroppedByTheGenerations()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                 FakeReply::json(200, feedPageJson(1, 3, 3, false)).heldUntil("old"));
        // Without the cached snapshot there are no rows to show meanwhile, so this counts as a
        // visible load and isLoading is set.
        Pending<Disposition> older(f.model->loadJobs({.reset = true, .useCachedSnapshot = false}));
        QVERIFY(f.model->isLoading());
        f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                 FakeReply::json(200, feedPageJson(20, 2, 2, false)).heldUntil("new"));
        Pending<Disposition> newer(f.model->loadJobs({.reset = true, .useCachedSnapshot = false}));
        // Both requests are at the backend before either gate opens, so the older answer arrives
        // while the newer load is still waiting.
        QVERIFY(f.client.backend.waitForRequestCount(2));

        f.client.backend.releaseGate("old");
        QCOMPARE(older.result(), Disposition::StaleDropped);
        QVERIFY(f.model->jobs().isEmpty());
        QVERIFY(f.model->isLoading()); // still owned by the newer load
        // Read before the newer answer is let through, so the single event belongs to the older
        // load.
        const auto stale = f.client.eventsNamed("inbox_reliability_outcome");
        QCOMPARE(stale.size(), 1);
        QCOMPARE(stale.first().properties.value("outcome").toString(), QStringLiteral("stale_dropped"));
        QCOMPARE(stale.first().properties.value("surface").toString(), QStringLiteral("jobs_reset"));

        f.client.backend.releaseGate("new");
        QCOMPARE(newer.result(), Disposition::Succeeded);
        QCOMPARE(f.ids(), (QList<qint64>{20, 21}));
        QVERIFY(!f.model->isLoading());
    }

    void scopeChangeDropsTheLoadInFlight()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                 FakeReply::json(200, feedPageJson(1, 3, 3, false)).heldUntil("page"));
        Pending<Disposition> load(f.model->loadJobs({.reset = true}));
        QVERIFY(f.client.backend.waitForRequestCount(1));
        // No second load is started here, so the drop has to come from the scope change itself.
        // The late page was a valid success, yet it must not count as one for the new folder.
        f.model->setStatusFilter(JobStatusFilter::Applied);
        f.model->prepareForScopeChange();
        f.client.backend.releaseGate("page");
        QCOMPARE(load.result(), Disposition::StaleDropped);
        QVERIFY(f.model->jobs().isEmpty());
        QVERIFY(!f.model->hasLoadedSuccessfully());
    }

    void failuresGiveTheirMessages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // HTTP 200 is not enough: a body with success false fails the load too. When the body
        // carries text, "error" wins over "message"; with neither, the general message is shown.
        QTest::newRow("refused without text") << 200 << QByteArray(R"({"success":false})") << "Failed to load jobs";
        QTest::newRow("error before message")
            << 200 << QByteArray(R"({"success":false,"error":"Nope","message":"Other"})") << "Nope";
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":false})") << "Failed to load jobs";
    }
    void failuresGiveTheirMessages()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(status, QJsonDocument::fromJson(body).object()));
        QCOMPARE(f.load(), Disposition::Failed);
        QCOMPARE(f.model->errorMessage(), std::optional<QString>(message));
        QVERIFY(f.model->jobs().isEmpty());
    }

    // The folder shifted by five jobs between the pages: the repeated ones are skipped and
    // the next page is still asked at the server's offset.
    void pagingOverAChangingFolderShowsNoJobTwice()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 40, 100, true)));
        QCOMPARE(f.load(), Disposition::Succeeded);
        // Ids 36 to 75: the first five are already on screen, so 35 are new and 40 + 35 gives 75
        // rows. The server has still sent 80, and that count sets the next offset. Asking at 75
        // would count the skipped repeats out and shift the paging against the server's.
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(36, 40, 100, true)));
        Pending<void>(f.model->loadMore()).result();

        const QList<qint64> ids = f.ids();
        QCOMPARE(ids.size(), 75);
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), 75);
        QCOMPARE(f.model->wireRowsLoaded(), 80);
        QCOMPARE(f.model->currentPage(), 1);
        QCOMPARE(f.client.backend.requests("GET", "/api/roleseek/jobs").last().queryValue("offset"), QStringLiteral("40"));

        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(76, 5, 100, false)));
        Pending<void>(f.model->loadMore()).result();
        QCOMPARE(f.client.backend.requests("GET", "/api/roleseek/jobs").last().queryValue("offset"), QStringLiteral("80"));
        QCOMPARE(f.ids().size(), 80);
        // The server's has_more decides, not the total: 80 rows are shown of a stated 100, and
        // paging still ends.
        QVERIFY(!f.model->hasMore());
    }

    void nextPageAfterALocalEditIsDroppedAndReloaded()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 40, 80, true)));
        QCOMPARE(f.load(), Disposition::Succeeded);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                 FakeReply::json(200, feedPageJson(41, 40, 80, false)).heldUntil("page"));
        Pending<void> more(f.model->loadMore());
        QVERIFY(f.client.backend.waitForRequestCount(2));
        // Job 3 is given another status while page two is under way, so that page was asked at an
        // offset counted before the edit.
        QVERIFY(f.model->handleExternalStatusChange(3, JobUserStatus::CheckLater, std::nullopt, true, false) == false);
        // Queued before the gate opens, because the model starts the reload by itself once page
        // two is dropped. That makes three requests: first page, dropped page, reload.
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(100, 4, 4, false)));
        f.client.backend.releaseGate("page");
        more.result();
        // The test holds no task for the reload, so it waits for the outcome: rows 100 to 103 and
        // none of 41 to 80.
        spinUntil([&] { return f.feedRequests() == 3 && f.ids() == QList<qint64>{100, 101, 102, 103}; });
    }

    void debouncedRefreshLoadsOnceAfterTheLastCall()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        // A standing route instead of a queued reply, so a surplus load would be answered and show
        // up in the count.
        f.client.backend.on("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 2, 2, false)));
        // Calls fall at 0, 100 and 200 ms, and the loop ends at 300 ms. The wait is 300 ms from
        // the last call, so the load is due at 500: nothing at 499, one request a millisecond
        // later. If a call did not restart the wait, the first one would already have fired at
        // 300.
        for (int i = 0; i < 3; ++i) {
            f.model->debouncedRefresh();
            f.clock.advance(std::chrono::milliseconds(100));
        }
        QCOMPARE(f.feedRequests(), 0);
        f.clock.advance(std::chrono::milliseconds(199));
        QCOMPARE(f.feedRequests(), 0);
        f.clock.advance(std::chrono::milliseconds(1));
        spinUntil([&] { return f.model->hasLoadedSuccessfully(); });
        QCOMPARE(f.feedRequests(), 1);

        f.model->debouncedRefresh();
        // A scope change also cancels a refresh still waiting; the full 300 ms then pass without a
        // second request.
        f.model->prepareForScopeChange();
        f.clock.advance(std::chrono::milliseconds(300));
        QCoreApplication::processEvents();
        QCOMPARE(f.feedRequests(), 1);
    }

    // The model owns its tasks: destroyed while a page and a debounce are pending, it
    // leaves nothing behind that touches it.
    void endingTheModelEndsItsTasks()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                 FakeReply::json(200, feedPageJson(1, 2, 2, false)).heldUntil("page"));
        Pending<Disposition> load(f.model->loadJobs({.reset = true}));
        f.model->debouncedRefresh();
        QVERIFY(f.client.backend.waitForRequestCount(1));
        // The model is destroyed by hand here, ahead of the fixture, so its tester has to be let
        // go first.
        f.testers.clear();
        f.model.reset();
        // Well past the 300 ms debounce, so a surviving timer would fire now and show as a second
        // request.
        f.clock.advance(std::chrono::seconds(1));
        f.client.backend.releaseGate("page");
        // The caller's task still finishes after the model is gone, and reports the load as
        // dropped instead of waiting forever.
        QCOMPARE(load.result(), Disposition::StaleDropped);
        QCOMPARE(f.feedRequests(), 1);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJobFeedLoading)
#include "tst_jobfeedloading.moc"
