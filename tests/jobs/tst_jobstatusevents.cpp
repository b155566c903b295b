/*
 * Checks the payload maps that travel with job status and company favorite events, both as written
 * and as read back. The post functions emit signals on the shared AppEvents object; a QSignalSpy
 * catches the map, which is compared whole and then passed to the reader functions. A status
 * change follows a course: post() returns an operation id, and a later confirmation or revert
 * carries that id so that listeners can pair the two. AppEvents is shared by all the tests, so
 * each one creates its spies before posting and counts only its own emissions.
 */
#include "harness/TestRegistry.h"
#include "jobs/JobStatusPolicy.h"
#include "companies/CompanyFavoriteEvents.h"
#include "jobs/JobStatusEvents.h"
#include "core/AppEvents.h"

#include <QSignalSpy>
#include <QTest>

using OptStatus = std::optional<JobUserStatus>;

// The slots are declared here and defined below. Qt Test pairs each _data slot with the slot of
// the same name and runs the latter once per row.
class TestJobStatusEvents : public QObject
{
    Q_OBJECT
private slots:
    void statusChangePayload_data();
    void statusChangePayload();
    void optimisticConfirmedAndRevertedCourse();
    void revertedPayload_data();
    void revertedPayload();
    void operationIdsAreFreshUnlessGiven();
    void readersFallBack_data();
    void readersFallBack();
    void favoritePayload();
};

// Optional facts are written by leaving keys out: a false flag or an unset status adds no key. The
// expected maps are complete, so an extra key fails a row just as a missing one does.
void TestJobStatusEvents::statusChangePayload_data()
{
    QTest::addColumn<OptStatus>("status");
    QTest::addColumn<bool>("optimistic");
    QTest::addColumn<OptStatus>("previous");
    QTest::addColumn<bool>("previousKnown");
    QTest::addColumn<QVariantMap>("expected");

    const QVariantMap base{{"jobId", qint64(7)}, {"action", "check_later"}, {"statusOperationID", "OP"}};
    // Copies the keys common to every row and lays the row's own keys over them, leaving base
    // unchanged for the next row.
    auto with = [&](QVariantMap extra) {
        QVariantMap m = base;
        m.insert(extra);
        return m;
    };
    QTest::newRow("optimistic, previous known")
        << OptStatus(JobUserStatus::CheckLater) << true << OptStatus(JobUserStatus::NotInterested) << true
        << with({{"status", "check_later"}, {"isOptimistic", true}, {"jobPreviousStatusKnown", true},
                 {"jobPreviousStatus", "not_interested"}});
    // The known flag without a jobPreviousStatus key means that the job had no status before.
    // Without the flag the earlier status is simply not known.
    QTest::newRow("known previous of none") << OptStatus(JobUserStatus::CheckLater) << true << OptStatus() << true
                                            << with({{"status", "check_later"}, {"isOptimistic", true},
                                                     {"jobPreviousStatusKnown", true}});
    // A previous status passed without the known flag is dropped from the payload, so a reader
    // cannot take it for a fact.
    QTest::newRow("previous given but unknown") << OptStatus(JobUserStatus::CheckLater) << false
                                                << OptStatus(JobUserStatus::AppliedConfirmed) << false
                                                << with({{"status", "check_later"}});
    // Applying is written as check_later in both the new and the previous status.
    QTest::newRow("applying written canonical") << OptStatus(JobUserStatus::Applying) << false
                                                << OptStatus(JobUserStatus::Applying) << true
                                                << with({{"status", "check_later"}, {"jobPreviousStatusKnown", true},
                                                         {"jobPreviousStatus", "check_later"}});
    QTest::newRow("no status") << OptStatus() << false << OptStatus() << false << base;
}

// Sends one change through the signal and reads it back, so writer and readers are held to the
// same keys and types.
void TestJobStatusEvents::statusChangePayload()
{
    QFETCH(OptStatus, status);
    QFETCH(bool, optimistic);
    QFETCH(OptStatus, previous);
    QFETCH(bool, previousKnown);
    QFETCH(QVariantMap, expected);

    QSignalSpy spy(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    const QString id =
        JobStatusEvents::post(7, JobAction::CheckLater, status, optimistic, previous, previousKnown, QString("OP"));
    // An id supplied by the caller comes back unchanged; operationIdsAreFreshUnlessGiven() covers
    // the generated ones.
    QCOMPARE(id, QString("OP"));
    QCOMPARE(spy.count(), 1);
    // First emission, first argument: the payload is the signal's leading parameter.
    const QVariantMap payload = spy.at(0).at(0).toMap();
    QCOMPARE(payload, expected);

    QCOMPARE(JobStatusEvents::jobId(payload), std::optional<qint64>(7));
    QCOMPARE(JobStatusEvents::action(payload), std::optional(JobAction::CheckLater));
    // The reader returns the canonical status, so the Applying row posts Applying and gets
    // CheckLater back.
    QCOMPARE(JobStatusEvents::status(payload), JobStatusPolicy::canonical(status));
    QCOMPARE(JobStatusEvents::isOptimistic(payload), optimistic);
    QCOMPARE(JobStatusEvents::previousStatusKnown(payload), previousKnown);
    QCOMPARE(JobStatusEvents::previousStatus(payload), previousKnown ? JobStatusPolicy::canonical(previous) : OptStatus());
    QCOMPARE(JobStatusEvents::operationID(payload), std::optional<QString>("OP"));
}

// Follows two operations from start to end, one confirmed and one refused, with a spy on each of
// the three signals.
void TestJobStatusEvents::optimisticConfirmedAndRevertedCourse()
{
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    QSignalSpy confirmed(&AppEvents::shared(), &AppEvents::pelloraActionConfirmed);
    QSignalSpy reverted(&AppEvents::shared(), &AppEvents::pelloraActionReverted);

    // Optimistic change, then the server confirms it under the same operation id.
    const QString op = JobStatusEvents::post(42, JobAction::ConfirmApplied, JobUserStatus::AppliedConfirmed, true,
                                             JobUserStatus::CheckLater, true);
    // The confirmation reuses the id returned by post(). A new id here would leave listeners
    // unable to tell which change was confirmed.
    JobStatusEvents::postConfirmed(42, JobAction::ConfirmApplied, JobUserStatus::AppliedConfirmed, true, op);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(confirmed.count(), 1);
    const QVariantMap c = confirmed.at(0).at(0).toMap();
    QCOMPARE(c, (QVariantMap{{"jobId", qint64(42)},
                             {"action", "confirm_applied"},
                             {"status", "applied_confirmed"},
                             {"lifecycleAlreadyRefreshed", true},
                             {"statusOperationID", op}}));
    QVERIFY(JobStatusEvents::lifecycleAlreadyRefreshed(c));
    QCOMPARE(JobStatusEvents::operationID(changed.at(0).at(0).toMap()), std::optional(op));

    // Optimistic change that the server refuses: reverted under the same operation id.
    const QString op2 = JobStatusEvents::post(43, JobAction::NotInterested, JobUserStatus::NotInterested, true,
                                              std::nullopt, true);
    // The status handed over is the one to go back to. Job 43 had none, so the revert carries no
    // status.
    JobStatusEvents::postReverted(43, std::nullopt, op2);
    QCOMPARE(reverted.count(), 1);
    const QVariantMap r = reverted.at(0).at(0).toMap();
    // Here "no status" is written as an empty text and the key stays, unlike jobPreviousStatus in
    // a change payload, which is left out.
    QCOMPARE(r, (QVariantMap{{"jobId", qint64(43)}, {"previousStatus", ""}, {"statusOperationID", op2}}));
    QCOMPARE(JobStatusEvents::revertedStatus(r), OptStatus());

    // A plain confirmation carries neither the flag nor an id.
    JobStatusEvents::postConfirmed(44, JobAction::Undo, std::nullopt);
    // With no status, flag or id passed, only the job id and the action remain in the map.
    QCOMPARE(confirmed.at(1).at(0).toMap(), (QVariantMap{{"jobId", qint64(44)}, {"action", "undo"}}));
    QVERIFY(!JobStatusEvents::lifecycleAlreadyRefreshed(confirmed.at(1).at(0).toMap()));
}

// The written text and the value read back are separate columns because they can differ: a revert
// keeps "applying" in the map, and the reader folds it into CheckLater.
void TestJobStatusEvents::revertedPayload_data()
{
    QTest::addColumn<OptStatus>("status");
    QTest::addColumn<QString>("written");
    QTest::addColumn<OptStatus>("read");
    QTest::newRow("applying stays applying") << OptStatus(JobUserStatus::Applying) << "applying"
                                             << OptStatus(JobUserStatus::CheckLater);
    QTest::newRow("none is empty text") << OptStatus() << "" << OptStatus();
    QTest::newRow("not interested") << OptStatus(JobUserStatus::NotInterested) << "not_interested"
                                    << OptStatus(JobUserStatus::NotInterested);
}

void TestJobStatusEvents::revertedPayload()
{
    QFETCH(OptStatus, status);
    QFETCH(QString, written);
    QFETCH(OptStatus, read);
    // Builds the map directly, without emitting a signal. An unset operation id leaves its key
    // out.
    const QVariantMap p = JobStatusEvents::revertedPayload(5, status, std::nullopt);
    // A missing key would also turn into an empty text in the next check, so the row with no
    // status needs this separate look at the key.
    QVERIFY(p.contains("previousStatus"));
    QCOMPARE(p.value("previousStatus").toString(), written);
    QVERIFY(!p.contains("statusOperationID"));
    QCOMPARE(JobStatusEvents::revertedStatus(p), read);
}

// Without an id from the caller each post gets its own, even when job and action are the same. The
// text has 36 characters, the length of a UUID without braces, and its letters are upper case.
void TestJobStatusEvents::operationIdsAreFreshUnlessGiven()
{
    const QString a = JobStatusEvents::post(1, JobAction::CheckLater, JobUserStatus::CheckLater);
    const QString b = JobStatusEvents::post(1, JobAction::CheckLater, JobUserStatus::CheckLater);
    QVERIFY(a != b);
    QCOMPARE(a.size(), 36);
    QCOMPARE(a, a.toUpper());
}

// Rows hold payloads that the readers must turn into unset values or false.
void TestJobStatusEvents::readersFallBack_data()
{
    QTest::addColumn<QVariantMap>("payload");
    QTest::newRow("no payload") << QVariantMap();
    // QVariant could convert some of these, such as "42" to a number or 1 to true. The readers are
    // expected to refuse that and accept only the right type.
    QTest::newRow("wrong types") << QVariantMap{{"jobId", "42"},
                                                {"action", 3},
                                                {"status", true},
                                                {"isOptimistic", "true"},
                                                {"statusOperationID", 9},
                                                {"jobPreviousStatus", 1},
                                                {"jobPreviousStatusKnown", 1},
                                                {"previousStatus", 2},
                                                {"lifecycleAlreadyRefreshed", "yes"}};
    // The types are right here but the texts name no known action or status. An empty
    // previousStatus means none.
    QTest::newRow("unknown texts") << QVariantMap{{"action", "archive"}, {"status", "done"}, {"previousStatus", ""}};
}

// The favorite readers run on the same maps. Their keys are absent from every row, so they must
// come back unset.
void TestJobStatusEvents::readersFallBack()
{
    QFETCH(QVariantMap, payload);
    QCOMPARE(JobStatusEvents::jobId(payload), std::optional<qint64>());
    QCOMPARE(JobStatusEvents::action(payload), std::optional<JobAction>());
    QCOMPARE(JobStatusEvents::status(payload), OptStatus());
    QVERIFY(!JobStatusEvents::isOptimistic(payload));
    QCOMPARE(JobStatusEvents::operationID(payload), std::optional<QString>());
    QCOMPARE(JobStatusEvents::previousStatus(payload), OptStatus());
    QVERIFY(!JobStatusEvents::previousStatusKnown(payload));
    QCOMPARE(JobStatusEvents::revertedStatus(payload), OptStatus());
    QVERIFY(!JobStatusEvents::lifecycleAlreadyRefreshed(payload));
    QCOMPARE(CompanyFavoriteEvents::companyId(payload), std::optional<qint64>());
    QCOMPARE(CompanyFavoriteEvents::isFavorite(payload), std::optional<bool>());
}

// False is a real value here: the reader must return a set optional holding false, which differs
// from the unset one it gives when the key is missing.
void TestJobStatusEvents::favoritePayload()
{
    QSignalSpy spy(&AppEvents::shared(), &AppEvents::pelloraCompanyFavoriteDidChange);
    CompanyFavoriteEvents::post(12, false);
    QCOMPARE(spy.count(), 1);
    const QVariantMap p = spy.at(0).at(0).toMap();
    QCOMPARE(p, (QVariantMap{{"companyId", qint64(12)}, {"isFavorite", false}}));
    QCOMPARE(CompanyFavoriteEvents::companyId(p), std::optional<qint64>(12));
    QCOMPARE(CompanyFavoriteEvents::isFavorite(p), std::optional<bool>(false));
}

// The test class lives in this source file, so its moc output is included after it to supply the
// meta-object code.
PELLORA_TEST_GUILESS_MAIN(TestJobStatusEvents)
#include "tst_jobstatusevents.moc"
