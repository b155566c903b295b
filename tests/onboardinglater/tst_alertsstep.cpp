/*
 * Drives AlertsStepViewModel through fakes and checks what it shows, what it writes back and which
 * requests and events it sends. A test sets up a World, scripts the favourites reply, the wizard
 * values or the permission, then calls appear() and acts on the step. The step's writes land in
 * FakeWizard, which stores them and calls hostChanged() on the step before the write returns.
 * Replies and permission reads can finish later, so such results are awaited with QTRY_COMPARE,
 * while plain QCOMPARE right after a call pins what must already hold by then.
 */
#include "harness/TestRegistry.h"

#include "LaterFixture.h"
#include "onboardinglater/AlertsStepViewModel.h"

#include <QCoroSignal>

using Status = FavoriteAlertScopeStatus;

namespace {

// The wizard's side of the step: its three values and what the step asked of it.
struct FakeWizard
{
    // In order: notification frequency, favourites-only, daily digest of favourites. Tests assign
    // all three at once, so {"realtime", true, true} means instant alerts with both favourite
    // options on.
    NotificationSettingsSelection values{QStringLiteral("realtime"), false, true};
    // Set by the three write callbacks and cleared by a session reset. A test that sets it to
    // false by hand can therefore tell later whether the step wrote anything at all.
    bool confirmed = false;
    bool requiresReconciliation = false;
    int resets = 0;
    int continues = 0;
    int skips = 0;
    // Holds one entry per favoritesResolved call. An entry that is itself empty means the check
    // answered with no favourites, while no entry at all means that no answer was handed over, as
    // after a failed check.
    QList<QList<CompanyListItem>> resolved;
    // Not owned. While it is null, changed() does nothing, which lets a test hold back the
    // notification and call hostChanged() itself.
    AlertsStepViewModel *step = nullptr;

    void changed()
    {
        if (step)
            step->hostChanged();
    }

    // The callbacks capture this, so the wizard must stay at the same address and outlive the step
    // that holds them.
    AlertsStepViewModel::Host host()
    {
        AlertsStepViewModel::Host h;
        // Hands out default preferences whatever a test saves in the store, so saved values have
        // to reach the step by way of the store.
        h.preferences = [] { return JobPreferences(); };
        // Returns a copy made at the time of the call. The step sees a new value by asking again,
        // not through an earlier result.
        h.boundSettings = [this] { return values; };
        // The value and the confirmed flag are set before changed(), because hostChanged() runs
        // inside this call and may read the wizard again. The step is thus re-entered in the
        // middle of its own write. The two writers below keep the same order.
        h.writeFrequency = [this](const QString &v) { values.notificationFrequency = v; confirmed = true; changed(); };
        h.writeFavoritesOnly = [this](bool v) { values.notificationsFavoritesOnly = v; confirmed = true; changed(); };
        h.writeDailyDigest = [this](bool v) { values.favoritesDailyDigest = v; confirmed = true; changed(); };
        // Replaces all three values in one go with a single notification, and leaves the choice
        // unconfirmed, unlike the separate writers. The counter lets a test tell a reset from a
        // series of writes that ends in the same values.
        h.resetForSession = [this](const NotificationSettingsSelection &s) {
            values = s;
            confirmed = false;
            ++resets;
            changed();
        };
        h.requiresReconciliation = [this] { return requiresReconciliation; };
        h.favoritesResolved = [this](const QList<CompanyListItem> &list) { resolved.append(list); };
        h.onContinue = [this] { ++continues; };
        h.onSkip = [this] { ++skips; };
        return h;
    }
};

} // namespace

// The permission as a test scripts it; a held read waits until release().
class ScriptedPermission : public QObject
{
    Q_OBJECT
public:
    NotificationPermissionStatus status = NotificationPermissionStatus::Authorized;
    bool grant = false;
    // Looked at only when a read starts. Clearing it later does not free a read that is already
    // waiting; that takes release().
    bool hold = false;
    int reads = 0;
    int prompts = 0;
    int readies = 0;
    int settingsOpened = 0;

    // Wakes the reads that are waiting at this moment. A signal is not remembered, so calling this
    // before the read has begun has no effect on it.
    void release() { emit released(); }

    // The callbacks point back to this object, so it has to outlive whoever holds the result.
    // Reads, prompts and readies are counted as they start, so a held read already shows in reads.
    AlertPermissionAccess access()
    {
        AlertPermissionAccess a;
        a.status = [this] { return read(); };
        a.requestPermission = [this] { return prompt(); };
        a.ensureReadyAfterSignIn = [this] { return ready(); };
        a.openSystemNotificationSettings = [this] { ++settingsOpened; };
        return a;
    }

signals:
    void released();

private:
    QCoro::Task<NotificationPermissionStatus> read()
    {
        ++reads;
        if (hold) {
            auto wait = qCoro(this, &ScriptedPermission::released);
            co_await wait;
        }
        // Read after the wait, so a held read reports the status at the time it resumes, not the
        // one at the time it was asked.
        co_return status;
    }
    QCoro::Task<bool> prompt()
    {
        ++prompts;
        co_return grant;
    }
    QCoro::Task<> ready()
    {
        ++readies;
        co_return;
    }
};

// The alerts step over the loopback backend: its seed per session, the favourite scope
// check, the choice written to the wizard and the permission request.
class TestAlertsStep : public QObject
{
    Q_OBJECT

    struct World
    {
        // The order of these members matters. They are destroyed in reverse, so the step goes
        // first, while the store, the wizard and the permission that it refers to still exist.
        LaterFixture fixture;
        FakeWizard wizard;
        ScriptedPermission permission;
        std::unique_ptr<AlertsStepViewModel> step;

        World()
        {
            AlertsStepViewModel::Dependencies d;
            // A plain pointer: the fixture keeps ownership of the store.
            d.store = fixture.store.get();
            d.permission = permission.access();
            d.host = wizard.host();
            step = std::make_unique<AlertsStepViewModel>(std::move(d));
            // Linked last, since the step needs the host callbacks to be built. A wizard write
            // during construction would not be passed on, as the pointer is still null then.
            wizard.step = step.get();
        }
        // Scripts a successful favourites reply; an empty array stands for a user without
        // favourites. Call it before appear(), which is what starts the check.
        void favoritesAnswer(const QJsonArray &companies)
        {
            fixture.client.backend.on("GET", favoritesPath,
                                      FakeReply::json(200, QJsonObject{{"success", true}, {"companies", companies}}));
        }
        // Replaces the whole onboarding selection with this one favourite. With it in place the
        // scope is confirmed at once and no favourites request is sent, unless the wizard requires
        // reconciliation.
        void selectFavorite(qint64 id, const QString &name)
        {
            fixture.store->setOnboardingSelectedCompanies({LaterFixture::company(id, name, true)});
        }
        // Shown with the server reporting no favourites, once that answer is in.
        void showWithEmptyScope()
        {
            favoritesAnswer({});
            step->appear();
            QTRY_COMPARE(step->favoriteScopeStatus(), Status::Empty);
        }
    };

private slots:
    void theSeedIsKeptThenResetByANewSession()
    {
        World w;
        w.favoritesAnswer({});
        JobPreferences saved;
        saved.notificationFrequency = QStringLiteral("daily_digest");
        saved.favoritesDailyDigest = false;
        w.fixture.store->setPreferences(saved);
        // The wizard's "daily" differs from the "daily_digest" saved in the store, so the values
        // show which source was used. Appearing must keep the wizard's, hence no reset, and
        // "daily" still maps to the morning digest.
        w.wizard.values = {QStringLiteral("daily"), true, false};

        w.step->appear();
        QCOMPARE(w.wizard.resets, 0);
        QCOMPARE(w.step->selectedCadence(), NotificationCadence::MorningDigest);
        // The wizard's favourites-only value is true here, yet the step reports it off because the
        // cadence is a digest.
        QVERIFY2(!w.step->favoriteOnlyEnabled(), "favourite-only belongs to instant alerts");
        QTRY_COMPARE(w.step->favoriteScopeStatus(), Status::Empty);

        // Makes an edit that the new session has to discard. Without it, the checks that the
        // cadence and the edited flag go back would prove nothing.
        w.step->selectCadence(NotificationCadence::Realtime);
        QVERIFY(w.step->hasEditedNotificationSelection());

        // The reset happens inside this call, so the next lines compare without waiting. The
        // wizard now holds the values saved in the store, {"daily_digest", false, false}, in place
        // of the realtime choice just made.
        w.fixture.store->setOnboardingSessionId(QStringLiteral("session-2"));
        QCOMPARE(w.wizard.resets, 1);
        QCOMPARE(w.wizard.values, (NotificationSettingsSelection{QStringLiteral("daily_digest"), false, false}));
        QVERIFY(!w.wizard.confirmed);
        QCOMPARE(w.step->selectedCadence(), NotificationCadence::MorningDigest);
        QVERIFY(!w.step->hasEditedNotificationSelection());
        // The new session does not inherit the Empty result: the scope goes back to Checking and
        // is settled by a fresh answer.
        QCOMPARE(w.step->favoriteScopeStatus(), Status::Checking);
        QTRY_COMPARE(w.step->favoriteScopeStatus(), Status::Empty);

        // Shown again in the same session: the wizard's values, no reset.
        w.step->disappear();
        w.step->appear();
        QCOMPARE(w.wizard.resets, 1);
    }

    void anEmptyScopeTurnsBothFavouriteOptionsOff()
    {
        World w;
        w.favoritesAnswer({});
        w.wizard.values = {QStringLiteral("realtime"), true, true};
        w.step->appear();
        // Checked before the event loop can deliver the reply. With favourite options on and the
        // scope unknown, the request button has to stay off.
        QCOMPARE(w.step->favoriteScopeStatus(), Status::Checking);
        QVERIFY2(!w.step->canRequestNotifications(), "favourite options on while the scope is checked");
        QCOMPARE(w.step->favoriteOnlyDisabledSubtitle(), QStringLiteral("Checking favorite companies..."));

        QTRY_COMPARE(w.step->favoriteScopeStatus(), Status::Empty);
        QVERIFY(!w.step->favoriteOnlyEnabled());
        QVERIFY(!w.step->favoriteDigestEnabled());
        // Once the empty answer has switched both options off, nothing depends on favourites any
        // more and the request is allowed again.
        QVERIFY(w.step->canRequestNotifications());
        QVERIFY(!w.step->favoriteDigestToggleEnabled());
        QCOMPARE(w.step->favoriteDigestDisabledSubtitle(), QStringLiteral("Add a favorite company first."));
        // The empty result is still handed to the wizard, once, as an empty list.
        QCOMPARE(w.wizard.resolved.size(), 1);
        QVERIFY(w.wizard.resolved.first().isEmpty());
        QCOMPARE(w.fixture.requests(favoritesPath).size(), 1);
    }

    void aFailedScopeKeepsTheWizardsUntouchedValues()
    {
        World w;
        w.fixture.client.backend.on("GET", favoritesPath, FakeReply::json(500, QJsonObject{{"success", false}}));
        w.wizard.values = {QStringLiteral("realtime"), true, true};
        w.step->appear();
        // The scope is still being checked here. Choosing the cadence that is already set counts
        // as an edit, and the favourite values must not be written along with it.
        w.step->selectCadence(NotificationCadence::Realtime);
        // Unsettled: only the frequency is written.
        QCOMPARE(w.wizard.values, (NotificationSettingsSelection{QStringLiteral("realtime"), true, true}));
        QTRY_COMPARE(w.step->favoriteScopeStatus(), Status::Failed);
        // The step and the wizard part ways on purpose after a failure: the step shows
        // favourites-only as off, while the wizard keeps true. A failed check says nothing about
        // the user's favourites, so it must not overwrite their choice.
        QVERIFY(!w.step->favoriteOnlyEnabled());
        QCOMPARE(w.wizard.values, (NotificationSettingsSelection{QStringLiteral("realtime"), true, true}));
        QVERIFY(w.wizard.resolved.isEmpty());
    }

    // Each showing starts fresh: edits made the first time do not let a later failed
    // check clear the saved digest, nor mark the wizard's choice as confirmed.
    void aSecondShowingForgetsTheFirstShowingsEdits()
    {
        World w;
        w.favoritesAnswer({QJsonObject{{"id", 7}, {"name", "Stripe"}, {"isFavorite", true}}});
        w.wizard.values = {QStringLiteral("realtime"), false, true};
        w.step->appear();
        QTRY_COMPARE(w.step->favoriteScopeStatus(), Status::Confirmed);
        // Two toggles take the digest from true to false and back to true. The values end as they
        // began, but the step has recorded an edit, which is the state that the second showing
        // must not inherit.
        w.step->toggleFavoriteDigest();
        w.step->toggleFavoriteDigest();
        QCOMPARE(w.wizard.values, (NotificationSettingsSelection{QStringLiteral("realtime"), false, true}));
        w.step->disappear();

        // The toggles above set this flag. Clearing it means that the check at the end fails if
        // the second showing writes anything, even the same values.
        w.wizard.confirmed = false;
        w.fixture.client.backend.on("GET", favoritesPath, FakeReply::json(500, QJsonObject{{"success", false}}));
        w.step->appear();
        QVERIFY(!w.step->hasEditedNotificationSelection());
        QVERIFY(!w.step->hasEditedFavoriteDigestSelection());
        QCOMPARE(w.step->favoriteScopeStatus(), Status::Checking);
        QTRY_COMPARE(w.step->favoriteScopeStatus(), Status::Failed);
        QVERIFY(!w.step->favoriteDigestEnabled());
        QCOMPARE(w.wizard.values, (NotificationSettingsSelection{QStringLiteral("realtime"), false, true}));
        QVERIFY(!w.wizard.confirmed);
        QCOMPARE(w.wizard.resets, 0);
    }

    void onboardingFavouritesConfirmTheScopeWithoutAsking()
    {
        World w;
        w.selectFavorite(7, QStringLiteral("Stripe"));
        w.step->appear();
        QCOMPARE(w.step->effectiveFavoriteScopeStatus(), Status::Confirmed);
        QCOMPARE(w.step->favoriteScopeStatus(), Status::Confirmed);
        QCOMPARE(w.step->favoriteOnlySubtitle(), QStringLiteral("Instant alerts only from Stripe."));
        QVERIFY(w.step->shouldShowFavoriteControls());
        // Gives a stray request a short time to arrive before the count is taken. The result is
        // ignored because running out of time is the expected outcome.
        w.fixture.client.backend.waitForRequestCount(1, 50);
        QCOMPARE(w.fixture.requests(favoritesPath).size(), 0);
    }

    void restoredFavouritesAreCheckedThenReconciled()
    {
        World w;
        w.selectFavorite(7, QStringLiteral("Stripe"));
        w.wizard.requiresReconciliation = true;
        w.favoritesAnswer({QJsonObject{{"id", 7}, {"name", "Stripe"}, {"isFavorite", true}}});
        // The wizard reconciles when it is handed the favourites.
        w.wizard.step = nullptr;
        auto host = w.wizard.host();
        w.step->appear();
        // The selected favourite does not count as context while reconciliation is required,
        // although the store already holds it.
        QVERIFY(!w.step->hasFavoriteContext());
        QTRY_COMPARE(w.wizard.resolved.size(), 1);
        // The test plays the wizard here. The flag has to drop before hostChanged(), which makes
        // the step look again; the scope is then confirmed from what is known, and the request
        // count stays at one.
        w.wizard.requiresReconciliation = false;
        w.step->hostChanged();
        QCOMPARE(w.step->favoriteScopeStatus(), Status::Confirmed);
        QCOMPARE(w.fixture.requests(favoritesPath).size(), 1);
    }

    void aNewSessionDropsTheFavouritesAnswerInFlight()
    {
        World w;
        w.fixture.client.backend.on(
            "GET", favoritesPath,
            FakeReply::json(200, QJsonObject{{"success", true}, {"companies", QJsonArray{}}}).heldUntil("favorites"));
        w.step->appear();
        // Makes sure the first request has reached the backend. If the session changed earlier,
        // there might be no answer in flight to drop.
        QVERIFY(w.fixture.client.backend.waitForRequestCount(1));
        w.fixture.store->setOnboardingSessionId(QStringLiteral("session-2"));
        // The count is a running total, so two means that the new session has sent its own
        // request. Both replies wait on the same gate and are let go together.
        QVERIFY(w.fixture.client.backend.waitForRequestCount(2));
        w.fixture.client.backend.releaseGate("favorites");
        QTRY_COMPARE(w.wizard.resolved.size(), 1); // the second session's answer only
        QCOMPARE(w.step->favoriteScopeStatus(), Status::Empty);
    }

    void alreadyAuthorisedCommitsRecordsAndContinues()
    {
        World w;
        w.selectFavorite(7, QStringLiteral("Stripe"));
        w.wizard.values = {QStringLiteral("realtime"), false, false};
        w.step->appear();
        // Both edits reach the wizard before the request: {"realtime", false, false} becomes
        // {"daily_digest", false, true}. The event names the same cadence "morningDigest", so the
        // two spellings are checked separately.
        w.step->selectCadence(NotificationCadence::MorningDigest);
        w.step->toggleFavoriteDigest();
        w.step->enableAlerts();
        QTRY_COMPARE(w.wizard.continues, 1);
        QVERIFY(!w.step->isRequesting());
        QCOMPARE(w.wizard.values, (NotificationSettingsSelection{QStringLiteral("daily_digest"), false, true}));
        const auto mode = w.fixture.events("onboarding_notification_mode_selected");
        QCOMPARE(mode.size(), 1);
        QCOMPARE(mode.first().properties.value("cadence").toString(), QStringLiteral("morningDigest"));
        QCOMPARE(mode.first().properties.value("favoriteOnly").toBool(), false);
        QCOMPARE(mode.first().properties.value("favoriteDigest").toBool(), true);
        const auto result = w.fixture.events("onboarding_push_permission_completed");
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().properties.value("granted").toBool(), true);
        QCOMPARE(result.first().properties.value("source").toString(), QStringLiteral("already_authorized"));
        QCOMPARE(w.permission.readies, 1);
    }

    // One row per path through the permission request, with source naming the path. Sign-in
    // readiness runs only in the granted row, and the system settings open only after an earlier
    // refusal. All the rows must still continue the wizard, so a refusal never blocks onboarding.
    void permissionOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("grant");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("readies");
        QTest::addColumn<int>("settings");
        using P = NotificationPermissionStatus;
        QTest::newRow("prompt allowed") << int(P::NotDetermined) << true << true << "system_prompt" << 1 << 0;
        QTest::newRow("prompt refused") << int(P::NotDetermined) << false << false << "system_prompt" << 0 << 0;
        QTest::newRow("refused before") << int(P::Denied) << false << false << "denied_open_settings" << 0 << 1;
        QTest::newRow("no server") << int(P::Unknown) << false << false << "unknown_status" << 0 << 0;
    }
    void permissionOutcomes()
    {
        QFETCH(int, status);
        QFETCH(bool, grant);
        QFETCH(bool, granted);
        QFETCH(QString, source);
        QFETCH(int, readies);
        QFETCH(int, settings);
        World w;
        w.permission.status = NotificationPermissionStatus(status);
        w.permission.grant = grant;
        w.showWithEmptyScope();
        w.step->enableAlerts();
        QTRY_COMPARE(w.wizard.continues, 1);
        const auto result = w.fixture.events("onboarding_push_permission_completed");
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().properties.value("granted").toBool(), granted);
        QCOMPARE(result.first().properties.value("source").toString(), source);
        QCOMPARE(w.permission.readies, readies);
        QCOMPARE(w.permission.settingsOpened, settings);
        QVERIFY(!w.step->isRequesting());
    }

    void aDoublePressLeavesTheButtonsUsable()
    {
        World w;
        // Keeps the first request open so that the second press and the skip really meet a busy
        // step. The second press must start no new read, and the skip must be ignored.
        w.permission.hold = true;
        w.showWithEmptyScope();
        w.step->enableAlerts();
        QVERIFY(w.step->isRequesting());
        w.step->enableAlerts();
        w.step->skip();
        QCOMPARE(w.wizard.skips, 0);
        QCOMPARE(w.permission.reads, 1);
        w.permission.release();
        QTRY_COMPARE(w.wizard.continues, 1);
        QVERIFY2(!w.step->isRequesting(), "the first request clears the busy state");
        QCOMPARE(w.fixture.events("onboarding_notification_mode_selected").size(), 1);
        QCOMPARE(w.fixture.events("onboarding_push_permission_completed").size(), 1);
        // The same call that was ignored during the request now works, which proves that the busy
        // state is over.
        w.step->skip();
        QCOMPARE(w.wizard.skips, 1);
    }

    void leavingDuringTheRequestSendsNoEvent()
    {
        World w;
        w.permission.hold = true;
        w.showWithEmptyScope();
        w.step->enableAlerts();
        // Clears the busy state at once, though the permission read is still waiting. The read
        // resumes only after the step is hidden, and its result must then be dropped.
        w.step->disappear();
        QVERIFY(!w.step->isRequesting());
        w.permission.release();
        // Lets queued work run before the zero counts are taken; otherwise a late event could be
        // missed.
        QCoreApplication::processEvents();
        QCOMPARE(w.fixture.events("onboarding_push_permission_completed").size(), 0);
        QCOMPARE(w.wizard.continues, 0);
        QCOMPARE(w.permission.readies, 0);
    }

    void aHiddenStepActsOnNothing()
    {
        World w;
        // appear() has not been called, so neither this choice nor the request below may reach the
        // wizard, the permission or the backend.
        w.step->selectCadence(NotificationCadence::MorningDigest);
        w.step->enableAlerts();
        QCOMPARE(w.wizard.values.notificationFrequency, QStringLiteral("realtime"));
        QCOMPARE(w.permission.reads, 0);
        QCOMPARE(w.fixture.client.backend.requestCount(), 0);
    }

    void digestFromFavouriteOnlyRecordsTheOptOut()
    {
        World w;
        w.selectFavorite(7, QStringLiteral("Stripe"));
        w.wizard.values = {QStringLiteral("realtime"), true, true};
        w.step->appear();
        QVERIFY(w.step->favoriteOnlyEnabled());
        // Favourites-only applies to instant alerts, so moving to the digest switches it off and
        // records that as an edit by the user. The digest of favourites is separate and stays on:
        // {"realtime", true, true} becomes {"daily_digest", false, true}.
        w.step->selectCadence(NotificationCadence::MorningDigest);
        QVERIFY(!w.step->favoriteOnlyEnabled());
        QVERIFY(w.step->hasEditedFavoriteOnlySelection());
        QVERIFY(!w.step->showsFavoriteOnlyOption());
        QCOMPARE(w.wizard.values, (NotificationSettingsSelection{QStringLiteral("daily_digest"), false, true}));
    }

    void previewFallsBackToAPlaceholder()
    {
        World w;
        w.favoritesAnswer({});
        w.step->appear();
        // Read straight after appearing, before the favourites answer is in, so the preview must
        // have something to show without it. Each item is a map, and the title depends on the
        // cadence.
        const QVariantList items = w.step->previewItems();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().toMap().value("companyName").toString(), QStringLiteral("Pellora"));
        QVERIFY(items.first().toMap().value("subtitle").toString().endsWith(" - matches your filters"));
        w.step->selectCadence(NotificationCadence::MorningDigest);
        QCOMPARE(w.step->previewItems().first().toMap().value("title").toString(),
                 QStringLiteral("Your morning job digest is ready"));
    }
};

PELLORA_TEST_MAIN(TestAlertsStep)
#include "tst_alertsstep.moc"
