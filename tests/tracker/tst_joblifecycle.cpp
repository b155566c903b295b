/*
 * Feeds small timeline replies through the real JSON decoder and checks what is made of the
 * resulting lifecycle. The policy decides by the user's status whether a job's lifecycle is
 * fetched and whether the job may be shown as gone. The load state adds what is known while a
 * request runs or after it failed. The composer then turns a lifecycle into the texts on the card.
 * Time and zone are fixed, so the expected dates hold on any machine.
 */
#include "harness/TestRegistry.h"
#include "core/Json.h"
#include "jobs/APIJobPosting.h"
#include "tracker/JobLifecyclePolicy.h"
#include "tracker/JobTimelineComposer.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The year matters: dates in 2024 are written without it, dates in 2023 with it.
const QDateTime lifecycleNow(QDate(2024, 6, 15), QTime(12, 0), QTimeZone::utc());
const JobTimelineContext lifecycleContext{lifecycleNow, QTimeZone::utc()};

// Stops the run when a reply does not decode. QVERIFY cannot be used here, because it returns from
// the function without a value.
JobLifecycle lifecycleFrom(const QByteArray &reply)
{
    const auto decoded = Json::decode<TrackerTimelineResponse>(reply);
    if (!decoded.ok())
        qFatal("timeline did not decode: %s", reply.constData());
    return JobLifecycle(decoded.value());
}

// Puts both pieces into a reply as raw JSON. Despite the name it takes any availability, including
// "active" and a bare null for none.
JobLifecycle gone(const QByteArray &availability, const QByteArray &entries = "[]")
{
    return lifecycleFrom(R"({"success":true,"availability":)" + availability + R"(,"displayTimeline":)" + entries + "}");
}

} // namespace

class TestJobLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void keepsAvailabilityWithoutMilestones()
    {
        // The reply has no displayTimeline at all. That must read as an empty timeline and not
        // cost the job its availability.
        const JobLifecycle lifecycle = lifecycleFrom(R"({"success":true,"availability":{"state":"active"},"events":[]})");
        QVERIFY(lifecycle.displayTimeline.isEmpty());
        QCOMPARE(lifecycle.availability->state, TrackerAvailabilityState::Active);
        QVERIFY(!lifecycle.isNoLongerAvailable());
    }

    void policyByStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("fetches");
        QTest::addColumn<bool>("showsUnavailable");
        QTest::newRow("applied") << "applied_confirmed" << true << true;
        QTest::newRow("check later") << "check_later" << true << true;
        // The one status where the two answers differ: the lifecycle is loaded, but a listing that
        // has gone is not reported while the user is applying.
        QTest::newRow("applying fetches but never shows") << "applying" << true << false;
        QTest::newRow("not interested") << "not_interested" << false << false;
        QTest::newRow("open job") << QString() << false << false;
    }
    void policyByStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, fetches);
        QFETCH(bool, showsUnavailable);
        const auto parsed = JobUserStatuses::fromRawValue(status);
        QCOMPARE(JobLifecyclePolicy::shouldFetchLifecycle(parsed), fetches);
        // The timeline is shown for the same statuses that fetch it, so one column serves both
        // checks.
        QCOMPARE(JobLifecyclePolicy::shouldShowTimeline(parsed), fetches);
        const JobLifecycle lifecycle = gone(R"({"state":"no_longer_available"})");
        QCOMPARE(JobLifecyclePolicy::shouldShowUnavailableUI(parsed, lifecycle), showsUnavailable);
        QVERIFY(!JobLifecyclePolicy::shouldShowUnavailableUI(parsed, gone(R"({"state":"active"})")));
        // No lifecycle means not known yet, which must not be shown as gone.
        QVERIFY(!JobLifecyclePolicy::shouldShowUnavailableUI(parsed, std::nullopt));
    }

    void loadStates_data()
    {
        // The same unavailable lifecycle is the cache in each row that has one, so differences
        // between rows come from the load state.
        const JobLifecycle lifecycle = gone(R"({"state":"no_longer_available"})");
        QTest::addColumn<JobLifecycleLoadState>("state");
        QTest::addColumn<bool>("hasLifecycle");
        QTest::addColumn<bool>("checking");
        QTest::addColumn<bool>("checkFailed");
        QTest::addColumn<bool>("showsUnavailable"); // for a saved job
        QTest::newRow("idle") << JobLifecycleLoadState::idle() << false << false << false << false;
        QTest::newRow("loading without cache") << JobLifecycleLoadState::loading(std::nullopt) << false << true << false
                                               << false;
        // With a cache neither the checking nor the failed notice appears: the earlier answer
        // stays in view while it is refreshed, and also after the refresh fails.
        QTest::newRow("loading with cache") << JobLifecycleLoadState::loading(lifecycle) << true << false << false << true;
        QTest::newRow("loaded") << JobLifecycleLoadState::loaded(lifecycle) << true << false << false << true;
        QTest::newRow("failed without cache") << JobLifecycleLoadState::failed(std::nullopt) << false << false << true
                                              << false;
        QTest::newRow("failed with cache") << JobLifecycleLoadState::failed(lifecycle) << true << false << false << true;
    }
    void loadStates()
    {
        QFETCH(JobLifecycleLoadState, state);
        QFETCH(bool, hasLifecycle);
        QFETCH(bool, checking);
        QFETCH(bool, checkFailed);
        QFETCH(bool, showsUnavailable);
        QCOMPARE(state.lifecycle().has_value(), hasLifecycle);
        QCOMPARE(state.isCheckingWithoutCache(), checking);
        QCOMPARE(state.isCheckFailedWithoutCache(), checkFailed);
        // An id alone is enough to decode a card.
        auto card = Json::decode<APIJobPosting>(QByteArray(R"({"id":1})"));
        JobPosting job(card.value(), lifecycleNow);
        // Check later is a status that may show a job as gone, so the load state alone decides the
        // result.
        job.setUserStatus(JobUserStatus::CheckLater);
        QCOMPARE(JobLifecyclePolicy::shouldShowUnavailableUI(job, state), showsUnavailable);
    }

    void loadStateEquality()
    {
        const JobLifecycle lifecycle = gone(R"({"state":"no_longer_available"})");
        QCOMPARE(JobLifecycleLoadState::idle(), JobLifecycleLoadState());
        QCOMPARE(JobLifecycleLoadState::loading(std::nullopt), JobLifecycleLoadState::loading(std::nullopt));
        // Same lifecycle but another phase, so the two must differ. The next check is the reverse:
        // same phase, other lifecycle.
        QVERIFY(JobLifecycleLoadState::loading(lifecycle) != JobLifecycleLoadState::failed(lifecycle));
        QVERIFY(JobLifecycleLoadState::loaded(lifecycle) != JobLifecycleLoadState::loaded(gone(R"({"state":"active"})")));
    }

    void unavailableSignal_data()
    {
        QTest::addColumn<QByteArray>("availability");
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("dateText"); // "-": none
        QTest::addColumn<QString>("insight"); // "-": none
        const QByteArray postedMarch1 = R"([{"kind":"posted","date":"2024-03-01","precision":"date"}])";
        // Minute precision adds the time of day, with 15:07 UTC written as 3:07 PM.
        QTest::newRow("minute precision") << QByteArray(R"({"state":"no_longer_available","observedAt":"2024-03-05T15:07:00Z","precision":"minute"})")
                                          << QByteArray("[]") << true << "Last seen live Mar 5, 3:07 PM" << "-";
        // Precision "none" hides the date but not the count: March 1 to March 13 is 12 days.
        QTest::newRow("unspecified precision keeps the insight")
            << QByteArray(R"({"state":"no_longer_available","observedAt":"2024-03-13T10:00:00Z","precision":"none"})")
            << postedMarch1 << true << "-" << "Listed at least 12 days.";
        // The observation also has fractions of a second, which must not stop it from being read.
        QTest::newRow("an earlier year shows its year")
            << QByteArray(R"({"state":"no_longer_available","observedAt":"2023-03-05T10:00:00.250Z","precision":"date"})")
            << QByteArray("[]") << true << "Last seen live Mar 5, 2023" << "-";
        // The state is matched without regard to case or surrounding white space, and a missing
        // precision is treated as a date. A count of one takes the singular "day".
        QTest::newRow("one day listed")
            << QByteArray(R"({"state":" NO_LONGER_AVAILABLE\n","observedAt":"2024-03-02T10:00:00Z"})") << postedMarch1
            << true << "Last seen live Mar 2" << "Listed at least 1 day.";
        // Calendar days are counted, not hours. March 1 at 23:00 is still the day of posting, and
        // zero days are not worth a sentence.
        QTest::newRow("same day gives no insight")
            << QByteArray(R"({"state":"no_longer_available","observedAt":"2024-03-01T23:00:00Z"})") << postedMarch1 << true
            << "Last seen live Mar 1" << "-";
        QTest::newRow("observed before posting gives no insight")
            << QByteArray(R"({"state":"no_longer_available","observedAt":"2024-02-01T10:00:00Z"})") << postedMarch1
            << true << "Last seen live Feb 1" << "-";
        // With no observedAt, the entry for the listing's end supplies the last day for the count,
        // but not the date text.
        QTest::newRow("insight from the milestone when unobserved")
            << QByteArray(R"({"state":"no_longer_available"})")
            << QByteArray(R"([{"kind":"posted","timestamp":"2024-03-01T09:00:00Z"},
                             {"kind":"no_longer_available","timestamp":"2024-03-13T10:00:00Z"}])")
            << true << "-" << "Listed at least 12 days.";
        // A posting day that cannot be read costs the insight alone; the signal and its date
        // remain.
        QTest::newRow("malformed posted day") << QByteArray(R"({"state":"no_longer_available","observedAt":"2024-03-13T10:00:00Z"})")
                                              << QByteArray(R"([{"kind":"posted","date":"2024-3"}])") << true
                                              << "Last seen live Mar 13" << "-";
        // The availability state decides. An entry that says the listing ended does not outweigh
        // "active".
        QTest::newRow("active") << QByteArray(R"({"state":"active"})") << QByteArray(R"([{"kind":"no_longer_available"}])")
                                << false << "-" << "-";
        QTest::newRow("unknown") << QByteArray(R"({})") << QByteArray("[]") << false << "-" << "-";
        QTest::newRow("no availability") << QByteArray("null") << QByteArray("[]") << false << "-" << "-";
    }
    void unavailableSignal()
    {
        QFETCH(QByteArray, availability);
        QFETCH(QByteArray, entries);
        QFETCH(bool, shown);
        QFETCH(QString, dateText);
        QFETCH(QString, insight);
        const auto signal = JobTimelineComposer::unavailableSignal(gone(availability, entries), lifecycleContext);
        QCOMPARE(signal.has_value(), shown);
        // Without a signal there are no texts to compare, and the count of days does not matter.
        if (!signal)
            return;
        QCOMPARE(signal->statusText, QStringLiteral("No longer listed"));
        QCOMPARE(signal->valueText, QStringLiteral("Saved by Pellora while this listing was live."));
        QCOMPARE(signal->dateText.value_or(QStringLiteral("-")), dateText);
        QCOMPARE(signal->insightText.value_or(QStringLiteral("-")), insight);
    }

    void calendarDaysBetween_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<int>("days"); // -1: none
        QTest::newRow("next day") << "2024-03-01" << "2024-03-02T10:00:00Z" << 1;
        // An earlier timestamp counts as zero days instead of a negative number or no answer.
        QTest::newRow("before is zero") << "2024-03-01" << "2024-02-20T10:00:00Z" << 0;
        // The doubled hyphen leaves an empty piece that is skipped, so 2024, 03 and 01 remain and
        // the answer is 3.
        QTest::newRow("empty pieces dropped") << "2024--03-01" << "2024-03-04T00:00:00Z" << 3;
        QTest::newRow("two pieces") << "2024-03" << "2024-03-04T00:00:00Z" << -1;
        QTest::newRow("not a number") << "2024-0x-01" << "2024-03-04T00:00:00Z" << -1;
        // A day without a time is not accepted as a timestamp, although it is the right form for
        // the first argument.
        QTest::newRow("bad timestamp") << "2024-03-01" << "2024-03-04" << -1;
    }
    void calendarDaysBetween()
    {
        QFETCH(QString, day);
        QFETCH(QString, timestamp);
        QFETCH(int, days);
        // Earlier timestamps give 0, so -1 is free to stand for no answer.
        QCOMPARE(JobTimelineComposer::calendarDaysBetween(day, timestamp, QTimeZone::utc()).value_or(-1), days);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJobLifecycle)
#include "tst_joblifecycle.moc"
