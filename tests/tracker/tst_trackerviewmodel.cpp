#include "harness/TestRegistry.h"
#include "tracker/TrackerFixture.h"

#include "core/AppEvents.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QStringList titlesOf(const QList<TrackerJob> &jobs)
{
    QStringList out;
    for (const TrackerJob &job : jobs)
        out.append(job.title);
    return out;
}

} // namespace

class TestTrackerViewModel : public QObject
{
    Q_OBJECT

private slots:
    void searchFiltersLocally_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("empty keeps all") << "" << QStringList{"Product  Lead", "Ops Analyst", "Designer"};
        QTest::newRow("capitals match mixed case company") << "NORTH" << QStringList{"Ops Analyst"};
        QTest::newRow("title first") << "lead" << QStringList{"Product  Lead"};
        QTest::newRow("two spaces are literal") << "  " << QStringList{"Product  Lead"};
        QTest::newRow("accents are not folded") << "cafe" << QStringList{};
    }
    void searchFiltersLocally()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, titles);
        TrackerFixture f;
        f.client.backend.on("GET", "/api/roleseek/tracker/jobs",
                            FakeReply::json(200, trackerPageJson({trackerJobJson(1, "Product  Lead", "Acme"),
                                                                  trackerJobJson(2, "Ops Analyst", "NorthWind"),
                                                                  trackerJobJson(3, "Designer", "Café Co")})));
        await(f.model->loadJobs());
        f.model->setSearchText(search);
        QCOMPARE(titlesOf(f.model->filteredJobs()), titles);
    }

    void stageLoad_data()
    {
        QTest::addColumn<std::optional<TrackerStageFilter>>("stage");
        QTest::addColumn<QString>("sentStage");
        QTest::addColumn<QString>("reportedStage");
        QTest::newRow("no stage loads all") << std::optional<TrackerStageFilter>() << "all" << "all";
        QTest::newRow("in progress") << std::optional(TrackerStageFilter::InProgress) << "backlog" << "in_progress";
        QTest::newRow("offers") << std::optional(TrackerStageFilter::Offers) << "offers" << "offers";
    }
    void stageLoad()
    {
        QFETCH(std::optional<TrackerStageFilter>, stage);
        QFETCH(QString, sentStage);
        QFETCH(QString, reportedStage);
        TrackerFixture f;
        f.client.backend.on("GET", "/api/roleseek/tracker/jobs",
                            FakeReply::json(200, trackerPageJson({trackerJobJson(4, "A", "B"), trackerJobJson(9, "C", "D")})));
        f.model->setSearchText(QStringLiteral("  "));
        await(f.model->loadJobs(stage));
        const RecordedRequest sent = f.client.backend.lastRequest();
        QCOMPARE(sent.queryValue("stage"), sentStage);
        QVERIFY(!sent.query.hasQueryItem("search")); // two spaces send no search
        QCOMPARE(sent.queryValue("sort"), QStringLiteral("updated_desc"));
        QCOMPARE(TrackerStageFilters::rawValue(f.model->currentStage()), reportedStage);
        const auto viewed = f.client.eventsNamed("tracker_viewed");
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed.first().properties.value("stage").toString(), reportedStage);
        QCOMPARE(viewed.first().properties.value("result_count").toInt(), 2);
        QCOMPARE(f.prefetches.size(), 1);
        QCOMPARE(f.prefetches.first().ids, (QList<qint64>{4, 9}));
        QCOMPARE(f.prefetches.first().limit, 6);
        QVERIFY(!f.model->isLoading());
    }

    void loadFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("declared failure without text")
            << FakeReply::json(200, QJsonObject{{"success", false}}) << "Failed to load tracker jobs";
        QTest::newRow("declared failure with text")
            << FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Tracker paused"}}) << "Tracker paused";
        QTest::newRow("undecodable page") << FakeReply::json(200, QJsonObject{{"jobs", QJsonArray{}}})
                                          << APIError::decodingError().errorDescription();
    }
    void loadFailures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        TrackerFixture f;
        f.client.backend.enqueue("GET", "/api/roleseek/tracker/jobs", FakeReply::json(200, trackerPageJson({trackerJobJson(1, "Kept", "Co")})));
        await(f.model->loadJobs(TrackerStageFilter::Applied));
        f.client.backend.enqueue("GET", "/api/roleseek/tracker/jobs", reply);
        await(f.model->loadJobs(TrackerStageFilter::Discarded));
        QCOMPARE(f.model->errorMessageText(), message);
        QCOMPARE(titlesOf(f.model->jobs()), QStringList{"Kept"});
        QCOMPARE(f.model->currentStage(), TrackerStageFilter::Applied);
        QCOMPARE(f.client.eventsNamed("tracker_viewed").size(), 1);
        // The next load starts by clearing the message.
        f.client.backend.enqueue("GET", "/api/roleseek/tracker/jobs", FakeReply::json(200, trackerPageJson({})));
        await(f.model->loadJobs());
        QVERIFY(!f.model->hasError());
        QCOMPARE(f.client.eventsNamed("tracker_viewed").last().properties.value("result_count").toInt(), 0);
        QCOMPARE(f.prefetches.size(), 1); // none for an empty page
    }

    void focusLoad()
    {
        TrackerFixture f;
        const QJsonObject item{{"type", "stale"}, {"priority", 1}, {"reason", "No reply"},
                               {"job", QJsonObject{{"id", 12}, {"title", "T"}, {"company_name", "C"}}}};
        f.client.backend.on("GET", "/api/roleseek/tracker/focus",
                            FakeReply::json(200, QJsonObject{{"success", true}, {"items", QJsonArray{item, item}}}));
        f.model->setSearchText(QStringLiteral("x"));
        await(f.model->loadFocus());
        QCOMPARE(f.client.backend.lastRequest().queryValue("limit"), QStringLiteral("40"));
        QCOMPARE(f.model->focusItems().size(), 2);
        QCOMPARE(f.model->searchText(), QStringLiteral("x"));
        QCOMPARE(f.client.eventsNamed("tracker_viewed").first().properties.value("stage").toString(), QStringLiteral("focus"));
        QCOMPARE(f.prefetches.first().limit, 4);
        f.client.backend.on("GET", "/api/roleseek/tracker/focus", FakeReply::json(200, QJsonObject{{"success", false}}));
        await(f.model->loadFocus());
        QCOMPARE(f.model->errorMessageText(), QStringLiteral("Failed to load focus queue"));
        QCOMPARE(f.model->focusItems().size(), 2);
    }

    // A load cancelled by its caller applies nothing and reports nothing.
    void cancelledLoadIsNotAnError()
    {
        TrackerFixture f;
        f.client.backend.on("GET", "/api/roleseek/tracker/jobs", FakeReply::json(500, QJsonObject{}));
        CancellationToken token;
        Pending<void> load(f.model->loadJobs(TrackerStageFilter::Applied, token));
        QVERIFY(f.model->isLoading());
        token.cancel();
        load.result();
        QVERIFY(!f.model->hasError());
        QVERIFY(!f.model->isLoading());
    }

    // An older load that fails after a newer one brought rows does not hide them.
    void supersededFailureIsDropped()
    {
        TrackerFixture f;
        f.client.backend.closeGate("slow");
        f.client.backend.enqueue("GET", "/api/roleseek/tracker/jobs", FakeReply::json(500, QJsonObject{}).heldUntil("slow"));
        f.client.backend.enqueue("GET", "/api/roleseek/tracker/jobs", FakeReply::json(200, trackerPageJson({trackerJobJson(1, "Fresh", "Co")})));
        Pending<void> older(f.model->loadJobs(TrackerStageFilter::Backlog));
        QVERIFY(f.client.backend.waitForRequestCount(1));
        Pending<void> newer(f.model->loadJobs(TrackerStageFilter::Backlog));
        newer.result();
        QVERIFY(f.model->isLoading()); // the older one still runs
        f.client.backend.releaseGate("slow");
        older.result();
        QCOMPARE(titlesOf(f.model->jobs()), QStringList{"Fresh"});
        QVERIFY(!f.model->hasError());
        QVERIFY(!f.model->isLoading());
    }

    // An older load that fails while a newer one is still under way says nothing: the
    // newer one answers for the list, and its rows never come up under the old error.
    void earlyFailureOfAnOlderLoadWaitsForTheNewer_data()
    {
        QTest::addColumn<bool>("newerFails");
        QTest::newRow("newer brings rows") << false;
        QTest::newRow("newer fails too") << true;
    }
    void earlyFailureOfAnOlderLoadWaitsForTheNewer()
    {
        QFETCH(bool, newerFails);
        TrackerFixture f;
        f.client.backend.enqueue("GET", "/api/roleseek/tracker/jobs", FakeReply::json(500, QJsonObject{}).heldUntil("older"));
        const FakeReply newerReply = newerFails ? FakeReply::json(500, QJsonObject{})
                                                : FakeReply::json(200, trackerPageJson({trackerJobJson(1, "Fresh", "Co")}));
        f.client.backend.enqueue("GET", "/api/roleseek/tracker/jobs", newerReply.heldUntil("newer"));
        Pending<void> older(f.model->loadJobs(TrackerStageFilter::Backlog));
        QVERIFY(f.client.backend.waitForRequestCount(1));
        Pending<void> newer(f.model->loadJobs(TrackerStageFilter::Backlog));
        QVERIFY(f.client.backend.waitForRequestCount(2));
        f.client.backend.releaseGate("older");
        older.result();
        QVERIFY(!f.model->hasError());
        QVERIFY(f.model->isLoading());
        f.client.backend.releaseGate("newer");
        newer.result();
        QCOMPARE(f.model->hasError(), newerFails);
        QCOMPARE(titlesOf(f.model->jobs()), newerFails ? QStringList{} : QStringList{"Fresh"});
        QVERIFY(!f.model->isLoading());
    }

    void moveStage_data()
    {
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::addColumn<QString>("reported");
        QTest::newRow("no reason") << std::optional<QString>() << "";
        QTest::newRow("reason as passed") << std::optional<QString>(QStringLiteral(" far ")) << " far ";
    }
    void moveStage()
    {
        QFETCH(std::optional<QString>, reason);
        QFETCH(QString, reported);
        TrackerFixture f;
        f.client.backend.on("POST", "/api/roleseek/tracker/jobs/5/stage", FakeReply::json(200, QJsonObject{{"success", true}}));
        f.client.backend.on("GET", "/api/roleseek/tracker/jobs", FakeReply::json(200, trackerPageJson({trackerJobJson(5, "A", "B")})));
        await(f.model->moveStage(5, TrackerStageFilter::Discarded, reason));
        const auto changed = f.client.eventsNamed("tracker_stage_changed");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().properties.value("job_id").toLongLong(), 5);
        QCOMPARE(changed.first().properties.value("to_stage").toString(), QStringLiteral("discarded"));
        QCOMPARE(changed.first().properties.value("discard_reason").toString(), reported);
        // A model that never loaded a stage reloads "all", not the target stage.
        QCOMPARE(f.client.backend.lastRequest().queryValue("stage"), QStringLiteral("all"));
        QCOMPARE(f.client.eventsNamed("tracker_viewed").first().properties.value("stage").toString(), QStringLiteral("all"));
        QCOMPARE(f.prefetches.first().limit, 6);
    }

    // A move still on its way when its screen is closed (the user went to another section)
    // tells the tracker screens and the app once the server has taken it, so the folder
    // counts follow; the closed screen reports and reloads nothing.
    void aMoveAnsweredAfterItsScreenIsGoneIsStillTold_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("told");
        QTest::newRow("accepted") << 200 << true << true;
        QTest::newRow("refused") << 200 << false << false;
        QTest::newRow("failed") << 500 << false << false;
    }
    void aMoveAnsweredAfterItsScreenIsGoneIsStillTold()
    {
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(bool, told);
        TrackerFixture f;
        f.client.backend.enqueue("POST", "/api/roleseek/tracker/jobs/5/stage",
                                 FakeReply::json(status, QJsonObject{{"success", success}}).heldUntil("move"));
        QSignalSpy statusChanges(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        QSignalSpy trackerChanges(&f.changes, &TrackerChangeNotifier::trackedJobChanged);
        Pending<bool> move(f.model->moveStage(5, TrackerStageFilter::Applied, std::nullopt));
        QTRY_COMPARE(f.client.backend.heldReplyCount("move"), 1);
        f.model.reset();
        f.client.backend.releaseGate("move");
        const bool accepted = move.result();
        QCoreApplication::processEvents();
        QCOMPARE(statusChanges.count(), told ? 1 : 0);
        if (told)
            QVERIFY(statusChanges.first().first().toMap().isEmpty());
        QCOMPARE(trackerChanges.count(), told ? 1 : 0);
        QCOMPARE(accepted, told);
        QCOMPARE(f.client.backend.requestCount("GET", "/api/roleseek/tracker/jobs"), 0);
        QVERIFY(f.client.eventsNamed("tracker_stage_changed").isEmpty());
    }

    void mutationsReportOutcome_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("create note") << "createNote" << "POST" << "/api/roleseek/tracker/jobs/5/note" << "tracker_note_created"
                                     << QVariantMap{{"job_id", 5}, {"note_length", 3}} << "Failed to create note";
        QTest::newRow("update note") << "updateNote" << "PATCH" << "/api/roleseek/tracker/notes/8" << "tracker_note_updated"
                                     << QVariantMap{{"note_id", 8}, {"note_length", 3}} << "Failed to update note";
        QTest::newRow("delete note") << "deleteNote" << "DELETE" << "/api/roleseek/tracker/notes/8" << "tracker_note_deleted"
                                     << QVariantMap{{"note_id", 8}} << "Failed to delete note";
        QTest::newRow("create reminder") << "createReminder" << "POST" << "/api/roleseek/tracker/jobs/5/reminders"
                                         << "tracker_reminder_set" << QVariantMap{{"job_id", 5}, {"has_title", true}}
                                         << "Failed to create reminder";
        QTest::newRow("update reminder") << "updateReminder" << "PATCH" << "/api/roleseek/tracker/reminders/3"
                                         << "tracker_reminder_updated" << QVariantMap{{"reminder_id", 3}, {"action", "snooze"}}
                                         << "Failed to update reminder";
    }
    void mutationsReportOutcome()
    {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, event);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, fallback);
        TrackerFixture f;
        const auto run = [&]() -> bool {
            const QString text = QStringLiteral("e\u0301ab"); // four code points, three characters
            const QDateTime at = f.clock.now();
            if (operation == u"createNote")
                return await(f.model->createNote(5, text));
            if (operation == u"updateNote")
                return await(f.model->updateNote(8, text));
            if (operation == u"deleteNote")
                return await(f.model->deleteNote(8));
            if (operation == u"createReminder")
                return await(f.model->createReminder(5, at, QStringLiteral("   ")));
            return await(f.model->updateReminder(3, TrackerReminderAction::Snooze, at));
        };
        f.client.backend.enqueue(method, path, FakeReply::json(200, QJsonObject{{"success", true}}));
        QVERIFY(run());
        QCOMPARE(f.client.eventsNamed(event).size(), 1);
        for (auto it = properties.begin(); it != properties.end(); ++it)
            QCOMPARE(f.client.eventsNamed(event).first().properties.value(it.key()), it.value());
        f.client.backend.enqueue(method, path, FakeReply::json(200, QJsonObject{{"success", false}}));
        QVERIFY(!run());
        QCOMPARE(f.model->errorMessageText(), fallback);
        f.client.backend.enqueue(method, path, FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Server says no"}}));
        QVERIFY(!run());
        QCOMPARE(f.model->errorMessageText(), QStringLiteral("Server says no"));
        QCOMPARE(f.client.eventsNamed(event).size(), 1);
        QVERIFY(!f.model->isLoading());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestTrackerViewModel)
#include "tst_trackerviewmodel.moc"
