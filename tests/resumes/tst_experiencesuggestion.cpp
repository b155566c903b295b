/*
 * Tests the polling that suggests years of experience from a resume, in three layers: the rule
 * that reads a summary's readiness, the loop that polls until there is an answer, and the probe
 * that asks the backend. Loader::load receives its probe and its wait as functions, so ProbeScript
 * can stand in for both and the loop runs without real sleeps while polls and waits are counted.
 * The last test runs the real probe against scripted replies of two endpoints. Range rules for the
 * years belong to the loop; the probe passes the number on as it came.
 */
#include "harness/Await.h"
#include "harness/TestRegistry.h"

#include "resumes/ExperienceSuggestionLoader.h"
#include "net/ClientFixture.h"

#include <QJsonArray>
#include <QTest>

using Loader = ResumeExperienceSuggestionLoader;
using Readiness = Loader::SummaryReadiness;
using Probe = Loader::ProbeResult;

namespace {

// A scripted probe: answers from the list in order (none stands for a failed poll), and
// counts the polls and the waits between them.
struct ProbeScript
{
    // When the list runs out, further polls answer pending, so a short list cannot end the loop by
    // itself.
    QList<std::optional<Probe>> answers;
    int polls = 0;
    int waits = 0;
    // Makes each wait return false, which the loop takes as a reason to stop.
    bool waitFails = false;
    CancellationToken cancelAfterFirstPoll = CancellationToken::none();

    // The returned function keeps a pointer to this script, so the script must outlive the load
    // that uses it.
    Loader::Probe probe()
    {
        return [this] { return next(this); };
    }
    Loader::Wait wait()
    {
        return [this](CancellationToken) { return pause(this); };
    }
    // Static with an explicit pointer because a coroutine copies its parameters into its own
    // frame, while the captures of a lambda coroutine live in the lambda object and are lost if
    // that goes first.
    static QCoro::Task<std::optional<Probe>> next(ProbeScript *self)
    {
        // Counts the poll before the answer is chosen, so failed polls count too; the first poll
        // reads index 0.
        const int index = self->polls++;
        co_return index < self->answers.size() ? self->answers.at(index) : std::optional(Probe::pending());
    }
    static QCoro::Task<bool> pause(ProbeScript *self)
    {
        ++self->waits;
        co_return !self->waitFails;
    }
};

// A status of nullopt leaves the key out altogether. That differs from an empty text: readiness
// treats no status as ready, but an empty one as pending.
QJsonObject summaryReply(bool success, std::optional<QString> status, bool hasResume = true)
{
    QJsonObject resume{{"file_name", "cv.pdf"}};
    if (status)
        resume.insert("processing_status", *status);
    QJsonObject out{{"success", success}};
    if (hasResume)
        out.insert("resume", resume);
    return out;
}

// Without years the insights object is still there, only its structured part is empty. The probe
// takes that as a finished analysis without a value, unlike a reply that has no insights at all.
QJsonObject insightsReply(std::optional<int> years)
{
    QJsonObject structured;
    if (years)
        structured.insert("total_years_experience", *years);
    const QJsonObject stats{{"total_scored", 0}, {"strong_matches", 0}, {"partial_matches", 0}, {"weak_matches", 0}};
    return QJsonObject{{"success", true},
                       {"insights", QJsonObject{{"structured", structured}, {"score_stats", stats},
                                                {"top_jobs", QJsonArray{}}, {"skill_gaps", QJsonArray{}}}}};
}

} // namespace

class TestExperienceSuggestion : public QObject
{
    Q_OBJECT
private slots:
    void readiness_data()
    {
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<bool>("hasResume");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<int>("expected");
        const QVariant none;
        // Success is judged before anything else, so a failed reply is pending even when it says
        // "ready".
        QTest::newRow("failed reply") << false << true << QVariant("ready") << int(Readiness::Pending);
        QTest::newRow("failed, no resume") << false << false << none << int(Readiness::Pending);
        // A missing resume outweighs the status: there is nothing to wait for, although the status
        // says processing.
        QTest::newRow("no resume") << true << false << QVariant("processing") << int(Readiness::ReadyWithoutResume);
        QTest::newRow("no status") << true << true << none << int(Readiness::ReadyWithResume);
        QTest::newRow("ready") << true << true << QVariant("ready") << int(Readiness::ReadyWithResume);
        QTest::newRow("READY") << true << true << QVariant("READY") << int(Readiness::ReadyWithResume);
        QTest::newRow("ReAdY") << true << true << QVariant("ReAdY") << int(Readiness::ReadyWithResume);
        QTest::newRow("processing") << true << true << QVariant("processing") << int(Readiness::Pending);
        QTest::newRow("empty status") << true << true << QVariant("") << int(Readiness::Pending);
    }
    void readiness()
    {
        QFETCH(bool, succeeded);
        QFETCH(bool, hasResume);
        QFETCH(QVariant, status);
        QFETCH(int, expected);
        // An invalid QVariant means no status, while QVariant("") is valid and becomes an empty
        // text; the two must stay apart because their expected results differ.
        const std::optional<QString> text = status.isValid() ? std::optional(status.toString()) : std::nullopt;
        QCOMPARE(int(Loader::summaryReadiness(succeeded, hasResume, text)), expected);
    }

    // answers (-2: failed poll, -3: pending, -4: ready without value, else ready with it),
    // attempts, expected result (-1: none), expected polls and waits.
    void polling_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("polls");
        QTest::addColumn<int>("waits");
        QTest::newRow("no attempts") << QList<int>{7} << 0 << -1 << 0 << 0;
        // Four polls need three waits, as the loop waits only between polls: none before the first
        // and none after the answer.
        QTest::newRow("pending thrice then 7") << QList<int>{-3, -3, -3, 7} << 60 << 7 << 4 << 3;
        // Years above 20 are cut to 20 up to and including 60; 61 and negative numbers are taken
        // as implausible and give no suggestion. 0 is a real value and is kept.
        QTest::newRow("25 capped") << QList<int>{25} << 60 << 20 << 1 << 0;
        QTest::newRow("60 capped") << QList<int>{60} << 60 << 20 << 1 << 0;
        QTest::newRow("61 dropped") << QList<int>{61} << 60 << -1 << 1 << 0;
        QTest::newRow("-1 dropped") << QList<int>{-1} << 60 << -1 << 1 << 0;
        QTest::newRow("0 kept") << QList<int>{0} << 60 << 0 << 1 << 0;
        // Ready without a value is final: the loop stops after one poll and the 5 behind it is
        // never read.
        QTest::newRow("ready without value ends at once") << QList<int>{-4, 5} << 60 << -1 << 1 << 0;
        // A failed poll uses up an attempt just as a pending one does. With 3 attempts there are 3
        // polls and 2 waits, and the fourth answer stays unread.
        QTest::newRow("always failing") << QList<int>{-2, -2, -2, -2} << 3 << -1 << 3 << 2;
        QTest::newRow("failure then value") << QList<int>{-2, 4} << 3 << 4 << 2 << 1;
        QTest::newRow("pending to the last") << QList<int>{-3, -3} << 2 << -1 << 2 << 1;
    }
    void polling()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, attempts);
        QFETCH(int, expected);
        QFETCH(int, polls);
        QFETCH(int, waits);
        ProbeScript script;
        for (int answer : answers) {
            // Only -2, -3 and -4 are codes; -1 falls through to the last branch and reaches the
            // loop as a ready value.
            if (answer == -2)
                script.answers.append(std::nullopt);
            else if (answer == -3)
                script.answers.append(Probe::pending());
            else if (answer == -4)
                script.answers.append(Probe::ready(std::nullopt));
            else
                script.answers.append(Probe::ready(answer));
        }
        const std::optional<int> result = await(Loader::load(script.probe(), attempts, script.wait()));
        QCOMPARE(result.value_or(-1), expected);
        QCOMPARE(script.polls, polls);
        QCOMPARE(script.waits, waits);
    }

    void failingWaitEndsTheLoop()
    {
        ProbeScript script;
        script.waitFails = true;
        const std::optional<int> result = await(Loader::load(script.probe(), 60, script.wait()));
        QVERIFY(!result);
        QCOMPARE(script.polls, 1);
        QCOMPARE(script.waits, 1);
    }

    void cancelledTaskProbesNoMore()
    {
        ProbeScript script;
        CancellationToken token;
        // The wait cancels the task, as leaving the step does during the sleep.
        Loader::Wait wait = [&](CancellationToken) -> QCoro::Task<bool> {
            // The wait still returns true, so it is the cancelled token that ends the loop and not
            // a failed wait.
            token.cancel();
            ++script.waits;
            co_return true;
        };
        // The wait is a coroutine lambda that captures by reference, so it, the script and the
        // token must live until await returns, which they do as locals of this test.
        const std::optional<int> result = await(Loader::load(script.probe(), 60, wait, token));
        QVERIFY(!result);
        QCOMPARE(script.polls, 1);

        // A token cancelled before the start must prevent even the first poll.
        CancellationToken already;
        already.cancel();
        ProbeScript untouched;
        QVERIFY(!await(Loader::load(untouched.probe(), 60, untouched.wait(), already)));
        QCOMPARE(untouched.polls, 0);
    }

    // The step's probe over the loopback backend.
    void resumeProbe_data()
    {
        QTest::addColumn<QJsonObject>("summary");
        QTest::addColumn<int>("insightsStatus");
        QTest::addColumn<QJsonObject>("insights");
        QTest::addColumn<QString>("expected"); // "failed", "pending", "none" or the years
        QTest::addColumn<int>("insightsRequests");
        // The insights endpoint is asked only after the summary shows a ready resume, so this row
        // and the next two expect no request there.
        QTest::newRow("no resume") << summaryReply(true, std::nullopt, false) << 200 << QJsonObject() << "none" << 0;
        QTest::newRow("still processing") << summaryReply(true, "processing") << 200 << QJsonObject() << "pending"
                                          << 0;
        QTest::newRow("summary unsuccessful") << summaryReply(false, "ready") << 200 << QJsonObject() << "pending"
                                              << 0;
        // The probe reports 25 unchanged; the cut to 20 happens in Loader::load.
        QTest::newRow("ready with 25") << summaryReply(true, "READY") << 200 << insightsReply(25) << "25" << 1;
        QTest::newRow("ready, no years") << summaryReply(true, std::nullopt) << 200 << insightsReply(std::nullopt)
                                         << "none" << 1;
        // A successful reply without insights means the analysis is not finished, so it is pending
        // and polled again, not final like the row before.
        QTest::newRow("no analysis yet") << summaryReply(true, "ready") << 200 << QJsonObject{{"success", true}}
                                         << "pending" << 1;
        // An error status gives no probe result at all, which the loop counts as a failed poll and
        // tries again while attempts remain.
        QTest::newRow("analysis fails") << summaryReply(true, "ready") << 500 << QJsonObject{{"error", "x"}}
                                        << "failed" << 1;
    }
    void resumeProbe()
    {
        QFETCH(QJsonObject, summary);
        QFETCH(int, insightsStatus);
        QFETCH(QJsonObject, insights);
        QFETCH(QString, expected);
        QFETCH(int, insightsRequests);
        ClientFixture fx;
        QVERIFY(fx.client->setTokens("access", "refresh", false));
        fx.backend.on("GET", "/api/roleseek/resume", FakeReply::json(200, summary));
        fx.backend.on("GET", "/api/roleseek/resume/insights", FakeReply::json(insightsStatus, insights));
        // resumeProbe returns a function that is called at once. The temporary lives until the end
        // of the full expression, and so until await has finished with its task.
        const std::optional<Probe> answer = await(Loader::resumeProbe(*fx.client)());
        // The order matters: a failed poll has no answer to look into, and years has meaning only
        // once the answer is ready.
        QString got = !answer ? "failed"
            : !answer->isReady ? "pending"
            : answer->years    ? QString::number(*answer->years)
                               : "none";
        QCOMPARE(got, expected);
        QCOMPARE(fx.backend.requestCount("GET", "/api/roleseek/resume/insights"), insightsRequests);
    }
};

PELLORA_TEST_MAIN(TestExperienceSuggestion)
#include "tst_experiencesuggestion.moc"
