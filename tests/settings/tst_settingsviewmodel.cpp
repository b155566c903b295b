// The settings model against the loopback backend on a manual clock: every switch stored at
// once and uploaded once 350 ms after the last, the status line and its 2.4 s life, the
// favourites-only check, the analytics opt-out, the job functions, following the store, and
// the two mends: an unverified favourites-only is never stored, and a change pending when
// the screen goes is still uploaded; a favourites check outliving its account is dropped.

#include "harness/TestRegistry.h"

#include "SettingsFixture.h"

#include <QSignalSpy>

// Each test, or each data row, builds a new SettingsFixture, works the model through its public
// setters and reads the result in four places: the model's getters, the store's preferences, the
// recorded events and the uploads the loopback server received. Tests move the clock with
// f.advance() and then call f.settle() before they read what a request led to. A reply that has to
// come late is held at a named gate until releaseGate(), which opens a window for checking the
// state in between. appear() comes before the first switch, since a hidden model does not follow
// the store.
class TestSettingsViewModel : public QObject
{
    Q_OBJECT

private slots:
    void threeQuickSwitchesAreStoredEachAndUploadedOnce();
    void aStatusLivesTwoPointFourSecondsFromItsLastChange_data();
    void aStatusLivesTwoPointFourSecondsFromItsLastChange();
    void aRefusedUploadSaysSavedLocallyAsAWarning();
    void favouritesOnlyNeedsAFavouriteCompany_data();
    void favouritesOnlyNeedsAFavouriteCompany();
    void anUncheckedFavouritesOnlyStaysOutOfTheStoredCopy();
    void aFavouritesCheckOfAnAccountThatLeftRaisesNoAlert();
    void aChangeLeftWithinTheDelayIsStillUploaded();
    void theAnalyticsOptOutIsRecordedBeforeTheClientStops_data();
    void theAnalyticsOptOutIsRecordedBeforeTheClientStops();
    void jobFunctionToggles_data();
    void jobFunctionToggles();
    void theWorkingCopyFollowsTheStoreWhileShown();
    void aServerCopyTakenWhileASwitchWaitsKeepsTheSwitch();
    void theCopiedStateLastsOnePointFiveSecondsAfterTheLastCopy();
    void theSummaryCountsSessionFilters();
};

// Separates the immediate effects, checked inside the loop, from the delayed one, checked after
// it. A single upload holding the final value shows that the three changes were merged into one
// rather than queued.
void TestSettingsViewModel::threeQuickSwitchesAreStoredEachAndUploadedOnce()
{
    SettingsFixture f;
    // Holds the answer to the save, so that isSaving() can be seen true between the request's
    // arrival and releaseGate(). An answer given straight away could end that state before it is
    // checked.
    f.server.holdGate = QStringLiteral("save");
    f.model->appear();
    QCOMPARE(f.eventsNamed("settings_opened").size(), 1);
    const bool initial = f.model->favoritesDailyDigest();
    for (int i = 1; i <= 3; ++i) {
        // Flips whatever the switch shows now, so three passes end on the opposite of the start.
        // An even number of passes would end on the initial value, and the upload could not be
        // told from one that missed the changes.
        f.model->setFavoritesDailyDigest(!f.model->favoritesDailyDigest());
        QCOMPARE(f.eventsNamed("preference_changed").size(), i);
        QCOMPARE(f.store().preferences().favoritesDailyDigest, f.model->favoritesDailyDigest());
        f.advance(100ms);
    }
    QCOMPARE(f.model->favoritesDailyDigest(), !initial);
    QVERIFY(f.store().hasChangedPreferencesFromSettings());
    // The switches fell at 0, 100 and 200 ms, each starting the 350 ms again, so the upload is due
    // at 550 ms. The loop left the clock at 300; 249 more makes 549 with nothing sent, and the
    // next 1 ms sends it.
    f.advance(249ms);
    f.settle();
    QCOMPARE(f.uploads(), 0);
    f.advance(1ms);
    // Waits for the request's arrival only, because its answer is still held at the gate.
    QVERIFY(f.backend().waitForRequestCount(1));
    QVERIFY(f.model->isSaving());
    f.backend().releaseGate(QStringLiteral("save"));
    f.settle();
    QCOMPARE(f.uploads(), 1);
    QCOMPARE(f.upload(0).favoritesDailyDigest, !initial);
    QVERIFY(!f.model->isSaving());
    QCOMPARE(f.model->statusMessage(), QStringLiteral("Saved"));
    QVERIFY(!f.model->isStatusError());
}

void TestSettingsViewModel::aStatusLivesTwoPointFourSecondsFromItsLastChange_data()
{
    // A secondChangeMs of -1 means no second change. A second message at 1500 ms starts the 2400
    // ms again and so goes at 1500 + 2400 = 3900; a life counted from the first message would end
    // at 2400.
    QTest::addColumn<int>("secondChangeMs");
    QTest::addColumn<int>("clearedAtMs");
    QTest::newRow("one message") << -1 << 2400;
    QTest::newRow("a second at 1.5 s") << 1500 << 3900;
}

void TestSettingsViewModel::aStatusLivesTwoPointFourSecondsFromItsLastChange()
{
    QFETCH(int, secondChangeMs);
    QFETCH(int, clearedAtMs);
    SettingsFixture f;
    f.model->appear();
    // The analytics switch sets its message within the call, so the message's life starts at a
    // known time with no upload to wait for.
    f.model->setAnalyticsEnabled(false);
    QCOMPARE(f.model->statusMessage(), QStringLiteral("Analytics disabled"));
    int now = 0;
    if (secondChangeMs >= 0) {
        f.advance(std::chrono::milliseconds(secondChangeMs));
        now = secondChangeMs;
        f.model->setAnalyticsEnabled(true);
        QCOMPARE(f.model->statusMessage(), QStringLiteral("Analytics enabled"));
    }
    // Stops 1 ms short of the deadline. Both rows advance 2399 ms here, as 2400 - 0 - 1 and as
    // 3900 - 1500 - 1, which puts the clearing on the 1 ms that follows.
    f.advance(std::chrono::milliseconds(clearedAtMs - now - 1));
    QVERIFY(!f.model->statusMessage().isEmpty());
    f.advance(1ms);
    QCOMPARE(f.model->statusMessage(), QString());
    QVERIFY(!f.model->isStatusError());
}

void TestSettingsViewModel::aRefusedUploadSaysSavedLocallyAsAWarning()
{
    SettingsFixture f;
    // Set up before the change is made, so that the upload it leads to meets the 500.
    f.backend().enqueue("PUT", PreferenceServer::path(), FakeReply::json(500, QJsonObject{{"error", "down"}}));
    f.model->appear();
    f.model->setNotificationFrequency(QStringLiteral("off"));
    f.advance(350ms);
    f.settle();
    QCOMPARE(f.model->statusMessage(), QStringLiteral("Saved locally"));
    QVERIFY(f.model->isStatusError());
    // The change stays in the working copy and the store.
    QCOMPARE(f.model->notificationFrequency(), QStringLiteral("off"));
    QCOMPARE(f.store().preferences().notificationFrequency, QStringLiteral("off"));
    // The warning lives as long as a success message, and the error flag has to go with the text;
    // left behind, it would mark an empty status as an error.
    f.advance(2400ms);
    QCOMPARE(f.model->statusMessage(), QString());
    QVERIFY(!f.model->isStatusError());
}

void TestSettingsViewModel::favouritesOnlyNeedsAFavouriteCompany_data()
{
    QTest::addColumn<int>("favorites"); // -1: the request fails
    QTest::addColumn<bool>("accepted");
    QTest::newRow("one favourite") << 1 << true;
    QTest::newRow("no favourite") << 0 << false;
    QTest::newRow("count unavailable") << -1 << false;
}

// The switch shows on before the answer is known, and the answer then decides the rest. A count of
// one gives an event, a stored value and an upload. A count of zero and a failed request both turn
// the switch back off, raise the alert and leave the event log, the store and the server without
// the change.
void TestSettingsViewModel::favouritesOnlyNeedsAFavouriteCompany()
{
    QFETCH(int, favorites);
    QFETCH(bool, accepted);
    SettingsFixture f;
    if (favorites < 0)
        f.backend().on("GET", SettingsFixture::favoritesPath, FakeReply::json(500, QJsonObject{{"error", "down"}}));
    else
        f.favorites(favorites);
    f.model->appear();
    QSignalSpy shown(f.model.get(), &SettingsViewModel::preferencesChanged);
    f.model->setNotificationsFavoritesOnly(true);
    QVERIFY(f.model->notificationsFavoritesOnly()); // shows on at once
    f.settle();
    QCOMPARE(f.model->notificationsFavoritesOnly(), accepted);
    QCOMPARE(f.model->showNoFavoritesAlert(), !accepted);
    QCOMPARE(f.eventsNamed("preference_changed").size(), accepted ? 1 : 0);
    QCOMPARE(f.store().preferences().notificationsFavoritesOnly, accepted);
    // The delay is waited out in the refused rows too, since an upload scheduled by mistake would
    // only show after it.
    f.advance(350ms);
    f.settle();
    QCOMPARE(f.uploads(), accepted ? 1 : 0);
    if (accepted)
        QVERIFY(f.upload(0).notificationsFavoritesOnly);
}

// The mend: while the favourite check runs, other changes are stored and uploaded without
// favourites-only; it joins them once the check passes.
void TestSettingsViewModel::anUncheckedFavouritesOnlyStaysOutOfTheStoredCopy()
{
    SettingsFixture f;
    // Two favourites mean that the check will pass, but its answer stays behind the "count" gate,
    // so everything up to releaseGate() happens with the check undecided.
    f.favorites(2, QStringLiteral("count"));
    f.model->appear();
    f.model->setNotificationsFavoritesOnly(true);
    f.model->setFavoritesDailyDigest(!f.model->favoritesDailyDigest());
    QVERIFY(f.model->notificationsFavoritesOnly());
    QVERIFY(!f.store().preferences().notificationsFavoritesOnly);
    // The digest change runs its own delay and does not wait for the check to finish.
    f.advance(350ms);
    // The count's answer is still held: wait for the upload alone.
    QTRY_VERIFY(f.uploads() == 1 && !f.model->isSaving());
    QVERIFY(!f.upload(0).notificationsFavoritesOnly);
    QVERIFY(f.model->notificationsFavoritesOnly()); // the sync's answer does not turn the switch off

    f.backend().releaseGate(QStringLiteral("count"));
    f.settle();
    QVERIFY(f.store().preferences().notificationsFavoritesOnly);
    // Passing the check acts as a new change with a 350 ms delay of its own, which is why a second
    // upload follows the first.
    f.advance(350ms);
    f.settle();
    QCOMPARE(f.uploads(), 2);
    QVERIFY(f.upload(1).notificationsFavoritesOnly);
}

// The mend: the screen goes 100 ms after a change; the change is uploaded all the same.
// The account leaving while the favourites check runs (signed out, say): the check's late
// failure raises no alert for the next account, and the switch waiting on it goes off.
void TestSettingsViewModel::aFavouritesCheckOfAnAccountThatLeftRaisesNoAlert()
{
    SettingsFixture f;
    f.backend().on("GET", SettingsFixture::favoritesPath,
                   FakeReply::json(500, QJsonObject{{"error", "down"}}).heldUntil(QStringLiteral("count")));
    f.model->appear();
    f.model->setNotificationsFavoritesOnly(true);
    // Makes sure the check is really under way before the account goes. Without this wait
    // forgetAccount() might come before the request, and no late answer would be tested.
    QVERIFY(f.backend().waitForRequestCount(1));
    // Turns the waiting switch off within the call, before the check has answered.
    f.model->forgetAccount();
    QVERIFY(!f.model->notificationsFavoritesOnly());
    // Only now does the 500 come through. With the account still there it would raise the alert,
    // as the "count unavailable" row of favouritesOnlyNeedsAFavouriteCompany() shows.
    f.backend().releaseGate(QStringLiteral("count"));
    f.settle();
    QVERIFY(!f.model->showNoFavoritesAlert());
    QVERIFY(!f.model->notificationsFavoritesOnly());
    QCOMPARE(f.eventsNamed("preference_changed").size(), 0);
}

void TestSettingsViewModel::aChangeLeftWithinTheDelayIsStillUploaded()
{
    SettingsFixture f;
    f.model->appear();
    f.model->setNotificationFrequency(QStringLiteral("daily_digest"));
    f.advance(100ms);
    // Leaving sends the waiting change at once: no clock time passes between this call and the
    // check that one upload was made.
    f.model->disappear();
    f.settle();
    QCOMPARE(f.uploads(), 1);
    QCOMPARE(f.upload(0).notificationFrequency, QStringLiteral("daily_digest"));
    // The upload went through, yet no "Saved" is set once the screen has gone.
    QCOMPARE(f.model->statusMessage(), QString());
    // The delay would have run out 250 ms after leaving. Going a full second on shows that the
    // change is not sent again when that moment passes.
    f.advance(1s);
    f.settle();
    QCOMPARE(f.uploads(), 1);
}

void TestSettingsViewModel::theAnalyticsOptOutIsRecordedBeforeTheClientStops_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("status");
    // The order differs by direction. Turning off has to record its event while the client still
    // runs, or the opt-out itself would be lost; turning on has to start the client before there
    // is an event to record.
    QTest::newRow("off") << false << QStringList{"preference_changed analytics_enabled", "analytics 0"}
                         << "Analytics disabled";
    QTest::newRow("on") << true << QStringList{"analytics 1", "preference_changed analytics_enabled"}
                        << "Analytics enabled";
}

void TestSettingsViewModel::theAnalyticsOptOutIsRecordedBeforeTheClientStops()
{
    QFETCH(bool, enabled);
    QFETCH(QStringList, order);
    QFETCH(QString, status);
    SettingsFixture f;
    f.model->appear();
    // Drops whatever appear() logged, so that the comparison sees just the switch's own entries
    // and their order.
    f.log.clear();
    f.model->setAnalyticsEnabled(enabled);
    QCOMPARE(f.log, order);
    QCOMPARE(f.model->analyticsEnabled(), enabled);
    QCOMPARE(f.model->statusMessage(), status);
    QVERIFY(!f.model->isStatusError());
    f.advance(350ms);
    f.settle();
    QCOMPARE(f.uploads(), 0); // not a preference
}

void TestSettingsViewModel::jobFunctionToggles_data()
{
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QVariant>("written"); // invalid: nothing written, reported or saved
    // An empty saved list stands for every role, so turning design off has to write out all the
    // others by name, in alphabetical order.
    const QStringList allButDesign{"data", "engineering", "finance", "legal", "marketing", "operations", "other",
                                   "partnerships", "people", "product", "sales", "strategy", "support"};
    QTest::newRow("all roles, design off") << QStringList{} << "design" << QVariant(allButDesign);
    // Turning off the last role would leave an empty list, which means all roles and not none, so
    // the press changes nothing.
    QTest::newRow("the last one on stays on") << QStringList{"data"} << "data" << QVariant();
    // Putting back the one missing role completes the set, and a complete set is written as the
    // empty list.
    QTest::newRow("the only one off back on") << allButDesign << "design" << QVariant(QStringList{});
    // " Data " and "data" become one entry once trimmed and lowercased, "SALES" becomes "sales"
    // and the unknown "astrology" is dropped. Adding product and sorting gives data, product,
    // sales.
    QTest::newRow("messy list, canonical write")
        << QStringList{" Data ", "SALES", "data", "astrology"} << "product" << QVariant(QStringList{"data", "product", "sales"});
    // Once the unknown value is dropped nothing is left, which reads as all roles on. The press
    // therefore turns design off, as it does with an empty saved list.
    QTest::newRow("only unknown values, one off") << QStringList{"astrology"} << "design" << QVariant(allButDesign);
}

void TestSettingsViewModel::jobFunctionToggles()
{
    QFETCH(QStringList, saved);
    QFETCH(QString, pressed);
    QFETCH(QVariant, written);
    SettingsFixture f;
    JobPreferences preferences = f.store().preferences();
    preferences.wantedJobFunctions = saved;
    // The row's list has to be in the store before appear(), as that is when the model takes its
    // working copy.
    f.store().setPreferences(preferences);
    f.model->appear();
    f.model->toggleJobFunction(pressed);
    const auto changes = f.eventsNamed("preference_changed");
    // An invalid QVariant marks a press that must do nothing. A QVariant holding an empty
    // QStringList is valid, so "nothing written" and "all roles written" stay two different
    // expectations.
    if (!written.isValid()) {
        QVERIFY(changes.isEmpty());
        f.advance(350ms);
        f.settle();
        QCOMPARE(f.uploads(), 0);
        return;
    }
    QCOMPARE(f.model->wantedJobFunctions(), written.toStringList());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().properties.value("key").toString(), QStringLiteral("wanted_job_function"));
    QCOMPARE(changes.first().properties.value("function").toString(), pressed);
    // The event reports the state after the press: false where design was turned off, true where
    // product was added.
    QCOMPARE(changes.first().properties.value("enabled").toBool(), f.model->isJobFunctionOn(pressed));
    f.advance(350ms);
    f.settle();
    QCOMPARE(f.uploads(), 1);
    // The uploaded list is made canonical before it is compared, so this fixes which roles are
    // sent and not the exact form they are sent in.
    QCOMPARE(JobPreferences::canonicalJobFunctions(f.upload(0).wantedJobFunctions), written.toStringList());
}

void TestSettingsViewModel::theWorkingCopyFollowsTheStoreWhileShown()
{
    SettingsFixture f;
    f.model->appear();
    // Kept so that the summary text can be shown to change with the store, and not just the plain
    // getters.
    const QString rolesBefore = f.model->summaryRoles();
    JobPreferences elsewhere = f.store().preferences();
    elsewhere.wantedJobFunctions = {QStringLiteral("data")};
    elsewhere.notificationFrequency = QStringLiteral("off");
    f.store().setPreferences(elsewhere);
    QCOMPARE(f.model->notificationFrequency(), QStringLiteral("off"));
    QCOMPARE(f.model->wantedJobFunctions(), QStringList{"data"});
    QVERIFY(f.model->summaryRoles() != rolesBefore);

    f.model->disappear();
    elsewhere.notificationFrequency = QStringLiteral("realtime");
    f.store().setPreferences(elsewhere);
    QCOMPARE(f.model->notificationFrequency(), QStringLiteral("off")); // hidden: acts on nothing
    // Showing the screen again takes over what the store received in the meantime, and counts as
    // another opening, hence two settings_opened events.
    f.model->appear();
    QCOMPARE(f.model->notificationFrequency(), QStringLiteral("realtime"));
    QCOMPARE(f.eventsNamed("settings_opened").size(), 2);
}

// The account catch-up (the app coming to the front) can hand the store a server copy while
// a switch waits for its upload: the switch stays as set, the copy's own change is kept,
// and the upload carries both.
void TestSettingsViewModel::aServerCopyTakenWhileASwitchWaitsKeepsTheSwitch()
{
    SettingsFixture f;
    f.model->appear();
    const bool digest = f.model->favoritesDailyDigest();
    f.model->setFavoritesDailyDigest(!digest);
    f.advance(100ms);

    // Another device turned alerts off meanwhile.
    f.server.copy = f.store().authoritativeDiscoveryPreferences();
    f.server.copy.notificationFrequency = QStringLiteral("off");
    f.server.copy.discoveryPreferenceRevision += 1;
    f.store().adoptAuthoritativeDiscoveryPreferences(f.server.copy, true, false);
    QCOMPARE(f.model->favoritesDailyDigest(), !digest);
    QCOMPARE(f.model->notificationFrequency(), QStringLiteral("off"));

    // With the 100 ms before the copy this makes 350 since the switch. Taking the copy therefore
    // neither restarts the delay, which would move the upload to 450 ms, nor adds an upload of its
    // own.
    f.advance(250ms);
    f.settle();
    QCOMPARE(f.uploads(), 1);
    QCOMPARE(f.upload(0).favoritesDailyDigest, !digest);
    QCOMPARE(f.upload(0).notificationFrequency, QStringLiteral("off"));
    QCOMPARE(f.store().preferences().favoritesDailyDigest, !digest);
    QCOMPARE(f.model->statusMessage(), QStringLiteral("Saved"));
}

void TestSettingsViewModel::theCopiedStateLastsOnePointFiveSecondsAfterTheLastCopy()
{
    SettingsFixture f;
    f.model->appear();
    f.model->copyMcpUrl();
    f.advance(1000ms);
    f.model->copyMcpUrl();
    // The second copy was made at 1000 ms, so the state ends at 2500 and still holds at 2499.
    // Counted from the first copy it would have ended at 1500.
    f.advance(1499ms);
    QVERIFY(f.model->didCopyMcpUrl());
    f.advance(1ms);
    QVERIFY(!f.model->didCopyMcpUrl());
    // A press copies again even while the copied state still shows.
    QCOMPARE(f.copied, (QStringList{f.model->mcpUrl(), f.model->mcpUrl()}));
    QVERIFY(f.model->mcpUrl().startsWith(QStringLiteral("https://")));
    QVERIFY(f.model->mcpUrl().endsWith(QStringLiteral("/api/mcp")));
    const auto copies = f.eventsNamed("settings_mcp_url_copied");
    QCOMPARE(copies.size(), 2);
    QCOMPARE(copies.first().properties.value("source").toString(), QStringLiteral("settings_page"));

    f.model->openSetupGuide();
    QCOMPARE(f.opened, QList<QUrl>{f.model->setupGuideUrl()});
    QCOMPARE(f.model->setupGuideUrl().path(), QStringLiteral("/connector"));
}

// The summary reads the session's browse filters too, and follows them while shown.
void TestSettingsViewModel::theSummaryCountsSessionFilters()
{
    SettingsFixture f;
    f.model->appear();
    // The test measures a difference from this count and does not assume it starts at zero; one
    // browse filter must add exactly one.
    const int before = f.model->activeFilterCount();
    QCOMPARE(f.model->summaryMore(), QStringLiteral("No additional filters"));
    // Set after appear() and with no further call on the model, so the higher count shows that the
    // model itself notices the change.
    f.browseFilters.setWorkArrangementValues({QStringLiteral("hybrid")});
    QCOMPARE(f.model->activeFilterCount(), before + 1);
    QVERIFY(f.model->summaryMore() != QStringLiteral("No additional filters"));
    QVERIFY(!f.model->summaryRoles().isEmpty());
    QVERIFY(!f.model->summaryLocation().isEmpty());
    QVERIFY(!f.model->summaryJobType().isEmpty());
}

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp; without it
// the class would have no meta-object code to link with.
PELLORA_TEST_GUILESS_MAIN(TestSettingsViewModel)
#include "tst_settingsviewmodel.moc"
