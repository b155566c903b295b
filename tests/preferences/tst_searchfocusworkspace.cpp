/*
 * Scripts a loopback backend and drives SearchFocusWorkspaceViewModel through its public calls,
 * checking the resulting state and the requests that reached the backend. Tests build a World,
 * fill in its page scripts by offset, then call load(), which brings in the focus list and after
 * it the job pages. Changing a script between calls changes what the next request gets, so the
 * order of script edits and model calls is part of each scenario. Replies held at a gate make
 * requests overlap, and a manual clock stands in for the timer behind the panel's exit.
 */
#include "harness/TestRegistry.h"

#include "core/ManualClock.h"
#include "net/ClientFixture.h"
#include "preferences/BrowseFilterState.h"
#include "preferences/SearchFocusWorkspaceViewModel.h"

#include <QJsonArray>
#include <QSignalSpy>

// The search focus workspace model over the loopback backend: the focus list and its
// phases, the two layers alone and merged, paging and its cap, banners, the fallback feed,
// triage records and stale answers.
class TestSearchFocusWorkspace : public QObject
{
    Q_OBJECT

    using Model = SearchFocusWorkspaceViewModel;
    static inline const QString focusesPath = QStringLiteral("/api/roleseek/search-focuses");
    static inline const QString jobsPath = QStringLiteral("/api/roleseek/jobs");

    // An empty title becomes "Role 7" for id 7, so tests that only compare ids need not invent
    // text. The search test passes its own titles and companies because it matches on them.
    static QJsonObject card(qint64 id, const QString &title = {}, const QString &company = QStringLiteral("Acme"))
    {
        return {{"id", id}, {"title", title.isEmpty() ? QStringLiteral("Role %1").arg(id) : title},
                {"companyName", company}, {"companyId", 1}};
    }
    // Keeps the order of the ids, which matters because the tests compare the model's list order
    // and not just its contents.
    static QJsonArray cards(const QList<qint64> &ids)
    {
        QJsonArray out;
        for (qint64 id : ids)
            out.append(card(id));
        return out;
    }
    static QJsonObject focus(qint64 id, bool enabled = true)
    {
        return {{"id", id}, {"name", QStringLiteral("Focus %1").arg(id)}, {"query", "work"}, {"enabled", enabled}};
    }
    // Takes extra by value so it can serve as the body under construction. The three fixed keys
    // are inserted last and win over the same keys in extra, which is therefore meant for
    // additional fields such as total.
    static FakeReply page(const QList<qint64> &ids, bool hasMore = false, QJsonObject extra = {})
    {
        extra.insert("success", true);
        extra.insert("jobs", cards(ids));
        extra.insert("hasMore", hasMore);
        return FakeReply::json(200, extra);
    }
    // A server error whose message the model passes on to the user: the tests find this text again
    // in the phase message or in the jobs banner.
    static FakeReply failure(const QString &message = QStringLiteral("Server down"))
    {
        return FakeReply::json(500, QJsonObject{{"success", false}, {"message", message}});
    }

    // One workspace over the loopback backend; each layer answers by offset from its
    // script (focus matches and the regular feed share the jobs path, told apart by their
    // focus ids).
    struct World
    {
        // Declared before the model because members are destroyed in reverse order: the model goes
        // first, while the client, the clock and the filters it was given are still alive. Moving
        // the model above them would break that.
        ClientFixture client;
        ManualClock clock;
        BrowseFilterState filters{[] { return JobPreferences(); }};
        std::unique_ptr<Model> model;
        // Keyed by the offset a request asks for, not by page number: with three jobs received,
        // the next page is looked up under 3.
        QHash<int, FakeReply> focusPages;
        QHash<int, FakeReply> regularPages;

        // The small page size lets three jobs make a full page, and the very large default cap
        // keeps the offset limit out of play except in the tests that pass their own.
        explicit World(int pageSize = 3, int cap = 1'000'000)
        {
            QVERIFY(client.client->setTokens("access", "refresh", false));
            Model::Dependencies d;
            d.service = std::make_shared<APISearchFocusService>(*client.client);
            d.browseFilters = &filters;
            d.clock = &clock;
            model = std::make_unique<Model>(std::move(d), pageSize, cap);
            // The scripts are looked up when a request arrives, so a test can replace a page after
            // load() without registering the handler again.
            backend().on("GET", jobsPath, [this](const RecordedRequest &request) {
                const int offset = request.queryValue("offset").toInt();
                // Only focus requests carry focusIds, so a missing value means the regular feed.
                // An offset without a script gets a successful empty page with no more to come,
                // which lets a test script just the layer it cares about.
                const auto &script = request.queryValue("focusIds").isNull() ? regularPages : focusPages;
                return script.value(offset, page({}));
            });
        }
        FakeBackend &backend() { return client.backend; }
        void listFocuses(const QJsonArray &focuses)
        {
            // Calling this again replaces the standing answer, which is how tests change the focus
            // list before a reload or a retry.
            backend().on("GET", focusesPath, FakeReply::json(200, QJsonObject{{"success", true}, {"focuses", focuses}}));
        }
        QList<RecordedRequest> pageRequests(bool focusLayer) const
        {
            QList<RecordedRequest> out;
            // Keeps a request when the presence of focusIds matches the layer wanted. For a focus
            // request isNull() is false, so it passes with focusLayer true (false != true) and
            // drops out with focusLayer false.
            for (const RecordedRequest &r : client.backend.requests("GET", jobsPath))
                if (r.queryValue("focusIds").isNull() != focusLayer)
                    out.append(r);
            return out;
        }
        QList<qint64> ids() const { return model->jobIds(); }
        // Waits for the task to finish, so the assertions after it see the applied result and not
        // a load still under way.
        void run(QCoro::Task<> task) { await(std::move(task)); }
        void load() { run(model->loadIfNeeded()); }
    };

private slots:
    void freshModelIsIdle()
    {
        World w;
        QCOMPARE(w.model->phase(), Model::Phase::Idle);
        QCOMPARE(w.model->composition(), Model::Composition::FiltersOrFocus);
        QVERIFY(w.model->focuses().isEmpty() && w.model->jobs().isEmpty());
        QVERIFY(!w.model->total() && !w.model->hasMore() && !w.model->isLoadingJobs());
        QVERIFY(!w.model->isFilterPanelOpen() && !w.model->isManagerOpen() && !w.model->isShowingFallbackFeed());
        // Building the model must not touch the network; the first request belongs to
        // loadIfNeeded().
        QCOMPARE(w.backend().requestCount(), 0);
    }

    // Ids go ascending; both layers start at 0; focus jobs come first and a job in both
    // layers keeps its focus place; the union total counts what is listed.
    void firstListSelectsEnabledFocusesAndMergesLayers()
    {
        World w;
        // Listed as 9, 2 and with 5 disabled, so the checks below can tell sorting and filtering
        // from mere copying: the request has to say "2,9".
        w.listFocuses({focus(9), focus(2), focus(5, false)});
        // The totals 500 and 900 are deliberately far from the real count. The merged list has 2 +
        // 2 entries minus the shared job 11, so the total must be 3 and neither server figure may
        // show through.
        w.focusPages[0] = page({10, 11}, false, {{"total", 500}});
        w.regularPages[0] = page({11, 20}, false, {{"total", 900}});
        w.load();
        QCOMPARE(w.model->phase(), Model::Phase::Ready);
        QCOMPARE(w.model->selectedFocusIds(), (QSet<qint64>{2, 9}));
        QCOMPARE(w.model->composition(), Model::Composition::FiltersOrFocus);
        QCOMPARE(w.ids(), (QList<qint64>{10, 11, 20}));
        QCOMPARE(w.model->total(), 3);
        QVERIFY(!w.model->totalIsLowerBound());
        const RecordedRequest focusRequest = w.pageRequests(true).constLast();
        QCOMPARE(focusRequest.queryValue("focusIds"), QStringLiteral("2,9"));
        QCOMPARE(focusRequest.queryValue("applyFilters"), QStringLiteral("false"));
        QCOMPARE(focusRequest.queryValue("offset"), QStringLiteral("0"));
        QCOMPARE(w.pageRequests(false).constLast().queryValue("sort"), QStringLiteral("newest"));
        QCOMPARE(w.model->resultSummary(), QStringLiteral("3 jobs"));
    }

    // Each layer keeps its own cursor: a load-more asks each layer at what it received.
    void loadMoreAdvancesEachLayerByWhatItReceived()
    {
        World w;
        w.listFocuses({focus(1)});
        // The layers return different amounts, three and two, so their next offsets differ. With
        // one shared cursor the scripts under 3 and 2 would not both be hit, and the missing one
        // would answer with an empty page.
        w.focusPages[0] = page({10, 11, 12}, true);
        w.regularPages[0] = page({20, 21}, true);
        w.focusPages[3] = page({13}, false);
        w.regularPages[2] = page({22}, false);
        w.load();
        QVERIFY(w.model->hasMore());
        w.run(w.model->loadMoreJobs());
        QCOMPARE(w.pageRequests(true).constLast().queryValue("offset"), QStringLiteral("3"));
        QCOMPARE(w.pageRequests(false).constLast().queryValue("offset"), QStringLiteral("2"));
        // The later pages are appended as a block after what is already listed: focus job 13 comes
        // behind regular job 21 instead of moving up to the other focus jobs, so rows the user has
        // seen keep their place.
        QCOMPARE(w.ids(), (QList<qint64>{10, 11, 12, 20, 21, 13, 22}));
        QVERIFY(!w.model->hasMore());
        // Neither layer has more: no request, and the banner is cleared.
        const int before = w.backend().requestCount();
        w.run(w.model->loadMoreJobs());
        QCOMPARE(w.backend().requestCount(), before);
    }

    void focusListPhases_data()
    {
        QTest::addColumn<QVariant>("list");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("fallback");
        // The list travels as a QVariant so that an empty list and a failing request stay
        // distinct: an empty QVariantList is still valid, while the default QVariant() in the last
        // row is not and selects the failure reply.
        QTest::newRow("no focus") << QVariant(QJsonArray{}.toVariantList()) << int(Model::Phase::NoFocuses) << QString() << false;
        QTest::newRow("none enabled") << QVariant(QJsonArray{focus(1, false)}.toVariantList()) << int(Model::Phase::NoEnabledFocuses) << QString() << false;
        QTest::newRow("list fails") << QVariant() << int(Model::Phase::Unavailable) << QStringLiteral("Server down") << true;
    }
    // Without a usable focus the filtered feed shows, filters only, with nothing selected;
    // a failed list also marks it as the fallback with the load message as its banner.
    void focusListPhases()
    {
        QFETCH(QVariant, list);
        QFETCH(int, phase);
        QFETCH(QString, banner);
        QFETCH(bool, fallback);
        World w;
        if (list.isValid())
            w.listFocuses(QJsonArray::fromVariantList(list.toList()));
        else
            w.backend().on("GET", focusesPath, failure());
        w.regularPages[0] = page({20, 21});
        w.load();
        QCOMPARE(int(w.model->phase()), phase);
        QCOMPARE(w.model->composition(), Model::Composition::FiltersOnly);
        QVERIFY(w.model->selectedFocusIds().isEmpty());
        QCOMPARE(w.ids(), (QList<qint64>{20, 21}));
        QCOMPARE(w.model->jobsBannerMessage().value_or(QString()), banner);
        QCOMPARE(w.model->isShowingFallbackFeed(), fallback);
        // With nothing selected no focus request may be sent at all, not even one whose answer is
        // then ignored.
        QCOMPARE(w.pageRequests(true).size(), 0);
    }

    // The composition the user had is remembered through a failed list and restored by the
    // next list that loads.
    void failedListRemembersTheComposition()
    {
        World w;
        w.listFocuses({focus(1), focus(2)});
        w.focusPages[0] = page({10});
        w.load();
        // Moves away from the default composition first; otherwise a restored state could not be
        // told from a fresh one.
        w.run(w.model->setFiltersEnabled(false));
        QCOMPARE(w.model->composition(), Model::Composition::FocusOnly);
        w.backend().on("GET", focusesPath, failure("Focus service offline"));
        w.regularPages[0] = page({20});
        // Reloading the focus list also reloads the jobs, so the regular page scripted just before
        // must already be in place.
        w.run(w.model->reloadFocuses());
        QCOMPARE(w.model->phase(), Model::Phase::Unavailable);
        QCOMPARE(w.model->phaseMessage(), QStringLiteral("Focus service offline"));
        QCOMPARE(w.model->composition(), Model::Composition::FiltersOnly);
        QCOMPARE(w.ids(), QList<qint64>{20});
        QVERIFY(w.model->isShowingFallbackFeed());
        // A reload keeps the fallback banner.
        w.run(w.model->reloadJobs());
        QCOMPARE(w.model->jobsBannerMessage(), QStringLiteral("Focus service offline"));
        w.listFocuses({focus(1), focus(2)});
        w.run(w.model->retry());
        QCOMPARE(w.model->phase(), Model::Phase::Ready);
        QCOMPARE(w.model->composition(), Model::Composition::FocusOnly);
        // The regular script still offers job 20, so a list of just 10 shows that the filtered
        // layer is really off again and not merely empty.
        QCOMPARE(w.ids(), QList<qint64>{10});
        QVERIFY(!w.model->isShowingFallbackFeed());
        QVERIFY(!w.model->jobsBannerMessage());
    }

    void compositionTransitions_data()
    {
        QTest::addColumn<QString>("steps");
        // The steps are pairs of a switch letter and a sign, run from left to right after the
        // first load, which starts with both layers on.
        QTest::addColumn<int>("composition");
        QTest::addColumn<bool>("managerOpen");
        // f = filters switch, s = focus switch; + on, - off.
        QTest::newRow("filters off") << "f-" << int(Model::Composition::FocusOnly) << false;
        QTest::newRow("filters off then on") << "f-f+" << int(Model::Composition::FiltersOrFocus) << false;
        QTest::newRow("focus off") << "s-" << int(Model::Composition::FiltersOnly) << false;
        QTest::newRow("focus off from focus only") << "f-s-" << int(Model::Composition::FiltersOnly) << false;
        // With focus already off, switching the filters off would leave no layer, so the request
        // is ignored and the composition stays as it was.
        QTest::newRow("filters off while the only layer") << "s-f-" << int(Model::Composition::FiltersOnly) << false;
        QTest::newRow("focus back on") << "s-s+" << int(Model::Composition::FiltersOrFocus) << false;
    }
    void compositionTransitions()
    {
        QFETCH(QString, steps);
        QFETCH(int, composition);
        QFETCH(bool, managerOpen);
        World w;
        w.listFocuses({focus(1)});
        w.load();
        // Advances two characters at a time: "f-s-" runs setFiltersEnabled(false) at index 0 and
        // setFocusEnabled(false) at index 2.
        for (qsizetype i = 0; i < steps.size(); i += 2) {
            const bool on = steps.at(i + 1) == u'+';
            w.run(steps.at(i) == u'f' ? w.model->setFiltersEnabled(on) : w.model->setFocusEnabled(on));
        }
        QCOMPARE(int(w.model->composition()), composition);
        QCOMPARE(w.model->isManagerOpen(), managerOpen);
        // Whatever the steps, at least one layer stays on; the two switches can never leave the
        // workspace without a source of jobs.
        QVERIFY(w.model->filtersEnabled() || w.model->focusEnabled());
    }

    // With no selected focus, the focus switch opens the manager instead.
    void focusSwitchWithoutSelectionOpensTheManager()
    {
        World w;
        w.listFocuses({});
        w.load();
        // Counted after the load, so the final comparison covers only the switch: opening the
        // manager must not trigger a reload.
        const int before = w.backend().requestCount();
        w.run(w.model->setFocusEnabled(true));
        QVERIFY(w.model->isManagerOpen());
        QCOMPARE(w.model->composition(), Model::Composition::FiltersOnly);
        QCOMPARE(w.backend().requestCount(), before);
    }

    void toggleFocusKeepsOneSelected()
    {
        World w;
        w.listFocuses({focus(1), focus(2), focus(3, false)});
        w.load();
        // Starts from {1, 2}, the enabled focuses, so this toggle deselects 1 and leaves 2 as the
        // last one selected.
        w.run(w.model->toggleFocus(1));
        QCOMPARE(w.model->selectedFocusIds(), QSet<qint64>{2});
        const int before = w.backend().requestCount();
        for (qint64 id : {2, 3, 77})
            w.run(w.model->toggleFocus(id)); // the last one, a disabled one, an unknown one
        QCOMPARE(w.model->selectedFocusIds(), QSet<qint64>{2});
        // The refused toggles must not reload either, since the selection they would reload for
        // has not changed.
        QCOMPARE(w.backend().requestCount(), before);
        // A reload keeps the user's single selection; once it is disabled, all enabled again.
        w.run(w.model->reloadFocuses());
        QCOMPARE(w.model->selectedFocusIds(), QSet<qint64>{2});
        w.listFocuses({focus(1), focus(2, false), focus(3)});
        w.run(w.model->reloadFocuses());
        // The kept selection {2} has no enabled focus left, so the model falls back to all enabled
        // ones. That includes 1, which the user had deselected, and 3, which was disabled before.
        QCOMPARE(w.model->selectedFocusIds(), (QSet<qint64>{1, 3}));
    }

    void unionOutcomes_data()
    {
        QTest::addColumn<bool>("focusFails");
        QTest::addColumn<bool>("regularFails");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("lowerBound");
        QTest::newRow("both succeed") << false << false << QList<qint64>{10, 20} << QString() << false;
        // With one layer missing, the count of the other is only a minimum, hence the lower-bound
        // flag. The failed layer adds nothing, so its earlier job 2 disappears as well.
        QTest::newRow("regular fails") << false << true << QList<qint64>{10}
                                       << "Filtered results couldn't refresh. Showing Search Focus results instead." << true;
        QTest::newRow("focus fails") << true << false << QList<qint64>{20}
                                     << "Search Focus results couldn't refresh. Showing your filtered feed instead." << true;
        // When both layers fail there is nothing to replace the list with, so the old jobs 1 and 2
        // stay. Their count is still that of the earlier complete load, which is why it is not
        // marked as a lower bound.
        QTest::newRow("both fail") << true << true << QList<qint64>{1, 2}
                                   << "Pellora couldn't refresh your jobs. Check your connection and try again." << false;
    }
    // A reset of both layers after a first list of jobs 1 and 2; a failed layer keeps its
    // cursor at the page it asked for, so the next load-more asks for it again.
    void unionOutcomes()
    {
        QFETCH(bool, focusFails);
        QFETCH(bool, regularFails);
        QFETCH(QList<qint64>, ids);
        QFETCH(QString, banner);
        QFETCH(bool, lowerBound);
        World w;
        w.listFocuses({focus(1)});
        w.focusPages[0] = page({1});
        w.regularPages[0] = page({2});
        w.load();
        w.focusPages[0] = focusFails ? failure() : page({10});
        w.regularPages[0] = regularFails ? failure() : page({20});
        w.run(w.model->reloadJobs());
        QCOMPARE(w.ids(), ids);
        QCOMPARE(w.model->jobsBannerMessage().value_or(QString()), banner);
        QCOMPARE(w.model->totalIsLowerBound(), lowerBound);
        // A failed layer counts as having more, although no page said so; this is what keeps
        // load-more available as the way to ask for it again.
        QCOMPARE(w.model->hasMore(), focusFails || regularFails);
        if (!focusFails && !regularFails)
            return;
        // The failed first page left the cursor at 0, so the retry has to ask for offset 0. An
        // advanced cursor would skip that page for good.
        w.run(w.model->loadMoreJobs());
        if (focusFails)
            QCOMPARE(w.pageRequests(true).constLast().queryValue("offset"), QStringLiteral("0"));
        if (regularFails)
            QCOMPARE(w.pageRequests(false).constLast().queryValue("offset"), QStringLiteral("0"));
    }

    void loadMoreOfOneFailingLayer_data()
    {
        QTest::addColumn<bool>("focusHasMore");
        QTest::addColumn<QString>("banner");
        QTest::newRow("only focus asked") << true << "Search Focus results couldn't refresh.";
        QTest::newRow("only regular asked") << false << "Filtered results couldn't refresh.";
    }
    // Only one layer reports more, so load-more asks that layer alone. The banner then has no
    // "instead" sentence, because the existing list stays and nothing takes its place.
    void loadMoreOfOneFailingLayer()
    {
        QFETCH(bool, focusHasMore);
        QFETCH(QString, banner);
        World w;
        w.listFocuses({focus(1)});
        w.focusPages[0] = page({10, 11, 12}, focusHasMore);
        w.regularPages[0] = page({20, 21, 22}, !focusHasMore);
        w.load();
        // Both layers are scripted to fail at offset 3, so the banner text shows which one was
        // asked; a request to the wrong layer would bring up the other message.
        w.focusPages[3] = failure();
        w.regularPages[3] = failure();
        w.run(w.model->loadMoreJobs());
        QCOMPARE(w.model->jobsBannerMessage(), banner);
        QCOMPARE(w.ids(), (QList<qint64>{10, 11, 12, 20, 21, 22}));
        // The failing page does not end its layer, so the user can try again.
        QVERIFY(w.model->hasMore());
    }

    // A failed focus-only reset falls back to the filtered feed; the next focus page ends it.
    void fallbackFeedAndItsClearing()
    {
        World w;
        w.listFocuses({focus(1)});
        w.focusPages[0] = page({10});
        w.load();
        w.run(w.model->setFiltersEnabled(false));
        w.focusPages[0] = failure("Matching paused");
        // Three jobs with more to come, so the fallback can be paged: the next regular offset is
        // 3.
        w.regularPages[0] = page({20, 21, 22}, true);
        w.run(w.model->reloadJobs());
        QCOMPARE(w.ids(), (QList<qint64>{20, 21, 22}));
        // The server's message is placed in front of the fixed sentence, unlike in the union case,
        // where a fixed text names the failed layer.
        QCOMPARE(w.model->jobsBannerMessage(), QStringLiteral("Matching paused Showing your filtered feed instead."));
        QVERIFY(w.model->isShowingFallbackFeed());
        // Paging the fallback stays on the regular feed and keeps its banner.
        w.regularPages[3] = page({23});
        w.run(w.model->loadMoreJobs());
        QCOMPARE(w.ids(), (QList<qint64>{20, 21, 22, 23}));
        QVERIFY(w.model->isShowingFallbackFeed());
        QCOMPARE(w.model->jobsBannerMessage(), QStringLiteral("Matching paused Showing your filtered feed instead."));
        w.focusPages[0] = page({10});
        // A reload tries the focus layer again although the fallback was showing; the composition
        // remained focus only, so the regular jobs vanish as soon as that succeeds.
        w.run(w.model->reloadJobs());
        QCOMPARE(w.ids(), QList<qint64>{10});
        QVERIFY(!w.model->isShowingFallbackFeed());
        QVERIFY(!w.model->jobsBannerMessage());
    }

    // A view that reacts to a change on the way (a footer coming into view as has-more turns
    // on) finds the browse still running, so it starts no load-more of the failed layer.
    void loadingEndsOnlyOnceThePageIsApplied()
    {
        World w;
        w.listFocuses({focus(1)});
        w.focusPages[0] = page({10});
        w.load();
        w.run(w.model->setFiltersEnabled(false));
        w.focusPages[0] = failure();
        w.regularPages[0] = page({20, 21, 22}, true);
        // QCoro tasks start running at once, so loadMoreJobs() executes inside the signal up to
        // its first suspension, the same as a view calling it from a change handler. Connecting
        // after the setup limits this to the reload below.
        connect(w.model.get(), &Model::hasMoreChanged, w.model.get(), [&w] {
            auto task = w.model->loadMoreJobs();
            Q_UNUSED(task);
        });
        w.run(w.model->reloadJobs());
        // One focus request each for the first load, the switch to focus only and the reload. A
        // fourth would mean that the load-more from the signal got through while the fallback page
        // was still being applied.
        QCOMPARE(w.pageRequests(true).size(), 3);
        QVERIFY(w.model->isShowingFallbackFeed());
        QCOMPARE(w.model->jobsBannerMessage(), QStringLiteral("Server down Showing your filtered feed instead."));
    }

    // A job triaged away stays hidden while the selection it was removed under holds, and
    // a focus-only total leaves it out; another selection lists it again.
    void removalsAreKeyedBySelection()
    {
        World w;
        w.listFocuses({focus(1), focus(2)});
        w.focusPages[0] = page({10, 11, 12}, false, {{"total", 3}});
        w.load();
        w.run(w.model->setFiltersEnabled(false));
        // Returns the job to show next, here 12, the one after the removed job. The total drops
        // from 3 to 2 without asking the server.
        QCOMPARE(w.model->removeTriagedJob(11), 12);
        QCOMPARE(w.model->total(), 2);
        w.run(w.model->reloadJobs());
        // The scripted page still contains 11, so it is the removal record that filters it out of
        // the reloaded list and takes one off the server's total of 3.
        QCOMPARE(w.ids(), (QList<qint64>{10, 12}));
        QCOMPARE(w.model->total(), 2);
        // Deselecting focus 2 changes the selection from {1, 2} to {1}. The record belongs to the
        // former, so the same page now shows all three jobs.
        w.run(w.model->toggleFocus(2));
        QCOMPARE(w.ids(), (QList<qint64>{10, 11, 12}));
        QCOMPARE(w.model->total(), 3);
        // Settled by the server: the record goes and the list reloads.
        w.run(w.model->toggleFocus(2));
        w.run(w.model->confirmTriagedJob(11));
        // Back under {1, 2} the record would hide 11 again; confirming drops it, and since the
        // script still sends 11, its return shows that the record is gone and that the list was
        // fetched anew.
        QCOMPARE(w.ids(), (QList<qint64>{10, 11, 12}));
    }

    void removalReplacement_data()
    {
        QTest::addColumn<QList<qint64>>("listed");
        QTest::addColumn<qint64>("removed");
        QTest::addColumn<QVariant>("replacement");
        // The replacement is the following job, or the preceding one when the last is removed:
        // from 1, 2, 3, removing 2 gives 3 and removing 3 gives 2. With no neighbour, or for a job
        // not listed, there is none.
        QTest::newRow("middle") << QList<qint64>{1, 2, 3} << qint64(2) << QVariant(3);
        QTest::newRow("last") << QList<qint64>{1, 2, 3} << qint64(3) << QVariant(2);
        QTest::newRow("only") << QList<qint64>{1} << qint64(1) << QVariant();
        QTest::newRow("not listed") << QList<qint64>{1, 2} << qint64(9) << QVariant();
    }
    void removalReplacement()
    {
        QFETCH(QList<qint64>, listed);
        QFETCH(qint64, removed);
        QFETCH(QVariant, replacement);
        World w;
        w.listFocuses({focus(1)});
        w.focusPages[0] = page(listed);
        w.load();
        const auto chosen = w.model->removeTriagedJob(removed);
        // An empty optional becomes an invalid QVariant to match the rows without a replacement.
        // The rows hold an int and the model returns a qint64, which QVariant compares by numeric
        // value.
        QCOMPARE(chosen ? QVariant(*chosen) : QVariant(), replacement);
        QVERIFY(!w.model->jobIds().contains(removed));
        // Nothing was recorded for a job that was not listed: confirming it reloads nothing.
        if (!listed.contains(removed)) {
            const int before = w.backend().requestCount();
            w.run(w.model->confirmTriagedJob(removed));
            QCOMPARE(w.backend().requestCount(), before);
        }
    }

    // Overlapping loads: only the newest focus list and the newest page count.
    void staleAnswersChangeNothing()
    {
        World w;
        w.listFocuses({focus(1)});
        w.focusPages[0] = page({10});
        w.load();
        // The queued reply serves one request and goes ahead of the standing answer, so the first
        // reload gets the held empty list and the second gets the usual list with focus 1.
        w.backend().enqueue("GET", focusesPath,
                            FakeReply::json(200, QJsonObject{{"success", true}, {"focuses", QJsonArray{}}}).heldUntil("list"));
        Pending<void> stale(w.model->reloadFocuses());
        // Waits until the first request has taken the held reply. Without this the second reload
        // could receive it instead, and the run would hang on the gate.
        QTRY_COMPARE(w.backend().heldReplyCount("list"), 1);
        w.run(w.model->reloadFocuses());
        w.backend().releaseGate("list");
        stale.result();
        // Had the late empty list been applied, the phase would be NoFocuses and the list would be
        // empty.
        QCOMPARE(w.model->phase(), Model::Phase::Ready);
        QCOMPARE(w.model->focuses().size(), 1);

        w.focusPages[0] = page({99}).heldUntil("page");
        w.regularPages[0] = page({98}).heldUntil("page");
        Pending<void> stalePage(w.model->reloadJobs());
        // Two held replies, one for each layer of the union; both must be in flight before the
        // newer browse starts.
        QTRY_COMPARE(w.backend().heldReplyCount("page"), 2);
        QVERIFY(w.model->isReplacingJobs());
        QCOMPARE(w.model->resultSummary(), QStringLiteral("Updating…"));
        // The held requests already have their replies, so this affects only the browse started
        // next, which asks the regular feed alone because focus is switched off.
        w.regularPages[0] = page({30});
        w.run(w.model->setFocusEnabled(false)); // clears, and starts a newer browse
        const QList<qint64> after = w.ids();
        QCOMPARE(after, QList<qint64>{30});
        // Releases 99 and 98 after the newer page has been applied; neither may replace or join
        // job 30.
        w.backend().releaseGate("page");
        stalePage.result();
        QCOMPARE(w.ids(), after);
        QVERIFY(!after.contains(99));
    }

    void capEndsFocusPaging_data()
    {
        QTest::addColumn<bool>("focusOnly");
        QTest::newRow("focus only") << true;
        QTest::newRow("union") << false;
    }
    // A page asked for at the offset cap ends its layer even if the server has more.
    void capEndsFocusPaging()
    {
        QFETCH(bool, focusOnly);
        // Page size 2 and cap 2: the first page at offset 0 is below the cap, and the second, at
        // offset 2, is the last one allowed.
        World w(2, 2);
        w.listFocuses({focus(1)});
        w.focusPages[0] = page({10, 11}, true);
        w.focusPages[2] = page({12, 13}, true);
        w.load();
        // Switching the filters off reloads from offset 0, so both rows reach the load-more from
        // the same cursor. In the union row the regular layer is unscripted and already finished.
        if (focusOnly)
            w.run(w.model->setFiltersEnabled(false));
        QVERIFY(w.model->hasMore());
        w.run(w.model->loadMoreJobs());
        QCOMPARE(w.pageRequests(true).constLast().queryValue("offset"), QStringLiteral("2"));
        // The page at offset 2 said there was more, so it is the cap that ends the paging here.
        QVERIFY(!w.model->hasMore());
    }

    // Filters only, the server's has-more decides even at the cap.
    void capLeavesRegularPagingToTheServer()
    {
        World w(2, 2);
        w.listFocuses({});
        w.regularPages[0] = page({20, 21}, true);
        w.regularPages[2] = page({22, 23}, true);
        w.load();
        w.run(w.model->loadMoreJobs());
        QVERIFY(w.model->hasMore());
        // Two pages of two would put the next offset at 4, yet the last one sent is still 2:
        // has-more stays on, but no request goes past the cap.
        w.run(w.model->loadMoreJobs());
        QCOMPARE(w.pageRequests(false).constLast().queryValue("offset"), QStringLiteral("2"));
    }

    void regularCounters_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("hasMore");
        // Without a total or a has-more field, a page as full as the page size of 2 is taken to
        // mean there may be more, which gives the "+" in the summary. The next row has a total of
        // 1 that is already reached, so nothing more is expected.
        QTest::newRow("no total, full page") << QByteArray(R"({"jobs":[{"id":1,"title":"A","companyName":"C"},{"id":2,"title":"B","companyName":"C"}]})") << "2+ jobs" << true;
        QTest::newRow("total") << QByteArray(R"({"jobs":[{"id":1,"title":"A","companyName":"C"}],"total":1})") << "1 jobs" << false;
        // A refusal arrives with status 200, so success has to be read from the body. The banner
        // prefers message and uses error only when there is no message, as in the row after this.
        QTest::newRow("refused with message") << QByteArray(R"({"success":false,"message":"Feed paused","error":"feed_paused"})") << "0 jobs" << false;
        QTest::newRow("refused with error only") << QByteArray(R"({"success":false,"error":"Try later"})") << "0 jobs" << false;
    }
    void regularCounters()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, summary);
        QFETCH(bool, hasMore);
        World w(2);
        w.listFocuses({});
        // Sent raw because page() would add success and hasMore, and these rows test what the
        // model concludes without them.
        w.regularPages[0] = FakeReply::raw(200, extra, "application/json");
        w.load();
        QCOMPARE(w.model->resultSummary(), summary);
        QCOMPARE(w.model->hasMore(), hasMore);
        if (extra.contains("Feed paused"))
            QCOMPARE(w.model->jobsBannerMessage(), QStringLiteral("Feed paused"));
        if (extra.contains("Try later"))
            QCOMPARE(w.model->jobsBannerMessage(), QStringLiteral("Try later"));
    }

    void searchNarrowsTheLoadedList()
    {
        World w;
        w.listFocuses({focus(1)});
        // Replaces the World's scripted handler, so both layers return the same three jobs and the
        // merge reduces them to three rows.
        w.backend().on("GET", jobsPath, FakeReply::json(200, QJsonObject{
            {"success", true},
            {"jobs", QJsonArray{card(1, "Data Engineer", "Acme"), card(2, "Designer", "DataCo"), card(3, "Sales", "Zed")}}}));
        w.load();
        // The text is trimmed and compared without regard to case, against title and company
        // alike: "Data Engineer" matches by title and "DataCo" by company, giving 2 of 3.
        w.model->setSearchText(QStringLiteral("  DATA "));
        QCOMPARE(w.model->visibleJobRows()->count(), 2);
        QCOMPARE(w.model->resultSummary(), QStringLiteral("2 of 3 loaded"));
        // No replacement is offered because the job was not among the visible rows, but it is
        // still removed: clearing the search below shows 2 rows, not 3.
        QCOMPARE(w.model->removeTriagedJob(3), std::nullopt); // hidden by the search
        w.model->setSearchText(QStringLiteral("   "));
        QVERIFY(!w.model->hasSearchQuery());
        QCOMPARE(w.model->visibleJobRows()->count(), 2);
    }

    void createFocus()
    {
        World w;
        w.listFocuses({});
        w.load();
        w.backend().enqueue("POST", focusesPath,
                            FakeReply::json(200, QJsonObject{{"success", false}, {"error", "limit_reached"}}));
        // A refusal comes back as the returned text and leaves the phase alone; an empty optional,
        // as in the second attempt, means success.
        QCOMPARE(await(w.model->createFocus("Platform", "Infra work")), QStringLiteral("limit_reached"));
        QCOMPARE(w.model->phase(), Model::Phase::NoFocuses);
        w.backend().enqueue("POST", focusesPath,
                            FakeReply::json(200, QJsonObject{{"success", true}, {"focus", focus(4)}}));
        // Must be set before the call, because a successful create reloads the focus list; that
        // reload is what moves the phase to Ready.
        w.listFocuses({focus(4)});
        QCOMPARE(await(w.model->createFocus("Platform", "Infra work")), std::nullopt);
        QCOMPARE(w.model->phase(), Model::Phase::Ready);
        QCOMPARE(w.client.backend.requests("POST", focusesPath).constLast().jsonObject().value("name").toString(),
                 QStringLiteral("Platform"));
    }

    // The slide-in's flag clears only after its exit, and not when it slid in again.
    void filterPanelClosesAfterItsExit()
    {
        World w;
        w.model->openFilterPanel();
        w.model->markFilterPanelSlidIn();
        w.model->closeFilterPanel();
        QVERIFY(!w.model->isFilterPanelSlidIn());
        w.clock.advance(std::chrono::milliseconds(200));
        // At 200 ms the exit is still running, so the panel counts as open although it is no
        // longer slid in.
        QVERIFY(w.model->isFilterPanelOpen());
        w.model->markFilterPanelSlidIn();
        // Brings the time since the first close to 300 ms, past the 280 ms that suffice below. The
        // panel stays open because sliding in again cancelled that exit.
        w.clock.advance(std::chrono::milliseconds(100));
        QVERIFY(w.model->isFilterPanelOpen());
        w.model->closeFilterPanel();
        w.clock.advance(std::chrono::milliseconds(280));
        QVERIFY(!w.model->isFilterPanelOpen());
    }
};

// Qt Test runs the private slots as tests and feeds each from the slot of the same name ending in
// _data, so the two names have to change together. The moc include below is needed because a
// Q_OBJECT class is defined in this source file.
PELLORA_TEST_GUILESS_MAIN(TestSearchFocusWorkspace)
#include "tst_searchfocusworkspace.moc"
