#include "harness/TestRegistry.h"
#include "tracker/TrackerDetailController.h"
#include "tracker/TrackerFixture.h"

#include <QTest>

namespace {

QJsonObject detailJson(qint64 id, const QString &stage, const QJsonArray &reminders = {})
{
    return QJsonObject{{"success", true},
                       {"job", trackerJobJson(id, QStringLiteral("Role %1").arg(id), "Acme", stage)},
                       {"notes", QJsonArray{}},
                       {"reminders", reminders}};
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
    QStringList selectedStages() const
    {
        QStringList out;
        for (const QVariant &option : pane->stageOptions()) {
            if (option.toMap().value("selected").toBool())
                out.append(option.toMap().value("stage").toString());
        }
        return out;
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
};

PELLORA_TEST_GUILESS_MAIN(TestTrackerDetail)
#include "tst_trackerdetail.moc"
