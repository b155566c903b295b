#include "ConnectionsFixture.h"
#include "connections/ConnectionExpansions.h"
#include "harness/TestRegistry.h"

#include <QTest>

using namespace std::chrono_literals;

// The people-at-company list of job detail over the loopback backend on a manual clock:
// binding, the debounced search, paging, late and failed answers, the reset for another
// job, the rows kept open across a reload, and which card fills job detail's place.

class TestJobConnectionsModel : public QObject
{
    Q_OBJECT

    static void bind(ConnectionsFixture &f, qint64 jobId, const QString &title = QStringLiteral("Data Scientist"))
    {
        f.slot->bind(jobId, title);
        f.settle();
    }

    // Jobs 42, 43 and 44 with people; a person of job 42 prepared for outreach, a brief, and
    // a draft held until the test lets it go ("draft").
    static void serveJobsWithPeople(ConnectionsFixture &f)
    {
        f.backend().on("POST", f.ensurePath(42),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"plan_id", 3}, {"person_id", 9},
                                                        {"has_job_description", true}}));
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(1, 3), 3)));
        f.backend().on("GET", f.peoplePath(43), FakeReply::json(200, f.page(f.people(50, 2), 2)));
        f.backend().on("GET", f.peoplePath(44), FakeReply::json(200, f.page(f.people(60, 2), 2)));
        f.backend().on("POST", f.actionPath("info"),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"summary", "Role: CTO. Hook: chess"}}));
        f.backend().on("POST", f.actionPath("draft"),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"draft", QJsonObject{{"body", "Hi Ada"}}}})
                           .heldUntil("draft"));
    }

    // Job 42 shown, untitled (the client keeps no first page of it), and the person `id`
    // opened and prepared.
    static QPointer<ConnectionActionViewModel> openPersonOfJob42(ConnectionsFixture &f, const QString &id)
    {
        f.slot->resetForJob();
        bind(f, 42, QString());
        f.list().expansions()->toggle(id);
        QPointer<ConnectionActionViewModel> actions = f.list().expansions()->actionsFor(id);
        f.settle();
        return actions;
    }

private slots:
    void bindingLoadsTheFirstPageOnce()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42),
                       FakeReply::json(200, f.page(f.people(1, 20), 45,
                                                   {f.person(70, "Hiring Manager"), f.person(71, "Second")})));
        f.slot->resetForJob();
        bind(f, 42);
        QCOMPARE(f.requests("GET", f.peoplePath(42)), 1);
        QCOMPARE(f.backend().lastRequest().queryValue("perPage"), QStringLiteral("20"));
        QCOMPARE(f.list().total(), 45);
        QCOMPARE(f.list().networkTotal(), 45);
        QCOMPARE(f.list().totalPages(), 3);
        QCOMPARE(f.list().connectionsModel()->count(), 20);
        QCOMPARE(f.list().hiringManager()->name, QStringLiteral("Hiring Manager"));
        QVERIFY(f.list().everHadResults());
        QCOMPARE(f.slot->content(), QStringLiteral("section"));

        // The same job and title again: nothing is sent.
        Pending<void> again(f.list().start(42, QStringLiteral("Data Scientist")));
        again.result();
        f.settle();
        QCOMPARE(f.requests("GET", f.peoplePath(42)), 1);
    }

    void aReplyWithoutTotalCountsRowsOrCount_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<qint64>("total");
        QJsonObject seven = ConnectionsFixture::page(ConnectionsFixture::people(1, 7), std::nullopt);
        QTest::newRow("rows alone") << seven << qint64(7);
        seven.insert("count", 30);
        QTest::newRow("a larger count") << seven << qint64(30);
    }
    void aReplyWithoutTotalCountsRowsOrCount()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(qint64, total);
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, reply));
        bind(f, 42);
        QCOMPARE(f.list().total(), total);
    }

    void typingTwoLettersSendsOneSearch()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(1, 3), 3)));
        bind(f, 42);
        f.list().setSearchText(QStringLiteral("a"));
        f.clock.advance(200ms);
        f.list().setSearchText(QStringLiteral("ab"));
        f.clock.advance(299ms);
        f.settle();
        QCOMPARE(f.requests("GET", f.peoplePath(42)), 1);
        f.clock.advance(1ms);
        f.settle();
        QCOMPARE(f.requests("GET", f.peoplePath(42)), 2);
        QCOMPARE(f.backend().lastRequest().queryValue("search"), QStringLiteral("ab"));
        // The search keeps the unfiltered count of the company.
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(1, 1), 1)));
        f.list().setSearchText(QStringLiteral("abc"));
        f.clock.advance(300ms);
        f.settle();
        QCOMPARE(f.list().total(), 1);
        QCOMPARE(f.list().networkTotal(), 3);
        // Spaces alone are an empty search: the company's first page, which the client keeps
        // for a while, counts the company again.
        f.list().setSearchText(QStringLiteral("   "));
        f.clock.advance(300ms);
        f.settle();
        QCOMPARE(f.requests("GET", f.peoplePath(42)), 3);
        QCOMPARE(f.list().total(), 3);
        QCOMPARE(f.list().networkTotal(), 3);
    }

    void goToPageRules()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(1, 20), 45)));
        bind(f, 42);
        for (qint64 page : {0, 1, 4}) {
            f.list().goToPage(page);
            f.settle();
        }
        QCOMPARE(f.requests("GET", f.peoplePath(42)), 1);

        // The page changes when its answer comes, lowered to the last page that exists.
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(21, 5), 25)).heldUntil("page"));
        f.list().goToPage(3);
        QVERIFY(f.waitForRequests(2));
        QCOMPARE(f.list().page(), 1);
        QVERIFY(f.list().isLoading());
        f.backend().releaseGate("page");
        f.settle();
        QCOMPARE(f.backend().lastRequest().queryValue("page"), QStringLiteral("3"));
        QCOMPARE(f.list().page(), 2);
        QVERIFY(!f.list().isLoading());
    }

    void aLateReplyAfterResetChangesNothing()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(1, 3), 3)).heldUntil("late"));
        f.slot->bind(42, QStringLiteral("Data Scientist"));
        QVERIFY(f.waitForRequests(1));
        f.slot->resetForJob();
        f.backend().releaseGate("late");
        f.settle();
        QCOMPARE(f.list().jobId(), 0);
        QCOMPARE(f.list().total(), 0);
        QCOMPARE(f.list().connectionsModel()->count(), 0);
        QVERIFY(!f.list().isLoading());
        QVERIFY(!f.list().hasLoaded());
    }

    void aFailedFirstLoadIsTriedAgainAFailedPageKeepsTheRows()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(500, QJsonObject{}));
        bind(f, 42);
        QVERIFY(f.list().hasLoaded());
        QVERIFY(!f.list().lastLoadSucceeded());
        QVERIFY(!f.list().loadedJobId());
        QCOMPARE(f.slot->content(), QString());

        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(1, 20), 30)));
        Pending<void> again(f.list().start(42, QStringLiteral("Data Scientist")));
        again.result();
        QCOMPARE(f.list().connectionsModel()->count(), 20);

        f.backend().on("GET", f.peoplePath(42), FakeReply::json(500, QJsonObject{}));
        f.list().goToPage(2);
        f.settle();
        QCOMPARE(f.list().connectionsModel()->count(), 20);
        QCOMPARE(f.list().page(), 1);
        QVERIFY(!f.list().lastLoadSucceeded());
        QVERIFY(f.list().hasLoaded());
        QCOMPARE(f.list().loadedJobId(), std::optional<qint64>(42));
    }

    void anotherTitleRebinds()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(1, 2), 2)));
        // Without a title the first page is not kept by the client, so the rebind is seen.
        bind(f, 42, QString());
        QVERIFY(f.backend().lastRequest().queryValue("jobTitle").isNull());
        bind(f, 42, QString());
        QCOMPARE(f.requests("GET", f.peoplePath(42)), 1);
        bind(f, 42, QStringLiteral("Staff Data Scientist"));
        QCOMPARE(f.requests("GET", f.peoplePath(42)), 2);
        QCOMPARE(f.backend().lastRequest().queryValue("jobTitle"), QStringLiteral("Staff Data Scientist"));
    }

    void refreshOnAnUnboundModelDoesNothing()
    {
        ConnectionsFixture f;
        Pending<void> refresh(f.list().refresh());
        refresh.result();
        f.settle();
        QCOMPARE(f.requests("GET", f.peoplePath(0)), 0);
        QCOMPARE(f.client.backend.requestCount(), 0);
    }

    // A page reply that lands during a search's pause is applied; one that lands after the
    // search went out is dropped.
    void aPageRacingASearch()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(1, 20), 45)));
        bind(f, 42);
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(21, 20), 45)).heldUntil("page"));
        f.list().goToPage(2);
        QVERIFY(f.waitForRequests(2));
        f.list().setSearchText(QStringLiteral("x"));
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(90, 1), 1)));
        f.clock.advance(300ms);
        QVERIFY(f.waitForRequests(3));
        QTRY_COMPARE(f.list().total(), 1);
        f.backend().releaseGate("page");
        f.settle();
        QCOMPARE(f.list().total(), 1);
        QCOMPARE(f.list().page(), 1);
        QCOMPARE(f.list().connectionsModel()->count(), 1);
    }

    void aSecondHiringManagerIsIgnoredAndAbsenceClearsIt()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42),
                       FakeReply::json(200, f.page(f.people(1, 20), 30, {f.person(70, "First"), f.person(71, "Second")})));
        bind(f, 42);
        QCOMPARE(f.list().hiringManager()->name, QStringLiteral("First"));
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(21, 10), 30)));
        f.list().goToPage(2);
        f.settle();
        QVERIFY(!f.list().hasHiringManager());
    }

    // An open row keeps its action model while its person stays on the page; a search or
    // a page change closes every row.
    void anOpenRowIsKeptThroughASamePageReload()
    {
        ConnectionsFixture f;
        f.backend().on("POST", f.ensurePath(42), FakeReply::json(200, QJsonObject{{"success", true}, {"plan_id", 3}, {"person_id", 9}}));
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(1, 20), 30)));
        bind(f, 42, QString()); // untitled: the client keeps no first page of it
        ConnectionExpansions *open = f.list().expansions();
        open->toggle(QStringLiteral("contacts-2"));
        ConnectionActionViewModel *actions = open->actionsFor(QStringLiteral("contacts-2"));
        QVERIFY(actions);
        f.settle();
        QCOMPARE(f.requests("POST", f.ensurePath(42)), 1);

        // The same page again, the person renamed: same model, new record, no new preparation.
        QJsonArray renamed = f.people(1, 20);
        renamed[1] = f.person(2, "Renamed");
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(renamed, 30)));
        f.list().setSearchText(QString());
        Pending<void> reload(f.list().refresh());
        reload.result();
        QCOMPARE(open->actionsFor(QStringLiteral("contacts-2")), actions);
        QCOMPARE(actions->personName(), QStringLiteral("Renamed"));
        QCOMPARE(f.requests("POST", f.ensurePath(42)), 1);

        f.list().goToPage(2);
        f.settle();
        QVERIFY(open->expandedIds().isEmpty());
        QVERIFY(!open->actionsFor(QStringLiteral("contacts-2")));
    }

    // Leaving the job (the readiness sheet's profile button hides job detail; another job
    // may be shown meanwhile) keeps its open row as it is: the draft running finishes, and
    // once the job's people are listed again the row is open on the same model with the
    // brief, the consent and the draft, nothing asked for again. A person no longer on that
    // first page closes then.
    void anOpenRowIsKeptWhileItsJobIsLeft_data()
    {
        QTest::addColumn<bool>("anotherJobBetween");
        QTest::addColumn<bool>("answeredWhileAway");
        QTest::addColumn<bool>("stillListed");
        QTest::newRow("hidden, the draft answered meanwhile") << false << true << true;
        QTest::newRow("hidden, the draft answered on the return") << false << false << true;
        QTest::newRow("another job between") << true << true << true;
        QTest::newRow("the person gone from the page") << false << true << false;
    }
    void anOpenRowIsKeptWhileItsJobIsLeft()
    {
        QFETCH(bool, anotherJobBetween);
        QFETCH(bool, answeredWhileAway);
        QFETCH(bool, stillListed);
        ConnectionsFixture f;
        serveJobsWithPeople(f);
        const QString id = QStringLiteral("contacts-2");
        f.slot->resetForJob();
        bind(f, 42, QString()); // untitled: the client keeps no first page of it
        ConnectionExpansions *open = f.list().expansions();
        open->toggle(id);
        QPointer<ConnectionActionViewModel> actions = open->actionsFor(id);
        QVERIFY(actions);
        f.settle();
        actions->runInfo();
        f.settle();
        QVERIFY(actions->hasBrief());
        actions->setAllowLimitedDraft(true);
        actions->runDraft();
        QTRY_COMPARE(f.requests("POST", f.actionPath("draft")), 1);

        f.slot->stop();
        const int sentBeforeLeaving = f.backend().requestCount();
        if (answeredWhileAway) {
            f.backend().releaseGate("draft");
            f.settle();
            QCOMPARE(f.backend().requestCount(), sentBeforeLeaving);
        }
        if (anotherJobBetween) {
            f.slot->resetForJob();
            bind(f, 43, QString());
            QVERIFY(open->expandedIds().isEmpty());
        }
        if (!stillListed)
            f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page(f.people(10, 3), 3)));

        f.slot->resetForJob();
        QVERIFY(open->expandedIds().isEmpty());
        QVERIFY(actions);
        // The draft may still be on its way: the people's answer is waited for alone.
        f.slot->bind(42, QString());
        QTRY_VERIFY(f.list().hasLoaded());
        if (!stillListed) {
            QVERIFY(open->expandedIds().isEmpty());
            QTRY_VERIFY(!actions);
            return;
        }
        QCOMPARE(open->expandedIds(), QStringList{id});
        QCOMPARE(open->actionsFor(id), actions.data());
        f.backend().releaseGate("draft");
        f.settle();
        QCOMPARE(actions->draftBodyText(), QStringLiteral("Hi Ada"));
        QCOMPARE(actions->draftErrorText(), QString());
        QVERIFY(!actions->busy());
        QVERIFY(actions->hasBrief());
        QVERIFY(actions->allowLimitedDraft());
        QCOMPARE(f.requests("POST", f.ensurePath(42)), 1);
        QCOMPARE(f.requests("POST", f.actionPath("info")), 1);
        QCOMPARE(f.requests("POST", f.actionPath("draft")), 1);
    }

    // Job after job, the way back is one job long: an open row is kept while one other job
    // is shown and goes once a second is, but for a run in flight, which keeps its row until
    // its answer lands. Coming back then finds the row closed.
    void keptRowsGoOnceTheirJobIsLeftForGood_data()
    {
        QTest::addColumn<bool>("draftInFlight");
        QTest::newRow("nothing running") << false;
        QTest::newRow("a draft in flight") << true;
    }
    void keptRowsGoOnceTheirJobIsLeftForGood()
    {
        QFETCH(bool, draftInFlight);
        ConnectionsFixture f;
        serveJobsWithPeople(f);
        const QString id = QStringLiteral("contacts-2");
        // Shown and listed; the network is not settled, as a draft may be held meanwhile.
        const auto show = [&f](qint64 job) {
            const int asked = f.requests("GET", f.peoplePath(job));
            f.slot->resetForJob();
            f.slot->bind(job, QString());
            QTRY_VERIFY(f.requests("GET", f.peoplePath(job)) > asked && !f.list().isLoading());
        };
        show(42);
        ConnectionExpansions *open = f.list().expansions();
        open->toggle(id);
        QPointer<ConnectionActionViewModel> actions = open->actionsFor(id);
        f.settle();
        if (draftInFlight) {
            actions->runInfo();
            f.settle();
            actions->setAllowLimitedDraft(true);
            actions->runDraft();
            QTRY_COMPARE(f.requests("POST", f.actionPath("draft")), 1);
        }

        show(43);
        QVERIFY(actions); // kept for the way back
        show(44);
        if (draftInFlight) {
            QVERIFY(actions);
            QVERIFY(actions->busy());
            f.backend().releaseGate("draft");
            f.settle();
        }
        QTRY_VERIFY(!actions);
        show(42);
        QVERIFY(open->expandedIds().isEmpty());
        QCOMPARE(f.requests("POST", f.actionPath("draft")), draftInFlight ? 1 : 0);
    }

    // A readiness sheet that was up when its job was left is closed on the way back: the row
    // opens again with its work, and the sheet only when the user asks.
    void aKeptRowsSheetOpensOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("anotherJobBetween");
        QTest::newRow("job detail hidden and shown") << false;
        QTest::newRow("another job between") << true;
    }
    void aKeptRowsSheetOpensOnlyWhenAsked()
    {
        QFETCH(bool, anotherJobBetween);
        ConnectionsFixture f;
        serveJobsWithPeople(f);
        const QString id = QStringLiteral("contacts-2");
        QPointer<ConnectionActionViewModel> actions = openPersonOfJob42(f, id);
        ConnectionExpansions *open = f.list().expansions();
        actions->openOutreachSheet();
        f.settle();
        QVERIFY(actions->showOutreachSheet());

        f.slot->stop();
        if (anotherJobBetween) {
            f.slot->resetForJob();
            bind(f, 43, QString());
        }
        f.slot->resetForJob();
        bind(f, 42, QString());
        QCOMPARE(open->expandedIds(), QStringList{id});
        QCOMPARE(open->actionsFor(id), actions.data());
        QVERIFY(!actions->showOutreachSheet());
        actions->openOutreachSheet();
        QVERIFY(actions->showOutreachSheet());
    }

    // A refusal for the month's limit that lands while its job is out of sight opens no
    // survey sheet, then or on the way back, and neither does one whose sheet was up when
    // the job was left: the row keeps the refusal's message. The next refusal, of the action run again with the row
    // shown, opens a fresh sheet at once. Nothing is sent for the survey meanwhile.
    void aRefusalOutOfSightOpensNoSheetUntilRefusedAgain_data()
    {
        QTest::addColumn<bool>("draft");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("landsAway");
        QTest::newRow("a brief refused while job detail is hidden") << false << true << true;
        QTest::newRow("a draft refused while another job shows") << true << false << true;
        QTest::newRow("a sheet up when another job is shown") << false << false << false;
    }
    void aRefusalOutOfSightOpensNoSheetUntilRefusedAgain()
    {
        QFETCH(bool, draft);
        QFETCH(bool, hidden);
        QFETCH(bool, landsAway);
        ConnectionsFixture f;
        serveJobsWithPeople(f);
        const QString path = f.actionPath(draft ? "draft" : "info");
        const FakeReply refusal = FakeReply::json(
            429, QJsonObject{{"code", "MONTHLY_ACTION_LIMIT_REACHED"}, {"monthly_limit", 20}, {"monthly_used", 20}});
        const QString id = QStringLiteral("contacts-2");
        QPointer<ConnectionActionViewModel> actions = openPersonOfJob42(f, id);
        const ConnectionActionKind kind = draft ? ConnectionActionKind::Draft : ConnectionActionKind::Info;
        const auto run = [&actions, draft] { draft ? actions->runDraft() : actions->runInfo(); };
        if (draft) {
            actions->setAllowLimitedDraft(true);
            actions->runInfo();
            f.settle();
        }
        f.backend().on("POST", path, landsAway ? refusal.heldUntil("limit") : refusal);
        run();
        QTRY_COMPARE(f.requests("POST", path), 1);
        if (!landsAway) {
            f.settle();
            QVERIFY(!actions->limitSurveyId().isEmpty());
        }

        f.slot->stop();
        if (!hidden) {
            f.slot->resetForJob();
            f.slot->bind(43, QString());
            QTRY_VERIFY(f.list().jobId() == 43 && f.list().hasLoaded());
        }
        f.backend().releaseGate("limit");
        f.settle();
        QVERIFY(actions->monthlyLimitSurvey());
        const QUuid first = actions->monthlyLimitSurvey()->id;
        QCOMPARE(actions->limitSurveyId(), QString());

        f.slot->resetForJob();
        bind(f, 42, QString());
        QCOMPARE(f.list().expansions()->actionsFor(id), actions.data());
        QCOMPARE(actions->limitSurveyId(), QString());
        QCOMPARE(actions->errorMessage(kind), ConnectionActionViewModel::limitReachedText());

        run();
        f.settle();
        QCOMPARE(f.requests("POST", path), 2);
        QVERIFY(!actions->limitSurveyId().isEmpty());
        QVERIFY(actions->monthlyLimitSurvey()->id != first);
        QCOMPARE(f.requests("POST", f.feedbackPath), 0);
    }

    void theSlotChoosesItsCard_data()
    {
        QTest::addColumn<bool>("imported");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<bool>("serverHasPeople");
        QTest::addColumn<bool>("statusFails");
        QTest::addColumn<QString>("content");
        QTest::newRow("never imported") << false << false << false << false << "prompt";
        QTest::newRow("dismissed") << false << true << false << false << "";
        QTest::newRow("imported here, the status unknown") << true << false << false << true << "";
        QTest::newRow("the server holds people") << false << false << true << false << "";
        QTest::newRow("the status failed") << false << false << false << true << "";
    }
    void theSlotChoosesItsCard()
    {
        QFETCH(bool, imported);
        QFETCH(bool, dismissed);
        QFETCH(bool, serverHasPeople);
        QFETCH(bool, statusFails);
        QFETCH(QString, content);
        ConnectionsFixture f;
        if (imported)
            f.store->recordNetworkContactsImported();
        if (dismissed)
            f.store->dismissNetworkImportPrompt();
        f.backend().on("GET", f.statusPath,
                       statusFails ? FakeReply::json(500, QJsonObject{})
                                   : FakeReply::json(200, QJsonObject{{"active", serverHasPeople},
                                                                      {"total_connections", serverHasPeople ? 5 : 0}}));
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page({}, 0)));
        f.slot->resetForJob();
        bind(f, 42);
        QCOMPARE(f.slot->content(), content);
    }

    void anImportThatFoundNobodyHereShowsTheNotice()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page({}, 0)));
        f.slot->resetForJob();
        bind(f, 42, QString());
        QCOMPARE(f.slot->content(), QStringLiteral("prompt"));
        f.slot->openNetworkImport();
        QCOMPARE(f.client.eventsNamed("network_import_opened").size(), 1);
        QCOMPARE(f.client.eventsNamed("network_import_opened").first().properties.value("source"),
                 QVariant("job_detail_prompt"));
        VaultImportResponse reply;
        reply.success = true;
        reply.importInfo = VaultImportResponse::ImportInfo{};
        reply.importInfo->storedConnections = 1;
        f.slot->handleNetworkImportComplete(reply);
        f.settle();
        QCOMPARE(f.requests("GET", f.peoplePath(42)), 2);
        QCOMPARE(f.slot->content(), QStringLiteral("notice"));
        QCOMPARE(f.slot->noticeStoredCount(), 1);
        // Another job drops the notice.
        f.slot->resetForJob();
        QVERIFY(!f.slot->lastNetworkImportResult());
    }

    void notNowHidesThePromptAndIsRemembered()
    {
        ConnectionsFixture f;
        f.backend().on("GET", f.peoplePath(42), FakeReply::json(200, f.page({}, 0)));
        f.slot->resetForJob();
        bind(f, 42);
        f.slot->dismissNetworkImportPrompt();
        QCOMPARE(f.slot->content(), QString());
        QCOMPARE(f.client.eventsNamed("network_import_prompt_dismissed").size(), 1);
        QVERIFY(f.store->hasDismissedNetworkImportPrompt());
    }
};

PELLORA_TEST_MAIN(TestJobConnectionsModel)
#include "tst_jobconnectionsmodel.moc"
