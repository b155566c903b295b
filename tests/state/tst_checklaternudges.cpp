/*
 * Checks when a job filed under Check Later may be asked about, first as a bare rule with times
 * passed in, then through a coordinator working on a fake backend, a clock moved by hand and
 * stored defaults. A look at the folder fetches the list, weighs the listed jobs against the
 * stored baseline and nudge records, and for a due job reads the detail before it prompts.
 * Baseline and records live in the defaults, so a second fixture built on the same defaults acts
 * as the next run of the app. A test that expects a nudge has to set a baseline older than the
 * filing time first.
 */
#include "harness/TestRegistry.h"
#include "state/PromptsFixture.h"

#include <QSignalSpy>
#include <QTest>

using OptDate = std::optional<QDateTime>;

namespace {

// Taken from the coordinator, yet the rows below are worked out for 3600 s: a different delay
// there would need new expected values here.
constexpr quint64 hourNs = ApplyConfirmationCoordinator::checkLaterNudgeDelayNanoseconds;
// A whole number of seconds, so stored times can be written out below: at(10) is saved as
// 1'700'000'010.0.
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// Works in milliseconds and cuts off anything finer: at(98.5) is t0 plus 98,500 ms.
QDateTime at(double seconds)
{
    return t0.addMSecs(qint64(seconds * 1000));
}

// All jobs share one status and one status time. The order of ids is the order of the list, and
// the tests count on it when they expect the first due job on screen and the next ones queued
// behind it.
QJsonArray listing(const QList<qint64> &ids, const QDateTime &statusUpdatedAt, const QString &status = "check_later")
{
    QJsonArray jobs;
    for (qint64 id : ids)
        jobs.append(PromptsFixture::listingJson(id, status, statusUpdatedAt));
    return jobs;
}

} // namespace

// The nudge rule, its stored baseline and records, and the once-per-run look at the
// Check Later folder.
class TestCheckLaterNudges : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void baselineIsWrittenOnce();
    void baselineThatIsNoNumberIsReplaced();
    void recordsNameTheStatusChange();
    void recordsWithABadValueReadAsEmpty();
    void recordsKeepTheLatest400_data();
    void recordsKeepTheLatest400();
    void nudgeComesAnHourAfterFilingOncePerRun();
    void threeDueJobsPromptedPerRun();
    void dueJobNoLongerInCheckLaterDoesNotCount();
    void failedDetailStillPrompts();
    void signedOutRunIsSpent();
    void signOutDuringTheRunRaisesNothing();
};

void TestCheckLaterNudges::rule_data()
{
    QTest::addColumn<OptDate>("statusUpdatedAt");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<OptDate>("already");
    QTest::addColumn<NudgeDecision>("decision");
    // The baseline is t0 throughout; the delay an hour.
    QTest::newRow("no status time") << OptDate() << at(7200) << OptDate() << NudgeDecision::skip();
    // The comparison with the baseline is strict. This status is 7200 s old, twice the delay, and
    // is still skipped because it equals the baseline; one second later, in the row after next, it
    // prompts.
    QTest::newRow("status at the baseline") << OptDate(at(0)) << at(7200) << OptDate() << NudgeDecision::skip();
    QTest::newRow("status before the baseline") << OptDate(at(-60)) << at(7200) << OptDate() << NudgeDecision::skip();
    QTest::newRow("a second after the baseline") << OptDate(at(1)) << at(7200) << OptDate() << NudgeDecision::promptNow();
    // A record up to a second older than the status still stands for the same change: 100 - 99 = 1
    // s is skipped, while 100 - 98.5 = 1.5 s counts as a new change and prompts.
    QTest::newRow("record a second before") << OptDate(at(100)) << at(7200) << OptDate(at(99)) << NudgeDecision::skip();
    QTest::newRow("record of this change") << OptDate(at(100)) << at(7200) << OptDate(at(100)) << NudgeDecision::skip();
    QTest::newRow("record 1.5 s before") << OptDate(at(100)) << at(7200) << OptDate(at(98.5)) << NudgeDecision::promptNow();
    // 3700 - 100 = 3600 s have passed, which is the delay itself, so the boundary belongs to
    // prompting.
    QTest::newRow("exactly the delay") << OptDate(at(100)) << at(3700) << OptDate() << NudgeDecision::promptNow();
    // 3000 of the 3600 s have passed, which leaves 600 s, given in nanoseconds.
    QTest::newRow("fifty minutes ago") << OptDate(at(100)) << at(100 + 50 * 60) << OptDate()
                                       << NudgeDecision::schedule(600'000'000'000ULL);
    // The status lies 400 s ahead of now. The wait is held to the full delay instead of growing to
    // 4000 s.
    QTest::newRow("status in the future") << OptDate(at(500)) << at(100) << OptDate() << NudgeDecision::schedule(hourNs);
}

void TestCheckLaterNudges::rule()
{
    QFETCH(OptDate, statusUpdatedAt);
    QFETCH(QDateTime, now);
    QFETCH(OptDate, already);
    QFETCH(NudgeDecision, decision);
    // The rule is static and gets baseline, delay and record as arguments, so no fixture is needed
    // and rows can't affect one another.
    QCOMPARE(ApplyConfirmationCoordinator::nudgeDecision(statusUpdatedAt, now, t0, hourNs, already), decision);
}

void TestCheckLaterNudges::baselineIsWrittenOnce()
{
    PromptsFixture x;
    // The first call stores its time as seconds in a double, and the call at 5000 s gets that
    // stored time back. If the baseline moved with later calls, jobs filed in between would fall
    // before it and be skipped.
    QCOMPARE(x.coordinator->ensureNudgeBaseline(at(10)), at(10));
    QCOMPARE(x.defaults->value(ApplyConfirmationCoordinator::nudgeBaselineKey()).toDouble(), 1'700'000'010.0);
    QCOMPARE(x.coordinator->ensureNudgeBaseline(at(5000)), at(10));
}

void TestCheckLaterNudges::baselineThatIsNoNumberIsReplaced()
{
    PromptsFixture x;
    // The text holds the digits of t0, but its type is what counts: a string is no baseline. The
    // second call returning at(20) shows that the replacement was stored and not just returned.
    x.defaults->setValue(ApplyConfirmationCoordinator::nudgeBaselineKey(), QStringLiteral("1700000000"));
    QCOMPARE(x.coordinator->ensureNudgeBaseline(at(20)), at(20));
    QCOMPARE(x.coordinator->ensureNudgeBaseline(at(40)), at(20));
}

void TestCheckLaterNudges::recordsNameTheStatusChange()
{
    PromptsFixture x;
    // Without a status time there is no change to record, and the key isn't even created.
    x.coordinator->recordNudged(7, std::nullopt);
    QVERIFY(!x.defaults->contains(ApplyConfirmationCoordinator::nudgedJobsKey()));
    // Records are keyed by the job id as text, one per job, so at(30) takes the place of at(1.25)
    // and the map keeps a single entry.
    x.coordinator->recordNudged(7, at(1.25));
    x.coordinator->recordNudged(7, at(30)); // a later change of the same job replaces it
    QCOMPARE(x.coordinator->alreadyNudgedAt(7), OptDate(at(30)));
    QCOMPARE(x.coordinator->nudgedJobsMap(), (QVariantMap{{"7", 1'700'000'030.0}}));
    QVERIFY(!x.coordinator->alreadyNudgedAt(8));
}

void TestCheckLaterNudges::recordsWithABadValueReadAsEmpty()
{
    PromptsFixture x;
    // One bad value spoils the whole map: job 1 has a proper number and still reads as not nudged.
    // The next record then starts from an empty map, so both old entries are gone afterwards.
    x.defaults->setValue(ApplyConfirmationCoordinator::nudgedJobsKey(),
                         QVariantMap{{"1", 1'700'000'000.0}, {"2", QStringLiteral("soon")}});
    QVERIFY(!x.coordinator->alreadyNudgedAt(1));
    x.coordinator->recordNudged(3, at(3));
    QCOMPARE(x.coordinator->nudgedJobsMap(), (QVariantMap{{"3", 1'700'000'003.0}}));
}

void TestCheckLaterNudges::recordsKeepTheLatest400_data()
{
    QTest::addColumn<double>("newestTime");
    QTest::addColumn<QString>("dropped");
    // Jobs 1 to 400 are recorded at t0 + id seconds before the 401st arrives.
    QTest::newRow("newest record") << 10'000.0 << "1";
    // Eviction goes by recorded time and not by arrival. At t0 + 0.5 s the new record is older
    // than job 1 at t0 + 1 s, so the newcomer itself is the one dropped.
    QTest::newRow("oldest record") << 0.5 << "401";
}

void TestCheckLaterNudges::recordsKeepTheLatest400()
{
    QFETCH(double, newestTime);
    QFETCH(QString, dropped);
    PromptsFixture x;
    QVariantMap records;
    // The map sorts its keys as text ("1", "10", "100"), so its order says nothing about age.
    // Dropping the first key would pass the row that loses job 1 and fail the one that loses job
    // 401.
    for (int id = 1; id <= 400; ++id)
        records.insert(QString::number(id), 1'700'000'000.0 + id);
    x.defaults->setValue(ApplyConfirmationCoordinator::nudgedJobsKey(), records);
    x.coordinator->recordNudged(401, at(newestTime));
    const QVariantMap kept = x.coordinator->nudgedJobsMap();
    QCOMPARE(kept.size(), 400);
    QVERIFY(!kept.contains(dropped));
}

void TestCheckLaterNudges::nudgeComesAnHourAfterFilingOncePerRun()
{
    PromptsFixture x;
    // Has to lie before the filing time, or the rule would skip the job.
    x.setBaseline(x.minutesAgo(120));
    const QDateTime filedAt = x.minutesAgo(10);
    x.serveCheckLaterList(listing({42}, filedAt));
    x.serveDetail(42, PromptsFixture::detailJson(42, "check_later", filedAt));

    await(x.coordinator->hydratePendingCheckLaterPromptsIfNeeded());
    const auto list = x.f.backend.lastRequest();
    QCOMPARE(list.path, PromptsFixture::jobsPath());
    QCOMPARE(list.queryValue("status"), "check_later");
    QCOMPARE(list.queryValue("sort"), "newest");
    QCOMPARE(list.queryValue("limit"), "30");
    QCOMPARE(list.queryValue("offset"), "0");
    // Filed ten minutes ago: asked about fifty minutes from now, not at once.
    QVERIFY(!x.coordinator->activePrompt());
    QVERIFY(x.coordinator->hasScheduledFollowUp(42));
    x.clock.advance(49min + 59s);
    // One second short of the hour: 10 min plus 49 min 59 s. The single request is the list, so
    // the detail hasn't been fetched ahead of time either.
    QCOMPARE(x.f.backend.requestCount(), 1);
    x.clock.advance(1s);
    QTRY_COMPARE(x.activeJobId(), std::optional<qint64>(42));

    // Once per run: a second look, even under a new sign-in, asks nothing.
    x.coordinator->dismissActivePrompt();
    x.f.client->clearTokens(false);
    QVERIFY(x.f.client->setTokens("access-2", "refresh-2", false));
    // Read after the prompt, so that requests made for it don't blur the comparison below.
    const int requests = x.f.backend.requestCount();
    await(x.coordinator->hydratePendingCheckLaterPromptsIfNeeded());
    QCOMPARE(x.f.backend.requestCount(), requests);

    // Nor does the next run: this status change was already asked about.
    PromptsFixture next(x.defaults);
    // Built on the first fixture's defaults, this one finds the baseline and the record of job 42
    // but has not had its own look yet. It fetches the list, and the record stops it there: no
    // detail request, no timer.
    next.serveCheckLaterList(listing({42}, filedAt));
    await(next.coordinator->hydratePendingCheckLaterPromptsIfNeeded());
    QCOMPARE(next.f.backend.requestCount(), 1);
    QVERIFY(!next.coordinator->activePrompt());
    QVERIFY(!next.coordinator->hasScheduledFollowUp(42));
}

void TestCheckLaterNudges::threeDueJobsPromptedPerRun()
{
    // Kept outside the block so that the records outlive the first fixture and reach the second.
    auto defaults = std::make_shared<UserDefaults>(QString());
    QDateTime filedAt;
    {
        PromptsFixture x(defaults);
        x.setBaseline(x.minutesAgo(300));
        filedAt = x.minutesAgo(120);
        // The list says "applying" while the details say "check_later", and the prompts still
        // come: the detail's status decides.
        x.serveCheckLaterList(listing({1, 2, 3, 4}, filedAt, "applying"));
        for (qint64 id : {1, 2, 3, 4})
            x.serveDetail(id, PromptsFixture::detailJson(id, "check_later", filedAt));

        await(x.coordinator->hydratePendingCheckLaterPromptsIfNeeded());
        QCOMPARE(x.activeJobId(), std::optional<qint64>(1));
        QCOMPARE(x.queuedJobIds(), (QList<qint64>{2, 3}));
        QCOMPARE(x.coordinator->activePrompt()->summarySnippet, std::optional<QString>("Build & ship"));
        // With three prompts raised the run leaves job 4 alone: no detail request, no timer and no
        // record, which is what lets the next run pick it up.
        QCOMPARE(x.f.backend.requestCount("GET", PromptsFixture::detailPath(4)), 0);
        QVERIFY(!x.coordinator->hasScheduledFollowUp(4));
        QVERIFY(!x.coordinator->alreadyNudgedAt(4));
        // Job 3 is still waiting in the queue and already has its record, so records don't wait
        // for a prompt to be shown.
        QCOMPARE(x.coordinator->alreadyNudgedAt(3), OptDate(filedAt));
    }
    // The next run asks about the fourth job only.
    PromptsFixture x(defaults);
    x.serveCheckLaterList(listing({1, 2, 3, 4}, filedAt));
    x.serveDetail(4, PromptsFixture::detailJson(4, "check_later", filedAt));
    await(x.coordinator->hydratePendingCheckLaterPromptsIfNeeded());
    QCOMPARE(x.activeJobId(), std::optional<qint64>(4));
    QVERIFY(x.queuedJobIds().isEmpty());
}

void TestCheckLaterNudges::dueJobNoLongerInCheckLaterDoesNotCount()
{
    PromptsFixture x;
    x.setBaseline(x.minutesAgo(300));
    const QDateTime filedAt = x.minutesAgo(120);
    x.serveCheckLaterList(listing({1, 2, 3, 4}, filedAt));
    // Jobs 1 and 2 are listed as check_later but their details say otherwise. If they used up two
    // of the three places, job 4 would be left out; instead both 3 and 4 are prompted.
    x.serveDetail(1, PromptsFixture::detailJson(1, "applied_confirmed", filedAt));
    x.serveDetail(2, PromptsFixture::detailJson(2, "applying", filedAt));
    for (qint64 id : {3, 4})
        x.serveDetail(id, PromptsFixture::detailJson(id, "check_later", filedAt));
    await(x.coordinator->hydratePendingCheckLaterPromptsIfNeeded());
    QCOMPARE(x.activeJobId(), std::optional<qint64>(3));
    QCOMPARE(x.queuedJobIds(), QList<qint64>{4});
    QVERIFY(!x.coordinator->alreadyNudgedAt(1));
}

void TestCheckLaterNudges::failedDetailStillPrompts()
{
    PromptsFixture x;
    x.setBaseline(x.minutesAgo(300));
    const QDateTime filedAt = x.minutesAgo(90);
    x.serveCheckLaterList(listing({9}, filedAt));
    // The prompt is built without the detail, so it has a title but no summary. It is recorded
    // like any other, which keeps a failing detail from bringing the same question back next run.
    x.f.backend.on("GET", PromptsFixture::detailPath(9), FakeReply::json(502, QJsonObject{}));
    await(x.coordinator->hydratePendingCheckLaterPromptsIfNeeded());
    QVERIFY(x.coordinator->activePrompt().has_value());
    QCOMPARE(x.coordinator->activePrompt()->jobTitle, "Role 9");
    QVERIFY(!x.coordinator->activePrompt()->summarySnippet);
    QCOMPARE(x.coordinator->alreadyNudgedAt(9), OptDate(filedAt));
}

void TestCheckLaterNudges::signedOutRunIsSpent()
{
    PromptsFixture x;
    // The look made while signed out uses up this run's only one, so signing in afterwards sends
    // no request at all.
    x.f.client->clearTokens(false);
    await(x.coordinator->hydratePendingCheckLaterPromptsIfNeeded());
    QVERIFY(x.f.client->setTokens("access", "refresh", false));
    await(x.coordinator->hydratePendingCheckLaterPromptsIfNeeded());
    QCOMPARE(x.f.backend.requestCount(), 0);
}

void TestCheckLaterNudges::signOutDuringTheRunRaisesNothing()
{
    PromptsFixture x;
    x.setBaseline(x.minutesAgo(300));
    const QDateTime filedAt = x.minutesAgo(120);
    x.serveCheckLaterList(listing({1, 2}, filedAt));
    x.f.backend.on("GET", PromptsFixture::detailPath(1),
                   FakeReply::json(200, QJsonObject{{"success", true},
                                                    {"job", PromptsFixture::detailJson(1, "check_later", filedAt)}})
                       .heldUntil("detail"));
    x.serveDetail(2, PromptsFixture::detailJson(2, "check_later", filedAt));
    // Not awaited here: the run can't end while the detail of job 1 is held back.
    auto run = x.coordinator->hydratePendingCheckLaterPromptsIfNeeded();
    // Makes sure the detail request is under way before the sign-out; otherwise the run might be
    // stopped at an earlier step than the one meant.
    QTRY_COMPARE(x.f.backend.heldReplyCount("detail"), 1);
    x.coordinator->resetForSignOut();
    x.f.client->clearTokens(false);
    x.f.backend.releaseGate("detail");
    await(std::move(run));
    // Neither the answer of the old session nor the next listed job raises a prompt.
    QCOMPARE(x.f.backend.requestCount(), 2);
    QVERIFY(!x.coordinator->activePrompt());
    QVERIFY(!x.coordinator->alreadyNudgedAt(1));
}

PELLORA_TEST_GUILESS_MAIN(TestCheckLaterNudges)
#include "tst_checklaternudges.moc"
