/*
 * Drives a job feed model through canned HTTP replies and checks the rows, counts, messages and
 * events that come out. Each test builds its own FeedFixture, picks a folder filter, queues a
 * reply and loads; only then does it change a job's status, because the expected ids and totals
 * are counted from that first page. A status change goes through stages: a row is buffered, its
 * removal is committed or reverted, and the settled change may trigger a reload. Replies have to
 * be in place before the call that fetches them.
 */
#include "feed/FeedFixture.h"
#include "harness/TestRegistry.h"
#include "jobs/JobStatusEvents.h"
#include "core/AppEvents.h"

#include <QSignalSpy>
#include <QTest>

using Disposition = JobFeedViewModel::LoadDisposition;

// Optimistic triage, the removal buffer, the best-match subset, the folder count and the
// reliability outcomes of the feed model, over the loopback backend.
class TestJobFeedTriage : public QObject
{
    Q_OBJECT

    static void loadNew(FeedFixture &f, int count, std::optional<qint64> total)
    {
        f.model->setStatusFilter(JobStatusFilter::New);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                 FakeReply::json(200, feedPageJson(1, count, total, false)));
        // QCOMPARE returns from the function it stands in, so a failed load ends this helper while
        // the calling test runs on.
        QCOMPARE(f.load(), Disposition::Succeeded);
    }

    // Each row is found at its place by its id, and a job gone from the rows is not found.
    static void expectRowsFoundById(FeedFixture &f, const QList<qint64> &rows, const QList<qint64> &gone)
    {
        // The full list is compared first, so the loop below checks the id lookup against an order
        // already known to match the rows shown.
        QCOMPARE(f.ids(), rows);
        for (int row = 0; row < rows.size(); ++row)
            QCOMPARE(f.model->indexOfJob(rows.at(row)), std::optional<int>(row));
        for (qint64 id : gone)
            QCOMPARE(f.model->indexOfJob(id), std::nullopt);
    }

private slots:
    // The feed finds rows through its own list of ids: every way its rows change keeps it.
    void rowsAreFoundByIdAfterEveryChange()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        // The first page holds jobs 1 to 3 of 6 and says that more follow, which lets loadMore ask
        // for another page.
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 3, 6, true)));
        QCOMPARE(f.load(), Disposition::Succeeded);
        expectRowsFoundById(f, {1, 2, 3}, {4});
        // The second page starts at job 3 again, as happens when a folder shifts between two
        // reads. The repeated job must be dropped: 1, 2, 3 and 3, 4, 5, 6 make six rows, with job
        // 3 still found at index 2.
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(3, 4, 6, false)));
        Pending<void>(f.model->loadMore()).result();
        expectRowsFoundById(f, {1, 2, 3, 4, 5, 6}, {7});
        // Buffering alone moves no row. Job 2 leaves at the commit, which shifts jobs 3 to 6 up by
        // one index, and the revert puts it back at index 1, shifting them down again; the id
        // lookup has to follow both shifts.
        QVERIFY(f.model->bufferForRemovalIfNeeded(2, JobUserStatus::CheckLater, true));
        expectRowsFoundById(f, {1, 2, 3, 4, 5, 6}, {});
        f.model->commitRemoval(2);
        expectRowsFoundById(f, {1, 3, 4, 5, 6}, {2});
        f.model->revertRemoval(2);
        expectRowsFoundById(f, {1, 2, 3, 4, 5, 6}, {});
        // Other rows: the model is reset.
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(10, 2, 2, false)));
        QCOMPARE(f.load(), Disposition::Succeeded);
        expectRowsFoundById(f, {10, 11}, {1, 2, 6});
        // No rows (an empty folder may be asked again to be sure).
        f.client.backend.on("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 0, 0, false)));
        QCOMPARE(f.load(), Disposition::Succeeded);
        expectRowsFoundById(f, {}, {10, 11});
    }

    void departingRowWaitsForItsCommitAndARefusalPutsItBack()
    {
        FeedFixture f;
        loadNew(f, 5, 5);
        QVERIFY(f.model->bufferForRemovalIfNeeded(3, JobUserStatus::CheckLater, true));
        QCOMPARE(f.ids(), (QList<qint64>{1, 2, 3, 4, 5})); // still shown until the commit
        // The last argument of bufferForRemovalIfNeeded marks the change as optimistic, and such a
        // change counts as pending for its job until it is settled.
        QCOMPARE(f.model->pendingOptimisticMutationCount(3), 1);
        f.model->commitRemoval(3);
        QCOMPARE(f.ids(), (QList<qint64>{1, 2, 4, 5}));
        QCOMPARE(f.model->total(), std::optional<qint64>(4));
        QCOMPARE(f.model->revertBufferIds(), QList<qint64>{3});

        // A refusal is undone in two calls, one for the row and one for its status. After both,
        // job 3 is back at index 2, the total is 5 again, the job has no status as before the
        // move, and its buffer entry is gone.
        f.model->revertRemoval(3);
        f.model->revertInPlaceStatus(3, QString());
        QCOMPARE(f.ids(), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(f.model->total(), std::optional<qint64>(5));
        QCOMPARE(f.model->jobs().at(2).userStatus(), std::nullopt);
        QVERIFY(f.model->revertBufferIds().isEmpty());
    }

    void removalBufferKeepsOneEntryPerJobInOrder()
    {
        FeedFixture f;
        loadNew(f, 6, 6);
        QVERIFY(f.model->bufferForRemovalIfNeeded(3, JobUserStatus::NotInterested, false));
        QVERIFY(f.model->bufferForRemovalIfNeeded(5, JobUserStatus::NotInterested, false));
        QVERIFY(f.model->bufferForRemovalIfNeeded(3, JobUserStatus::AppliedConfirmed, false));
        // Buffering job 3 a second time replaces its entry and moves it to the end: 3, 5 becomes
        // 5, 3 rather than 3, 5, 3.
        QCOMPARE(f.model->revertBufferIds(), (QList<qint64>{5, 3}));
        f.model->commitRemoval(5);
        f.model->commitRemoval(3);
        // A committed removal keeps its entry so that a late refusal can still restore it.
        QCOMPARE(f.model->revertBufferIds(), (QList<qint64>{5, 3}));
        // Put back at its old index, clamped to the rows now shown.
        QVERIFY(f.model->restoreRemovedJob(5, std::nullopt));
        // Job 5 stood at index 4. With 3 and 5 gone the rows are 1, 2, 4, 6, so index 4 is now the
        // end and job 5 lands after 6 instead of before it.
        QCOMPARE(f.ids(), (QList<qint64>{1, 2, 4, 6, 5}));
        QCOMPARE(f.model->revertBufferIds(), QList<qint64>{3});
        // A resetting load empties the buffer.
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 6, 6, false)));
        QCOMPARE(f.load(), Disposition::Succeeded);
        QVERIFY(f.model->revertBufferIds().isEmpty());
    }

    // Qt Test runs a slot once for each row of the slot with the same name and the suffix _data,
    // and QFETCH reads the columns by name and exact type. That is why the ids are written as
    // qint64(2) and not as plain ints.
    void externalChanges_data()
    {
        QTest::addColumn<qint64>("jobId");
        QTest::addColumn<bool>("optimistic");
        // The expected return value: true asks for a reload at once. An optimistic change returns
        // false and leaves the reload owed, since the server may not hold the change yet.
        QTest::addColumn<bool>("reloadNow");
        QTest::addColumn<bool>("owed");
        QTest::addColumn<int>("rows");
        QTest::newRow("loaded row leaves") << qint64(2) << true << false << true << 3;
        QTest::newRow("unknown job comes in, confirmed") << qint64(99) << false << true << false << 4;
        QTest::newRow("unknown job comes in, optimistic") << qint64(99) << true << false << true << 4;
    }
    void externalChanges()
    {
        QFETCH(qint64, jobId);
        QFETCH(bool, optimistic);
        QFETCH(bool, reloadNow);
        QFETCH(bool, owed);
        QFETCH(int, rows);
        FeedFixture f;
        loadNew(f, 4, 4);
        // The page holds jobs 1 to 4, so job 2 is a shown row that goes from no status to
        // NotInterested and leaves New. Job 99 has no row and goes from CheckLater to no status,
        // which brings it into New.
        const bool leaving = jobId == 2;
        const auto status = leaving ? std::optional(JobUserStatus::NotInterested) : std::nullopt;
        const auto previous = leaving ? std::nullopt : std::optional(JobUserStatus::CheckLater);
        QCOMPARE(f.model->handleExternalStatusChange(jobId, status, previous, true, optimistic), reloadNow);
        QCOMPARE(f.model->needsPostMutationRefresh(), owed);
        QCOMPARE(f.model->jobs().size(), rows);
    }

    void unrelatedChangeDoesNothing()
    {
        FeedFixture f;
        loadNew(f, 3, 3);
        // The call is flagged optimistic, yet it must leave neither trace: the generation stays
        // the same, and no pending change is counted for job 77, so nothing waits for a
        // settlement.
        const quint64 before = f.model->mutationGeneration();
        QVERIFY(!f.model->handleExternalStatusChange(77, JobUserStatus::Applying, std::nullopt, false, true));
        QCOMPARE(f.model->mutationGeneration(), before);
        QCOMPARE(f.model->pendingOptimisticMutationCount(77), 0);
    }

    // Once the last optimistic change settles, the owed reload runs once and the settling
    // caller sees the reloaded folder.
    void settlingTheLastMutationRunsTheOwedReloadOnce()
    {
        FeedFixture f;
        loadNew(f, 4, 4);
        // Three changes are opened on two jobs: one on job 1 and two on job 2. Pending changes are
        // counted per job and not merged, so it takes three settlements before the reload may run.
        QVERIFY(f.model->bufferForRemovalIfNeeded(1, JobUserStatus::CheckLater, true));
        QVERIFY(f.model->bufferForRemovalIfNeeded(2, JobUserStatus::CheckLater, true));
        QVERIFY(f.model->bufferForRemovalIfNeeded(2, JobUserStatus::NotInterested, true));
        QCOMPARE(f.model->pendingOptimisticMutationCount(2), 2);
        QVERIFY(Pending<bool>(f.model->handleOptimisticMutationSettled(2)).result());
        QVERIFY(Pending<bool>(f.model->handleOptimisticMutationSettled(1)).result());
        // One change on job 2 is still open, so the only request so far is the first load.
        // Reloading now could bring back a row whose move the server has not yet taken.
        QCOMPARE(f.feedRequests(), 1);
        // The reply is queued before the last settlement, because that call fetches the folder
        // before it finishes.
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(3, 2, 2, false)));
        QVERIFY(Pending<bool>(f.model->handleOptimisticMutationSettled(2)).result());
        QCOMPARE(f.feedRequests(), 2);
        QCOMPARE(f.ids(), (QList<qint64>{3, 4}));
        // Nothing is pending for job 2 any more, so a further settlement reports false and starts
        // no reload.
        QVERIFY(!Pending<bool>(f.model->handleOptimisticMutationSettled(2)).result());
    }

    // With two pages of Check Later shown, a job that comes into the folder from elsewhere
    // (marked in the detail, with no row here) is shown by the reload owed once it settles;
    // a job that leaves needs none, and the loaded pages and the place stay.
    void anOwedReloadWithLaterPagesShown_data()
    {
        QTest::addColumn<qint64>("jobId");
        QTest::addColumn<bool>("comesIn");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<int>("rows");
        // Pages hold 40 rows, so 80 of the 100 jobs are shown. The reload goes back to the first
        // page, hence 40 rows; without a reload, a loaded job that leaves makes 79, and job 95,
        // which was never loaded, leaves the 80 as they are.
        QTest::newRow("a job without a row comes in") << qint64(500) << true << 1 << 40;
        QTest::newRow("a loaded row leaves") << qint64(5) << false << 0 << 79;
        QTest::newRow("a job not loaded yet leaves") << qint64(95) << false << 0 << 80;
    }
    void anOwedReloadWithLaterPagesShown()
    {
        QFETCH(qint64, jobId);
        QFETCH(bool, comesIn);
        QFETCH(int, reloads);
        QFETCH(int, rows);
        QList<qint64> folder; // the server's Check Later, in its order
        for (qint64 id = 1; id <= 100; ++id)
            folder.append(id);
        FeedFixture f;
        // The handler reads the folder by reference on each request, so edits made later in the
        // test show up in the next reply. The list is declared before the fixture and therefore
        // outlives the backend that uses it.
        f.client.backend.on("GET", "/api/roleseek/jobs", [&folder](const RecordedRequest &request) {
            // A missing or unreadable number parses as 0, so the limit is raised to at least 1 and
            // an offset below 0 becomes 0. For offset 40 and limit 40 the reply holds jobs 41 to
            // 80 and has_more is true, as 80 is less than 100.
            const int limit = std::max(1, request.queryValue("limit").toInt());
            const int offset = std::max(0, request.queryValue("offset").toInt());
            QJsonArray page;
            for (qint64 id : folder.mid(offset, limit))
                page.append(feedJobJson(id, QStringLiteral("check_later")));
            return FakeReply::json(200, QJsonObject{{"success", true}, {"jobs", page}, {"total", folder.size()},
                                                    {"has_more", offset + limit < folder.size()}});
        });
        f.model->setStatusFilter(JobStatusFilter::CheckLater);
        QCOMPARE(f.load(), Disposition::Succeeded);
        Pending<void>(f.model->loadMore()).result();
        QCOMPARE(f.ids().size(), 80);
        // Pages are counted from 0, so 1 means that two pages are loaded.
        QCOMPARE(f.model->currentPage(), 1);
        const int before = f.feedRequests();
        // The change is announced at once and the server holds it by the time it settles.
        const auto status = comesIn ? std::optional(JobUserStatus::CheckLater) : std::optional(JobUserStatus::NotInterested);
        const auto previous = comesIn ? std::optional<JobUserStatus>() : std::optional(JobUserStatus::CheckLater);
        QVERIFY(!f.model->handleExternalStatusChange(jobId, status, previous, true, true));
        // The server's folder changes after the announcement and before the settlement. A job that
        // comes in is put first, so the 40 rows of the reloaded first page include it.
        if (comesIn)
            folder.prepend(jobId);
        else
            folder.removeAll(jobId);
        QVERIFY(Pending<bool>(f.model->handleOptimisticMutationSettled(jobId)).result());
        QCOMPARE(f.feedRequests(), before + reloads);
        QCOMPARE(f.ids().size(), rows);
        QCOMPARE(f.ids().contains(jobId), comesIn);
        QCOMPARE(f.model->currentPage(), reloads ? 0 : 1);
    }

    void confirmedActionUpdatesTheFolder_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("posted");
        QTest::newRow("applied") << 200 << true << 2 << QString() << 1;
        // A reply can be HTTP 200 and still refuse the action. The row then stays and no event is
        // posted, just as for the 500, but no error message is set.
        QTest::newRow("refused") << 200 << false << 3 << QString() << 0;
        QTest::newRow("failed") << 500 << false << 3 << QStringLiteral("Failed to update job status") << 0;
    }
    void confirmedActionUpdatesTheFolder()
    {
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(int, rows);
        QFETCH(QString, message);
        QFETCH(int, posted);
        FeedFixture f;
        loadNew(f, 3, 3);
        // The spy has to exist before the action, since it records only signals sent while it is
        // connected. AppEvents is shared by the whole process, so the spy counts events from any
        // sender.
        QSignalSpy changes(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        f.client.backend.on("POST", "/api/roleseek/jobs/2/action",
                            FakeReply::json(status, QJsonObject{{"success", success}}));
        Pending<void>(f.model->performAction(JobAction::ConfirmApplied, f.model->jobs().at(1))).result();
        QCOMPARE(f.model->jobs().size(), rows);
        QCOMPARE(f.model->errorMessage().value_or(QString()), message);
        QCOMPARE(changes.size(), posted);
        // The payload is read only when an event is expected; first() on an empty spy would be
        // invalid.
        if (posted) {
            const QVariantMap info = changes.first().first().toMap();
            QCOMPARE(JobStatusEvents::status(info), std::optional(JobUserStatus::AppliedConfirmed));
            QVERIFY(!JobStatusEvents::isOptimistic(info));
            QCOMPARE(f.model->total(), std::optional<qint64>(2));
        }
    }

    void bestMatchSubsetIsCutOnceFromTheRawCount_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<qint64>("exact"); // -1: no count known
        QTest::addColumn<int>("rows");
        QTest::addColumn<qint64>("total"); // -1: unknown
        // The shown rows are cut from the folder's count, not from the number of candidates
        // fetched. 1000 gives a fifth, 200; 50 gives 20, more than a fifth and less than half; 7
        // gives 3, half rounded down; 1 still gives 1 and not 0.
        QTest::newRow("1000 of 220") << 220 << qint64(1000) << 200 << qint64(200);
        QTest::newRow("50") << 220 << qint64(50) << 20 << qint64(20);
        QTest::newRow("7") << 7 << qint64(7) << 3 << qint64(3);
        QTest::newRow("1") << 1 << qint64(1) << 1 << qint64(1);
        QTest::newRow("0") << 0 << qint64(0) << 0 << qint64(0);
        // Without a count the cut falls back on the candidates, a fifth of 220 being 44, and the
        // total stays unknown.
        QTest::newRow("unknown") << 220 << qint64(-1) << 44 << qint64(-1);
        // The count asks for 200 rows but only 150 candidates came, so all 150 are shown while the
        // total still says 200.
        QTest::newRow("short pool") << 150 << qint64(1000) << 150 << qint64(200);
    }
    void bestMatchSubsetIsCutOnceFromTheRawCount()
    {
        QFETCH(int, candidates);
        QFETCH(qint64, exact);
        QFETCH(int, rows);
        QFETCH(qint64, total);
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.model->setSortOrder(JobSort::Match);
        // The list hands in the New folder's own count, as the sidebar knows it.
        f.model->setSelectedFolderCountState(exact < 0 ? std::optional(SidebarCountState::unavailable())
                                                       : std::optional(SidebarCountState::exact(exact)));
        f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                 FakeReply::json(200, feedPageJson(1, candidates, std::nullopt, true)));
        QCOMPARE(f.load({.reset = true, .coordinateReveal = false}), Disposition::Succeeded);
        // The request asks for the same pool of 220 whatever the folder's count is; the cut is
        // made afterwards in the model.
        QCOMPARE(f.client.backend.requests("GET", "/api/roleseek/jobs").last().queryValue("limit"), QStringLiteral("220"));
        QCOMPARE(f.model->jobs().size(), rows);
        QCOMPARE(f.model->total(), total < 0 ? std::nullopt : std::optional<qint64>(total));
        // The server says that more jobs follow, but the subset is complete once it is cut.
        // loadMore must therefore send nothing, which the request count of 1 confirms.
        QVERIFY(!f.model->hasMore());
        Pending<void>(f.model->loadMore()).result();
        QCOMPARE(f.feedRequests(), 1);
    }

    // A recut of the same candidates keeps a departing row departing; a reload of the folder
    // forgets it, so a job that comes back is drawn again.
    void departingRowsSurviveARecutButNotAReload()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.model->setSortOrder(JobSort::Match);
        f.model->setSelectedFolderCountState(SidebarCountState::exact(100));
        // A standing reply is used because the folder is loaded twice, and the second load has to
        // list job 2 again.
        f.client.backend.on("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 30, 100, true)));
        QCOMPARE(f.load({.reset = true, .coordinateReveal = false}), Disposition::Succeeded);
        QCOMPARE(f.model->jobs().size(), 20);
        QVERIFY(f.model->bufferForRemovalIfNeeded(2, JobUserStatus::CheckLater, false));
        f.model->setPendingRemoval(2, true);
        f.model->setSelectedFolderCountState(SidebarCountState::exact(40)); // recut to 20 of the same pool
        // Five rows still include job 2 at index 1, so its departing mark can be checked after the
        // cut. Neither recut may fetch, since a reload would clear that mark.
        f.model->setSelectedFolderCountState(SidebarCountState::exact(10)); // recut to 5
        QCOMPARE(f.model->jobs().size(), 5);
        QVERIFY(f.model->isPendingRemoval(2));
        QCOMPARE(f.load({.reset = true, .coordinateReveal = false}), Disposition::Succeeded);
        QVERIFY(f.model->indexOfJob(2).has_value());
        QVERIFY(!f.model->isPendingRemoval(2));
        // The mark is checked a second time through the row data at index 1, where job 2 stands,
        // so that the lookup by id and the data of the row agree.
        QVERIFY(!f.model->jobAt(1).value("pendingRemoval").toBool());
    }

    void reconciliationRetriesOnceThenReports()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::Applied);
        // The sidebar's count says five while the feed's page is empty; this disagreement is what
        // reconciliation works on.
        f.model->setSelectedFolderCountState(SidebarCountState::exact(5));
        f.client.backend.on("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 0, 0, false)));
        QCOMPARE(f.load(), Disposition::Succeeded);
        Pending<void>(f.model->reconcileExactFolderCountIfNeeded()).result();
        QCOMPARE(f.feedRequests(), 2);
        QCOMPARE(f.model->errorMessage(), std::optional(JobFeedViewModel::reconciliationMessage()));
        const auto outcomes = f.client.eventsNamed("inbox_reliability_outcome");
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes.first().properties.value("surface").toString(), QStringLiteral("folder_reconciliation"));
        QCOMPARE(outcomes.first().properties.value("outcome").toString(), QStringLiteral("failed"));
        // Once the failure has been reported, a further call sends no request, so a lasting
        // disagreement does not make the feed ask again and again.
        Pending<void>(f.model->reconcileExactFolderCountIfNeeded()).result();
        QCOMPARE(f.feedRequests(), 2);
        // A count of 0 agrees with the empty page, so the message goes away without another load.
        f.model->setSelectedFolderCountState(SidebarCountState::exact(0));
        QCOMPARE(f.model->errorMessage(), std::nullopt);
    }

    void staleOutcomesAreThrottledPerSurface()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        for (int round = 0; round < 3; ++round) {
            f.client.backend.enqueue("GET", "/api/roleseek/jobs",
                                     FakeReply::json(200, feedPageJson(1, 1, 1, false)).heldUntil("late"));
            // The load is started but not waited for, because its reply is held on the gate. The
            // scope changes only after the backend has seen the request; otherwise there would be
            // no reply in flight to drop as stale.
            Pending<Disposition> load(f.model->loadJobs({.reset = true, .useCachedSnapshot = false}));
            QVERIFY(f.client.backend.waitForRequestCount(round + 1));
            f.model->prepareForScopeChange();
            f.client.backend.releaseGate("late");
            QCOMPARE(load.result(), Disposition::StaleDropped);
            // The gate is closed again so that the next round's reply is held too and does not
            // arrive before the scope changes.
            f.client.backend.closeGate("late");
            f.clock.advance(std::chrono::seconds(31));
        }
        // Drops at 0 s, 31 s and 62 s: the second is inside the first one's minute.
        QCOMPARE(f.client.eventsNamed("inbox_reliability_outcome").size(), 2);
    }

    void retryRecordsItsOutcome()
    {
        FeedFixture f;
        f.model->setStatusFilter(JobStatusFilter::New);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(500, QJsonObject{{"success", false}}));
        QCOMPARE(f.load(), Disposition::Failed);
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, feedPageJson(1, 2, 2, false)));
        Pending<void>(f.model->retryAfterFailure()).result();
        const auto outcomes = f.client.eventsNamed("inbox_reliability_outcome");
        // The failed first load records no outcome under this name; the single event belongs to
        // the retry.
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(outcomes.first().properties.value("surface").toString(), QStringLiteral("jobs_retry"));
        QCOMPARE(outcomes.first().properties.value("outcome").toString(), QStringLiteral("succeeded"));
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included in that file, after the
// class; without it the meta-object code is missing at link time.
PELLORA_TEST_GUILESS_MAIN(TestJobFeedTriage)
#include "tst_jobfeedtriage.moc"
