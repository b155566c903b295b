/*
 * Pins the string tables and small decision rules behind job listings, from raw server strings and
 * display texts to shortcut keys and the best-match count. The slots share no state and need no
 * order. Where a slot has a _data partner, Qt Test runs it once per row and QFETCH reads the
 * columns by name. The folding of applying into check later runs through the JSON, policy, filter
 * and display checks, so changing it affects several slots.
 */
#include "harness/TestRegistry.h"
#include "jobs/BestMatchPolicy.h"
#include "jobs/JobFunction.h"
#include "jobs/JobShortcutResolver.h"
#include "jobs/JobSort.h"
#include "jobs/JobStatusFilter.h"
#include "jobs/JobStatusPolicy.h"
#include "jobs/SponsorshipStatus.h"

#include <QTest>

using OptStatus = std::optional<JobUserStatus>;
using OptAction = std::optional<JobAction>;

class TestJobVocabularies : public QObject
{
    Q_OBJECT
private slots:
    // Sends each value out through rawValue and back through fromRawValue, so two values sharing
    // one string would fail. Only the functions come from allCases; the other enums are listed by
    // hand, so a new value must be added here to be covered.
    void serverStringsRoundTrip()
    {
        for (JobFunction f : JobFunctions::allCases())
            QCOMPARE(JobFunctions::fromRawValue(JobFunctions::rawValue(f)), f);
        // The loop above would also pass over an empty list, so the size and first entry are fixed
        // separately.
        QCOMPARE(JobFunctions::allCases().size(), 14);
        QCOMPARE(JobFunctions::rawValue(JobFunctions::allCases().first()), u"product");
        for (auto s : {JobUserStatus::Applying, JobUserStatus::AppliedConfirmed, JobUserStatus::CheckLater,
                       JobUserStatus::NotInterested})
            QCOMPARE(JobUserStatuses::fromRawValue(JobUserStatuses::rawValue(s)), s);
        for (auto s : {SponsorshipStatus::Yes, SponsorshipStatus::No, SponsorshipStatus::Unknown})
            QCOMPARE(SponsorshipStatuses::fromRawValue(SponsorshipStatuses::rawValue(s)), s);
        for (auto a : {JobAction::ApplyNow, JobAction::ConfirmApplied, JobAction::CheckLater, JobAction::NotInterested,
                       JobAction::Undo})
            QCOMPARE(JobActions::fromRawValue(JobActions::rawValue(a)), a);
        for (auto s : {JobSort::Newest, JobSort::Match})
            QCOMPARE(JobSorts::fromRawValue(JobSorts::rawValue(s)), s);
        // A round trip still passes when both directions share a misspelling; comparing with the
        // literal catches that.
        QCOMPARE(JobActions::rawValue(JobAction::ConfirmApplied), u"confirm_applied");
    }

    void unknownServerStringsGiveNoValue_data()
    {
        QTest::addColumn<QString>("raw");
        // The first two rows differ from the valid string product only by a capital or a leading
        // space, so they show that matching neither folds case nor trims.
        QTest::newRow("capitalised") << "Product";
        QTest::newRow("padded") << " product";
        QTest::newRow("empty") << "";
        QTest::newRow("unknown") << "astronaut";
    }
    void unknownServerStringsGiveNoValue()
    {
        QFETCH(QString, raw);
        QVERIFY(!JobFunctions::fromRawValue(raw));
        QVERIFY(!SponsorshipStatuses::fromRawValue(raw));
        QVERIFY(!JobUserStatuses::fromRawValue(raw));
        QVERIFY(!JobActions::fromRawValue(raw));
    }

    void displayTexts()
    {
        QCOMPARE(JobFunctions::displayName(JobFunction::Partnerships), u"BD & Partnerships");
        QCOMPARE(JobFunctions::icon(JobFunction::Legal), u"scale.3d");
        // QColor equality compares stored channels exactly. The fraction 0.55 is not the same
        // channel value as its 8-bit rounding 140, so the expected colour is built from fractions
        // too.
        QCOMPARE(JobFunctions::color(JobFunction::Legal), QColor::fromRgbF(0.55f, 0.27f, 0.07f));
        QCOMPARE(JobUserStatuses::displayName(JobUserStatus::Applying), u"Check later");
        QCOMPARE(SponsorshipStatuses::displayName(SponsorshipStatus::Unknown), u"Not mentioned");
    }

    void userStatusJson()
    {
        // decode folds applying into CheckLater, unlike fromRawValue, which returns Applying in
        // the round trip above.
        QCOMPARE(JobUserStatuses::decode(QJsonValue(QStringLiteral("applying"))).value(), JobUserStatus::CheckLater);
        QCOMPARE(JobUserStatuses::decode(QJsonValue(QStringLiteral("not_interested"))).value(),
                 JobUserStatus::NotInterested);
        const auto unknown = JobUserStatuses::decode(QJsonValue(QStringLiteral("archived")));
        QVERIFY(!unknown.ok());
        QCOMPARE(unknown.error().message, u"Unknown job user status: archived");
        // encode folds as well, so Applying written out and read back becomes CheckLater.
        QCOMPARE(JobUserStatuses::encode(JobUserStatus::Applying), QJsonValue(QStringLiteral("check_later")));
        QCOMPARE(JobUserStatuses::encode(JobUserStatus::AppliedConfirmed), QJsonValue(QStringLiteral("applied_confirmed")));
        // Strict decoding inside records fails on an unknown value.
        QVERIFY(!Json::decode<QList<JobFunction>>(R"(["product","Product"])").ok());
        QCOMPARE(Json::decode<QList<JobFunction>>(R"(["data","legal"])").value(),
                 (QList<JobFunction>{JobFunction::Data, JobFunction::Legal}));
        QVERIFY(!Json::decode<QList<SponsorshipStatus>>(R"(["maybe"])").ok());
    }

    void canonicalStatus_data()
    {
        QTest::addColumn<std::optional<QString>>("raw");
        QTest::addColumn<OptStatus>("status");
        using S = std::optional<QString>;
        // Only exact strings count: applying gives CheckLater, while the capitalised and padded
        // forms give no status, the same result as an absent string.
        QTest::newRow("applying folds") << S(QStringLiteral("applying")) << OptStatus(JobUserStatus::CheckLater);
        QTest::newRow("check later") << S(QStringLiteral("check_later")) << OptStatus(JobUserStatus::CheckLater);
        QTest::newRow("applied") << S(QStringLiteral("applied_confirmed")) << OptStatus(JobUserStatus::AppliedConfirmed);
        QTest::newRow("capital A") << S(QStringLiteral("Applying")) << OptStatus();
        QTest::newRow("leading space") << S(QStringLiteral(" applying")) << OptStatus();
        QTest::newRow("absent") << S() << OptStatus();
    }
    void canonicalStatus()
    {
        QFETCH(std::optional<QString>, raw);
        QFETCH(OptStatus, status);
        QCOMPARE(JobStatusPolicy::canonical(raw), status);
    }

    void statusAfterAction()
    {
        // ApplyNow leads only to CheckLater; AppliedConfirmed needs ConfirmApplied. Undo yields no
        // status, which the shortcut table below treats as an open job.
        QCOMPARE(JobStatusPolicy::status(JobAction::ApplyNow), JobUserStatus::CheckLater);
        QCOMPARE(JobStatusPolicy::status(JobAction::ConfirmApplied), JobUserStatus::AppliedConfirmed);
        QCOMPARE(JobStatusPolicy::status(JobAction::NotInterested), JobUserStatus::NotInterested);
        QVERIFY(!JobStatusPolicy::status(JobAction::Undo));
        QCOMPARE(JobStatusPolicy::canonical(OptStatus(JobUserStatus::Applying)), JobUserStatus::CheckLater);
    }

    void statusFilters()
    {
        QCOMPARE(JobStatusFilters::allCases().size(), 5);
        // Applying is still a filter value and still parses, but it is not among the listed cases.
        QVERIFY(!JobStatusFilters::allCases().contains(JobStatusFilter::Applying));
        QVERIFY(!JobStatusFilters::apiValue(JobStatusFilter::All));
        QCOMPARE(JobStatusFilters::apiValue(JobStatusFilter::Applying), u"check_later");
        QCOMPARE(JobStatusFilters::title(JobStatusFilter::Applying), u"Check Later");
        QCOMPARE(JobStatusFilters::apiValue(JobStatusFilter::Applied), u"applied_confirmed");
        // Filter raw values are separate from API values: checkLater parses, whereas check_later,
        // which apiValue returns, does not. Applying is not folded at this step.
        QCOMPARE(JobStatusFilters::fromRawValue(u"applying"), JobStatusFilter::Applying);
        QCOMPARE(JobStatusFilters::fromRawValue(u"checkLater"), JobStatusFilter::CheckLater);
        QVERIFY(!JobStatusFilters::fromRawValue(u"check_later"));
    }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<OptStatus>("status");
        QTest::addColumn<OptAction>("action");
        const OptStatus open;
        const OptStatus later(JobUserStatus::CheckLater);
        const OptStatus applying(JobUserStatus::Applying);
        const OptStatus applied(JobUserStatus::AppliedConfirmed);
        const OptStatus dismissed(JobUserStatus::NotInterested);
        // Keys work in either case. An action that would leave the job as it is gives no value: s
        // on a check-later job, a on an applied one, z on an open one.
        QTest::newRow("a open") << "a" << open << OptAction(JobAction::ConfirmApplied);
        QTest::newRow("s open") << "s" << open << OptAction(JobAction::CheckLater);
        QTest::newRow("d open") << "d" << open << OptAction(JobAction::NotInterested);
        QTest::newRow("z open") << "z" << open << OptAction();
        QTest::newRow("S later") << "S" << later << OptAction();
        QTest::newRow("A later") << "A" << later << OptAction(JobAction::ConfirmApplied);
        QTest::newRow("d applying") << "d" << applying << OptAction(JobAction::NotInterested);
        QTest::newRow("Z applying") << "Z" << applying << OptAction(JobAction::Undo);
        QTest::newRow("A applied") << "A" << applied << OptAction();
        QTest::newRow("d dismissed") << "d" << dismissed << OptAction();
        QTest::newRow("z dismissed") << "z" << dismissed << OptAction(JobAction::Undo);
        QTest::newRow("other key") << "x" << open << OptAction();
    }
    void shortcuts()
    {
        QFETCH(QString, key);
        QFETCH(OptStatus, status);
        QFETCH(OptAction, action);
        QCOMPARE(JobShortcutResolver::action(key, status), action);
    }

    void bestMatchSubset_data()
    {
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("subset");
        // The rows fit half the available count, rounded down but at least 1, up to 20 jobs, then
        // a fifth kept between 20 and 200. So 3 gives 1, 20 gives 10, 21 gives 20 because a fifth
        // is only 4, 105 gives 21, and 5000 stops at 200. Zero and negative counts give 0.
        const QList<QPair<qint64, qint64>> cases{{-3, 0}, {0, 0},    {1, 1},     {3, 1},      {20, 10},
                                                 {21, 20}, {104, 20}, {105, 21}, {999, 199}, {1000, 200}, {5000, 200}};
        for (const auto &[n, expected] : cases)
            QTest::addRow("%lld", n) << n << expected;
    }
    void bestMatchSubset()
    {
        QFETCH(qint64, available);
        QFETCH(qint64, subset);
        QCOMPARE(BestMatchPolicy::subsetCount(available), subset);
    }
};

// Q_OBJECT is used in a source file, so the moc output is included below the class it needs to see
// complete.
PELLORA_TEST_GUILESS_MAIN(TestJobVocabularies)
#include "tst_jobvocabularies.moc"
