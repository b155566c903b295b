/*
 * Checks the toast that follows a job action: when it shows and expires, and what its undo sends,
 * announces and repairs. Each test that uses the harness presents a toast on a private
 * coordinator, moves a manual clock or calls undo(), then compares the events on the process-wide
 * AppEvents with the requests the fake backend recorded. The last test uses the shared coordinator
 * instead, because signing out of the store acts on that one.
 */
#include "jobs/JobEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "state/ActionToastCoordinator.h"
#include "state/AppState.h"
#include "jobs/JobStatusEvents.h"
#include "core/AppEvents.h"
#include "core/ManualClock.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

using OptStatus = std::optional<JobUserStatus>;

namespace {

// Holds a coordinator whose undo goes through the real job endpoint to the fake backend, while
// follow-up calls are only recorded as job ids.
struct Harness
{
    explicit Harness(ClientFixture &f)
    {
        QVERIFY(f.client->setTokens("access", "refresh", false));
        ActionToastCoordinator::Dependencies dependencies;
        // The lambdas keep a reference to the client fixture, so each test declares it before the
        // harness and it outlives the coordinator.
        dependencies.undoRequest = [&f](qint64 jobId, JobAction action) {
            return JobEndpoints::updateJobStatus(*f.client, jobId, action);
        };
        // Read live at each call, which lets a later sign-in show up as a different generation.
        dependencies.sessionGeneration = [&f] { return f.client->currentGeneration().value; };
        dependencies.scheduleFollowUp = [this](qint64 jobId) { scheduled << jobId; };
        dependencies.cancelFollowUp = [this](qint64 jobId) { cancelled << jobId; };
        dependencies.clock = &clock;
        coordinator = std::make_unique<ActionToastCoordinator>(std::move(dependencies));
    }

    // Declared before the coordinator, which holds its address, so it is destroyed after it.
    ManualClock clock;
    std::unique_ptr<ActionToastCoordinator> coordinator;
    QList<qint64> scheduled;
    QList<qint64> cancelled;
};

} // namespace

class TestActionToast : public QObject
{
    Q_OBJECT
private slots:
    void undoActionShowsNothing();
    void newerToastOutlivesOlderTimer();
    void dismissWithoutToastNotifiesNobody();
    void undoRestoresPreviousStatus_data();
    void undoRestoresPreviousStatus();
    void failedUndoReverts_data();
    void failedUndoReverts();
    void undoWithoutToastDoesNothing();
    void undoRefusedUnderAnotherSignIn();
    void signOutHidesSharedToast();
};

void TestActionToast::undoActionShowsNothing()
{
    ClientFixture f;
    Harness h(f);
    h.coordinator->present(1, JobAction::Undo, "Job", std::nullopt);
    QVERIFY(!h.coordinator->isActive());
    // No pending sleep means that no expiry timer was started either.
    QCOMPARE(h.clock.pendingSleeps(), 0);
    h.coordinator->present(1, JobAction::CheckLater, "Job", std::nullopt);
    QCOMPARE(h.coordinator->active()->serial, 1); // the undo used no serial
}

// Toast one starts at 0 s and would expire at 5 s; toast two replaces it at 2 s and expires at 7
// s. The checks at 5 s and 7 s show that the first timer cannot close the second toast.
void TestActionToast::newerToastOutlivesOlderTimer()
{
    ClientFixture f;
    Harness h(f);
    QSignalSpy changed(h.coordinator.get(), &ActionToastCoordinator::activeChanged);
    h.coordinator->present(1, JobAction::CheckLater, "First", std::nullopt);
    h.clock.advance(2s);
    h.coordinator->present(2, JobAction::NotInterested, "Second", JobUserStatus::CheckLater);
    QCOMPARE(h.coordinator->active()->serial, 2);
    h.clock.advance(3s); // the first toast's five seconds
    QVERIFY(h.coordinator->isActive());
    QCOMPARE(h.coordinator->active()->jobId, 2);
    // Drops the signals from both present() calls, so the count below covers the expiry alone.
    changed.clear();
    h.clock.advance(2s);
    QVERIFY(!h.coordinator->isActive());
    QCOMPARE(changed.count(), 1);
}

void TestActionToast::dismissWithoutToastNotifiesNobody()
{
    ClientFixture f;
    Harness h(f);
    QSignalSpy changed(h.coordinator.get(), &ActionToastCoordinator::activeChanged);
    h.coordinator->dismiss();
    QCOMPARE(changed.count(), 0);
}

// Each row gives the action taken, the status before it, and what undo must then announce. Only a
// job that was in check later gets its follow-up scheduled again; the applying row also announces
// check_later, yet expects a cancel.
void TestActionToast::undoRestoresPreviousStatus_data()
{
    QTest::addColumn<JobAction>("action");
    QTest::addColumn<OptStatus>("previous");
    QTest::addColumn<QVariant>("eventStatus");   // invalid: no status key
    QTest::addColumn<QString>("producedStatus"); // what the action left the job in
    QTest::addColumn<bool>("followUpScheduled");
    QTest::newRow("open job") << JobAction::CheckLater << OptStatus() << QVariant() << "check_later" << false;
    QTest::newRow("applying restores check later")
        << JobAction::ConfirmApplied << OptStatus(JobUserStatus::Applying) << QVariant("check_later")
        << "applied_confirmed" << false;
    QTest::newRow("check later re-arms the follow-up")
        << JobAction::NotInterested << OptStatus(JobUserStatus::CheckLater) << QVariant("check_later")
        << "not_interested" << true;
    // Apply now leaves the job in check_later, so that is the produced status here, while undo
    // goes back to not_interested.
    QTest::newRow("apply now from not interested")
        << JobAction::ApplyNow << OptStatus(JobUserStatus::NotInterested) << QVariant("not_interested")
        << "check_later" << false;
}

void TestActionToast::undoRestoresPreviousStatus()
{
    QFETCH(JobAction, action);
    QFETCH(OptStatus, previous);
    QFETCH(QVariant, eventStatus);
    QFETCH(QString, producedStatus);
    QFETCH(bool, followUpScheduled);

    ClientFixture f;
    // The reply names check_later in every row, even where not_interested or no status is
    // expected, so the confirmation must take its status from the toast and not from the reply.
    f.backend.on("POST", "/api/roleseek/jobs/42/action",
                 FakeReply::json(200, QJsonObject{{"success", true}, {"status", "check_later"}}));
    Harness h(f);
    // These signals belong to a process-wide object; a spy counts only what is emitted after its
    // construction, so each test makes its own.
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    QSignalSpy confirmed(&AppEvents::shared(), &AppEvents::pelloraActionConfirmed);
    QSignalSpy reverted(&AppEvents::shared(), &AppEvents::pelloraActionReverted);
    QSignalSpy toast(h.coordinator.get(), &ActionToastCoordinator::activeChanged);

    h.coordinator->present(42, action, "Product Manager", previous);
    // Forgets the signal from present(), leaving only the one from undo().
    toast.clear();
    h.coordinator->undo();
    QVERIFY(!h.coordinator->isActive());
    QCOMPARE(toast.count(), 1);

    // At once: the optimistic change back to the previous status.
    QCOMPARE(changed.count(), 1);
    const QVariantMap optimistic = changed.at(0).at(0).toMap();
    QCOMPARE(JobStatusEvents::action(optimistic), std::optional(JobAction::Undo));
    // QVariantMap::value gives an invalid QVariant for an absent key, which is how the open job
    // row matches.
    QCOMPARE(optimistic.value("status"), eventStatus);
    QVERIFY(JobStatusEvents::isOptimistic(optimistic));
    QVERIFY(JobStatusEvents::previousStatusKnown(optimistic));
    QCOMPARE(optimistic.value("jobPreviousStatus").toString(), producedStatus);
    // Kept to show that the later confirmation belongs to this same optimistic change.
    const QString operationID = *JobStatusEvents::operationID(optimistic);

    // The request crosses a loopback connection, so this runs the event loop until the answer
    // arrives; the checks above needed no waiting.
    QTRY_COMPARE(confirmed.count(), 1);
    const QVariantMap confirmation = confirmed.at(0).at(0).toMap();
    QCOMPARE(JobStatusEvents::jobId(confirmation), std::optional<qint64>(42));
    QCOMPARE(JobStatusEvents::action(confirmation), std::optional(JobAction::Undo));
    QCOMPARE(confirmation.value("status"), eventStatus);
    QCOMPARE(JobStatusEvents::operationID(confirmation), std::optional(operationID));
    QVERIFY(!JobStatusEvents::lifecycleAlreadyRefreshed(confirmation));
    QCOMPARE(reverted.count(), 0);
    QCOMPARE(f.backend.lastRequest().jsonObject(), (QJsonObject{{"action", "undo"}}));
    // Exactly one of the two lists receives the job: scheduled when the row expects a follow-up,
    // cancelled otherwise.
    QCOMPARE(h.scheduled, followUpScheduled ? QList<qint64>{42} : QList<qint64>{});
    QCOMPARE(h.cancelled, followUpScheduled ? QList<qint64>{} : QList<qint64>{42});
}

void TestActionToast::failedUndoReverts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("body");
    // Three ways to fail: an HTTP error, a 200 whose body denies success, and a connection that
    // closes without an answer. The -1 is no HTTP status; the test turns it into dropConnection().
    QTest::newRow("server error") << 500 << QJsonObject{};
    QTest::newRow("no success") << 200 << QJsonObject{{"success", false}};
    QTest::newRow("dropped answer") << -1 << QJsonObject{};
}

void TestActionToast::failedUndoReverts()
{
    QFETCH(int, status);
    QFETCH(QJsonObject, body);
    ClientFixture f;
    f.backend.on("POST", "/api/roleseek/jobs/7/action",
                 status < 0 ? FakeReply::dropConnection() : FakeReply::json(status, body));
    Harness h(f);
    QSignalSpy notice(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    QSignalSpy confirmed(&AppEvents::shared(), &AppEvents::pelloraActionConfirmed);
    QSignalSpy reverted(&AppEvents::shared(), &AppEvents::pelloraActionReverted);

    // The toast's own action produced applied_confirmed, so a failed undo must return there and
    // not to check_later, the status before the action.
    h.coordinator->present(7, JobAction::ConfirmApplied, "Analyst", JobUserStatus::CheckLater);
    h.coordinator->undo();
    QTRY_COMPARE(reverted.count(), 1);
    // The first change is the optimistic one, so its operation ID is the undo's.
    const QString undoID = *JobStatusEvents::operationID(changed.at(0).at(0).toMap());

    QCOMPARE(changed.count(), 2);
    // The second change puts the job back as a settled event with an operation ID of its own, so
    // it cannot be taken for part of the undo.
    const QVariantMap repair = changed.at(1).at(0).toMap();
    QCOMPARE(JobStatusEvents::action(repair), std::optional(JobAction::ConfirmApplied));
    QCOMPARE(JobStatusEvents::status(repair), std::optional(JobUserStatus::AppliedConfirmed));
    QVERIFY(!JobStatusEvents::isOptimistic(repair));
    QVERIFY(!JobStatusEvents::previousStatusKnown(repair));
    QVERIFY(JobStatusEvents::operationID(repair) != std::optional(undoID));

    // The revert, in contrast, carries the undo's ID, which ties it to the optimistic change it
    // cancels.
    const QVariantMap revert = reverted.at(0).at(0).toMap();
    QCOMPARE(JobStatusEvents::revertedStatus(revert), std::optional(JobUserStatus::AppliedConfirmed));
    QCOMPARE(JobStatusEvents::operationID(revert), std::optional(undoID));
    QCOMPARE(confirmed.count(), 0);
    QVERIFY(!h.coordinator->isActive());
    // Follow-ups stay untouched on failure; they change only once an undo is confirmed.
    QVERIFY(h.scheduled.isEmpty() && h.cancelled.isEmpty());
    // Said where the user looks, naming the job; the undo reached the server once.
    QCOMPARE(notice.count(), 1);
    QVERIFY(notice.first().first().toMap().value("message").toString().contains("Analyst"));
    QCOMPARE(f.backend.requestCount("POST", "/api/roleseek/jobs/7/action"), 1);
}

void TestActionToast::undoWithoutToastDoesNothing()
{
    ClientFixture f;
    Harness h(f);
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    h.coordinator->undo();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.backend.requestCount(), 0);
}

// The toast remembers the sign-in it was presented under. After new tokens the undo still closes
// it, but announces no change and sends nothing, so one account's undo never reaches another's
// jobs.
void TestActionToast::undoRefusedUnderAnotherSignIn()
{
    ClientFixture f;
    Harness h(f);
    QSignalSpy changed(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
    h.coordinator->present(3, JobAction::CheckLater, "Job", std::nullopt);
    // Another account signs in before the user presses undo.
    QVERIFY(f.client->setTokens("other-access", "other-refresh", false));
    h.coordinator->undo();
    QVERIFY(!h.coordinator->isActive());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.backend.requestCount(), 0);
}

void TestActionToast::signOutHidesSharedToast()
{
    auto *defaults = UserDefaults::inMemory(this);
    AppState::Dependencies dependencies;
    dependencies.userDefaults = defaults;
    AppState store(dependencies);
    // Placed directly on the shared instance, without present(), as the store has no link to a
    // harness coordinator.
    ActionToastCoordinator::shared().setActive(
        ActionToastCoordinator::ActiveToast{5, JobAction::CheckLater, "Job", std::nullopt, 1});
    QVERIFY(ActionToastCoordinator::shared().isActive());
    // This is AppState's own reset(), called on a local object, not that of a smart pointer.
    store.reset();
    QVERIFY(!ActionToastCoordinator::shared().isActive());
}

// The test class is declared in a .cpp, so its moc output has to be included here for the Q_OBJECT
// code to be built.
PELLORA_TEST_GUILESS_MAIN(TestActionToast)
#include "tst_actiontoast.moc"
