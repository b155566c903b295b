// Job details read ahead side by side, as at sign-in (the browsing warm-up and the folder's
// first rows) and beside the detail's own read of the job it opens: each job is asked for
// once, and a failed read leaves its job free for the next.
#include "harness/TestRegistry.h"
#include "jobs/JobEndpoints.h"
#include "net/ClientFixture.h"
#include "state/JobDetailReads.h"

#include <QRegularExpression>

#include <optional>

namespace {

// Puts the given id into the reply, so the handler below can answer for whichever job the path
// names.
QJsonObject detail(int id) { return ok({{"job", QJsonObject{{"id", id}, {"title", "Detail"}}}}); }

} // namespace

class TestJobDetailReads : public QObject
{
    Q_OBJECT

private slots:
    void readsAheadSideBySideAskForEachJobOnce_data();
    void readsAheadSideBySideAskForEachJobOnce();
    void aFailedReadLeavesItsJobFree();
};

void TestJobDetailReads::readsAheadSideBySideAskForEachJobOnce_data()
{
    QTest::addColumn<QList<qint64>>("first");
    QTest::addColumn<QList<qint64>>("second");
    QTest::addColumn<std::optional<qint64>>("opened");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("the same rows") << QList<qint64>{1, 2, 3} << QList<qint64>{1, 2, 3} << std::optional<qint64>()
                                   << QStringList{"1", "2", "3"};
    // The second list shares 1 and 2 with the first and adds 3 alone, so six rows lead to four
    // requests.
    QTest::newRow("overlapping rows") << QList<qint64>{1, 2, 5} << QList<qint64>{2, 3, 1} << std::optional<qint64>()
                                      << QStringList{"1", "2", "3", "5"};
    // Job 2 is claimed before either read ahead starts. The first list then asks for 1 and 3, and
    // the second finds both of its jobs taken. The claim itself sends nothing, so "2" is missing
    // from the expected list.
    QTest::newRow("beside the opened job") << QList<qint64>{1, 2, 3} << QList<qint64>{2, 3} << std::optional<qint64>(2)
                                           << QStringList{"1", "3"};
}

void TestJobDetailReads::readsAheadSideBySideAskForEachJobOnce()
{
    QFETCH(QList<qint64>, first);
    QFETCH(QList<qint64>, second);
    QFETCH(std::optional<qint64>, opened);
    QFETCH(QStringList, asked);
    ClientFixture f;
    // Every answer waits until both reads ahead have started.
    f.backend.onRegex("GET", QRegularExpression("^/api/roleseek/jobs/\\d+$"), [](const RecordedRequest &r) {
        return FakeReply::json(200, detail(r.path.section('/', -1).toInt())).heldUntil("answers");
    });
    // Lives at function scope so that the claim on the opened job lasts until both reads ahead are
    // done. Released earlier, it would leave job 2 free to be asked for.
    std::optional<JobDetailReads::Claim> detailRead;
    if (opened)
        detailRead.emplace(*f.client, *opened);
    auto one = JobDetailReads::warm(*f.client, first, int(first.size()));
    auto other = JobDetailReads::warm(*f.client, second, int(second.size()));
    QTRY_VERIFY(f.backend.heldReplyCount("answers") >= 1);
    f.backend.releaseGate("answers");
    await(std::move(one));
    await(std::move(other));

    QStringList requested;
    for (const RecordedRequest &r : f.backend.requests())
        requested.append(r.path.section('/', -1));
    // The order in which requests arrive is not what is tested, so both sides are compared in text
    // order.
    requested.sort();
    QCOMPARE(requested, asked);
}

void TestJobDetailReads::aFailedReadLeavesItsJobFree()
{
    ClientFixture f;
    f.backend.on("GET", "/api/roleseek/jobs/1", FakeReply::json(500, QJsonObject{}));
    await(JobDetailReads::warm(*f.client, {1}, 1));
    QVERIFY(!JobDetailReads::isReading(*f.client, 1));
    // If the failed read had kept its claim, this second call would skip job 1 and the count would
    // stay at 1.
    await(JobDetailReads::warm(*f.client, {1}, 1));
    QCOMPARE(f.backend.requestCount("GET", "/api/roleseek/jobs/1"), 2);
}

PELLORA_TEST_MAIN(TestJobDetailReads)

#include "tst_jobdetailreads.moc"
