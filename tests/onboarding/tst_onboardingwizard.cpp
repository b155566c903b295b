/*
 * Drives the onboarding wizard's view model against a real store, a scripted backend and a manual
 * clock. A test first puts account, flags, drafts and replies in place, because the first call to
 * wizard() builds and starts the model from them. It then walks to a step, answers or finishes,
 * and looks at the outcome in the store, the recorded uploads, the events and the saved draft.
 * Held replies freeze an upload midway, so that a second press, a session change or leaving can be
 * tried while it runs. Results that arrive through the event loop are awaited with the QTRY
 * macros.
 */
#include "harness/TestRegistry.h"
#include "onboarding/OnboardingFixture.h"

#include "shell/OnboardingWizardViewModel.h"
#include "onboardinglater/OnboardingResumeStepModel.h"
#include "onboarding/OnboardingWizardDraftStore.h"
#include "companies/BulkCompanyIdentity.h"

#include <QJsonArray>

using namespace std::chrono_literals;
using S = OnboardingStep;

namespace {

const QString favoritesPath = QStringLiteral("/api/roleseek/companies/favorites");

// The wizard over the fixture's store, client and manual clock.
struct WizardFixture : OnboardingFixture
{
    // Account 7 is also the owner of the drafts and the account reply used below, and nullopt
    // stands for no known account. The flags start as loaded, so the wizard opens without waiting
    // at the gate unless a test changes that first.
    explicit WizardFixture(bool voice = false, std::optional<qint64> account = 7)
    {
        store->setCurrentAuthenticatedAccountId(account);
        store->setVoiceV3Enabled(voice);
        store->setFeatureFlagsLoaded(true);
    }

    // Built on first use, so store and draft settings made before this call are what the wizard
    // starts from. After vm is reset, another call would start a new wizard.
    OnboardingWizardViewModel &wizard()
    {
        if (!vm) {
            OnboardingWizardViewModel::Dependencies deps;
            deps.store = store.get();
            deps.api = client.client.get();
            deps.clock = &clock;
            vm = std::make_unique<OnboardingWizardViewModel>(deps);
            vm->start();
        }
        return *vm;
    }

    // Answers the four question steps and moves to `target`.
    void walkTo(S target)
    {
        OnboardingWizardViewModel &w = wizard();
        w.toggleJobFunction("data");
        // The bound ends the walk at the last step if the target is not in the active sequence.
        // One more goForward there would begin the completion instead of moving on.
        while (w.currentStep() != target && w.position() + 1 < w.activeStepSequence().size())
            w.goForward();
        // A failed QCOMPARE by default returns only from this helper, so the calling test would
        // carry on from the wrong step.
        QCOMPARE(w.currentStep(), target);
    }

    // Writes to the same defaults the store uses, and must run before wizard() for the draft to be
    // found at the start.
    void storeDraft(const OnboardingWizardDraft &draft)
    {
        OnboardingWizardDraftStore(*defaults).save(draft);
    }

    // The model holds plain pointers to the store, client and clock. As a member of the derived
    // struct it is destroyed before those base members, so the pointers outlive it.
    std::unique_ptr<OnboardingWizardViewModel> vm;
};

// Only the roles are marked as confirmed here. The draft also carries a location, "non_us",
// without confirming it, which lets a test see that an unconfirmed answer is not restored.
OnboardingWizardDraft draftFor(qint64 account, const QString &step = "location")
{
    OnboardingWizardDraft d;
    d.accountId = account;
    d.stepRawValue = step;
    d.wantedJobFunctions = {"design"};
    d.rolesSelectionConfirmed = true;
    d.includesFullTime = true;
    d.locationFilterRawValue = "non_us";
    return d;
}

// A resume analysis whose only reading of interest is the years of experience.
QJsonObject analysisOf(int years)
{
    const QJsonObject stats{{"total_scored", 0}, {"strong_matches", 0}, {"partial_matches", 0}, {"weak_matches", 0}};
    return QJsonObject{{"structured", QJsonObject{{"total_years_experience", years}}},
                       {"score_stats", stats},
                       {"top_jobs", QJsonArray{}},
                       {"skill_gaps", QJsonArray{}}};
}

// The signed-in account 7, mid-onboarding, with `preferences` as the server holds them.
QJsonObject accountReply(const QJsonObject &preferences)
{
    QJsonObject saved{{"wantsPM", false}, {"wantsStrategyOps", false}, {"wantsPartnerships", false},
                      {"locationFilter", "us"}, {"needsSponsorship", false}, {"jobModality", "full_time"}};
    // Inserting an existing key replaces its value, so the caller's preferences win over the
    // defaults above.
    for (auto it = preferences.begin(); it != preferences.end(); ++it)
        saved.insert(it.key(), it.value());
    const QJsonObject user{{"id", 7},
                           {"email", "ada@example.com"},
                           {"preferences", saved},
                           {"subscription", QJsonObject{{"status", "active"}}},
                           {"onboardingCompleted", false},
                           {"candidateExperienceFilterAvailable", true}};
    return QJsonObject{{"success", true}, {"user", user}};
}

// The names are made from the ids, as in "Server 5" for 5, so a test can tell a name taken from
// the server from the one in its draft.
QJsonObject favoritesReply(QList<qint64> ids)
{
    QJsonArray companies;
    for (qint64 id : ids)
        companies.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Server %1").arg(id)}});
    return QJsonObject{{"success", true}, {"companies", companies}};
}

} // namespace

class TestOnboardingWizard : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests, so code that asks for the standard defaults gets a store in
    // memory and leaves no settings behind.
    void initTestCase() { UserDefaults::setStandard(UserDefaults::inMemory(this)); }

    void snapshotTakesOnlyConfirmedAnswers()
    {
        WizardFixture f;
        JobPreferences saved = f.store->preferences();
        saved.needsSponsorship = true;
        saved.setLocationFilter(LocationFilter::Worldwide);
        f.store->setPreferences(saved);
        OnboardingWizardViewModel &w = f.wizard();
        w.setWantedJobFunctions({"data", "product", "bogus"});
        JobPreferences snapshot = w.preferenceSnapshot();
        // The snapshot drops the unknown function and lists the rest in its own order, product
        // before data. The wantsPM flag follows from "product", and no ops function was chosen.
        QCOMPARE(snapshot.wantedJobFunctions, (QStringList{"product", "data"}));
        QVERIFY(snapshot.wantsPM);
        QVERIFY(!snapshot.wantsStrategyOps);
        // Unconfirmed groups keep the store's values.
        QVERIFY(snapshot.needsSponsorship);
        QCOMPARE(snapshot.locationFilter(), LocationFilter::Worldwide);
        // Writing the shown value confirms it.
        w.setNeedsSponsorship(true);
        w.setLocationFilter(LocationFilter::UsOnly);
        snapshot = w.preferenceSnapshot();
        QCOMPARE(snapshot.locationFilter(), LocationFilter::UsOnly);
        // The typed filter and its raw stored string have to change together.
        QCOMPARE(snapshot.locationFilterStorage, "us");
    }

    void continueNeedsAnAnswer()
    {
        WizardFixture f;
        JobPreferences saved = f.store->preferences();
        // With no saved function the roles step starts unanswered, so canContinue is false until
        // one is toggled on.
        saved.wantedJobFunctions.clear();
        f.store->setPreferences(saved);
        OnboardingWizardViewModel &w = f.wizard();
        QCOMPARE(w.currentStep(), S::Roles);
        QVERIFY(!w.canContinue());
        QVERIFY(!w.showsBackButton());
        // Going back from the first step is ignored.
        w.goBack();
        QCOMPARE(w.currentStep(), S::Roles);
        w.toggleJobFunction("data");
        QVERIFY(w.canContinue());
        w.goForward();
        QCOMPARE(w.currentStep(), S::Modality);
        w.toggleFullTime(); // full-time was the saved modality: now neither
        QVERIFY(!w.canContinue());
        // The roles event is sent on leaving that step, and the later modality change adds no
        // second one.
        QCOMPARE(f.client.eventsNamed("onboarding_roles_selected").size(), 1);
    }

    void twoQuickFinishPressesStartOneCompletion()
    {
        WizardFixture f;
        f.walkTo(S::ResumeUpload);
        // The hold has to be set before the first press. It keeps that upload open, so the second
        // press meets a wizard that is still saving and must be ignored.
        f.holdNextUpload();
        f.wizard().goForward();
        f.wizard().goForward();
        QVERIFY(f.wizard().isSaving());
        QVERIFY(f.waitForUploads(1));
        f.release();
        QTRY_VERIFY(!f.wizard().isSaving());
        QCOMPARE(f.uploads(), 1);
        QCOMPARE(f.store->isOnboarded(), std::optional(true));
        // A finished completion also removes the draft; otherwise a later start could resume an
        // onboarding that is already done.
        QVERIFY(!f.store->makeOnboardingWizardDraftStore().load());
    }

    // The bridge after the wizard says alerts are set up only when the alerts step's choice
    // went with the completion: chosen there, or skipped (after a choice, too).
    void theCompletionTellsWhetherAlertsWereChosen_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("skip");
        QTest::newRow("chosen") << true << false;
        QTest::newRow("skipped") << false << true;
        QTest::newRow("chosen, then skipped") << true << true;
    }
    void theCompletionTellsWhetherAlertsWereChosen()
    {
        QFETCH(bool, choose);
        QFETCH(bool, skip);
        WizardFixture f;
        // Seeds the store with the opposite of the expected result, so the check at the end passes
        // only if the completion wrote the flag. For "chosen" the seed is false and the result
        // true; for "skipped" it is true and then false.
        f.store->setHasChosenOnboardingAlerts(!choose || skip);
        f.walkTo(S::PushPermission);
        OnboardingWizardViewModel &w = f.wizard();
        if (choose)
            w.setNotificationFrequency("daily_digest");
        // Skipping and continuing lead to the same next step. They differ in whether an earlier
        // choice still counts.
        if (skip)
            w.skipNotifications();
        else
            w.goForward();
        QCOMPARE(w.currentStep(), S::ResumeUpload);
        w.goForward();
        QTRY_VERIFY(!w.isSaving());
        QCOMPARE(f.store->isOnboarded(), std::optional(true));
        QCOMPARE(f.store->hasChosenOnboardingAlerts(), choose && !skip);
    }

    void voicePathSendsOnlyTheAlertKeys()
    {
        WizardFixture f(true);
        OnboardingWizardViewModel &w = f.wizard();
        QCOMPARE(w.currentStep(), S::VoiceIntro);
        w.voiceCompleted(true);
        QCOMPARE(w.currentStep(), S::HuntPreview);
        w.setNotificationFrequency("daily_digest");
        // The reply for the first upload is set before finishing. The failure must leave the
        // wizard on its last step with a message, and the account not onboarded.
        f.reply(FakeReply::json(500, QJsonObject{{"error", "down"}}));
        while (w.currentStep() != S::ResumeUpload)
            w.goForward();
        // Finished by the last step's own button, which a failed save leaves free to try again.
        OnboardingResumeStepModel *last = w.resumeStep();
        last->appear();
        last->advanceOnce();
        QTRY_VERIFY(!w.isSaving());
        QCOMPARE(w.completionError(),
                 "Could not save notification preferences. Check your connection and try again.");
        QCOMPARE(f.events("onboarding_voice_notification_sync_failed").size(), 1);
        // Compared with true because the optional may be empty or false here, and both are
        // acceptable.
        QVERIFY(f.store->isOnboarded() != true);

        f.replyAccepted();
        last->advanceOnce();
        QTRY_VERIFY(!w.isSaving());
        QCOMPARE(f.uploads(), 2);
        // The index starts at 0, so 1 is the retry after the failed upload.
        const QJsonObject body = f.uploadBody(1);
        const QStringList keys = body.keys();
        // Comparing whole key sets shows that no roles, location or other form answers go out on
        // the voice path, whatever order the keys have.
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()),
                 (QSet<QString>{"notificationFrequency", "notificationsFavoritesOnly", "favoritesDailyDigest"}));
        QCOMPARE(body.value("notificationFrequency").toString(), "daily_digest");
        QCOMPARE(f.store->isOnboarded(), std::optional(true));
        QVERIFY(w.completionError().isEmpty());
    }

    void changedSessionLeavesTheFieldsAlone()
    {
        WizardFixture f;
        f.walkTo(S::ResumeUpload);
        f.holdNextUpload();
        f.wizard().goForward();
        QVERIFY(f.waitForUploads(1));
        // Changed while the upload is held, so the reply arrives in a different session from the
        // one that sent it.
        f.store->setOnboardingSessionId("another-session");
        f.release();
        // The store finishes its completion; the wizard, started in another session, keeps
        // its fields as they were.
        QTRY_COMPARE(f.store->isOnboarded(), std::optional(true));
        // Nothing signals that the wizard ignored the reply, so the event loop is turned a few
        // times to let a late update run before the unchanged fields are checked.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(f.wizard().isSaving());
        QVERIFY(f.wizard().completionError().isEmpty());
        QVERIFY(f.store->makeOnboardingWizardDraftStore().load());
    }

    // A completion that meets a conflict marks the account onboarded while its retry still
    // runs; the wizard leaves the screen then (the completion bridge takes its place), and
    // the saved draft goes with it, as after a completion that went through at once.
    void aCompletionThatMetAConflictLeavesNoDraft()
    {
        WizardFixture f;
        f.walkTo(S::ResumeUpload);
        QVERIFY(f.store->makeOnboardingWizardDraftStore().load());
        // The upload meets the conflict, and the account is then read again before the retry.
        // Holding that read keeps the retry unfinished while the wizard goes away.
        f.reply(FakeReply::json(409, QJsonObject{{"success", false}, {"error", "preference_revision_conflict"}}));
        f.client.backend.on("GET", "/api/roleseek/me", FakeReply::json(500, QJsonObject{}).heldUntil("reread"));
        f.wizard().goForward();
        QTRY_COMPARE(f.store->isOnboarded(), std::optional(true));
        QTRY_COMPARE(f.client.backend.heldReplyCount("reread"), 1);
        // The window shows the completion bridge instead of the wizard, which goes.
        f.wizard().stop();
        f.vm.reset();
        QVERIFY(!f.store->makeOnboardingWizardDraftStore().load());
        // The released read answers 500, so the retry fails and is counted. Even this failure must
        // not bring the draft back.
        f.client.backend.releaseGate("reread");
        QTRY_COMPARE(f.store->pendingCompletionRetryFailureCount(), 1);
        QVERIFY(!f.store->makeOnboardingWizardDraftStore().load());
    }

    void leavingWhileSavingTakesTheDurableFallback()
    {
        WizardFixture f;
        f.walkTo(S::ResumeUpload);
        f.holdNextUpload();
        f.wizard().goForward();
        QVERIFY(f.waitForUploads(1));
        // Stopping during a save takes effect at once, so the checks need no waiting: the account
        // is onboarded locally, and the store remembers that the server still has to be told.
        f.wizard().stop();
        QVERIFY(!f.wizard().isSaving());
        QCOMPARE(f.store->isOnboarded(), std::optional(true));
        QVERIFY(f.store->hasPendingServerCompletion());
        // Lets the held reply go before the fixture is torn down.
        f.release();
    }

    void formPathWaitsForRestoredCompanies()
    {
        WizardFixture f;
        // The draft opens on the last step with company 5 already picked as a favourite. Such
        // restored picks must be checked against the server's favourites before the form path may
        // finish.
        OnboardingWizardDraft draft = draftFor(7, "resumeUpload");
        draft.modalitySelectionConfirmed = true;
        draft.selectedCompanies = {{5, "Acme", std::nullopt, true}};
        draft.favoritedCompanyIds = {5};
        f.storeDraft(draft);
        f.client.backend.on("GET", favoritesPath, FakeReply::json(500, QJsonObject{{"error", "down"}}));
        OnboardingWizardViewModel &w = f.wizard();
        QCOMPARE(w.currentStep(), S::ResumeUpload);
        QCOMPARE(w.restoredCompanyIdsAwaitingReconciliation(), QSet<qint64>{5});
        // The revision is empty once the favourites request has failed, which marks the picks as
        // still unchecked.
        QTRY_VERIFY(!w.lastCompanyReconciliationRevision());
        // Pressed on the last step, whose button the refusal leaves free to try again.
        OnboardingResumeStepModel *last = w.resumeStep();
        last->appear();
        last->advanceOnce();
        // The refusal comes before any request is made, so it can be checked straight away and no
        // upload is counted.
        QVERIFY(!w.isSaving());
        QCOMPARE(w.completionError(), "Still syncing your account settings. Check your connection and try again.");
        QCOMPARE(f.uploads(), 0);
        // The alerts step's favourites settle the picks; finishing then goes through.
        w.reconcileFavoriteScope({CompanyListItem(BulkCompanyIdentity{5, "Acme Inc", std::nullopt})});
        QCOMPARE(f.store->onboardingSelectedCompanies().constFirst().name, "Acme Inc");
        f.replyAccepted();
        last->advanceOnce();
        QTRY_COMPARE(f.store->isOnboarded(), std::optional(true));
    }

    void favouritesCheckFailingIsRetriedOnTheNextSync()
    {
        WizardFixture f;
        f.store->setAccountSyncRevision(3);
        OnboardingWizardDraft draft = draftFor(7, "location");
        draft.selectedCompanies = {{5, "Acme", std::nullopt, true}, {6, "Beta", std::nullopt, true}};
        draft.favoritedCompanyIds = {5, 6};
        f.storeDraft(draft);
        f.client.backend.enqueue("GET", favoritesPath, FakeReply::json(500, QJsonObject{{"error", "down"}}));
        OnboardingWizardViewModel &w = f.wizard();
        QVERIFY(f.client.backend.waitForRequestCount(1));
        // A failed check clears the revision instead of recording 3 as done, and it keeps both
        // picks, since a failure says nothing about which favourites exist.
        QTRY_VERIFY(!w.lastCompanyReconciliationRevision());
        QCOMPARE(f.store->onboardingSelectedCompanies().size(), 2);
        // Queued before the revision changes, because the move from 3 to 4 is what starts the
        // second request.
        f.client.backend.enqueue("GET", favoritesPath, FakeReply::json(200, favoritesReply({5})));
        f.store->setAccountSyncRevision(4);
        QTRY_VERIFY(w.restoredCompanyIdsAwaitingReconciliation().isEmpty());
        QCOMPARE(f.client.backend.requestCount("GET", favoritesPath), 2);
        // The server lists only 5, so company 6 leaves both the picks and the favourite ids, and 5
        // takes the server's name.
        QCOMPARE(f.store->onboardingSelectedCompanies().size(), 1);
        QCOMPARE(f.store->onboardingSelectedCompanies().constFirst().name, "Server 5");
        QCOMPARE(f.store->onboardingFavoritedCompanyIds(), QSet<qint64>{5});
    }

    void draftOfAnotherAccountIsRemoved()
    {
        // The signed-in account is 9 while the draft belongs to 7, so neither its step nor its
        // "design" answer may show up.
        WizardFixture f(false, 9);
        f.storeDraft(draftFor(7));
        OnboardingWizardViewModel &w = f.wizard();
        QCOMPARE(w.currentStep(), S::Roles);
        // The wizard's own draft replaces it as soon as it writes.
        const auto stored = f.store->makeOnboardingWizardDraftStore().load();
        QVERIFY(!stored || stored->accountId == 9);
        QVERIFY(!w.wantedJobFunctions().contains("design"));
    }

    void ownDraftRestoresStepAndAnswers()
    {
        WizardFixture f(true); // voice offered, the draft still opens the form flow
        f.storeDraft(draftFor(7));
        OnboardingWizardViewModel &w = f.wizard();
        // Without the draft this setup would open on the voice intro.
        QCOMPARE(w.currentStep(), S::Location);
        QCOMPARE(w.wantedJobFunctions(), QSet<QString>{"design"});
        // Location was not confirmed: the saved preferences' value stays.
        QCOMPARE(w.locationFilter(), f.store->preferences().locationFilter());
        QVERIFY(w.useFormFlow());
    }

    void draftWaitsForItsOwner()
    {
        WizardFixture f(false, std::nullopt);
        f.storeDraft(draftFor(7));
        OnboardingWizardViewModel &w = f.wizard();
        // The flags are loaded, so it is the unknown account that keeps the gate up. The draft is
        // neither applied nor deleted while its owner cannot be checked.
        QVERIFY(w.showsFlagGate());
        QCOMPARE(w.currentStep(), S::Roles);
        f.store->setCurrentAuthenticatedAccountId(7);
        // With the account known and its sync counted, the gate opens and the draft is restored
        // within these calls, without turning the event loop.
        f.store->setAccountSyncRevision(1);
        QVERIFY(!w.showsFlagGate());
        QCOMPARE(w.currentStep(), S::Location);
        QCOMPARE(f.store->makeOnboardingWizardDraftStore().load()->accountId, std::optional<qint64>(7));
    }

    void gateTimesOutOnceAfterThreeSeconds()
    {
        WizardFixture f(true);
        // Must come before wizard(), as the gate is decided from the state at the start.
        f.store->setFeatureFlagsLoaded(false);
        OnboardingWizardViewModel &w = f.wizard();
        QVERIFY(w.showsFlagGate());
        f.clock.advance(2900ms);
        QVERIFY(w.showsFlagGate());
        QCOMPARE(f.events("onboarding_flag_load_timeout_fallback").size(), 0);
        // 2900 ms and 100 ms make exactly three seconds, the moment the wait ends. Voice is
        // enabled, yet the fallback takes the form flow because the flags never loaded.
        f.clock.advance(100ms);
        QTRY_VERIFY(!w.showsFlagGate());
        QCOMPARE(f.events("onboarding_flag_load_timeout_fallback").size(), 1);
        QCOMPARE(f.events("onboarding_flag_load_timeout_fallback").constFirst().properties.value("step_id"), "roles");
        QVERIFY(w.useFormFlow());
        QCOMPARE(w.currentStep(), S::Roles);
        // Well past the limit, to show that the timeout fires once and that onboarding is not
        // reported as started again.
        f.clock.advance(10s);
        QCOMPARE(f.events("onboarding_flag_load_timeout_fallback").size(), 1);
        QCOMPARE(f.events("onboarding_started").size(), 1);
    }

    void suggestionOfTwentyFiveYears()
    {
        WizardFixture f;
        f.store->setCandidateExperienceFilterAvailable(true);
        f.client.backend.on("GET", "/api/roleseek/resume",
                            FakeReply::json(200, QJsonObject{{"success", true}, {"resume", QJsonObject{}}}));
        f.client.backend.on("GET", "/api/roleseek/resume/insights",
                            FakeReply::json(200, QJsonObject{{"success", true}, {"insights", analysisOf(25)}}));
        f.walkTo(S::ExperienceRange);
        OnboardingWizardViewModel &w = f.wizard();
        QCOMPARE(w.experienceSelectionText(), "Choose years");
        // The suggestion is fetched after the step appears, so the resume replies have to be
        // registered before this call.
        w.stepAppeared("experienceRange");
        QTRY_COMPARE(w.experienceSuggestionText(), "Use resume suggestion: 20+ years");
        w.chooseSuggestedExperience();
        // The 25 years from the resume are capped at the top choice, shown as "20+ years" and
        // stored as 20. Once it is taken, the suggestion disappears.
        QCOMPARE(f.store->preferences().candidateExperienceYears, std::optional(20));
        QVERIFY(w.experienceSuggestionText().isEmpty());
        QCOMPARE(w.experienceSelectionText(), "20+ years");
    }

    // The account's catch-up sync brings the server's older experience answer: the one chosen
    // on the step goes back over it, in the store and in the saved draft.
    void accountSyncKeepsTheChosenExperience()
    {
        WizardFixture f;
        f.store->setCandidateExperienceFilterAvailable(true);
        f.walkTo(S::ExperienceRange);
        OnboardingWizardViewModel &w = f.wizard();
        w.chooseExperience(5);
        // The choice is written to the draft immediately, before any sync or step change.
        QCOMPARE(f.store->makeOnboardingWizardDraftStore().load()->candidateExperienceYears, std::optional(5));

        f.client.backend.on("GET", "/api/roleseek/me",
                            FakeReply::json(200, accountReply({{"experienceFilterVersion", 1},
                                                               {"candidateExperienceYears", 2},
                                                               {"experienceFilterActive", true}})));
        const int revision = f.store->accountSyncRevision();
        const auto synced = startTask(f.store->syncFromBackend(false));
        QTRY_VERIFY(synced->has_value());
        // The first star reaches the optional held by the task, the second the bool that the sync
        // returned.
        QVERIFY(**synced);
        // The revision rises by one, which shows that the sync was applied. The 5 below therefore
        // survived the server's 2, and was not kept merely because nothing arrived.
        QCOMPARE(f.store->accountSyncRevision(), revision + 1);

        QCOMPARE(f.store->preferences().candidateExperienceYears, std::optional(5));
        QCOMPARE(f.store->preferences().experienceFilterVersion, 1);
        const std::optional<OnboardingWizardDraft> draft = f.store->makeOnboardingWizardDraftStore().load();
        QVERIFY(draft);
        QVERIFY(draft->experienceSelectionConfirmed);
        QCOMPARE(draft->candidateExperienceYears, std::optional(5));
        QCOMPARE(w.currentStep(), S::ExperienceRange);
        QCOMPARE(w.experienceSelectionText(), "5 years");
    }

    void failedExperienceSaveShowsItsAlertAndRetries()
    {
        WizardFixture f(true);
        f.store->setCandidateExperienceFilterAvailable(true);
        OnboardingWizardViewModel &w = f.wizard();
        w.voiceCompleted(false);
        while (w.currentStep() != S::ExperienceRange)
            w.goForward();
        w.chooseExperience(4);
        // The experience answer is saved in an upload of its own before the completion. When that
        // fails, the step stays, the alert shows and no selection event is sent.
        f.reply(FakeReply::json(500, QJsonObject{{"error", "down"}}));
        w.finishExperience();
        QTRY_VERIFY(w.showsExperienceSaveError());
        QCOMPARE(f.events("onboarding_experience_selected").size(), 0);
        QCOMPARE(w.currentStep(), S::ExperienceRange);
        w.dismissExperienceSaveError();
        // The order of these two replies matters: the retried experience save takes the first, and
        // the completion that follows it takes the second.
        f.reply(FakeReply::json(200, QJsonObject{{"success", true}}));
        f.replyAccepted(); // the alert keys of the completion
        w.finishExperience();
        QTRY_COMPARE(f.events("onboarding_experience_selected").size(), 1);
        const QVariantMap props = f.events("onboarding_experience_selected").constFirst().properties;
        QCOMPARE(props.value("candidateExperienceYears").toInt(), 4);
        QCOMPARE(props.value("experienceFilterActive").toBool(), true);
        // Upload 0 is the failed attempt and 1 the retry, which must carry the same 4 years
        // without the user choosing again.
        const QJsonObject body = f.uploadBody(1);
        QCOMPARE(body.value("candidateExperienceYears").toInt(), 4);
        QTRY_COMPARE(f.store->isOnboarded(), std::optional(true));
    }
};

PELLORA_TEST_MAIN(TestOnboardingWizard)
#include "tst_onboardingwizard.moc"
