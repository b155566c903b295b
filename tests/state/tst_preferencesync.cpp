/*
 * Drives the discovery preference sync through a real AppState, a fake backend and a hand-moved
 * clock. Edits reach the store by filter commits, direct updates or flushes; the sync queues them,
 * uploads with the revision it expects the server to hold, and merges the answer back into the
 * store. The tests cover debouncing, edits made during an upload, conflicts, growing retry delays,
 * maintenance, sign-out and destruction. BrowseFilterState and AppEvents are shared by the whole
 * process, so filters are reseeded before each test and signals are counted by spies made inside
 * the test.
 */
#include "preferences/PreferenceEndpoints.h"
#include "harness/TestRegistry.h"
#include "state/PreferenceServer.h"
#include "state/StoreFixture.h"
#include "core/AppEvents.h"
#include "preferences/BrowseFilterState.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// One gate name for both ends: the server holds its answers under it, and the test releases them
// by it. A mismatch would leave the upload unanswered.
const QString gate = QStringLiteral("hold");

// Takes the record by value, so the caller's copy stays as it was and just the frequency differs
// in the result.
JobPreferences withFrequency(const QString &frequency, JobPreferences p = {})
{
    p.notificationFrequency = frequency;
    return p;
}

MaintenanceNotice downNotice()
{
    return MaintenanceNotice{QStringLiteral("maintenance_mode"), QStringLiteral("Down"), QStringLiteral("Back soon"),
                             std::nullopt};
}

// The lookup result is dereferenced unchecked, so the texts in the data rows must be known raw
// values.
QSet<InternshipLevel> levels(const QStringList &raw)
{
    QSet<InternshipLevel> out;
    for (const QString &value : raw)
        out.insert(*InternshipLevels::fromRawValue(value));
    return out;
}

// QSet has no fixed iteration order, so the texts are sorted before they are compared with a list.
QStringList sortedLevels(const QSet<InternshipLevel> &set)
{
    QStringList out;
    for (InternshipLevel level : set)
        out.append(InternshipLevels::rawValue(level));
    out.sort();
    return out;
}

// The REST client's save, counting the answers it hands back.
QCoro::Task<Result<JobPreferences, DiscoveryPreferenceSaveError>> countedUpload(APIClient *client, int *answered,
                                                                                 JobPreferences preferences)
{
    auto saveTask = PreferenceEndpoints::updateDiscoveryPreferences(*client, std::move(preferences));
    auto result = co_await saveTask;
    ++*answered;
    co_return result;
}

// The queue has gone quiet: no drain runs.
bool idle(StoreFixture &fx) { return !fx.sync().isUploading(); }

} // namespace


class TestPreferenceSync : public QObject
{
    Q_OBJECT
private slots:
    // The filter state is a process-wide singleton, so filters committed by one test would
    // otherwise be the starting point of the next.
    void init() { BrowseFilterState::shared().seedFromPreferences(JobPreferences(), true, false); }

    void storedRecordsAreNormalised_data();
    void storedRecordsAreNormalised();
    void burstOfCommitsUploadsOnce();
    void commitBrowseFilters_data();
    void commitBrowseFilters();
    void editDuringUploadIsReplayedOnTheAnswer();
    void conflictIsRebasedAndResent();
    void repeatedConflictsPauseAndBackOff();
    void failuresKeepTheRecordAndBackOff_data();
    void failuresKeepTheRecordAndBackOff();
    void staleAnswerIsDropped();
    void maintenanceHoldsTheQueueUntilCleared();
    void retryDuringMaintenanceStaysPaused();
    void newRevisionsAreAnnouncedOnce();
    void flushWithNothingQueued();
    void adoptionWhilePausedKeepsTheQueuedEdit();
    void signOutDropsTheAnswerInFlight();
    void destroyedSyncEndsTheWaitingFlushes();
};

void TestPreferenceSync::storedRecordsAreNormalised_data()
{
    QTest::addColumn<QStringList>("functions");
    QTest::addColumn<QStringList>("canonical");
    QTest::addColumn<bool>("pm");
    QTest::addColumn<bool>("strategyOps");
    QTest::addColumn<bool>("partnerships");
    // " Product" loses its space and capital, and the list is put in order. Product turns on the
    // PM flag and operations the strategy-ops flag.
    QTest::newRow("trimmed and sorted") << QStringList{" Product", "operations"} << QStringList{"operations", "product"}
                                        << true << true << false;
    QTest::newRow("strategy alone sets strategy-ops") << QStringList{"strategy"} << QStringList{"strategy"} << false
                                                      << true << false;
    // The unknown family is dropped from the list and sets no flag.
    QTest::newRow("partnerships") << QStringList{"partnerships", "nonsense"} << QStringList{"partnerships"} << false
                                  << false << true;
    QTest::newRow("no families clears stale flags") << QStringList{} << QStringList{} << false << false << false;
}

void TestPreferenceSync::storedRecordsAreNormalised()
{
    QFETCH(QStringList, functions);
    StoreFixture fx;
    AppState &store = fx.build();
    JobPreferences p;
    p.wantedJobFunctions = functions;
    p.wantsPM = true; // a stale flag the role families must override
    // The plain update stores and normalises the record but queues no upload, which the last two
    // checks rely on.
    store.updatePreferences(p, false, false);

    QTEST(store.preferences().wantedJobFunctions, "canonical");
    QTEST(store.preferences().wantsPM, "pm");
    QTEST(store.preferences().wantsStrategyOps, "strategyOps");
    QTEST(store.preferences().wantsPartnerships, "partnerships");
    // Stored locally and saved, never uploaded by itself.
    QVERIFY(fx.defaults->contains(AppStateKeys::preferences()));
    QVERIFY(!fx.sync().isDebouncing());
    QVERIFY(!fx.sync().isUploading());
}

// The commits fall at 0, 200 and 400 ms, and each restarts the 350 ms wait. The upload is
// therefore due at 750 ms: the clock stands at 749 for the quiet check and reaches 750 with the
// last step. A wait that was not restarted would have fired at 350.
void TestPreferenceSync::burstOfCommitsUploadsOnce()
{
    StoreFixture fx;
    PreferenceServer server(fx.backend());
    AppState &store = fx.build();
    QSignalSpy committed(&AppEvents::shared(), &AppEvents::pelloraBrowseFiltersDidChange);
    // Both generations are read as a starting point and compared by difference, since the filter
    // one lives in a singleton that other tests also move.
    const quint64 generationBefore = fx.sync().discoveryPreferenceEditGeneration();
    const quint64 filterGenerationBefore = BrowseFilterState::shared().filterGeneration();

    store.commitBrowseFilters(std::nullopt, JobModality::All, std::nullopt);
    fx.clock.advance(200ms);
    store.commitBrowseFilters(LocationRegionSet{LocationRegion::Canada}, std::nullopt, std::nullopt);
    fx.clock.advance(200ms);
    store.commitBrowseFilters(std::nullopt, JobModality::Internship, std::nullopt);
    QCOMPARE(committed.count(), 3);
    QCOMPARE(BrowseFilterState::shared().filterGeneration(), filterGenerationBefore + 3);
    QCOMPARE(fx.sync().discoveryPreferenceEditGeneration(), generationBefore + 3);

    // Nothing goes up until 350 ms after the last commit.
    fx.clock.advance(349ms);
    QVERIFY(!fx.sync().isUploading());
    QCOMPARE(fx.uploads(), 0);
    fx.clock.advance(1ms);
    QVERIFY(fx.sync().isUploading());
    QTRY_VERIFY(idle(fx));

    QCOMPARE(fx.uploads(), 1);
    const QJsonObject body = fx.upload(0);
    // The single body carries the outcome of the whole burst: Canada from the second commit, and
    // internship from the third in place of the first commit's "all".
    QCOMPARE(body.value("jobModality").toString(), QStringLiteral("internship"));
    QCOMPARE(body.value("locationFilter").toString(), QStringLiteral("canada"));
    // The upload names the revision it was based on, 0, and the accepted save moves the store and
    // its confirmed copy to 1.
    QCOMPARE(body.value("expectedPreferenceRevision").toInteger(), 0);
    QCOMPARE(store.preferences().discoveryPreferenceRevision, 1);
    QCOMPARE(store.authoritativeDiscoveryPreferences().discoveryPreferenceRevision, 1);
    QVERIFY(fx.sync().lastDiscoveryPreferenceSyncSucceeded());
    QVERIFY(!fx.sync().pendingDiscoveryPreferenceIntent());
    QVERIFY(!fx.sync().pendingDiscoveryPreferences());
}

void TestPreferenceSync::commitBrowseFilters_data()
{
    QTest::addColumn<JobModality>("startModality");
    QTest::addColumn<QStringList>("startLevels");
    // An invalid QVariant stands for an argument left out, while a valid one with an empty list
    // stands for an empty choice. The two must stay distinct, because an empty region set is
    // widened to every region and a missing one leaves the regions alone.
    QTest::addColumn<QVariant>("regions");  // list of region texts; invalid: not given
    QTest::addColumn<QVariant>("modality"); // JobModality text; invalid: not given
    QTest::addColumn<QVariant>("levels");   // list of level texts; invalid: not given
    QTest::addColumn<QString>("location");
    QTest::addColumn<JobModality>("expectedModality");
    QTest::addColumn<QStringList>("expectedLevels");

    // In alphabetical order, to match what sortedLevels returns.
    const QStringList all{"graduate", "mba", "not_specified", "undergraduate"};
    QTest::newRow("no region stands for every region")
        << JobModality::FullTime << QStringList{} << QVariant(QStringList{}) << QVariant() << QVariant() << "all"
        << JobModality::FullTime << QStringList{};
    QTest::newRow("full time only empties the levels")
        << JobModality::Internship << QStringList{"mba"} << QVariant() << QVariant("full_time") << QVariant() << "us"
        << JobModality::FullTime << QStringList{};
    QTest::newRow("internships without a level choose all four")
        << JobModality::FullTime << QStringList{} << QVariant() << QVariant("internship") << QVariant() << "us"
        << JobModality::Internship << all;
    // "All" includes internships, so the level already chosen survives the change of modality.
    QTest::newRow("internships keep chosen levels")
        << JobModality::Internship << QStringList{"mba"} << QVariant() << QVariant("all") << QVariant() << "us"
        << JobModality::All << QStringList{"mba"};
    // The levels are given but the modality stays full time, so the normalised result is an empty
    // set in both the browse state and the stored record.
    QTest::newRow("levels without internships are dropped")
        << JobModality::FullTime << QStringList{} << QVariant() << QVariant() << QVariant(QStringList{"mba"}) << "us"
        << JobModality::FullTime << QStringList{};
    QTest::newRow("levels with internships are kept")
        << JobModality::Internship << QStringList{"mba"} << QVariant() << QVariant()
        << QVariant(QStringList{"graduate"}) << "us" << JobModality::Internship << QStringList{"graduate"};
}

void TestPreferenceSync::commitBrowseFilters()
{
    QFETCH(JobModality, startModality);
    QFETCH(QStringList, startLevels);
    QFETCH(QVariant, regions);
    QFETCH(QVariant, modality);
    QFETCH(QVariant, levels);
    QFETCH(QStringList, expectedLevels);

    StoreFixture fx;
    AppState &store = fx.build();
    BrowseFilterState &browse = BrowseFilterState::shared();
    browse.assignModality(startModality);
    // The leading :: is needed because the fetched column named levels hides the helper function
    // of that name here.
    browse.setInternshipLevels(::levels(startLevels));

    std::optional<LocationRegionSet> regionArgument;
    if (regions.isValid()) {
        // Creates a present but empty set first, so that an empty list is passed on as an empty
        // choice and not as no argument.
        regionArgument = LocationRegionSet{};
        for (const QString &raw : regions.toStringList())
            regionArgument->insert(*LocationRegions::fromRawValue(raw));
    }
    std::optional<JobModality> modalityArgument;
    if (modality.isValid())
        modalityArgument = JobModalities::fromRawValue(modality.toString());
    std::optional<QSet<InternshipLevel>> levelArgument;
    if (levels.isValid())
        levelArgument = ::levels(levels.toStringList());

    store.commitBrowseFilters(regionArgument, modalityArgument, levelArgument);

    QTEST(browse.modality(), "expectedModality");
    QCOMPARE(sortedLevels(browse.internshipLevels()), expectedLevels);
    if (regions.isValid())
        QCOMPARE(browse.locationFilters(), LocationRegions::allRegions());
    // The stored preferences must agree with the browse state after the same commit; a rule
    // applied to one alone would show up here.
    QTEST(store.preferences().jobModality, "expectedModality");
    QCOMPARE(store.preferences().internshipLevels, expectedLevels);
    QTEST(store.preferences().locationFilterStorage, "location");
    // The clock is never advanced, so the commit stays in its debounce and no upload starts.
    QVERIFY(fx.sync().isDebouncing());
}

// The first upload goes out at revision 0 and is held. Once released, the server stands at 1, and
// the edit made meanwhile is laid over that answer and sent expecting 1, which takes the server to
// 2. Adopting the answer as it came would have lost the "daily" choice.
void TestPreferenceSync::editDuringUploadIsReplayedOnTheAnswer()
{
    StoreFixture fx;
    PreferenceServer server(fx.backend());
    server.holdGate = gate;
    AppState &store = fx.build();

    JobPreferences sponsored;
    sponsored.needsSponsorship = true;
    // The task is kept and awaited near the end. Awaiting it here would never finish, because the
    // gate is still shut.
    auto flushTask = store.flushPendingPreferenceSync(sponsored);
    QVERIFY(fx.backend().waitForRequestCount(1));

    // The user edits while the first upload is still unanswered.
    store.updatePreferences(withFrequency("daily", store.preferences()), false, false);
    store.syncPreferencesDebounced();
    fx.backend().releaseGate(gate);

    // The second upload comes without any clock movement, so it follows from the first answer and
    // not from the debounce.
    QTRY_COMPARE(fx.uploads(), 2);
    const QJsonObject resent = fx.upload(1);
    QCOMPARE(resent.value("needsSponsorship").toBool(), true);
    QCOMPARE(resent.value("notificationFrequency").toString(), QStringLiteral("daily"));
    QCOMPARE(resent.value("expectedPreferenceRevision").toInteger(), 1);
    QTRY_VERIFY(idle(fx));
    QCOMPARE(server.copy.discoveryPreferenceRevision, 2);
    QCOMPARE(store.preferences().notificationFrequency, QStringLiteral("daily"));
    QVERIFY(store.preferences().needsSponsorship);
    QCOMPARE(store.preferences().discoveryPreferenceRevision, 2);

    // The debounce still due sends the same record once more; the server accepts it.
    fx.clock.advance(350ms);
    const auto flushed = await(std::move(flushTask));
    QTRY_VERIFY(idle(fx));
    QVERIFY(flushed);
    // Compares the two records as wholes and names no revision, since the extra upload may have
    // raised it.
    QCOMPARE(store.preferences(), store.authoritativeDiscoveryPreferences());
    QCOMPARE(store.preferences().notificationFrequency, QStringLiteral("daily"));
}

void TestPreferenceSync::conflictIsRebasedAndResent()
{
    StoreFixture fx;
    JobPreferences local;
    local.discoveryPreferenceRevision = 2;
    // Saved before build(), so the store starts with revision 2 as its base and the edit can be
    // told apart from it.
    fx.savePreferences(local);
    PreferenceServer server(fx.backend());
    // The two sides change different fields, sponsorship here and frequency there, so the merge
    // can keep both.
    server.copy = withFrequency("weekly"); // another device changed the frequency
    server.copy.discoveryPreferenceRevision = 4;
    AppState &store = fx.build();
    QSignalSpy saved(&AppEvents::shared(), &AppEvents::pelloraDiscoveryPreferencesSaved);

    JobPreferences edit = local;
    edit.needsSponsorship = true;
    // Stored before the flush so that the rebase has a pending completion to bring along; the last
    // checks expect it to match the merged record.
    store.setPendingServerCompletionPreferences(edit);
    const auto flushed = await(store.flushPendingPreferenceSync(edit));

    QCOMPARE(fx.uploads(), 2);
    QCOMPARE(fx.upload(0).value("expectedPreferenceRevision").toInteger(), 2);
    // Resent at once: this device's change on top of the other device's.
    const QJsonObject resent = fx.upload(1);
    QCOMPARE(resent.value("expectedPreferenceRevision").toInteger(), 4);
    QCOMPARE(resent.value("needsSponsorship").toBool(), true);
    QCOMPARE(resent.value("notificationFrequency").toString(), QStringLiteral("weekly"));

    QVERIFY(flushed);
    QCOMPARE(flushed->discoveryPreferenceRevision, 5);
    QVERIFY(flushed->needsSponsorship);
    QCOMPARE(flushed->notificationFrequency, QStringLiteral("weekly"));
    QVERIFY(fx.sync().lastDiscoveryPreferenceSyncSucceeded());
    QCOMPARE(fx.sync().discoveryPreferenceConflictPauseCount(), 0);
    // Revision 2 -> 4 (the conflict) and 4 -> 5 (the save), each announced once.
    QCOMPARE(saved.count(), 2);
    // The stored onboarding completion followed the rebase.
    QCOMPARE(store.pendingServerCompletionPreferences(), std::optional(store.preferences()));
    QCOMPARE(store.pendingServerCompletionBaseline()->discoveryPreferenceRevision, 5);
}

// Three refused uploads in a row make one pause. The delay doubles from 5 s and stops growing at
// 80 s, hence 80 twice. The first flush gives one pause and the six retries six more, so the count
// ends at 7 after 21 uploads.
void TestPreferenceSync::repeatedConflictsPauseAndBackOff()
{
    StoreFixture fx;
    PreferenceServer server(fx.backend());
    server.refuseEverySave = true;
    AppState &store = fx.build();

    JobPreferences edit;
    edit.needsSponsorship = true;
    const auto flushed = await(store.flushPendingPreferenceSync(edit));
    QVERIFY(!flushed);
    // Sent three times in a row, then paused with the record kept.
    QCOMPARE(fx.uploads(), 3);

    int expectedUploads = 3;
    for (const int seconds : {5, 10, 20, 40, 80, 80}) {
        QVERIFY(fx.sync().isDiscoveryPreferenceConflictRetryPaused());
        QVERIFY(fx.sync().hasScheduledRetry());
        QVERIFY(fx.sync().pendingDiscoveryPreferences());
        // The edit stays visible in the store all through the pauses, although the server has
        // accepted none of it.
        QVERIFY(store.preferences().needsSponsorship);
        // Stopping 1 ms short and then stepping over the edge pins the exact delay; a retry that
        // came early or late would fail one of the two checks.
        fx.clock.advance(std::chrono::seconds(seconds) - 1ms);
        QVERIFY(!fx.sync().isUploading());
        fx.clock.advance(1ms);
        QVERIFY2(fx.sync().isUploading(), qPrintable(QStringLiteral("retry after %1 s").arg(seconds)));
        expectedUploads += 3;
        QTRY_COMPARE(fx.uploads(), expectedUploads);
        QTRY_VERIFY(idle(fx));
    }
    QCOMPARE(fx.sync().discoveryPreferenceConflictPauseCount(), 7);

    // A success starts the delays over.
    server.refuseEverySave = false;
    // The seventh pause is still running at the 80 s ceiling, so a shorter step would not set off
    // this retry.
    fx.clock.advance(80s);
    QTRY_VERIFY(idle(fx) && fx.sync().lastDiscoveryPreferenceSyncSucceeded());
    QCOMPARE(fx.sync().discoveryPreferenceConflictPauseCount(), 0);
    QVERIFY(!fx.sync().isDiscoveryPreferenceConflictRetryPaused());
    QVERIFY(server.copy.needsSponsorship);
}

// Each row must count as a failure, even the two with status 200. A conflict normally leads to an
// immediate resend, but without the server's copy there is nothing to rebase on, so it pauses
// after one upload like the others.
void TestPreferenceSync::failuresKeepTheRecordAndBackOff_data()
{
    QTest::addColumn<FakeReply>("failure");
    QTest::newRow("server error") << FakeReply::json(500, QJsonObject{{"error", "boom"}});
    QTest::newRow("refused save") << FakeReply::json(200, QJsonObject{{"success", false}, {"preferences", QJsonObject{}}});
    QTest::newRow("unreadable reply") << FakeReply::text(200, "<html>");
    QTest::newRow("conflict without the server's copy") << FakeReply::json(409, QJsonObject{{"error", "x"}});
}

void TestPreferenceSync::failuresKeepTheRecordAndBackOff()
{
    QFETCH(FakeReply, failure);
    StoreFixture fx;
    PreferenceServer server(fx.backend());
    // The two queued replies are used up before the fake server answers, so uploads one and two
    // fail and the third is saved.
    fx.backend().enqueue("PUT", PreferenceServer::path(), QList<FakeReply>{failure, failure});
    AppState &store = fx.build();

    JobPreferences edit;
    edit.needsSponsorship = true;
    QVERIFY(!await(store.flushPendingPreferenceSync(edit)));
    QCOMPARE(fx.uploads(), 1);
    QVERIFY(!fx.sync().lastDiscoveryPreferenceSyncSucceeded());
    QVERIFY(fx.sync().isDiscoveryPreferenceConflictRetryPaused());
    // The waiting record equals what the store shows, so the user's edit is neither undone nor out
    // of step with what will be sent.
    QCOMPARE(fx.sync().pendingDiscoveryPreferences(), std::optional(store.preferences()));

    fx.clock.advance(5s);
    QTRY_COMPARE(fx.uploads(), 2);
    QTRY_VERIFY(idle(fx));
    QVERIFY(fx.sync().isDiscoveryPreferenceConflictRetryPaused());
    // The second failure in a row waits twice as long.
    fx.clock.advance(10s - 1ms);
    QVERIFY(!fx.sync().isUploading());
    fx.clock.advance(1ms);
    QTRY_COMPARE(fx.uploads(), 3);
    QTRY_VERIFY(idle(fx));

    QVERIFY(fx.sync().lastDiscoveryPreferenceSyncSucceeded());
    QCOMPARE(fx.sync().discoveryPreferenceConflictPauseCount(), 0);
    QVERIFY(!fx.sync().pendingDiscoveryPreferences());
    QVERIFY(server.copy.needsSponsorship);
    // The failed attempts never reached the server's copy, so the first accepted save brings
    // revision 1.
    QCOMPARE(store.preferences().discoveryPreferenceRevision, 1);
}

// The answer says success but carries revision 3, below the 5 already known. Its content is
// ignored: the frequency stays as it was and the confirmed copy remains at 5. It still counts as
// an accepted save, so the queue empties, the pause count returns to 0 and the edit is kept
// locally.
void TestPreferenceSync::staleAnswerIsDropped()
{
    StoreFixture fx;
    JobPreferences known;
    known.discoveryPreferenceRevision = 5;
    fx.savePreferences(known);
    JobPreferences older = withFrequency("weekly");
    older.discoveryPreferenceRevision = 3;
    fx.backend().enqueue("PUT", PreferenceServer::path(),
                         QList<FakeReply>{FakeReply::json(500, QJsonObject{}),
                          FakeReply::json(200, QJsonObject{{"success", true}, {"authoritativePreferences", older.toJson()}})});
    AppState &store = fx.build();

    JobPreferences edit = known;
    edit.needsSponsorship = true;
    QVERIFY(!await(store.flushPendingPreferenceSync(edit)));
    QCOMPARE(fx.sync().discoveryPreferenceConflictPauseCount(), 1);

    // An explicit flush does not wait for the scheduled retry: the clock has not moved, yet the
    // second upload goes out.
    const auto flushed = await(store.flushPendingPreferenceSync());
    QCOMPARE(fx.uploads(), 2);
    QCOMPARE(flushed, std::optional(store.preferences()));
    QVERIFY(store.preferences().needsSponsorship);
    // This is the frequency a default JobPreferences starts with here; "weekly" would mean the old
    // answer had been taken over.
    QCOMPARE(store.preferences().notificationFrequency, QStringLiteral("realtime"));
    QCOMPARE(store.preferences().discoveryPreferenceRevision, 5);
    QCOMPARE(store.authoritativeDiscoveryPreferences(), known);
    QVERIFY(fx.sync().lastDiscoveryPreferenceSyncSucceeded());
    QCOMPARE(fx.sync().discoveryPreferenceConflictPauseCount(), 0);
    QVERIFY(!fx.sync().pendingDiscoveryPreferenceIntent());
}

void TestPreferenceSync::maintenanceHoldsTheQueueUntilCleared()
{
    StoreFixture fx;
    PreferenceServer server(fx.backend());
    fx.backend().enqueue("PUT", PreferenceServer::path(), FakeReply::json(500, QJsonObject{}));
    AppState &store = fx.build();
    store.enterMaintenance(downNotice(), fx.clock.now());

    JobPreferences edit;
    edit.needsSponsorship = true;
    // Maintenance does not stop a direct flush from being tried. It changes what follows the
    // failure: the record is paused, but no timer is set.
    QVERIFY(!await(store.flushPendingPreferenceSync(edit)));
    QVERIFY(fx.sync().isDiscoveryPreferenceConflictRetryPaused());
    QVERIFY(!fx.sync().hasScheduledRetry());
    // No sleeper on the clock confirms it, so time alone cannot restart the queue; the clearing of
    // the notice has to.
    QCOMPARE(fx.clock.pendingSleeps(), 0);

    fx.clock.advance(1s);
    store.clearMaintenanceNotice();
    QVERIFY(!store.maintenanceNotice());
    // The upload is already running when the clear returns, without waiting for a delay.
    QVERIFY(fx.sync().isUploading());
    QTRY_VERIFY(idle(fx));
    QCOMPARE(fx.uploads(), 2);
    QVERIFY(server.copy.needsSponsorship);
    QVERIFY(fx.sync().lastDiscoveryPreferenceSyncSucceeded());

    // With nothing waiting, clearing uploads nothing.
    store.enterMaintenance(downNotice(), fx.clock.now());
    store.clearMaintenanceNotice();
    QVERIFY(!fx.sync().isUploading());
    QCOMPARE(fx.uploads(), 2);
}

void TestPreferenceSync::retryDuringMaintenanceStaysPaused()
{
    StoreFixture fx;
    PreferenceServer server(fx.backend());
    fx.backend().enqueue("PUT", PreferenceServer::path(), FakeReply::json(500, QJsonObject{}));
    AppState &store = fx.build();
    JobPreferences edit;
    edit.needsSponsorship = true;
    QVERIFY(!await(store.flushPendingPreferenceSync(edit)));
    QVERIFY(fx.sync().hasScheduledRetry());

    // A notice that arrives without going through enterMaintenance leaves the timer running.
    store.setMaintenanceNotice(downNotice());
    // The 5 s timer does fire here, but the retry finds the notice and sends nothing. The record
    // stays queued and paused, and the upload count remains 1.
    fx.clock.advance(5s);
    QVERIFY(!fx.sync().isUploading());
    QVERIFY(fx.sync().isDiscoveryPreferenceConflictRetryPaused());
    QVERIFY(fx.sync().pendingDiscoveryPreferences());
    QCOMPARE(fx.uploads(), 1);
}

// The first adoption confirms a snapshot without announcing it, as there was no earlier one to
// differ from. After that the revision decides: changed content at revision 1 is silent, and the
// step from 1 to 2 gives one signal.
void TestPreferenceSync::newRevisionsAreAnnouncedOnce()
{
    StoreFixture fx; // a fresh install: nothing saved, so nothing confirmed yet
    AppState &store = fx.build();
    QVERIFY(!store.hasConfirmedDiscoverySnapshot());
    QSignalSpy saved(&AppEvents::shared(), &AppEvents::pelloraDiscoveryPreferencesSaved);
    JobPreferences server;

    server.discoveryPreferenceRevision = 1;
    store.adoptAuthoritativeDiscoveryPreferences(server, false, false);
    QVERIFY(store.hasConfirmedDiscoverySnapshot());
    QCOMPARE(saved.count(), 0);

    server.notificationFrequency = QStringLiteral("daily"); // same revision
    store.adoptAuthoritativeDiscoveryPreferences(server, false, false);
    QCOMPARE(saved.count(), 0);

    server.discoveryPreferenceRevision = 2;
    store.adoptAuthoritativeDiscoveryPreferences(server, false, false);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(store.preferences(), server);
}

// With nothing to send, a flush answers from the last outcome: the current preferences on a fresh
// store, and nothing after a failure. Neither case makes a request.
void TestPreferenceSync::flushWithNothingQueued()
{
    StoreFixture fx;
    fx.backend().enqueue("PUT", PreferenceServer::path(), FakeReply::json(500, QJsonObject{}));
    AppState &store = fx.build();
    QCOMPARE(await(store.flushPendingPreferenceSync()), std::optional(store.preferences()));
    QCOMPARE(fx.uploads(), 0);

    JobPreferences edit;
    edit.needsSponsorship = true;
    QVERIFY(!await(store.flushPendingPreferenceSync(edit)));
    // The queue is emptied without a success: the last outcome stays a failure.
    store.discoveryPreferenceSync().discardForAccountMismatch();
    QVERIFY(!await(store.flushPendingPreferenceSync()));
    QCOMPARE(fx.uploads(), 1);
}

// The queued edit changes sponsorship alone, so when revision 7 arrives it is laid over the new
// copy: sponsorship from the edit, "weekly" and the revision from the server. The server's record
// becomes the new baseline, so a later merge compares against 7.
void TestPreferenceSync::adoptionWhilePausedKeepsTheQueuedEdit()
{
    StoreFixture fx;
    fx.backend().enqueue("PUT", PreferenceServer::path(), FakeReply::json(500, QJsonObject{}));
    AppState &store = fx.build();
    JobPreferences edit;
    edit.needsSponsorship = true;
    QVERIFY(!await(store.flushPendingPreferenceSync(edit)));
    QVERIFY(fx.sync().isDiscoveryPreferenceConflictRetryPaused());

    JobPreferences server = withFrequency("weekly");
    server.discoveryPreferenceRevision = 7;
    store.adoptAuthoritativeDiscoveryPreferences(server, false, false);

    const auto pending = fx.sync().pendingDiscoveryPreferences();
    QVERIFY(pending);
    QVERIFY(pending->needsSponsorship);
    QCOMPARE(pending->notificationFrequency, QStringLiteral("weekly"));
    QCOMPARE(pending->discoveryPreferenceRevision, 7);
    QCOMPARE(fx.sync().pendingDiscoveryPreferenceBaseline(), std::optional(server));
    // The store shows the merged record while its confirmed copy stays exactly what the server
    // sent; mixing the two would hide that an edit is still unsent.
    QCOMPARE(store.preferences(), *pending);
    QCOMPARE(store.authoritativeDiscoveryPreferences(), server);
    // Adoption starts nothing and lifts no pause.
    QVERIFY(fx.sync().isDiscoveryPreferenceConflictRetryPaused());
    QVERIFY(!fx.sync().isUploading());
    QCOMPARE(fx.uploads(), 1);
}

void TestPreferenceSync::signOutDropsTheAnswerInFlight()
{
    StoreFixture fx;
    PreferenceServer server(fx.backend());
    server.holdGate = gate;
    int answered = 0;
    // Replaces the uploader so that the test can tell when the late answer has come back. The
    // lambda captures the counter and the fixture by reference, so both are declared before the
    // store is built.
    AppState &store = fx.build([&](AppState::Dependencies &d) {
        d.discoveryPreferencesUploader = [&fx, &answered](JobPreferences p) {
            return countedUpload(fx.api.client.get(), &answered, std::move(p));
        };
    });
    JobPreferences edit;
    edit.needsSponsorship = true;
    auto flushTask = store.flushPendingPreferenceSync(edit);
    QVERIFY(fx.backend().waitForRequestCount(1));

    store.reset();
    QVERIFY(!fx.sync().isUploading());
    QCOMPARE(fx.sync().discoveryPreferenceEditGeneration(), quint64(0));
    // The waiting flush ends with the cancelled upload and sees the clean state.
    QCOMPARE(await(std::move(flushTask)), std::optional(JobPreferences()));

    fx.backend().releaseGate(gate);
    // Waiting for the count makes sure the late answer has really arrived; without it the checks
    // below could pass before there was anything to drop.
    QTRY_COMPARE(answered, 1);
    QCOMPARE(store.preferences(), JobPreferences());
    QCOMPARE(store.authoritativeDiscoveryPreferences(), JobPreferences());
    QVERIFY(!store.hasConfirmedDiscoverySnapshot());
    // The reset removes the saved record, and the late answer must not write it back.
    QVERIFY(!fx.defaults->contains(AppStateKeys::preferences()));
    QVERIFY(!fx.sync().isUploading());
    QCOMPARE(fx.uploads(), 1);
}

// A sync destroyed while flushes wait on its upload ends them with nothing instead of
// leaving them (and whoever awaits them) suspended for ever; the upload's late answer then
// finds no sync and changes nothing.
void TestPreferenceSync::destroyedSyncEndsTheWaitingFlushes()
{
    StoreFixture fx;
    PreferenceServer server(fx.backend());
    server.holdGate = gate;
    AppState &store = fx.build();
    int answered = 0;
    // A second sync beside the store's own, held by pointer so that it can be destroyed in
    // mid-upload while the store lives on to be inspected.
    auto sync = std::make_unique<DiscoveryPreferenceSync>(
        store,
        [&fx, &answered](JobPreferences p) { return countedUpload(fx.api.client.get(), &answered, std::move(p)); },
        [](std::chrono::nanoseconds, CancellationToken) -> QCoro::Task<> { co_return; }, fx.clock);
    JobPreferences edit;
    edit.needsSponsorship = true;
    // Pending lets the test hold both flushes and ask whether they are done without blocking. The
    // first starts the upload and the second, with no edit of its own, waits on it.
    Pending<std::optional<JobPreferences>> uploading(sync->flushPendingPreferenceSync(edit));
    Pending<std::optional<JobPreferences>> waiting(sync->flushPendingPreferenceSync(std::nullopt));
    QVERIFY(fx.backend().waitForRequestCount(1));
    QVERIFY(!uploading.done() && !waiting.done());

    sync.reset();
    QCOMPARE(uploading.result(), std::nullopt);
    QCOMPARE(waiting.result(), std::nullopt);

    fx.backend().releaseGate(gate);
    QTRY_COMPARE(answered, 1);
    // The server did save the edit and stands at 1, while the store stays at 0, since the sync
    // that would have adopted the answer is gone.
    QCOMPARE(server.copy.discoveryPreferenceRevision, 1);
    QCOMPARE(store.preferences().discoveryPreferenceRevision, 0);
    QCOMPARE(store.authoritativeDiscoveryPreferences(), JobPreferences());
}

PELLORA_TEST_GUILESS_MAIN(TestPreferenceSync)
#include "tst_preferencesync.moc"
