// The account-load failure window: when it opens, when it closes, and when a failure surfaces.

#include "harness/TestRegistry.h"
#include "shell/AccountLoadRecoveryPolicy.h"

#include <QTest>

namespace {
// A fixed instant that the time-based cases offset from, so the results never depend on the clock
// of the machine running them.
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
}

class TestAccountLoadRecoveryPolicy : public QObject
{
    Q_OBJECT

private slots:
    void surfacesAtTheWindowNotBefore_data();
    void surfacesAtTheWindowNotBefore();
    void anOpenWindowKeepsItsStart();
    void successForgetsFailuresAndCloses();
    void noWindowNeverSurfaces();
    void armsTheDeadlineWhenAnyReasonHolds_data();
    void armsTheDeadlineWhenAnyReasonHolds();
};

void TestAccountLoadRecoveryPolicy::surfacesAtTheWindowNotBefore_data()
{
    // Milliseconds from the start of the load to its failure, which is also the moment the policy
    // is asked.
    QTest::addColumn<qint64>("failedAfterMs");
    QTest::addColumn<bool>("surfaces");
    QTest::newRow("3 s") << qint64(3000) << false;
    QTest::newRow("19.9 s") << qint64(19'900) << false;
    // The boundary belongs to the surfacing side: 19,900 ms stays quiet and 20,000 ms surfaces, so
    // a strict comparison would fail here.
    QTest::newRow("exactly 20 s") << qint64(20'000) << true;
    QTest::newRow("45 s") << qint64(45'000) << true;
}

void TestAccountLoadRecoveryPolicy::surfacesAtTheWindowNotBefore()
{
    QFETCH(qint64, failedAfterMs);
    QFETCH(bool, surfaces);
    AccountLoadRecoveryPolicy policy;
    // The start of the load opens the window, so the failure below is measured from t0. If the
    // failure opened it instead, no time would have passed when the policy is asked and the 20 s
    // and 45 s rows would fail.
    policy.markLoadStarted(t0);
    policy.recordFailure(t0.addMSecs(failedAfterMs));
    QCOMPARE(policy.shouldSurfaceFailure(t0.addMSecs(failedAfterMs)), surfaces);
}

void TestAccountLoadRecoveryPolicy::anOpenWindowKeepsItsStart()
{
    AccountLoadRecoveryPolicy policy;
    policy.recordFailure(t0);
    policy.recordFailure(t0.addSecs(5));
    policy.markLoadStarted(t0.addSecs(8));
    QVERIFY(policy.recoveryWindowStartedAt() == std::optional(t0));
    QCOMPARE(policy.consecutiveFailures(), 2);
    // Twenty seconds after the first failure, but only 15 after the second and 12 after the new
    // load. This holds only if neither later call moved the start.
    QVERIFY(policy.shouldSurfaceFailure(t0.addSecs(20)));
}

void TestAccountLoadRecoveryPolicy::successForgetsFailuresAndCloses()
{
    AccountLoadRecoveryPolicy policy;
    for (int i = 0; i < 3; ++i)
        policy.recordFailure(t0.addSecs(i));
    policy.recordSuccess();
    QCOMPARE(policy.consecutiveFailures(), 0);
    QVERIFY(!policy.recoveryWindowStartedAt());
    // Success leaves nothing behind: the policy equals a newly built one. The next check shows
    // that equality also covers the constructor's argument, so the match here is not trivial.
    QVERIFY(policy == AccountLoadRecoveryPolicy());
    QVERIFY(!(policy == AccountLoadRecoveryPolicy(10.0)));
}

void TestAccountLoadRecoveryPolicy::noWindowNeverSurfaces()
{
    const AccountLoadRecoveryPolicy policy;
    // Time alone opens nothing: without a load or a failure there is no start to measure from,
    // even a year on.
    QVERIFY(!policy.shouldSurfaceFailure(t0.addYears(1)));
}

void TestAccountLoadRecoveryPolicy::armsTheDeadlineWhenAnyReasonHolds_data()
{
    QTest::addColumn<bool>("onboardingUnknown");
    QTest::addColumn<bool>("unresolvedDraft");
    QTest::addColumn<bool>("pendingCompletion");
    QTest::addColumn<bool>("arms");
    // The reasons are tried one at a time, so ignoring one of them fails its own row.
    QTest::newRow("none") << false << false << false << false;
    QTest::newRow("onboarding unknown") << true << false << false << true;
    QTest::newRow("draft ownership unresolved") << false << true << false << true;
    QTest::newRow("completion owner unverified") << false << false << true << true;
}

void TestAccountLoadRecoveryPolicy::armsTheDeadlineWhenAnyReasonHolds()
{
    QFETCH(bool, onboardingUnknown);
    QFETCH(bool, unresolvedDraft);
    QFETCH(bool, pendingCompletion);
    QFETCH(bool, arms);
    QCOMPARE(AccountLoadRecoveryPolicy::shouldArmDeadline(onboardingUnknown, unresolvedDraft, pendingCompletion), arms);
}

PELLORA_TEST_APPLESS_MAIN(TestAccountLoadRecoveryPolicy)
#include "tst_accountloadrecoverypolicy.moc"
