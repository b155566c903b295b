#include "harness/TestRegistry.h"
#include "tracker/TrackerDetailController.h"
#include "tracker/TrackerFixture.h"

#include "core/AppEvents.h"
#include "jobs/JobStatusEvents.h"

#include <QSignalSpy>
#include <QTest>

#include <ctime>

namespace {

QJsonObject detailJson(qint64 id, const QString &stage, const QJsonArray &reminders = {})
{
    return QJsonObject{{"success", true},
                       {"job", trackerJobJson(id, QStringLiteral("Role %1").arg(id), "Acme", stage)},
                       {"notes", QJsonArray{}},
                       {"reminders", reminders}};
}

QJsonObject reminderJson(qint64 id, const QString &status)
{
    return QJsonObject{{"id", id}, {"title", "Call back"}, {"status", status}, {"due_at", "2031-05-04T09:00:00Z"}};
}

QCoro::Task<> noRefresh()
{
    co_return;
}

QJsonObject eventsJson(const QStringList &ids)
{
    QJsonArray events;
    for (const QString &id : ids)
        events.append(QJsonObject{{"id", id}, {"event_kind", "note_created"}});
    return QJsonObject{{"success", true}, {"events", events}};
}

// A detail pane's controller over a loopback backend on a manual clock.
struct DetailWorld
{
    explicit DetailWorld(qint64 jobId, const QString &stage = QStringLiteral("backlog"))
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        route(jobId, stage);
        TrackerDetailController::Dependencies deps;
        deps.apiClient = client.client.get();
        deps.clock = &clock;
        deps.prefetchDetails = [](APIClient &, QList<qint64>, int) {};
        deps.recordFirstTrackedJobOpened = [this] { ++openedRecords; };
        deps.changes = &changes;
        pane = std::make_unique<TrackerDetailController>(std::move(deps));
        pane->setJobId(jobId);
        pane->appear();
        settle();
    }

    void route(qint64 jobId, const QString &stage)
    {
        const QString base = QStringLiteral("/api/roleseek/tracker/jobs/%1/").arg(jobId);
        client.backend.on("GET", base + "detail", FakeReply::json(200, detailJson(jobId, stage)));
        client.backend.on("GET", base + "timeline", FakeReply::json(200, eventsJson({"e1"})));
    }
    void settle() { spinUntil([this] { return !pane->isLoadingTimeline() && !pane->isUpdatingStage(); }); }
    int loads(qint64 jobId, const QString &part) const
    {
        return client.backend.requestCount("GET", QStringLiteral("/api/roleseek/tracker/jobs/%1/%2").arg(jobId).arg(part));
    }
    QStringList selectedStages() const
    {
        const QString selected = pane->selectedStage();
        return selected.isEmpty() ? QStringList() : QStringList{selected};
    }

    ManualClock clock;
    ClientFixture client{false, {}, &clock};
    TrackerChangeNotifier changes;
    int openedRecords = 0;
    std::unique_ptr<TrackerDetailController> pane;
};

} // namespace

class TestTrackerDetail : public QObject
{
    Q_OBJECT

private slots:
    void stageSelection_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("in progress shows backlog") << "in_progress" << QStringList{"backlog"};
        QTest::newRow("applied") << "applied" << QStringList{"applied"};
        QTest::newRow("offers is no option") << "offers" << QStringList{};
        QTest::newRow("all is no option") << "all" << QStringList{};
        QTest::newRow("unknown word") << "Applied" << QStringList{};
    }
    void stageSelection()
    {
        QFETCH(QString, stage);
        QFETCH(QStringList, selected);
        DetailWorld w(5, stage);
        QVERIFY(w.pane->hasJob());
        QCOMPARE(w.selectedStages(), selected);
        QCOMPARE(w.openedRecords, 1);
    }

    // The selected pill sends its stage again, with no discard reason, and reloads.
    void tappingTheSelectedPillMovesAgain()
    {
        DetailWorld w(5, QStringLiteral("discarded"));
        w.client.backend.on("POST", "/api/roleseek/tracker/jobs/5/stage", FakeReply::json(200, QJsonObject{{"success", true}}));
        w.client.backend.on("GET", "/api/roleseek/tracker/jobs", FakeReply::json(200, trackerPageJson({})));
        w.pane->selectStage(QStringLiteral("discarded"));
        QVERIFY(w.pane->isUpdatingStage());
        w.pane->selectStage(QStringLiteral("applied")); // ignored while the move runs
        w.settle();
        QCOMPARE(w.client.backend.requestCount("POST", "/api/roleseek/tracker/jobs/5/stage"), 1);
        QCOMPARE(w.client.backend.requests("POST", "/api/roleseek/tracker/jobs/5/stage").first().jsonObject(),
                 (QJsonObject{{"stage", "discarded"}}));
        QCOMPARE(w.client.backend.requestCount("GET", "/api/roleseek/tracker/jobs/5/detail"), 2);
    }

    // A refused move leaves the selector on the stage the server still holds.
    void refusedMoveRevertsTheSelection()
    {
        DetailWorld w(5, QStringLiteral("backlog"));
        w.client.backend.on("POST", "/api/roleseek/tracker/jobs/5/stage", FakeReply::json(500, QJsonObject{}));
        w.pane->selectStage(QStringLiteral("applied"));
        QCOMPARE(w.selectedStages(), QStringList{"applied"});
        w.settle();
        QCOMPARE(w.selectedStages(), QStringList{"backlog"});
    }

    void failedTimelineKeepsTheEvents()
    {
        DetailWorld w(5);
        QCOMPARE(w.pane->timelineEvents().size(), 1);
        w.client.backend.on("GET", "/api/roleseek/tracker/jobs/5/timeline", FakeReply::json(200, QJsonObject{{"success", false}}));
        await(w.pane->loadAll());
        QCOMPARE(w.pane->timelineEvents().size(), 1);
        QVERIFY(!w.pane->isLoadingTimeline());
    }

    void failureAfterContentKeepsTheContent()
    {
        DetailWorld w(5);
        w.client.backend.on("GET", "/api/roleseek/tracker/jobs/5/detail", FakeReply::json(503, QJsonObject{}));
        await(w.pane->loadAll());
        QVERIFY(w.pane->hasJob());
        QVERIFY(!w.pane->loadFailed());
    }

    void successWithoutAJobOffersRetry()
    {
        DetailWorld w(5);
        w.route(6, QStringLiteral("backlog"));
        w.client.backend.on("GET", "/api/roleseek/tracker/jobs/6/detail", FakeReply::json(200, QJsonObject{{"success", true}}));
        w.pane->setJobId(6);
        QVERIFY(!w.pane->hasJob()); // cleared at once
        QVERIFY(w.pane->timelineEvents().isEmpty());
        w.settle();
        QVERIFY(w.pane->loadFailed());
        QCOMPARE(w.openedRecords, 2);
    }

    // Snoozes count from now, not from the due date; the form's date starts a day ahead.
    void snoozesCountFromNow_data()
    {
        QTest::addColumn<int>("days");
        QTest::newRow("one day") << 1;
        QTest::newRow("three days") << 3;
        QTest::newRow("a week") << 7;
    }
    void snoozesCountFromNow()
    {
        QFETCH(int, days);
        DetailWorld w(5);
        TrackerRemindersEditor *editor = w.pane->reminders();
        QCOMPARE(editor->newDueDate(), w.clock.now().addSecs(86400));
        w.clock.advance(std::chrono::hours(5));
        w.client.backend.on("PATCH", "/api/roleseek/tracker/reminders/4", FakeReply::json(200, QJsonObject{{"success", true}}));
        editor->snooze(4, days);
        spinUntil([&] { return w.client.backend.requestCount("PATCH", "/api/roleseek/tracker/reminders/4") == 1; });
        const QJsonObject body = w.client.backend.requests("PATCH", "/api/roleseek/tracker/reminders/4").first().jsonObject();
        QCOMPARE(body.value("action").toString(), QStringLiteral("snooze"));
        QCOMPARE(body.value("snoozedUntil").toString(),
                 w.clock.now().addSecs(qint64(days) * 86400).toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
        w.settle();
    }

    void acceptedReminderClosesTheForm()
    {
        DetailWorld w(5);
        TrackerRemindersEditor *editor = w.pane->reminders();
        w.client.backend.on("POST", "/api/roleseek/tracker/jobs/5/reminders", FakeReply::json(200, QJsonObject{{"success", true}}));
        editor->openForm();
        editor->setNewTitle(QStringLiteral("   "));
        editor->setNewDueDate(w.clock.now().addSecs(-60)); // the picker offers nothing earlier than now
        QCOMPARE(editor->newDueDate(), w.clock.now());
        editor->create();
        spinUntil([&] { return !editor->isCreating(); });
        QVERIFY(!editor->isFormOpen());
        QVERIFY(editor->newTitle().isEmpty());
        // Blank titles are left out by the endpoint, not by the form.
        QVERIFY(!w.client.backend.requests("POST", "/api/roleseek/tracker/jobs/5/reminders").first().jsonObject().contains("title"));
        QCOMPARE(w.client.eventsNamed("tracker_reminder_set").first().properties.value("has_title").toBool(), true);
        w.settle();
    }

    void editFailureKeepsTheEditOpen()
    {
        DetailWorld w(5);
        TrackerNotesEditor *notes = w.pane->notes();
        notes->setNotes({TrackerNote{11, QStringLiteral("First"), std::nullopt, std::nullopt},
                         TrackerNote{12, QStringLiteral("Second"), std::nullopt, std::nullopt}});
        notes->beginEdit(11);
        notes->setEditingText(QStringLiteral("changed"));
        notes->beginEdit(12); // the first edit is dropped unsaved
        QCOMPARE(notes->editingNoteId(), qint64(12));
        QCOMPARE(notes->editingText(), QStringLiteral("Second"));
        notes->setEditingText(QStringLiteral(" \n "));
        notes->saveEdit();
        QCOMPARE(w.client.backend.requestCount("PATCH", "/api/roleseek/tracker/notes/12"), 0);
        w.client.backend.on("PATCH", "/api/roleseek/tracker/notes/12", FakeReply::json(200, QJsonObject{{"success", false}}));
        notes->setEditingText(QStringLiteral("  Better\\nnote "));
        notes->saveEdit();
        spinUntil([&] { return !notes->failureMessage().isEmpty(); });
        QCOMPARE(notes->failureMessage(), QStringLiteral("Failed to update note"));
        QCOMPARE(notes->editingNoteId(), qint64(12));
        QCOMPARE(notes->editingText(), QStringLiteral("  Better\\nnote "));
        QCOMPARE(w.client.backend.requests("PATCH", "/api/roleseek/tracker/notes/12").first().jsonObject().value("noteText").toString(),
                 QStringLiteral("Better\\nnote"));
        w.settle();
    }

    // A refused stage move is said in the pane, next to the pills the user used; the next
    // move clears the message.
    void refusedMoveSaysSoInThePane_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("500") << 500 << QString();
        QTest::newRow("success false") << 200 << QStringLiteral("Stage locked");
    }
    void refusedMoveSaysSoInThePane()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        DetailWorld w(5, QStringLiteral("backlog"));
        QJsonObject body{{"success", false}};
        if (!message.isEmpty())
            body.insert("error", message);
        w.client.backend.enqueue("POST", "/api/roleseek/tracker/jobs/5/stage", FakeReply::json(status, body));
        w.pane->selectStage(QStringLiteral("applied"));
        w.settle();
        QVERIFY(!w.pane->stageFailureMessage().isEmpty());
        if (!message.isEmpty())
            QCOMPARE(w.pane->stageFailureMessage(), message);
        QCOMPARE(w.selectedStages(), QStringList{"backlog"});
        QCOMPARE(w.client.backend.requestCount("POST", "/api/roleseek/tracker/jobs/5/stage"), 1);
        w.client.backend.on("POST", "/api/roleseek/tracker/jobs/5/stage", FakeReply::json(200, QJsonObject{{"success", true}}));
        w.pane->selectStage(QStringLiteral("applied"));
        QVERIFY(w.pane->stageFailureMessage().isEmpty());
        w.settle();
    }

    // A stage is also the job's status: an accepted move tells the app at once, so the
    // sidebar recounts its folders without waiting for the user to navigate.
    void acceptedMoveTellsTheFoldersAtOnce()
    {
        DetailWorld w(5, QStringLiteral("backlog"));
        w.client.backend.on("POST", "/api/roleseek/tracker/jobs/5/stage", FakeReply::json(200, QJsonObject{{"success", true}}));
        QSignalSpy statusSpy(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        w.pane->selectStage(QStringLiteral("discarded"));
        QTRY_COMPARE(statusSpy.count(), 1);
        // Empty: every folder is recounted (the answer may not name the status).
        QVERIFY(statusSpy.first().first().toMap().isEmpty());
        w.settle();
        w.client.backend.enqueue("POST", "/api/roleseek/tracker/jobs/5/stage", FakeReply::json(500, QJsonObject{}));
        w.pane->selectStage(QStringLiteral("applied"));
        w.settle();
        QCOMPARE(statusSpy.count(), 1);
    }

    // The job's status changed outside the tracker (the command palette, the co-pilot):
    // while the pane is shown, a final change naming its job reloads its detail and
    // timeline, and the pills show the new stage. An optimistic change, another job's, one
    // naming no job, or any once the pane is gone reload nothing.
    void statusChangesElsewhereReloadThePane_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("jobId");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("reloads");
        QTest::newRow("final, its job") << "final" << qint64(5) << true << 1;
        QTest::newRow("final, another job") << "final" << qint64(6) << true << 0;
        QTest::newRow("optimistic") << "optimistic" << qint64(5) << true << 0;
        QTest::newRow("naming no job") << "counts only" << qint64(5) << true << 0;
        QTest::newRow("final, pane gone") << "final" << qint64(5) << false << 0;
    }
    void statusChangesElsewhereReloadThePane()
    {
        QFETCH(QString, change);
        QFETCH(qint64, jobId);
        QFETCH(bool, shown);
        QFETCH(int, reloads);
        DetailWorld w(5, QStringLiteral("backlog"));
        w.route(5, QStringLiteral("applied"));
        if (!shown)
            w.pane->disappear();
        if (change == u"counts only")
            emit AppEvents::shared().pelloraJobStatusDidChange({});
        else
            JobStatusEvents::post(jobId, JobAction::ConfirmApplied, JobUserStatus::AppliedConfirmed, change == u"optimistic");
        w.settle();
        QCoreApplication::processEvents();
        QCOMPARE(w.loads(5, "detail"), 1 + reloads);
        QCOMPARE(w.loads(5, "timeline"), 1 + reloads);
        QCOMPARE(w.selectedStages(), QStringList{reloads ? "applied" : "backlog"});
    }

    // Of two loads of the same job, the older answer arriving last does not put back what
    // the newer one showed (the stage back from applied to backlog, fewer notes).
    void aLateAnswerForTheSameJobIsDropped()
    {
        DetailWorld w(5, QStringLiteral("backlog"));
        const QString detail = QStringLiteral("/api/roleseek/tracker/jobs/5/detail");
        QJsonObject old = detailJson(5, "backlog");
        old.insert("notes", QJsonArray{QJsonObject{{"id", 1}, {"note_text", "one"}}});
        QJsonObject fresh = detailJson(5, "applied");
        fresh.insert("notes", QJsonArray{QJsonObject{{"id", 1}, {"note_text", "one"}}, QJsonObject{{"id", 2}, {"note_text", "two"}}});
        w.client.backend.enqueue("GET", detail, FakeReply::json(200, old).heldUntil("old"));
        w.client.backend.enqueue("GET", detail, FakeReply::json(200, fresh));
        Pending<void> first(w.pane->loadAll());
        QTRY_COMPARE(w.client.backend.heldReplyCount("old"), 1);
        Pending<void> second(w.pane->loadAll());
        second.result();
        QCOMPARE(w.selectedStages(), QStringList{"applied"});
        QCOMPARE(w.pane->notes()->notes().size(), 2);
        w.client.backend.releaseGate("old");
        first.result();
        QCOMPARE(w.selectedStages(), QStringList{"applied"});
        QCOMPARE(w.pane->notes()->notes().size(), 2);
    }

    // A new job's skeleton shows while its own requests run, not while the previous job's do.
    void theTimelineSkeletonFollowsTheShownJobOnly()
    {
        DetailWorld w(5);
        w.client.backend.enqueue("GET", "/api/roleseek/tracker/jobs/5/timeline",
                                 FakeReply::json(200, eventsJson({"late"})).heldUntil("slow"));
        Pending<void> slow(w.pane->loadAll());
        QTRY_COMPARE(w.client.backend.heldReplyCount("slow"), 1);
        QVERIFY(w.pane->isLoadingTimeline());
        w.route(6, QStringLiteral("applied"));
        w.pane->setJobId(6);
        QTRY_VERIFY(w.pane->hasJob());
        QTRY_VERIFY(!w.pane->isLoadingTimeline());
        QCOMPARE(w.pane->timelineEvents().size(), 1);
        w.client.backend.releaseGate("slow");
        slow.result();
        QCOMPARE(w.pane->job()->id, 6);
        QVERIFY(!w.pane->isLoadingTimeline());
    }

    // A note typed for one job stays that job's draft while another job is shown, and text
    // typed while a save runs outlives the save.
    void noteDraftsStayWithTheirJob()
    {
        DetailWorld w(5);
        w.route(6, QStringLiteral("backlog"));
        TrackerNotesEditor *notes = w.pane->notes();
        w.client.backend.enqueue("POST", "/api/roleseek/tracker/jobs/5/note", FakeReply::json(500, QJsonObject{}));
        notes->setNewNoteText(QStringLiteral("Call Dana on Monday"));
        notes->submit();
        spinUntil([&] { return !notes->isCreating(); });
        QVERIFY(!notes->failureMessage().isEmpty());
        QCOMPARE(notes->newNoteText(), QStringLiteral("Call Dana on Monday"));
        w.settle();

        w.pane->setJobId(6);
        w.settle();
        QVERIFY(notes->newNoteText().isEmpty());
        notes->setNewNoteText(QStringLiteral("Other job"));
        w.pane->setJobId(5);
        w.settle();
        QCOMPARE(notes->newNoteText(), QStringLiteral("Call Dana on Monday"));
        w.pane->setJobId(6);
        w.settle();
        QCOMPARE(notes->newNoteText(), QStringLiteral("Other job"));

        // Typing on while the save runs: the accepted text goes, the newer text stays.
        w.client.backend.enqueue("POST", "/api/roleseek/tracker/jobs/6/note",
                                 FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("save"));
        notes->submit();
        QTRY_COMPARE(w.client.backend.heldReplyCount("save"), 1);
        notes->setNewNoteText(QStringLiteral("Other job, and more"));
        w.client.backend.releaseGate("save");
        spinUntil([&] { return !notes->isCreating(); });
        QCOMPARE(notes->newNoteText(), QStringLiteral("Other job, and more"));
        w.settle();

        // A save accepted after its job was left drops that job's draft.
        notes->setNewNoteText(QStringLiteral("Sent"));
        w.client.backend.enqueue("POST", "/api/roleseek/tracker/jobs/6/note",
                                 FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("away"));
        notes->submit();
        QTRY_COMPARE(w.client.backend.heldReplyCount("away"), 1);
        w.pane->setJobId(5);
        w.client.backend.releaseGate("away");
        QTRY_COMPARE(w.client.backend.heldReplyCount("away"), 0);
        w.settle();
        w.pane->setJobId(6);
        w.settle();
        QTRY_VERIFY(notes->newNoteText().isEmpty());
    }

    // A note's save refused or cut off while another job is shown says so when its job
    // opens again, beside the text kept as typed; the next send that goes through clears it.
    void aNoteRefusedWhileAwaySaysSoOnTheWayBack_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("new note, server error") << false << FakeReply::json(500, QJsonObject{});
        QTest::newRow("new note, connection dropped") << false << FakeReply::dropConnection();
        QTest::newRow("edit, refused")
            << true << FakeReply::json(409, QJsonObject{{"success", false}, {"error", "Note was changed elsewhere"}});
    }
    void aNoteRefusedWhileAwaySaysSoOnTheWayBack()
    {
        QFETCH(bool, edit);
        QFETCH(FakeReply, reply);
        DetailWorld w(5);
        w.route(6, QStringLiteral("backlog"));
        TrackerNotesEditor *notes = w.pane->notes();
        const QString method = edit ? QStringLiteral("PATCH") : QStringLiteral("POST");
        const QString path = edit ? QStringLiteral("/api/roleseek/tracker/notes/41")
                                  : QStringLiteral("/api/roleseek/tracker/jobs/5/note");
        w.client.backend.enqueue(method, path, reply.heldUntil("save"));
        if (edit) {
            notes->setNotes({TrackerNote{41, QStringLiteral("Old note"), std::nullopt, std::nullopt}});
            notes->beginEdit(41);
            notes->setEditingText(QStringLiteral("Call Dana on Monday"));
            notes->saveEdit();
        } else {
            notes->setNewNoteText(QStringLiteral("Call Dana on Monday"));
            notes->submit();
        }
        QTRY_COMPARE(w.client.backend.heldReplyCount("save"), 1);
        w.pane->setJobId(6);
        w.settle();
        QVERIFY(!w.pane->viewModel().errorMessage());
        w.client.backend.releaseGate("save");
        spinUntil([&] { return w.pane->viewModel().errorMessage().has_value(); });
        w.settle();
        QVERIFY(notes->failureMessage().isEmpty());

        w.pane->setJobId(5);
        w.settle();
        QCOMPARE(edit ? notes->editingText() : notes->newNoteText(), QStringLiteral("Call Dana on Monday"));
        QVERIFY(!notes->failureMessage().isEmpty());
        if (edit)
            QCOMPARE(notes->failureMessage(), QStringLiteral("Note was changed elsewhere"));

        w.client.backend.enqueue(method, path, FakeReply::json(200, QJsonObject{{"success", true}}));
        if (edit) {
            notes->setNotes({TrackerNote{41, QStringLiteral("Old note"), std::nullopt, std::nullopt}});
            notes->saveEdit();
        } else {
            notes->submit();
        }
        QTRY_COMPARE(w.client.backend.requestCount(method, path), 2);
        QTRY_VERIFY(notes->failureMessage().isEmpty());
        w.settle();
    }

    // A note's write still on its way when its job is left and opened again is not sent a
    // second time: the draft comes back, but its send waits for the first answer; the same
    // for a note being deleted.
    void aNoteOnItsWayIsNotSentAgainAfterTheJobIsLeft()
    {
        DetailWorld w(5);
        w.route(6, QStringLiteral("backlog"));
        QJsonObject withNote = detailJson(5, QStringLiteral("backlog"));
        withNote.insert("notes", QJsonArray{QJsonObject{{"id", 41}, {"note_text", "Old note"}}});
        w.client.backend.on("GET", "/api/roleseek/tracker/jobs/5/detail", FakeReply::json(200, withNote));
        w.pane->setJobId(6);
        w.settle();
        w.pane->setJobId(5);
        w.settle();
        TrackerNotesEditor *notes = w.pane->notes();
        QTRY_COMPARE(notes->notes().size(), 1);

        const QString notePath = QStringLiteral("/api/roleseek/tracker/jobs/5/note");
        const QString deletePath = QStringLiteral("/api/roleseek/tracker/notes/41");
        w.client.backend.enqueue("POST", notePath, FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("write"));
        w.client.backend.enqueue("DELETE", deletePath, FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("write"));
        notes->setNewNoteText(QStringLiteral("Sent once"));
        notes->submit();
        notes->remove(41);
        QTRY_COMPARE(w.client.backend.heldReplyCount("write"), 2);

        w.pane->setJobId(6);
        w.settle();
        QVERIFY(!notes->isCreating());
        // What a binding to isCreating reads at each notice: the last one is the job shown.
        QList<bool> heard;
        connect(notes, &TrackerNotesEditor::busyChanged, this, [&] { heard.append(notes->isCreating()); });
        w.pane->setJobId(5);
        w.settle();
        QVERIFY(!heard.isEmpty() && heard.constLast());
        QCOMPARE(notes->newNoteText(), QStringLiteral("Sent once"));
        QVERIFY(notes->isCreating());
        QVERIFY(!notes->canSubmit());
        notes->submit();
        notes->remove(41);
        QTest::qWait(0);
        QCOMPARE(w.client.backend.requestCount("POST", notePath), 1);
        QCOMPARE(w.client.backend.requestCount("DELETE", deletePath), 1);

        // The answers reach the job shown again: the sent text goes, the send is free again.
        w.client.backend.releaseGate("write");
        spinUntil([&] { return !notes->isCreating(); });
        QTRY_VERIFY(notes->newNoteText().isEmpty());
        QVERIFY(notes->failureMessage().isEmpty());
    }

    // A stage move still on its way keeps the pills off for its job until its answer and
    // reload: leaving the job and coming back, or the pane shown again, does not let a
    // second press send the move again. Another job's pills are free meanwhile.
    void aStageMoveOnItsWayIsNotSentAgain()
    {
        DetailWorld w(5);
        w.route(6, QStringLiteral("backlog"));
        w.client.backend.on("GET", "/api/roleseek/tracker/jobs", FakeReply::json(200, trackerPageJson({})));
        const QString movePath = QStringLiteral("/api/roleseek/tracker/jobs/5/stage");
        w.client.backend.enqueue("POST", movePath, FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("move"));
        w.pane->selectStage(QStringLiteral("applied"));
        QTRY_COMPARE(w.client.backend.heldReplyCount("move"), 1);
        const auto loaded = [&] { spinUntil([&] { return !w.pane->isLoadingTimeline(); }); };

        w.pane->setJobId(6);
        loaded();
        QVERIFY(!w.pane->isUpdatingStage());
        w.pane->setJobId(5);
        loaded();
        QVERIFY(w.pane->isUpdatingStage());
        w.pane->selectStage(QStringLiteral("applied"));
        w.pane->disappear();
        w.pane->appear();
        loaded();
        QVERIFY(w.pane->isUpdatingStage());
        w.pane->selectStage(QStringLiteral("discarded"));
        QTest::qWait(0);
        QCOMPARE(w.client.backend.requestCount("POST", movePath), 1);

        const int detailLoads = w.loads(5, "detail");
        w.route(5, QStringLiteral("applied"));
        w.client.backend.releaseGate("move");
        w.settle();
        QCOMPARE(w.loads(5, "detail"), detailLoads + 1);
        QCOMPARE(w.selectedStages(), QStringList{"applied"});
        QCOMPARE(w.client.backend.requestCount("POST", movePath), 1);
    }

    // A reminder's create or change still on its way when its job is left and opened again
    // is not sent a second time: Create, or the reminder's buttons, stay off until its
    // answer. A form typed meanwhile for another reminder outlives that answer.
    void aReminderOnItsWayIsNotSentAgainAfterTheJobIsLeft_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("create") << true;
        QTest::newRow("mark done") << false;
    }
    void aReminderOnItsWayIsNotSentAgainAfterTheJobIsLeft()
    {
        QFETCH(bool, create);
        DetailWorld w(5);
        w.route(6, QStringLiteral("backlog"));
        const QString detailPath = QStringLiteral("/api/roleseek/tracker/jobs/5/detail");
        w.client.backend.on("GET", detailPath, FakeReply::json(200, detailJson(5, "backlog", {reminderJson(31, "pending")})));
        w.pane->setJobId(6);
        w.settle();
        w.pane->setJobId(5);
        w.settle();
        TrackerRemindersEditor *editor = w.pane->reminders();
        QCOMPARE(editor->reminders().size(), 1);
        const auto busy = [&] {
            return create ? editor->isCreating() : editor->reminderRows().value(0).value("busy").toBool();
        };
        const auto act = [&](const QString &title) {
            if (create) {
                editor->openForm();
                editor->setNewTitle(title);
                editor->create();
            } else {
                editor->markDone(31);
            }
        };

        const QString method = create ? QStringLiteral("POST") : QStringLiteral("PATCH");
        const QString path = create ? QStringLiteral("/api/roleseek/tracker/jobs/5/reminders")
                                    : QStringLiteral("/api/roleseek/tracker/reminders/31");
        w.client.backend.enqueue(method, path, FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("write"));
        act(QStringLiteral("Call back"));
        QTRY_COMPARE(w.client.backend.heldReplyCount("write"), 1);
        QVERIFY(busy());

        w.pane->setJobId(6);
        w.settle();
        QVERIFY(!editor->isCreating());
        // What a binding to isCreating reads at each notice: the last one is the job shown.
        QList<bool> heard;
        connect(editor, &TrackerRemindersEditor::formChanged, this, [&] { heard.append(editor->isCreating()); });
        w.pane->setJobId(5);
        w.settle();
        QCOMPARE(editor->reminders().size(), 1);
        QVERIFY(busy());
        if (create)
            QVERIFY(!heard.isEmpty() && heard.constLast());
        act(QStringLiteral("Another"));
        QTest::qWait(0);
        QCOMPARE(w.client.backend.requestCount(method, path), 1);

        // The answer reaches the job shown again: the control is free once reloaded.
        const int detailLoads = w.loads(5, "detail");
        w.client.backend.releaseGate("write");
        spinUntil([&] { return !busy(); });
        QTRY_COMPARE(w.loads(5, "detail"), detailLoads + 1);
        QVERIFY(editor->failureMessage().isEmpty());
        if (create) {
            QVERIFY(editor->isFormOpen());
            QCOMPARE(editor->newTitle(), QStringLiteral("Another"));
        }
        w.settle();
        QCOMPARE(w.client.backend.requestCount(method, path), 1);
    }

    // An open reminder form is its job's draft: another job shown meanwhile, and a create
    // answered while it is, leave it as typed for the way back. A refusal says so there and
    // Create sends it again; an accepted reminder takes the form away.
    void aReminderFormStaysWithItsJob_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("not sent") << false << FakeReply::empty(500) << QString();
        QTest::newRow("refused")
            << true << FakeReply::json(422, QJsonObject{{"success", false}, {"error", "Due date is too far out"}})
            << QStringLiteral("Due date is too far out");
        QTest::newRow("server error") << true << FakeReply::json(500, QJsonObject{}) << QStringLiteral("*");
        QTest::newRow("connection dropped") << true << FakeReply::dropConnection() << QStringLiteral("*");
        QTest::newRow("accepted") << true << FakeReply::json(200, QJsonObject{{"success", true}}) << QString();
    }
    void aReminderFormStaysWithItsJob()
    {
        QFETCH(bool, sent);
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        DetailWorld w(5);
        w.route(6, QStringLiteral("backlog"));
        TrackerRemindersEditor *editor = w.pane->reminders();
        const QString path = QStringLiteral("/api/roleseek/tracker/jobs/5/reminders");
        const QDateTime due = w.clock.now().addDays(3);
        editor->openForm();
        editor->setNewTitle(QStringLiteral("Follow up with Dana"));
        editor->setNewDueDate(due);
        if (sent) {
            w.client.backend.enqueue("POST", path, reply.heldUntil("create"));
            editor->create();
            QTRY_COMPARE(w.client.backend.heldReplyCount("create"), 1);
        }
        w.pane->setJobId(6);
        w.settle();
        QVERIFY(!editor->isFormOpen());
        QVERIFY(editor->newTitle().isEmpty());
        if (sent) {
            // The answer is taken while job 6 is shown.
            w.client.backend.releaseGate("create");
            spinUntil([&] {
                return w.pane->viewModel().errorMessage().has_value()
                    || !w.client.eventsNamed("tracker_reminder_set").isEmpty();
            });
            w.settle();
        }
        QVERIFY(editor->failureMessage().isEmpty());

        w.pane->setJobId(5);
        w.settle();
        const bool accepted = sent && message.isEmpty();
        QCOMPARE(editor->isFormOpen(), !accepted);
        if (accepted) {
            QVERIFY(editor->newTitle().isEmpty());
            return;
        }
        QCOMPARE(editor->newTitle(), QStringLiteral("Follow up with Dana"));
        QCOMPARE(editor->newDueDate(), due);
        if (message == u"*")
            QVERIFY(!editor->failureMessage().isEmpty());
        else
            QCOMPARE(editor->failureMessage(), message);

        // Create sends the kept form once more, as a new request; its success clears all.
        w.client.backend.enqueue("POST", path, FakeReply::json(200, QJsonObject{{"success", true}}));
        editor->create();
        spinUntil([&] { return !editor->isCreating(); });
        QCOMPARE(w.client.backend.requestCount("POST", path), sent ? 2 : 1);
        const QList<RecordedRequest> creates = w.client.backend.requests("POST", path);
        if (sent)
            QVERIFY(creates[0].header("X-Request-Id") != creates[1].header("X-Request-Id"));
        QCOMPARE(creates.last().jsonObject().value("title").toString(), QStringLiteral("Follow up with Dana"));
        QVERIFY(!editor->isFormOpen());
        QVERIFY(editor->failureMessage().isEmpty());
        w.settle();
    }

    // A change the server has taken keeps its control off until the reload shows it done:
    // a second click while the reload runs sends nothing (marking a reminder done, deleting
    // a note).
    void aChangeIsNotSentAgainWhileItsReloadRuns_data()
    {
        QTest::addColumn<bool>("reminder");
        QTest::newRow("mark a reminder done") << true;
        QTest::newRow("delete a note") << false;
    }
    void aChangeIsNotSentAgainWhileItsReloadRuns()
    {
        QFETCH(bool, reminder);
        DetailWorld w(5);
        const QString detailPath = QStringLiteral("/api/roleseek/tracker/jobs/5/detail");
        QJsonObject before = detailJson(5, "backlog", {reminderJson(31, "pending")});
        before.insert("notes", QJsonArray{QJsonObject{{"id", 41}, {"note_text", "Old note"}}});
        w.client.backend.on("GET", detailPath, FakeReply::json(200, before));
        await(w.pane->loadAll());
        QJsonObject after = detailJson(5, "backlog", {reminderJson(31, reminder ? "done" : "pending")});
        if (reminder)
            after.insert("notes", before.value("notes"));
        w.client.backend.enqueue("GET", detailPath, FakeReply::json(200, after).heldUntil("reload"));

        TrackerRemindersEditor *reminders = w.pane->reminders();
        TrackerNotesEditor *notes = w.pane->notes();
        const QString method = reminder ? QStringLiteral("PATCH") : QStringLiteral("DELETE");
        const QString path = reminder ? QStringLiteral("/api/roleseek/tracker/reminders/31")
                                      : QStringLiteral("/api/roleseek/tracker/notes/41");
        const auto busy = [&] {
            return reminder ? reminders->reminderRows().value(0).value("busy").toBool()
                            : notes->noteRows().value(0).value("busy").toBool();
        };
        const auto act = [&] { reminder ? reminders->markDone(31) : notes->remove(41); };
        w.client.backend.on(method, path, FakeReply::json(200, QJsonObject{{"success", true}}));
        act();
        QTRY_COMPARE(w.client.backend.heldReplyCount("reload"), 1);
        QVERIFY(busy());
        act();
        QTest::qWait(0);
        QCOMPARE(w.client.backend.requestCount(method, path), 1);

        w.client.backend.releaseGate("reload");
        spinUntil([&] { return !busy(); });
        w.settle();
        QCOMPARE(w.client.backend.requestCount(method, path), 1);
        QVERIFY(reminders->failureMessage().isEmpty());
        QVERIFY(notes->failureMessage().isEmpty());
        if (reminder)
            QCOMPARE(reminders->reminders().first().status, QStringLiteral("done"));
        else
            QVERIFY(notes->notes().isEmpty());
    }

    // The form's due time is a day from the moment it opens, and Create never sends a time
    // the clock has passed.
    void reminderDueTimesNeverLieInThePast()
    {
        DetailWorld w(5);
        TrackerRemindersEditor *editor = w.pane->reminders();
        w.client.backend.on("POST", "/api/roleseek/tracker/jobs/5/reminders", FakeReply::json(200, QJsonObject{{"success", true}}));
        w.clock.advance(std::chrono::hours(72));
        editor->openForm();
        QCOMPARE(editor->newDueDate(), w.clock.now().addDays(1));
        w.clock.advance(std::chrono::hours(30));
        editor->create();
        spinUntil([&] { return !editor->isCreating(); });
        const QString sent = w.client.backend.requests("POST", "/api/roleseek/tracker/jobs/5/reminders").first().jsonObject().value("dueAt").toString();
        const QDateTime due = QDateTime::fromString(sent, Qt::ISODate);
        QVERIFY2(due.isValid(), qPrintable(sent));
        QVERIFY2(due >= w.clock.now().addSecs(-1), qPrintable(sent));
        w.settle();
    }

    // Cancelling the form keeps the due time the user picked, and opening it again shows
    // that time (or the present, once the clock has passed it); with nothing picked the
    // form opens a day ahead.
    void cancellingKeepsThePickedDueTime_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<int>("hoursShut");
        QTest::addColumn<QString>("shown");
        QTest::newRow("picked, opened again soon") << true << 1 << "picked";
        QTest::newRow("picked, passed while shut") << true << 24 * 5 << "now";
        QTest::newRow("nothing picked") << false << 30 << "a day ahead";
    }
    void cancellingKeepsThePickedDueTime()
    {
        QFETCH(bool, picked);
        QFETCH(int, hoursShut);
        QFETCH(QString, shown);
        DetailWorld w(5);
        TrackerRemindersEditor *editor = w.pane->reminders();
        editor->openForm();
        const QDate day = w.clock.now().toLocalTime().date().addDays(3);
        if (picked) {
            editor->setNewDueDay(int(day.toJulianDay()));
            editor->setNewDueHour(10);
            editor->setNewDueMinute(15);
        }
        editor->setNewTitle(QStringLiteral("Call back"));
        editor->cancelForm();
        QVERIFY(!editor->isFormOpen());
        QVERIFY(editor->newTitle().isEmpty());
        w.clock.advance(std::chrono::hours(hoursShut));
        editor->openForm();
        const QDateTime expected = shown == u"picked" ? QDateTime(day, QTime(10, 15), Qt::LocalTime)
            : shown == u"now"                         ? w.clock.now()
                                                      : w.clock.now().addDays(1);
        QCOMPARE(editor->newDueDate(), expected);
    }

    // The picker's day, hour and minute each set their part of the due time and keep the
    // others; the minute is any minute; nothing before the present is taken, and a refused
    // value is told again so the field that showed it shows the bound.
    void duePickerFieldsSetTheirPart()
    {
        DetailWorld w(5);
        TrackerRemindersEditor *editor = w.pane->reminders();
        editor->openForm();
        const QDate day = w.clock.now().toLocalTime().date().addDays(40);
        editor->setNewDueDay(int(day.toJulianDay()));
        editor->setNewDueHour(9);
        editor->setNewDueMinute(37);
        QCOMPARE(editor->newDueDate(), QDateTime(day, QTime(9, 37), Qt::LocalTime));
        editor->setNewDueHour(17);
        QCOMPARE(editor->newDueDate(), QDateTime(day, QTime(17, 37), Qt::LocalTime));
        editor->setNewDueDay(int(day.toJulianDay()) + 1);
        QCOMPARE(editor->newDueDate(), QDateTime(day.addDays(1), QTime(17, 37), Qt::LocalTime));

        editor->setNewDueDay(editor->earliestDueDay() - 1);
        QCOMPARE(editor->newDueDate(), w.clock.now());
        QSignalSpy told(editor, &TrackerRemindersEditor::formChanged);
        editor->setNewDueDay(editor->earliestDueDay() - 1);
        editor->setNewDueMinute(60);
        QCOMPARE(editor->newDueDate(), w.clock.now());
        QCOMPARE(told.count(), 2);
    }

    void dueDayTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("day");
        QTest::newRow("as shown") << "Sun, May 4, 2031" << QDate(2031, 5, 4);
        QTest::newRow("without the weekday") << "May 4, 2031" << QDate(2031, 5, 4);
        QTest::newRow("no comma") << "May 4 2031" << QDate(2031, 5, 4);
        QTest::newRow("day first") << "4 May 2031" << QDate(2031, 5, 4);
        QTest::newRow("ISO") << " 2031-05-04 " << QDate(2031, 5, 4);
        QTest::newRow("words") << "next week" << QDate();
        QTest::newRow("no such day") << "2031-02-30" << QDate();
    }
    void dueDayTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, day);
        DetailWorld w(5);
        TrackerRemindersEditor *editor = w.pane->reminders();
        QCOMPARE(editor->dueDayFromText(typed), day.isValid() ? int(day.toJulianDay()) : -1);
        if (day.isValid())
            QCOMPARE(editor->dueDayFromText(editor->dueDayText(int(day.toJulianDay()))), int(day.toJulianDay()));
    }

    // A step of the day field keeps the local time of day across a daylight-saving change.
    void aDayStepKeepsTheLocalTimeAcrossDaylightSaving()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // Noon in Berlin on the Saturday before the clocks go forward.
        ManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(11, 0), Qt::UTC));
        TrackerFixture f;
        TrackerRemindersEditor editor(*f.model, clock, [] { return noRefresh(); });
        editor.openForm();
        const QDateTime tomorrow = editor.newDueDate().toLocalTime();
        editor.setNewDueDay(editor.newDueDay() + 1);
        const QDateTime later = editor.newDueDate().toLocalTime();
        editor.setNewDueDay(editor.newDueDay() - 1);
        const QDateTime back = editor.newDueDate().toLocalTime();
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        QCOMPARE(tomorrow.date(), QDate(2026, 3, 29));
        QCOMPARE(tomorrow.time(), QTime(12, 0));
        QCOMPARE(later.date(), QDate(2026, 3, 30));
        QCOMPARE(later.time(), QTime(12, 0));
        QCOMPARE(back.date(), QDate(2026, 3, 29));
        QCOMPARE(back.time(), QTime(12, 0));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestTrackerDetail)
#include "tst_trackerdetail.moc"
