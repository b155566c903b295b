/*
 * Runs the filter room's model against a preference store, session browse filters and a preference
 * server on a fake backend. A test edits the model's draft, commits it, and compares the number of
 * uploads, the filter generation, the two app-wide notices and what the store and filters hold
 * afterwards. Commits are asynchronous: most tests wait for the result at once, while those that
 * act during a save hold the server's reply behind a gate and release it later. The server keeps
 * its own copy of the preferences with a revision, and a difference between that copy and the
 * store's is what sets up a conflict.
 */
#include "harness/TestRegistry.h"
#include "state/FilterControlRoomModel.h"
#include "state/PreferenceServer.h"
#include "state/StoreFixture.h"

#include "core/AppEvents.h"
#include "preferences/BrowseFilterState.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString favoritesPath = QStringLiteral("/api/roleseek/companies/favorites");

// A room over a store, session browse filters and the preferences resource of a loopback
// backend; the model's saver and favourite count are its defaults, through the store's client.
struct RoomFixture
{
    // The order matters. Preferences are saved before the store is built so that it starts from
    // them, and the server's copy is taken from the finished store so that both agree on the
    // revision. The spies already listen while this body runs, so they are cleared last and tests
    // count from zero.
    explicit RoomFixture(const JobPreferences &stored = {}, const StoreFixture::Adjust &adjust = {})
    {
        store.savePreferences(stored);
        store.build(adjust);
        server.copy = store.store->preferences();
        // Reads the store's preferences whenever it is called, not a copy from setup time.
        filters = std::make_unique<BrowseFilterState>([this] { return store.store->preferences(); });
        filters->seedFromPreferences(store.store->preferences(), true, false);
        open();
        browseEvents.clear();
        feedEvents.clear();
    }

    // A new sheet: a new model seeded from what the store and filters hold now.
    FilterControlRoomModel &open()
    {
        FilterControlRoomModel::Dependencies dependencies;
        dependencies.appState = store.store.get();
        dependencies.browseFilters = filters.get();
        // Replaces and destroys the previous model, so pointers, references and spies taken from
        // it are of no use after this call.
        model = std::make_unique<FilterControlRoomModel>(dependencies);
        return *model;
    }

    // Waits until the commit has finished. A test that has to act during the save keeps its own
    // Pending instead.
    bool commit() { return Pending<bool>(model->commit()).result(); }
    template<typename F>
    void edit(F change)
    {
        // Changes a copy and hands it back whole, so the model gets one new draft however many
        // fields were changed.
        FilterControlRoomDraft draft = model->draft();
        change(draft);
        model->setDraft(draft);
    }
    // Counts refused uploads as well, and those the store sends on its own account, not just the
    // ones that succeed for the room.
    int saves() const { return store.uploads(); }
    QList<RecordedRequest> saveRequests() const
    {
        return store.api.backend.requests(QStringLiteral("PUT"), PreferenceServer::path());
    }
    // Replies with companies numbered 1 to count, so a count of 0 gives an empty list. Success is
    // reported for status 200 alone.
    void answerFavorites(int status, int count)
    {
        QJsonArray companies;
        for (int id = 1; id <= count; ++id)
            companies.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Favourite %1").arg(id)}});
        store.backend().on(QStringLiteral("GET"), favoritesPath,
                           FakeReply::json(status, QJsonObject{{"success", status == 200}, {"companies", companies}}));
    }

    // Declaration order is part of the setup: the server needs the store's backend when it is
    // constructed, and since members are destroyed in reverse, the model and the filters go before
    // the store they point to.
    StoreFixture store;
    PreferenceServer server{store.backend()};
    std::unique_ptr<BrowseFilterState> filters;
    std::unique_ptr<FilterControlRoomModel> model;
    QSignalSpy browseEvents{&AppEvents::shared(), &AppEvents::pelloraBrowseFiltersDidChange};
    QSignalSpy feedEvents{&AppEvents::shared(), &AppEvents::pelloraJobFeedPreferencesDidChange};
};

} // namespace

// The filter control room's model over the fake backend: the smallest commit of each kind
// of change, favourite-only alerts, a failed earlier upload, a save conflict, other errors,
// and a second Done or a closed room while a save runs.
class TestFilterControlRoomModel : public QObject
{
    Q_OBJECT

private slots:
    // A generation step tells the lists that their filters changed. Roles and regions are both
    // saved and both take one step, but the feed notice goes out for roles alone.
    void doneCommitsTheSmallestAction_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("generationSteps");
        QTest::addColumn<int>("browseNotices");
        QTest::addColumn<int>("feedNotices");
        QTest::newRow("no change: nothing sent") << "none" << 0 << 0 << 0 << 0;
        QTest::newRow("work arrangement: browse filters only") << "workArrangement" << 0 << 1 << 1 << 0;
        QTest::newRow("alert frequency: saved, no filter commit") << "frequency" << 1 << 0 << 0 << 0;
        QTest::newRow("roles: saved, one generation step, both notices") << "roles" << 1 << 1 << 1 << 1;
        QTest::newRow("regions: saved, the browse filters follow") << "regions" << 1 << 1 << 1 << 0;
    }
    void doneCommitsTheSmallestAction()
    {
        QFETCH(QString, change);
        QFETCH(int, saves);
        QFETCH(int, generationSteps);
        QFETCH(int, browseNotices);
        QFETCH(int, feedNotices);
        RoomFixture fx;
        // Read after setup, which may have moved the generation itself; the test compares steps
        // and not absolute values.
        const quint64 generation = fx.filters->filterGeneration();
        fx.edit([&](FilterControlRoomDraft &draft) {
            // "none" matches no branch, so the draft is set back unchanged and Done has nothing to
            // send.
            if (change == u"workArrangement")
                draft.workArrangements = {JobWorkArrangement::Remote};
            else if (change == u"frequency")
                draft.notificationFrequency = QStringLiteral("daily_digest");
            else if (change == u"roles")
                draft.wantedJobFunctions = {QStringLiteral("sales"), QStringLiteral("data")};
            else if (change == u"regions")
                draft.locationFilters = {LocationRegion::Europe};
        });

        QVERIFY(fx.commit());
        QCOMPARE(fx.saves(), saves);
        // An exact count: a change of roles touches the saved preferences as well as the filters
        // and still has to end in a single step.
        QCOMPARE(fx.filters->filterGeneration(), generation + generationSteps);
        QCOMPARE(fx.browseEvents.size(), browseNotices);
        QCOMPARE(fx.feedEvents.size(), feedNotices);
        QVERIFY(!fx.model->isDirty());
        QVERIFY(!fx.model->isSaving());
        // What was committed is where the lists and the store read it.
        const JobPreferences stored = fx.store.store->preferences();
        if (change == u"workArrangement")
            QCOMPARE(fx.filters->workArrangements(), QSet<JobWorkArrangement>{JobWorkArrangement::Remote});
        if (change == u"frequency")
            QCOMPARE(stored.notificationFrequency, QStringLiteral("daily_digest"));
        // Picked as sales, data and stored as data, sales: the roles are sorted on the way.
        if (change == u"roles")
            QCOMPARE(stored.wantedJobFunctions, (QStringList{"data", "sales"}));
        if (change == u"regions")
            QCOMPARE(fx.filters->locationFilters(), LocationRegionSet{LocationRegion::Europe});
        // The store has to take over the revision from the server's answer, because the next save
        // names the revision it expects to replace.
        if (saves > 0)
            QCOMPARE(stored.discoveryPreferenceRevision, fx.server.copy.discoveryPreferenceRevision);
        // A new sheet opens on what was stored.
        QVERIFY(!fx.open().isDirty());
    }

    // A sheet opened on stored values that normalisation changes is not dirty, yet Done
    // saves them normalised.
    void normalisedStoredValuesAreSaved()
    {
        JobPreferences stored;
        // Stored together with favourites-only alerts. The upload carries false for that switch,
        // and the favourites are not counted on the way.
        stored.notificationFrequency = QStringLiteral("daily");
        stored.notificationsFavoritesOnly = true;
        RoomFixture fx(stored);
        QVERIFY(!fx.model->isDirty());
        QVERIFY(fx.commit());
        QCOMPARE(fx.saves(), 1);
        QCOMPARE(fx.saveRequests().first().jsonObject().value("notificationsFavoritesOnly").toBool(), false);
        QCOMPARE(fx.store.backend().requestCount(QStringLiteral("GET"), favoritesPath), 0);
    }

    // An answer of zero favourites and a failed answer are kept apart. Zero is certain, so the
    // switch goes back off; after a failure the number is unknown, so the user's choice stays.
    // Neither case commits.
    void favoriteOnlyAlertsNeedAFavorite_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("favorites");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<bool>("stillOn");
        QTest::addColumn<QString>("message");
        QTest::newRow("no favourite: switched back off") << 200 << 0 << false << false
                                                         << FilterControlRoomModel::noFavoritesMessage();
        QTest::newRow("the count fails: left on") << 500 << 0 << false << true
                                                  << FilterControlRoomModel::favoriteCheckFailedMessage();
        QTest::newRow("one favourite: saved") << 200 << 1 << true << true << QString();
    }
    void favoriteOnlyAlertsNeedAFavorite()
    {
        QFETCH(int, status);
        QFETCH(int, favorites);
        QFETCH(bool, committed);
        QFETCH(bool, stillOn);
        QFETCH(QString, message);
        RoomFixture fx;
        fx.answerFavorites(status, favorites);
        fx.edit([](FilterControlRoomDraft &draft) { draft.notificationsFavoritesOnly = true; });
        // Attached after the edit, so it sees the commit's changes alone.
        QSignalSpy saving(fx.model.get(), &FilterControlRoomModel::isSavingChanged);

        QCOMPARE(fx.commit(), committed);
        QCOMPARE(fx.store.backend().requestCount(QStringLiteral("GET"), favoritesPath), 1);
        QCOMPARE(fx.model->draft().notificationsFavoritesOnly, stillOn);
        QCOMPARE(fx.model->errorMessage().value_or(QString()), message);
        // The check comes before the upload, so a refusal leaves the server untouched.
        QCOMPARE(fx.saves(), committed ? 1 : 0);
        // On and off again make two changes, also in the rows where nothing was uploaded.
        QVERIFY(saving.size() >= 2); // busy while it checked
        QVERIFY(!fx.model->isSaving());
    }

    void favoriteOnlyAlertsAlreadyOnAreNotCheckedAgain()
    {
        JobPreferences stored;
        stored.notificationsFavoritesOnly = true;
        RoomFixture fx(stored);
        // Some other change is needed to cause a save. The favourites are looked up when the
        // switch is turned on, not at each save with it on.
        fx.edit([](FilterControlRoomDraft &draft) { draft.needsSponsorship = true; });
        QVERIFY(fx.commit());
        QCOMPARE(fx.store.backend().requestCount(QStringLiteral("GET"), favoritesPath), 0);
        QCOMPARE(fx.saves(), 1);
    }

    // An earlier change still queued in the store fails to upload: the room says so and sends
    // nothing of its own.
    void aFailedEarlierUploadBlocksTheSave()
    {
        RoomFixture fx;
        // Queued for one request: it answers the first PUT, and later ones get the preference
        // server's reply again.
        fx.store.backend().enqueue(QStringLiteral("PUT"), PreferenceServer::path(),
                                   FakeReply::json(500, QJsonObject{{"success", false}}));
        JobPreferences earlier = fx.store.store->preferences();
        earlier.needsSponsorship = true;
        fx.store.store->updatePreferences(earlier, false, false);
        // Leaves the upload waiting in the store. The commit has to get it out first, and when
        // that fails it stops before sending its own.
        fx.store.store->syncPreferencesDebounced();
        fx.edit([](FilterControlRoomDraft &draft) { draft.wantedJobFunctions = {QStringLiteral("legal")}; });

        QVERIFY(!fx.commit());
        QCOMPARE(fx.model->errorMessage(), std::optional(FilterControlRoomModel::previousChangeFailedMessage()));
        QCOMPARE(fx.saves(), 1); // the store's own upload, refused
        // The body lacks the new role, which proves that the one upload seen is the store's and
        // not the room's.
        QVERIFY(!fx.saveRequests().first().jsonObject().value("wantedJobFunctions").toArray().contains("legal"));
        QVERIFY(!fx.model->isSaving());
        // The edit is still in the draft, ready for another Done.
        QVERIFY(fx.model->isDirty());
        QCOMPARE(fx.browseEvents.size(), 0);
    }

    // Another device saved first: its copy is adopted, the user's edits are kept on top of
    // it, and the next Done saves them against its revision.
    void aConflictAdoptsTheServersCopyAndKeepsTheEdits()
    {
        RoomFixture fx;
        JobPreferences elsewhere = fx.store.store->preferences();
        elsewhere.jobModality = JobModality::All;
        elsewhere.wantedJobFunctions = {QStringLiteral("legal")};
        elsewhere.notificationFrequency = QStringLiteral("off");
        elsewhere.discoveryPreferenceRevision = 7;
        // Changes the server's side alone. The store still holds the old revision, so the upload
        // below names a revision the server no longer has and is refused.
        fx.server.copy = elsewhere;
        const quint64 generation = fx.filters->filterGeneration();
        fx.edit([](FilterControlRoomDraft &draft) { draft.wantedJobFunctions = {QStringLiteral("data")}; });

        QVERIFY(!fx.commit());
        QCOMPARE(fx.model->conflictMessage(), std::optional(FilterControlRoomModel::conflictText()));
        QVERIFY(!fx.model->errorMessage());
        // A commit that returns false has still changed the store here: it now holds the server's
        // copy, revision included.
        QCOMPARE(fx.store.store->preferences().discoveryPreferenceRevision, 7);
        QCOMPARE(fx.store.store->preferences().notificationFrequency, QStringLiteral("off"));
        // The lists follow the server's copy at once.
        QCOMPARE(fx.filters->modality(), JobModality::All);
        QVERIFY(fx.filters->filterGeneration() > generation);
        QVERIFY(fx.feedEvents.size() >= 1);
        // The user's roles on the server's everything else.
        QCOMPARE(fx.model->draft().wantedJobFunctions, QStringList{"data"});
        // The merge goes field by field. Roles were edited here, so "data" wins over the server's
        // "legal"; modality and frequency were left alone, so the server's values come in.
        QCOMPARE(fx.model->draft().jobModality, JobModality::All);
        QCOMPARE(fx.model->draft().notificationFrequency, QStringLiteral("off"));
        // The starting point moves to the server's copy too. The draft is now dirty because "data"
        // differs from "legal", not because of what the sheet was opened on.
        QCOMPARE(fx.model->original().wantedJobFunctions, QStringList{"legal"});
        QVERIFY(fx.model->isDirty());

        fx.model->reset(); // clears an error, not the conflict
        QVERIFY(fx.model->conflictMessage());
        // Set once more, so that the next Done sends this role whatever the reset left in the
        // draft.
        fx.edit([](FilterControlRoomDraft &draft) { draft.wantedJobFunctions = {QStringLiteral("data")}; });

        QVERIFY(fx.commit());
        // The refused upload and the accepted one.
        QCOMPARE(fx.saves(), 2);
        const QJsonObject second = fx.saveRequests().last().jsonObject();
        QCOMPARE(second.value("expectedPreferenceRevision").toInteger(), 7);
        QCOMPARE(second.value("wantedJobFunctions").toArray(), QJsonArray{"data"});
        QCOMPARE(second.value("jobModality").toString(), QStringLiteral("all"));
        QVERIFY(!fx.model->conflictMessage());
        // The server raised revision 7 to 8 on saving, and the store took the new number from it.
        QCOMPARE(fx.store.store->preferences().discoveryPreferenceRevision, 8);
    }

    // Any other failure shows its text and keeps the draft; Done again is a new request.
    void anotherErrorKeepsTheDraftForAnotherTry()
    {
        RoomFixture fx;
        fx.store.backend().enqueue(QStringLiteral("PUT"), PreferenceServer::path(),
                                   FakeReply::json(500, QJsonObject{{"success", false}, {"message", "Try later"}}));
        fx.edit([](FilterControlRoomDraft &draft) {
            // Given with a space and a capital to show that the draft is normalised even when the
            // upload fails.
            draft.wantedJobFunctions = {QStringLiteral(" Sales")};
            draft.workArrangements = {JobWorkArrangement::Hybrid};
        });
        const FilterControlRoomDraft original = fx.model->original();

        QVERIFY(!fx.commit());
        QVERIFY(!fx.model->errorMessage().value_or(QString()).isEmpty());
        QCOMPARE(fx.model->draft().wantedJobFunctions, QStringList{"sales"}); // normalised
        QCOMPARE(fx.model->original(), original);
        // Work arrangements alone would need no upload, but in one commit with a role they wait
        // for it. After the failure they are not applied, and the second Done applies both.
        QVERIFY(fx.filters->workArrangements().isEmpty()); // nothing applied
        QCOMPARE(fx.browseEvents.size(), 0);

        QVERIFY(fx.commit());
        QVERIFY(!fx.model->errorMessage());
        const QList<RecordedRequest> requests = fx.saveRequests();
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests.at(0).header("x-request-id") != requests.at(1).header("x-request-id"));
        QCOMPARE(fx.filters->workArrangements(), QSet<JobWorkArrangement>{JobWorkArrangement::Hybrid});
    }

    void aSecondDoneWhileSavingIsRefused()
    {
        RoomFixture fx;
        // The server holds its reply to the save until the gate is released, which keeps the model
        // in its saving state for as long as the test needs.
        fx.server.holdGate = QStringLiteral("save");
        fx.edit([](FilterControlRoomDraft &draft) { draft.needsSponsorship = true; });
        Pending<bool> first(fx.model->commit());
        // Waits for the upload to arrive, so the checks below run in the middle of the save.
        QTRY_COMPARE(fx.saves(), 1);
        QVERIFY(fx.model->isSaving());
        // Comes back false while the gate is still closed, so the second call is turned away and
        // not lined up behind the first.
        QCOMPARE(Pending<bool>(fx.model->commit()).result(), false);

        fx.store.backend().releaseGate(QStringLiteral("save"));
        QVERIFY(first.result());
        QCOMPARE(fx.saves(), 1);
        QVERIFY(!fx.model->isSaving());
    }

    // A save interrupted while it ran. The room closed (with the window): what the server
    // took still reaches the store. Signed out: the answer is not written into the emptied
    // store.
    void anInterruptedSave_data()
    {
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<QStringList>("storedRoles");
        QTest::newRow("the room closed") << false << QStringList{"design"};
        QTest::newRow("signed out") << true << QStringList{};
    }
    void anInterruptedSave()
    {
        QFETCH(bool, signedOut);
        QFETCH(QStringList, storedRoles);
        RoomFixture fx;
        fx.server.holdGate = QStringLiteral("save");
        fx.edit([](FilterControlRoomDraft &draft) { draft.wantedJobFunctions = {QStringLiteral("design")}; });
        // Becomes null when the model is destroyed, so the last check applies to the signed-out
        // row, where the model lives on.
        QPointer<FilterControlRoomModel> model(fx.model.get());
        Pending<bool> commit(fx.model->commit());
        QTRY_COMPARE(fx.saves(), 1);
        // Two different resets. The first empties the store as a sign-out does; the second is the
        // smart pointer's and destroys the model in the middle of its commit, not the model's own
        // reset().
        if (signedOut)
            fx.store.store->reset();
        else
            fx.model.reset();
        fx.store.backend().releaseGate(QStringLiteral("save"));
        // False in both rows, though in the closed room the save went through and "design" is in
        // the store. The result alone doesn't tell whether anything was saved.
        QCOMPARE(commit.result(), false);
        QCOMPARE(fx.store.store->preferences().wantedJobFunctions, storedRoles);
        if (model)
            QVERIFY(!model->isSaving());
    }

    void resetClearsNarrowingAndTheFeedSwitchesButNotTheAlerts()
    {
        RoomFixture fx;
        fx.model->receiveFeedOptions(QVariantMap{{"favoriteCompaniesOnly", true}, {"bestMatch", true}});
        fx.model->receiveFeedOptions(QVariantMap{{"favoriteCompaniesOnly", false}}); // only the first counts
        // Both switches from the first call count. Had the second call been taken, favourites
        // would be off and the total 1.
        QCOMPARE(fx.model->totalActiveFilterCount(), 2);
        fx.edit([](FilterControlRoomDraft &draft) {
            draft.workArrangements = {JobWorkArrangement::Remote};
            draft.notificationFrequency = QStringLiteral("off");
        });
        fx.model->reset();
        QCOMPARE(fx.model->totalActiveFilterCount(), 0);
        // The switches are set to off and not forgotten: the options still have a value. Since
        // they came in as on, this is itself an unsaved change.
        QCOMPARE(fx.model->feedOptions(), std::optional(JobFeedOptions{false, false}));
        QCOMPARE(fx.model->draft().notificationFrequency, QStringLiteral("off"));
        QVERIFY(fx.model->hasUnsavedChanges());
    }

    // Done announces only the feed switches that changed, after the commit.
    void doneHandsBackTheChangedFeedSwitches()
    {
        RoomFixture fx;
        // These values are what later changes are measured against.
        fx.model->receiveFeedOptions(QVariantMap{{"favoriteCompaniesOnly", false}, {"bestMatch", false}});
        QSignalSpy committed(fx.model.get(), &FilterControlRoomModel::committed);
        fx.model->setFeedBestMatch(true);
        fx.model->setFeedBestMatch(false);
        QVERIFY(!fx.model->hasUnsavedChanges()); // on and off again
        // Best match is back at its received value, so favourites is the one key expected in the
        // announcement.
        fx.model->setFeedFavoritesOnly(true);
        fx.model->done();
        // done() reports through this signal and not by a result, so the test has to wait for it.
        QTRY_COMPARE(committed.size(), 1);
        QCOMPARE(committed.first().first().toMap(), (QVariantMap{{"favoriteCompaniesOnly", true}}));
        // Feed switches are neither uploaded nor part of the browse filters, so the signal is
        // their way out of the room.
        QCOMPARE(fx.saves(), 0);
        QCOMPARE(fx.browseEvents.size(), 0);
    }
};

PELLORA_TEST_MAIN(TestFilterControlRoomModel)
#include "tst_filtercontrolroommodel.moc"
