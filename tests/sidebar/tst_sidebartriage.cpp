/*
 * Checks how folder counts behave while jobs are moved between folders, and how company counts and
 * the migration notice cope with late or failed answers. A move is registered under an operation
 * id and shifts the numbers at once; it is then confirmed, reverted or left to expire, and the
 * server's own numbers take over. The fixture plays the server, so a test has to change its counts
 * itself when a move is meant to have been applied. A random run mixes these events and compares
 * the sidebar with a small server model.
 */
#include "harness/TestRegistry.h"
#include "sidebar/SidebarFixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using S = SidebarSection;
using OptStatus = std::optional<JobUserStatus>;

namespace {

// Maps a status to the key under which the fixture counts it. Applying and Check Later share one
// key, so a job going from one to the other changes no total.
QString triageStatusKey(OptStatus status)
{
    if (!status)
        return QStringLiteral("new");
    switch (*status) {
    case JobUserStatus::Applying:
    case JobUserStatus::CheckLater: return QStringLiteral("check_later");
    case JobUserStatus::AppliedConfirmed: return QStringLiteral("applied_confirmed");
    case JobUserStatus::NotInterested: return QStringLiteral("not_interested");
    }
    // Reached only by a value outside the enumerators above.
    return {};
}

// The server side of the random triage run: every job's status as the server holds it.
struct TriageServer
{
    QHash<qint64, OptStatus> statuses;

    QHash<QString, qint64> counts() const
    {
        // Starts with four zeros so that a folder without jobs is still reported as 0 instead of
        // missing from the answer.
        QHash<QString, qint64> out{{"new", 0}, {"check_later", 0}, {"applied_confirmed", 0}, {"not_interested", 0}};
        for (const OptStatus &status : statuses)
            ++out[triageStatusKey(status)];
        return out;
    }
};

QString triageServerStates(const TriageServer &server)
{
    // Puts the numbers in the order of the fixture's states(), new, check later, applied, not
    // interested, so that the two strings can be compared directly.
    const QHash<QString, qint64> truth = server.counts();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(truth.value("new"))
        .arg(truth.value("check_later"))
        .arg(truth.value("applied_confirmed"))
        .arg(truth.value("not_interested"));
}

// A move the client already shows and the server has not answered. The source is kept because a
// refusal has to put the job back where it was shown before.
struct PendingTriage
{
    QString operationID;
    qint64 jobId;
    OptStatus source;
    OptStatus destination;
};

// Five statuses for four folders. A random pick can therefore stay within Check Later or even
// repeat the current status, and such moves must leave the totals unchanged.
const OptStatus triageStatuses[] = {std::nullopt, JobUserStatus::CheckLater, JobUserStatus::Applying,
                                    JobUserStatus::AppliedConfirmed, JobUserStatus::NotInterested};

} // namespace

class TestSidebarTriage : public QObject
{
    Q_OBJECT
private slots:
    void optimisticTriageMovesAtOnce();
    void triagePulses_data();
    void triagePulses();
    void unmatchedConfirmationChangesNothing();
    void revertDropsEarlierAnswer();
    void confirmedMoveMeetsServerCount();
    void unansweredMoveExpires();
    void expiredMoveRefetchesItsOtherFolder();
    void lateAnswerOfAnExpiredMoveIsCounted_data();
    void lateAnswerOfAnExpiredMoveIsCounted();
    void randomTriageEndsAtServerCounts_data();
    void randomTriageEndsAtServerCounts();
    void companyCountsLatestWins();
    void companyCountFailureKeepsTotal();
    void companyCountQuery();
    void noticeFlagAndAcknowledgement();
    void acknowledgeWithoutNotice();
    void overlappingNoticeLoads();
};

void TestSidebarTriage::optimisticTriageMovesAtOnce()
{
    SidebarFixture f;
    f.setServerCounts(10, 3, 5, 2);
    await(f.model->loadCounts());
    QSignalSpy counts(f.model.get(), &SidebarViewModel::folderCountsChanged);
    // The empty status with true means a known source, New Jobs. The last argument says that the
    // client shows the change before the server has made it.
    f.model->registerTriage(QStringLiteral("op-1"), 42, std::nullopt, true, JobUserStatus::CheckLater, true);
    QCOMPARE(f.states(), QStringLiteral("9 4 5 2"));
    QCOMPARE(counts.size(), 1); // one change per operation
    // The first load brought each folder to generation 1, and the move raises the two folders it
    // touches to 2. Applied is not involved and stays at 1.
    QCOMPARE(f.model->countGenerations().value(S::NewJobs), quint64(2));
    QCOMPARE(f.model->countGenerations().value(S::CheckLater), quint64(2));
    QCOMPARE(f.model->countGenerations().value(S::Applied), quint64(1));
    // The load time is cleared, so the plain loadCounts() below is not skipped as too recent.
    QVERIFY(!f.model->lastCountsLoadedAt());
    // The server has not applied it yet: its counts are held back while unresolved.
    await(f.model->loadCounts());
    // The server still says 10 and 3. Taking those numbers would make the job jump back while its
    // move is unanswered.
    QCOMPARE(f.states(), QStringLiteral("9 4 5 2"));
    // Confirmed by operation id, then the server's counts (now including the move) are taken.
    f.setServerCounts(9, 4, 5, 2);
    f.model->confirmTriage(QStringLiteral("op-1"), 42, JobUserStatus::CheckLater);
    await(f.model->reloadInvalidatedJobCounts());
    // The numbers stay the same although their origin changed: the move no longer adds to them,
    // because the server's 9 and 4 already contain it.
    QCOMPARE(f.states(), QStringLiteral("9 4 5 2"));
    QCOMPARE(f.model->folderCounts().movesInFlight(), 0);
    // Reverted by operation id: the counts return at once.
    f.model->registerTriage(QStringLiteral("op-2"), 7, std::nullopt, true, JobUserStatus::NotInterested, true);
    // The second move starts from the settled numbers: 9 - 1 = 8 new and 2 + 1 = 3 not interested.
    QCOMPARE(f.states(), QStringLiteral("8 4 5 3"));
    f.model->revertTriage(QStringLiteral("op-2"), 7, std::nullopt);
    QCOMPARE(f.states(), QStringLiteral("9 4 5 2"));
}

void TestSidebarTriage::triagePulses_data()
{
    QTest::addColumn<int>("source"); // -1 none, -2 unknown
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("pulses"); // folders and their nonces
    QTest::addColumn<int>("advancedFolders");
    QTest::newRow("new to check later") << -1 << int(JobUserStatus::CheckLater) << "checkLater=1 newJobs=1" << 2;
    // With an unknown source just the destination pulses, but the generations of all four folders
    // advance, since the job may have left any of them and each number is now in doubt.
    QTest::newRow("unknown source") << -2 << int(JobUserStatus::AppliedConfirmed) << "applied=1" << 4;
    // Source and destination lie in the same folder, which pulses once and advances alone.
    QTest::newRow("within check later") << int(JobUserStatus::CheckLater) << int(JobUserStatus::Applying)
                                        << "checkLater=1" << 1;
}

void TestSidebarTriage::triagePulses()
{
    QFETCH(int, source);
    QFETCH(int, destination);
    SidebarFixture f;
    // Both negative codes give an empty status. What separates "new" from "unknown" is the flag
    // that follows, so the two must be passed together.
    f.model->registerTriage(QStringLiteral("op"), 42, source < 0 ? OptStatus() : OptStatus(JobUserStatus(source)),
                            source != -2, JobUserStatus(destination), true);
    QStringList pulses;
    for (S folder : SidebarSections::countedJobFolders()) {
        if (f.model->pulseNonce().contains(folder))
            pulses << SidebarSections::rawValue(folder) + "=" + QString::number(f.model->pulseNonce().value(folder));
    }
    // The expected text lists folders by name, while the loop visits them in sidebar order.
    std::sort(pulses.begin(), pulses.end());
    QTEST(pulses.join(u' '), "pulses");
    int advanced = 0;
    for (quint64 generation : f.model->countGenerations())
        advanced += generation > 0;
    QTEST(advanced, "advancedFolders");
    QVERIFY(!f.model->lastCountsLoadedAt());
}

void TestSidebarTriage::unmatchedConfirmationChangesNothing()
{
    SidebarFixture f;
    f.setServerCounts(1, 1, 1, 1);
    await(f.model->loadCounts());
    f.model->registerTriage(QStringLiteral("op"), 42, std::nullopt, true, JobUserStatus::CheckLater, true);
    // Registering the move cleared the load time. This load sets it again, which gives the later
    // check something to lose.
    await(f.model->loadCounts());
    QVERIFY(f.model->lastCountsLoadedAt());
    const auto generations = f.model->countGenerations();
    const QVariantMap pulses = f.model->pulseNonceValues();
    // The job and the status fit but the operation id does not.
    f.model->confirmTriage(QStringLiteral("other"), 42, JobUserStatus::CheckLater);
    // Here the operation id is right and the job id is missing. Neither call may settle the move,
    // as both parts have to match.
    f.model->revertTriage(QStringLiteral("op"), std::nullopt, std::nullopt);
    QCOMPARE(f.model->countGenerations(), generations);
    QVERIFY(f.model->lastCountsLoadedAt()); // the throttle stays
    QCOMPARE(f.model->pulseNonceValues(), pulses);
}

void TestSidebarTriage::revertDropsEarlierAnswer()
{
    SidebarFixture f;
    f.setServerCounts(10, 3, 0, 0);
    await(f.model->loadCounts());
    f.model->registerTriage(QStringLiteral("op"), 42, std::nullopt, true, JobUserStatus::CheckLater, true);
    f.heldStatuses = {"check_later"};
    f.serverCounts["check_later"] = 99; // an answer that must never show
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    // The answer must be on its way before the revert, so that it belongs to the time when the
    // move was still shown.
    spinUntil([&] { return f.client.backend.heldReplyCount("check_later") == 1; });
    f.model->revertTriage(QStringLiteral("op"), 42, std::nullopt);
    f.client.backend.releaseGate("check_later");
    load.result();
    // The move raised 3 to 4 and the revert brings it back to 3. The held 99 was asked for before
    // the revert and is dropped when it arrives.
    QCOMPARE(f.model->countState(S::CheckLater), SidebarCountState::exact(3));
}

void TestSidebarTriage::confirmedMoveMeetsServerCount()
{
    SidebarFixture f;
    f.setServerCounts(10, 3, 0, 0);
    await(f.model->loadCounts());
    f.model->registerTriage(QStringLiteral("op"), 42, std::nullopt, true, JobUserStatus::CheckLater, true);
    f.model->confirmTriage(QStringLiteral("op"), 42, JobUserStatus::CheckLater);
    // The server's numbers now contain the move, so 3 + 1 = 4 must be shown and not 5, which would
    // count the job twice.
    f.setServerCounts(9, 4, 0, 0);
    await(f.model->reloadInvalidatedJobCounts());
    QCOMPARE(f.states(), QStringLiteral("9 4 0 0"));
    // The reload has also settled the folders, so a further call would have nothing left to fetch.
    QVERIFY(f.model->folderCounts().invalidatedSections().isEmpty());
}

void TestSidebarTriage::unansweredMoveExpires()
{
    SidebarFixture f;
    f.setServerCounts(10, 3, 0, 0);
    await(f.model->loadCounts());
    // The change never reached the server and no answer ever comes.
    f.model->registerTriage(QStringLiteral("lost"), 42, std::nullopt, true, JobUserStatus::CheckLater, true);
    f.clock.advance(59s);
    // Passing true makes the load run even if the last one was recent.
    await(f.model->loadCounts(true));
    QCOMPARE(f.states(), QStringLiteral("9 4 0 0")); // still held back while young
    // This brings the age to exactly 60 seconds, so the limit itself already counts as expired.
    f.clock.advance(1s);
    await(f.model->loadCounts(true));
    // An expired move stops adding to the numbers: 9 goes back to 10 and 4 to 3.
    QCOMPARE(f.states(), QStringLiteral("10 3 0 0")); // the server's numbers again
    QCOMPARE(f.model->folderCounts().movesInFlight(), 0);
    // Later server changes show as usual.
    f.setServerCounts(8, 5, 0, 0);
    await(f.model->loadCounts(true));
    QCOMPARE(f.states(), QStringLiteral("8 5 0 0"));
}

void TestSidebarTriage::expiredMoveRefetchesItsOtherFolder()
{
    SidebarFixture f;
    f.setServerCounts(10, 3, 0, 0);
    await(f.model->loadCounts());
    f.model->registerTriage(QStringLiteral("lost"), 42, std::nullopt, true, JobUserStatus::CheckLater, true);
    await(f.model->reloadInvalidatedJobCounts()); // both answers held back
    QCOMPARE(f.states(), QStringLiteral("9 4 0 0"));
    f.clock.advance(60s);
    const int laterRequests = f.countRequests.value("check_later");
    // Only New Jobs is asked for; settling the move brings Check Later back as well.
    await(f.model->retryJobCount(S::NewJobs));
    // The awaited retry covers New Jobs alone. The fetch of Check Later is started as a
    // consequence and has to be waited for separately, until no folder is refreshing.
    spinUntil([&] { return f.countRequests.value("check_later") == laterRequests + 1 && f.model->refreshingJobCounts().isEmpty(); });
    QCOMPARE(f.states(), QStringLiteral("10 3 0 0"));
    QCOMPARE(f.model->folderCounts().movesInFlight(), 0);
}

void TestSidebarTriage::lateAnswerOfAnExpiredMoveIsCounted_data()
{
    QTest::addColumn<bool>("confirmed");
    // The answer comes while the counts asked for as the move expired are still on their way
    // (their numbers predate the answer), or once they were taken.
    QTest::addColumn<bool>("whileCounting");
    QTest::addColumn<QString>("shownAtOnce");
    QTest::newRow("confirmed after the counts") << true << false << "10 3 0 0";
    // The counts on their way were taken before the answer, so the move must go on adding to 10
    // and 3 until newer ones arrive. Dropping it now would show the old numbers for a moment.
    QTest::newRow("confirmed while counting") << true << true << "9 4 0 0";
    QTest::newRow("refused after the counts") << false << false << "10 3 0 0";
    // A refusal needs no new count to be right, so the numbers return at once even while the load
    // is running.
    QTest::newRow("refused while counting") << false << true << "10 3 0 0";
}

// A move's answer that comes after the move expired unanswered still counts: its folders are
// fetched again and show the server's numbers after the answer, and a refusal takes back
// at once what the move still adds to them.
void TestSidebarTriage::lateAnswerOfAnExpiredMoveIsCounted()
{
    QFETCH(bool, confirmed);
    QFETCH(bool, whileCounting);
    QFETCH(QString, shownAtOnce);
    SidebarFixture f;
    f.setServerCounts(10, 3, 0, 0);
    await(f.model->loadCounts());
    f.model->registerTriage(QStringLiteral("late"), 42, std::nullopt, true, JobUserStatus::CheckLater, true);
    QCOMPARE(f.states(), QStringLiteral("9 4 0 0"));
    // One second past the 60 after which an unanswered move expires.
    f.clock.advance(61s);
    if (whileCounting)
        f.heldStatuses = {"new", "check_later"};
    Pending<void> counting(f.model->loadCounts(true));
    if (whileCounting)
        spinUntil([&] { return f.client.backend.heldReplyCount("new") + f.client.backend.heldReplyCount("check_later") == 2; });
    else
        counting.result();
    // Read after the load has sent its requests. The + 1 checked at the end is then the one fetch
    // that the late answer causes.
    const int fresh = f.countRequests.value("new");
    const int later = f.countRequests.value("check_later");
    if (confirmed) {
        f.setServerCounts(9, 4, 0, 0); // applied by the server as it answers
        f.model->confirmTriage(QStringLiteral("late"), 42, JobUserStatus::CheckLater);
    } else {
        f.model->revertTriage(QStringLiteral("late"), 42, std::nullopt);
    }
    QCOMPARE(f.states(), shownAtOnce);
    // Cleared before the gates open, so that the fetches caused by the answer are not held as
    // well.
    f.heldStatuses.clear();
    f.client.backend.releaseGate("new");
    f.client.backend.releaseGate("check_later");
    await(f.model->reloadInvalidatedJobCounts());
    counting.result();
    // Exactly one more request per folder: none would leave the late answer uncounted, and two
    // would mean the same folder was fetched twice.
    QCOMPARE(f.countRequests.value("new"), fresh + 1);
    QCOMPARE(f.countRequests.value("check_later"), later + 1);
    QCOMPARE(f.states(), confirmed ? QStringLiteral("9 4 0 0") : QStringLiteral("10 3 0 0"));
    QCOMPARE(f.model->folderCounts().movesInFlight(), 0);
    QVERIFY(f.model->folderCounts().invalidatedSections().isEmpty());
}

void TestSidebarTriage::randomTriageEndsAtServerCounts_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make a run repeatable, and the row name tells which one failed.
    for (quint32 seed : {1u, 7u, 42u, 2024u, 90210u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// 200 random triage, confirmation and reversion events, changes the server made first,
// and count loads started (and overtaken) in between; once every move is answered, or
// has expired unanswered, the sidebar shows exactly the server's counts.
void TestSidebarTriage::randomTriageEndsAtServerCounts()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    SidebarFixture f;
    TriageServer server;
    // Differs from the server's record while a move is unanswered: a triage changes this map at
    // once and the server's on confirmation.
    QHash<qint64, OptStatus> shown; // each job's status as the client shows it
    for (qint64 id = 1; id <= 24; ++id) {
        server.statuses.insert(id, triageStatuses[random.bounded(5)]);
        shown.insert(id, server.statuses.value(id));
    }
    f.serverCounts = server.counts();
    // Starts from agreement, so a difference found later comes from the events below.
    await(f.model->loadCounts());
    QList<PendingTriage> pending;
    QList<std::shared_ptr<Pending<void>>> loads;
    int nextOperation = 0;
    QHash<QString, int> happened;
    for (int event = 0; event < 200; ++event) {
        // Of ten values, four start a move, two confirm, one refuses, one announces a server
        // change, one loads and one lets answers arrive. With nothing pending, values 4 to 6 fall
        // through to the announced change, as the first two conditions for them fail and kind < 8
        // holds.
        const int kind = int(random.bounded(10));
        if (kind < 4) { // a triage of a job with nothing in flight
            const qint64 jobId = 1 + random.bounded(24);
            // A job has at most one unanswered move. With two, the source saved for a refusal
            // could be a status that was itself refused.
            const bool busy = std::any_of(pending.cbegin(), pending.cend(), [&](const PendingTriage &p) { return p.jobId == jobId; });
            if (busy)
                continue;
            const OptStatus to = triageStatuses[random.bounded(5)];
            const QString op = QStringLiteral("op-%1").arg(++nextOperation);
            pending.append({op, jobId, shown.value(jobId), to});
            f.model->registerTriage(op, jobId, shown.value(jobId), true, to, true);
            shown[jobId] = to;
            ++happened["triage"];
        } else if (kind < 6 && !pending.isEmpty()) { // the server applies and confirms
            // Taken from a random place, so answers do not come in the order in which the moves
            // were made.
            const PendingTriage p = pending.takeAt(random.bounded(int(pending.size())));
            server.statuses[p.jobId] = p.destination;
            // The server's counts change before the confirmation, so that a fetch it causes
            // already includes the move.
            f.serverCounts = server.counts();
            f.model->confirmTriage(p.operationID, p.jobId, p.destination);
            ++happened["confirm"];
        } else if (kind < 7 && !pending.isEmpty()) { // the server refuses
            const PendingTriage p = pending.takeAt(random.bounded(int(pending.size())));
            // Only the client's view goes back; the server never took this move, so its record
            // needs no change.
            shown[p.jobId] = p.source;
            f.model->revertTriage(p.operationID, p.jobId, p.source);
            ++happened["revert"];
        } else if (kind < 8) { // a change the server made first (the command palette's path)
            const qint64 jobId = 1 + random.bounded(24);
            const bool busy = std::any_of(pending.cbegin(), pending.cend(), [&](const PendingTriage &p) { return p.jobId == jobId; });
            if (busy)
                continue;
            const OptStatus to = triageStatuses[random.bounded(5)];
            server.statuses[jobId] = to;
            f.serverCounts = server.counts();
            // The last argument is false because the server already has the change. Its counts
            // include it, and the client must not treat it as a move that still awaits an answer.
            f.model->registerTriage(QStringLiteral("op-%1").arg(++nextOperation), jobId, shown.value(jobId), true, to, false);
            shown[jobId] = to;
            ++happened["announced"];
        } else if (kind < 9) { // a reload that later events may overtake
            loads.append(std::make_shared<Pending<void>>(f.model->reloadInvalidatedJobCounts()));
            ++happened["load"];
        } else { // let answers arrive
            // Collects the loads started so far, including those overtaken by later moves, whose
            // answers may have to be dropped.
            for (const auto &load : std::as_const(loads))
                load->result();
            loads.clear();
            // Agreement can be demanded here because no move is open. With one open, the client's
            // numbers are meant to differ from the server's.
            if (pending.isEmpty()) { // nothing in flight: the counts must be the server's now
                await(f.model->reloadInvalidatedJobCounts());
                QCOMPARE(f.states(), triageServerStates(server));
                ++happened["agreed"];
            }
        }
    }
    for (const char *kind : {"triage", "confirm", "revert", "announced", "load"})
        QVERIFY2(happened.value(kind) >= 5, kind);
    // Answer half of what is left; the rest is lost (the server applied some of it).
    while (!pending.isEmpty()) {
        const PendingTriage p = pending.takeFirst();
        // Four equally likely ends: 0 is confirmed, 1 is refused, 2 is applied with its answer
        // lost, and 3 has no branch, so that move reached nobody.
        const int fate = int(random.bounded(4));
        if (fate == 0) {
            server.statuses[p.jobId] = p.destination;
            f.model->confirmTriage(p.operationID, p.jobId, p.destination);
        } else if (fate == 1) {
            f.model->revertTriage(p.operationID, p.jobId, p.source);
        } else if (fate == 2) {
            server.statuses[p.jobId] = p.destination; // applied, but the answer was lost
        }
    }
    f.serverCounts = server.counts();
    for (const auto &load : std::as_const(loads))
        load->result();
    // The clock has not moved since the run began, so one lifetime is enough to expire each move
    // that is still unanswered.
    f.clock.advance(std::chrono::seconds(qint64(InboxFolderCounts::unresolvedMoveLifetimeSeconds)));
    await(f.model->reloadInvalidatedJobCounts());
    // Loads the counts once more with the throttle bypassed, so that folders no longer marked as
    // invalid are compared with fresh numbers too.
    await(f.model->loadCounts(true));
    QCOMPARE(f.states(), triageServerStates(server));
    QCOMPARE(f.model->folderCounts().movesInFlight(), 0);
    QVERIFY(f.model->folderCounts().invalidatedSections().isEmpty());
}

void TestSidebarTriage::companyCountsLatestWins()
{
    SidebarFixture f;
    int served = 0;
    f.client.backend.on("GET", "/api/roleseek/companies", [&served](const RecordedRequest &) {
        // The number of companies tells the answers apart: the first holds 2 and the second 4.
        ++served;
        QJsonArray list;
        for (int i = 0; i < served * 2; ++i)
            list.append(QJsonObject{{"id", i + 1}, {"name", "C"}});
        // The first load's answer comes last.
        FakeReply reply = FakeReply::json(200, QJsonObject{{"success", true}, {"companies", list}});
        return served == 1 ? reply.heldUntil("first") : reply;
    });
    f.client.backend.on("GET", "/api/roleseek/companies/favorites",
                        FakeReply::json(200, QJsonObject{{"success", true}, {"companies", QJsonArray{QJsonObject{{"id", 1}}}}}));
    Pending<void> first(f.model->loadCompanyCounts());
    spinUntil([&] { return f.client.backend.heldReplyCount("first") == 1; });
    // A changed filter, so that the second load is not answered from the count cache.
    f.browse.assignModality(JobModality::Internship);
    await(f.model->loadCompanyCounts());
    QCOMPARE(f.model->companiesCount(), 4);
    f.client.backend.releaseGate("first");
    first.result();
    // The first answer carried 2. Showing it would replace the total for the current filter with
    // one for the filter before it.
    QCOMPARE(f.model->companiesCount(), 4); // the older answer is dropped
    QCOMPARE(f.model->favoriteCompaniesCount(), 1);
    QCOMPARE(f.model->count(S::CompanyAll), std::optional<qint64>(4));
    QCOMPARE(f.model->badgeState(S::CompanyFavs), SidebarCountState::exact(1));
}

void TestSidebarTriage::companyCountFailureKeepsTotal()
{
    SidebarFixture f;
    // Enqueued for one request, while a reply set with on() stands for later ones. The second load
    // therefore meets the failure set below.
    f.client.backend.enqueue("GET", "/api/roleseek/companies",
                             FakeReply::json(200, QJsonObject{{"success", true}, {"companies", QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}}}}));
    f.client.backend.on("GET", "/api/roleseek/companies/favorites",
                        FakeReply::json(200, QJsonObject{{"success", true}, {"companies", QJsonArray{}}}));
    await(f.model->loadCompanyCounts());
    QCOMPARE(f.model->companiesCount(), 2);
    QCOMPARE(f.model->count(S::CompanyFavs), std::nullopt); // zero shows no badge
    f.client.backend.on("GET", "/api/roleseek/companies", FakeReply::json(500, QJsonObject{{"success", false}}));
    // Both company list addresses fail, so neither can supply a new total.
    f.client.backend.on("GET", "/api/companies", FakeReply::json(500, QJsonObject{{"success", false}}));
    f.client.backend.on("GET", "/api/roleseek/companies/favorites",
                        FakeReply::json(200, QJsonObject{{"success", true}, {"companies", QJsonArray{QJsonObject{{"id", 5}}}}}));
    f.browse.assignModality(JobModality::All); // past the count cache
    await(f.model->loadCompanyCounts());
    // The failed list leaves the earlier 2 in place, while the favourites, which did answer, still
    // go from 0 to 1. One failure must not discard the other result.
    QCOMPARE(f.model->companiesCount(), 2);
    QCOMPARE(f.model->favoriteCompaniesCount(), 1);
}

void TestSidebarTriage::companyCountQuery()
{
    SidebarFixture f;
    f.client.backend.on("GET", "/api/roleseek/companies", FakeReply::json(200, QJsonObject{{"success", true}, {"companies", QJsonArray{}}}));
    f.client.backend.on("GET", "/api/roleseek/companies/favorites", FakeReply::json(200, QJsonObject{{"success", true}, {"companies", QJsonArray{}}}));
    f.browse.assignModality(JobModality::Internship);
    // No chosen location is sent as "all", as checked below, and not as an empty or missing
    // parameter.
    f.browse.setLocationFilters({});
    f.browse.setWorkArrangements({JobWorkArrangement::Remote, JobWorkArrangement::Hybrid, JobWorkArrangement::InPerson,
                                  JobWorkArrangement::Unspecified});
    await(f.model->loadCompanyCounts());
    for (const QString path : {"/api/roleseek/companies", "/api/roleseek/companies/favorites"}) {
        const auto requests = f.client.backend.requests("GET", path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue("locationFilter"), QStringLiteral("all"));
        QCOMPARE(requests.first().queryValue("jobModality"), QStringLiteral("internship"));
        QVERIFY(!requests.first().query.hasQueryItem("region"));
        // With these four arrangements chosen the parameter is left out altogether. The same holds
        // for both addresses, so the total and the favourites are counted under the same filter.
        QVERIFY(!requests.first().query.hasQueryItem("workArrangements"));
    }
}

void TestSidebarTriage::noticeFlagAndAcknowledgement()
{
    SidebarFixture f;
    f.client.backend.on("GET", "/api/roleseek/counts",
                        FakeReply::json(200, QJsonObject{{"success", true}, {"pipeline_migration_notice_pending", true}}));
    f.client.backend.on("POST", "/api/roleseek/notices/ack", FakeReply::json(200, QJsonObject{{"success", true}}));
    await(f.model->loadCounts());
    QVERIFY(f.model->pipelineMigrationNoticePending());
    // The flag is asked for with noticeOnly.
    QCOMPARE(f.client.backend.requests("GET", "/api/roleseek/counts").first().queryValue("noticeOnly"), QStringLiteral("true"));
    f.model->acknowledgePipelineMigrationNotice();
    // Checked before events are processed, so the notice has to go away at once and not when the
    // server answers.
    QVERIFY(!f.model->pipelineMigrationNoticePending());
    spinUntil([&] { return f.client.backend.requestCount("POST", "/api/roleseek/notices/ack") == 1; });
    const QJsonObject acknowledgement{{"notice", "pipeline_migration"}};
    QCOMPARE(f.client.backend.requests("POST", "/api/roleseek/notices/ack").first().jsonObject(), acknowledgement);
    // The flag is already off, so this call must not send a second acknowledgement; the total at
    // the end stays at 1.
    f.model->acknowledgePipelineMigrationNotice();
    // The fake server still reports the notice as pending. The flag has to stay off because the
    // model remembers the dismissal, not because of the answer.
    await(f.model->loadCounts(true));
    QVERIFY(!f.model->pipelineMigrationNoticePending()); // dismissed for the rest of the run
    QCOMPARE(f.client.backend.requestCount("POST", "/api/roleseek/notices/ack"), 1);
}

void TestSidebarTriage::acknowledgeWithoutNotice()
{
    SidebarFixture f;
    f.model->acknowledgePipelineMigrationNotice();
    // Gives a request started in the background the chance to show up before the total is read.
    QCoreApplication::processEvents();
    QCOMPARE(f.client.backend.requestCount("POST", "/api/roleseek/notices/ack"), 0);
    // Not marked dismissed: a later pending notice still shows.
    f.client.backend.on("GET", "/api/roleseek/counts",
                        FakeReply::json(200, QJsonObject{{"success", true}, {"pipeline_migration_notice_pending", true}}));
    await(f.model->loadCounts());
    QVERIFY(f.model->pipelineMigrationNoticePending());
}

void TestSidebarTriage::overlappingNoticeLoads()
{
    SidebarFixture f;
    // Replies are used in the order they are queued: the first load gets the held answer with the
    // notice pending, the second the immediate one without it.
    f.client.backend.enqueue("GET", "/api/roleseek/counts",
                             FakeReply::json(200, QJsonObject{{"success", true}, {"pipeline_migration_notice_pending", true}}).heldUntil("old"));
    f.client.backend.enqueue("GET", "/api/roleseek/counts",
                             FakeReply::json(200, QJsonObject{{"success", true}, {"pipeline_migration_notice_pending", false}}));
    Pending<void> older(f.model->loadCounts());
    spinUntil([&] { return f.client.backend.heldReplyCount("old") == 1; });
    await(f.model->loadCounts(true));
    f.client.backend.releaseGate("old");
    older.result();
    // The older answer arrives last and says true. It must not bring back a notice that the newer
    // load has already reported as gone.
    QVERIFY(!f.model->pipelineMigrationNoticePending());
}

PELLORA_TEST_MAIN(TestSidebarTriage)
#include "tst_sidebartriage.moc"
