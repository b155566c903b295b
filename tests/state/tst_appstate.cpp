/*
 * Checks what AppState loads, saves and clears, using an in-memory UserDefaults as the disk. Tests
 * write raw keys before building a store to play an earlier launch, and build a second store on
 * the same defaults to play the next one. Setters change memory only and saveState writes it out,
 * but building a store may itself write a new session id or the migrated tour flag. The tests also
 * pin the cases where disk and memory disagree about a pending onboarding completion, since a
 * careless save there would lose it.
 */
#include "harness/TestRegistry.h"
#include "state/StoreFactory.h"
#include "state/AppState.h"
#include "core/AppStateKeys.h"
#include "core/UserDefaults.h"
#include "preferences/BrowseFilterState.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Preferences that differ from the defaults. The revision works as a label: with 3 for the user's
// own, 4 for a baseline and 5 for a pending completion, a test can tell which copy came back.
JobPreferences customPreferences(qint64 revision = 3)
{
    JobPreferences p;
    p.wantsPM = true;
    p.needsSponsorship = true;
    p.jobModality = JobModality::All;
    p.notificationFrequency = QStringLiteral("daily");
    p.discoveryPreferenceRevision = revision;
    return p;
}

// Gives the bytes in which preferences are stored, both under their own key and under the two
// older pending-completion keys.
QByteArray json(const JobPreferences &p)
{
    return QJsonDocument(p.toJson()).toJson(QJsonDocument::Compact);
}

// Takes a raw object and not an envelope, so rows can leave out the preferences or add an unknown
// key, which the real encoder would not produce.
QByteArray envelopeJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

using OptId = std::optional<qint64>;

// Qt Test runs the slots in the order they are declared. sharedStoreSeedsBrowseFilters replaces
// the process-wide defaults for good, so it stands last and new tests belong above it.
class TestAppState : public QObject
{
    Q_OBJECT
private slots:
    void firstLaunchWritesOnlyTheSessionId();
    void reloadRestoresEverySavedGroup();
    void sessionIdFallbacks_data();
    void sessionIdFallbacks();
    void pendingCompletionFallbacks_data();
    void pendingCompletionFallbacks();
    void legacyPendingPairIsRewrittenAsEnvelope();
    void saveWithoutPendingRemovesStoredCompletion();
    void saveKeepsDurableFallbackOnDisk();
    void onboardedUnknownNeverTouchesItsKey();
    void tourMigration_data();
    void tourMigration();
    void perAccountTourVersion_data();
    void perAccountTourVersion();
    void undecodablePreferencesStillConfirmSnapshot();
    void storedTypeMismatchesReadAsAbsent();
    void walkthroughStageIsReconciled_data();
    void walkthroughStageIsReconciled();
    void equalAssignmentsNotifyNobody();
    void derivedFlags();
    void unverifiedPendingOwner_data();
    void unverifiedPendingOwner();
    void signOutResetReturnsCleanState();
    void sharedStoreSeedsBrowseFilters();
};

void TestAppState::firstLaunchWritesOnlyTheSessionId()
{
    // Declared before the store and so destroyed after it; makeStore gets only a raw pointer. The
    // other tests keep the same order.
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    auto store = makeStore(d.get());
    // The id is written while the store is being built, without a saveState, so the next launch
    // finds the same id even if nothing was ever saved.
    QCOMPARE(d->keys(), QStringList{AppStateKeys::onboardingSessionId()});
    QCOMPARE(d->stringValue(AppStateKeys::onboardingSessionId()), store->onboardingSessionId());
    QCOMPARE(store->onboardingSessionId().size(), 36);
    // The id is a UUID in upper case without braces; comparing it with its own upper-case form
    // catches a change of letter case.
    QCOMPARE(store->onboardingSessionId(), store->onboardingSessionId().toUpper());
    QVERIFY(!store->isOnboarded().has_value());
    QVERIFY(!store->hasTakenFirstJobAction());
    QVERIFY(!store->featureTutorialCompleted());
    QCOMPARE(store->featureTutorialVersionSeen(), 0);
    QVERIFY(!store->hasPendingServerCompletion());
    QVERIFY(!store->pendingOwnerVerificationRequired());
    QVERIFY(!store->hasConfirmedDiscoverySnapshot());
    QVERIFY(store->preferences() == JobPreferences());
    QCOMPARE(store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::OpenFirstJob);
}

void TestAppState::reloadRestoresEverySavedGroup()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    const QDateTime completedAt = QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC);
    // Carries half a second, so a format that kept only whole seconds would fail the comparison
    // after the reload.
    const QDateTime dismissedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'200'500, Qt::UTC);
    QString sessionId;
    {
        // This store lives in an inner scope and is gone before the second one is built, so
        // everything checked below must have come from the defaults.
        auto store = makeStore(d.get());
        sessionId = store->onboardingSessionId();
        store->setPreferences(customPreferences());
        store->setHasDismissedQuickStart(true);
        store->setHasSeenInboxJobs(true);
        store->setHasOpenedAnyJobDetail(true);
        store->setHasOpenedFirstTrackedJob(true);
        store->setHasTakenFirstJobAction(true);
        store->setHasCompletedFirstMinuteGuide(true);
        store->setHasDismissedShortcutTutorial(true);
        store->setHasShownShortcutWalkthroughCompletion(true);
        store->setShortcutWalkthroughStage(ShortcutWalkthroughStage::Completed);
        store->setShortcutWalkthroughCompletedAt(completedAt);
        store->setShortcutWalkthroughDismissedAt(dismissedAt);
        store->setHasVisitedInbox(true);
        store->setHasChangedPreferencesFromSettings(true);
        store->setHasUsedCommandPalette(true);
        store->setHasStarredCompany(true);
        store->setHasImportedNetworkContacts(true);
        store->setHasDismissedNetworkImportPrompt(true);
        store->setHasSkippedOnboardingV2(true);
        store->setIsOnboarded(true);
        store->setHasPendingOnboardingCompletionBridge(true);
        // Revision 5 here, 4 for the baseline and 3 for the user's own preferences: if two of them
        // were mixed up on saving or loading, the reload checks would fail.
        store->setPendingServerCompletionPreferences(customPreferences(5));
        store->setPendingServerCompletionBaseline(customPreferences(4));
        store->setPendingServerCompletionAccountId(42);
        store->setFeatureTutorialCompleted(true);
        store->setFeatureTutorialVersionSeen(2);
        // With an account set, saving also records tour version 2 under account 42, which the
        // reloaded store reads back through persistedFeatureTutorialVersion.
        store->setCurrentFeatureTutorialAccountId(42);
        store->setResumeIsAnalyzing(true);
        store->setHasResumeUpload(true);
        // Not saved: lives in memory only.
        store->setSelectedJobId(9);
        store->setVoiceV3Enabled(true);
        store->saveState();
    }
    // Written directly because this test sets no such value through the store. The stored form is
    // seconds since the epoch with a fraction: 1700000300.25 must read back as 1700000300250
    // milliseconds.
    d->setValue(AppStateKeys::lastJobsOpened(), 1'700'000'300.25);

    auto reloaded = makeStore(d.get());
    QVERIFY(reloaded->preferences() == customPreferences());
    QCOMPARE(reloaded->lastJobsOpenedAt(), std::optional(QDateTime::fromMSecsSinceEpoch(1'700'000'300'250, Qt::UTC)));
    QVERIFY(reloaded->hasDismissedQuickStart());
    QVERIFY(reloaded->hasSeenInboxJobs());
    QVERIFY(reloaded->hasOpenedAnyJobDetail());
    QVERIFY(reloaded->hasOpenedFirstTrackedJob());
    QVERIFY(reloaded->hasTakenFirstJobAction());
    QVERIFY(reloaded->hasCompletedFirstMinuteGuide());
    QVERIFY(reloaded->hasDismissedShortcutTutorial());
    QVERIFY(reloaded->hasShownShortcutWalkthroughCompletion());
    QCOMPARE(reloaded->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Completed);
    QCOMPARE(reloaded->shortcutWalkthroughCompletedAt(), std::optional(completedAt));
    QCOMPARE(reloaded->shortcutWalkthroughDismissedAt(), std::optional(dismissedAt));
    QVERIFY(reloaded->hasVisitedInbox());
    QVERIFY(reloaded->hasChangedPreferencesFromSettings());
    QVERIFY(reloaded->hasUsedCommandPalette());
    QVERIFY(reloaded->hasStarredCompany());
    QVERIFY(reloaded->hasImportedNetworkContacts());
    QVERIFY(reloaded->hasDismissedNetworkImportPrompt());
    QVERIFY(reloaded->hasSkippedOnboardingV2());
    QCOMPARE(reloaded->isOnboarded(), std::optional(true));
    QVERIFY(reloaded->hasPendingOnboardingCompletionBridge());
    QCOMPARE(reloaded->onboardingSessionId(), sessionId);
    QVERIFY(reloaded->pendingServerCompletionPreferences() == customPreferences(5));
    QVERIFY(reloaded->pendingServerCompletionBaseline() == customPreferences(4));
    QCOMPARE(reloaded->pendingServerCompletionAccountId(), OptId(42));
    // The test never set this flag. Loading a pending completion turns it on, so a completion
    // found on disk has to have its owner checked again in the new session.
    QVERIFY(reloaded->pendingOwnerVerificationRequired());
    QVERIFY(reloaded->featureTutorialCompleted());
    QCOMPARE(reloaded->featureTutorialVersionSeen(), 2);
    QCOMPARE(reloaded->persistedFeatureTutorialVersion(42), 2);
    QVERIFY(reloaded->resumeIsAnalyzing());
    QVERIFY(reloaded->hasResumeUpload());
    // The snapshot counts as confirmed because preferences were found on disk, and those same
    // preferences become the authoritative ones.
    QVERIFY(reloaded->hasConfirmedDiscoverySnapshot());
    QVERIFY(reloaded->authoritativeDiscoveryPreferences() == customPreferences());
    QVERIFY(!reloaded->selectedJobId());
    QVERIFY(!reloaded->voiceV3Enabled());
}

void TestAppState::sessionIdFallbacks_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("adopted");
    // An invalid QVariant stands for a missing key; the test then writes nothing.
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("only white space") << QVariant(QStringLiteral("  \n ")) << false;
    QTest::newRow("not text") << QVariant(5) << false;
    // White space decides only whether the text counts as blank. An accepted id is kept exactly as
    // stored, spaces included, because trimming it would change the id.
    QTest::newRow("spaces around kept") << QVariant(QStringLiteral("  abc ")) << true;
}

void TestAppState::sessionIdFallbacks()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, adopted);
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    if (stored.isValid())
        d->setValue(AppStateKeys::onboardingSessionId(), stored);
    auto store = makeStore(d.get());
    if (adopted) {
        QCOMPARE(store->onboardingSessionId(), stored.toString());
    } else {
        QCOMPARE(store->onboardingSessionId().size(), 36);
        QVERIFY(store->onboardingSessionId() != stored.toString());
    }
    // Holds for both outcomes: an adopted id is left in place, and a new one has already replaced
    // the unusable value, so disk and memory agree from the start.
    QCOMPARE(d->value(AppStateKeys::onboardingSessionId()).toString(), store->onboardingSessionId());
}

// The envelope is tried first and the older pair of keys second. In rows where nothing is pending,
// the preferences revision is a filler that the test does not compare.
void TestAppState::pendingCompletionFallbacks_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<qint64>("preferencesRevision");
    QTest::addColumn<qint64>("baselineRevision"); // -1: none
    QTest::addColumn<OptId>("accountId");

    const QByteArray prefs5 = json(customPreferences(5));
    const QByteArray prefs4 = json(customPreferences(4));
    QTest::newRow("envelope with account, no baseline")
        << QVariantMap{{AppStateKeys::pendingServerCompletionEnvelope(),
                        envelopeJson({{"preferences", customPreferences(5).toJson()}, {"accountId", 42}})}}
        << true << qint64(5) << qint64(-1) << OptId(42);
    // An unknown key does not make the envelope unreadable.
    QTest::newRow("envelope with everything")
        << QVariantMap{{AppStateKeys::pendingServerCompletionEnvelope(),
                        envelopeJson({{"preferences", customPreferences(5).toJson()},
                                      {"baseline", customPreferences(4).toJson()},
                                      {"accountId", 7},
                                      {"extra", "ignored"}})}}
        << true << qint64(5) << qint64(4) << OptId(7);
    // An envelope without preferences is rejected as a whole. Its account 42 is not joined to the
    // older pair, so the expected owner is empty even though an account id was on disk.
    QTest::newRow("envelope without preferences falls back to the legacy pair")
        << QVariantMap{{AppStateKeys::pendingServerCompletionEnvelope(), envelopeJson({{"accountId", 42}})},
                       {AppStateKeys::pendingServerCompletionPreferences(), prefs5},
                       {AppStateKeys::pendingServerCompletionBaseline(), prefs4}}
        << true << qint64(5) << qint64(4) << OptId();
    QTest::newRow("undecodable envelope, no legacy pair")
        << QVariantMap{{AppStateKeys::pendingServerCompletionEnvelope(), QByteArray("{not json")}} << false
        << qint64(0) << qint64(-1) << OptId();
    QTest::newRow("legacy pair alone")
        << QVariantMap{{AppStateKeys::pendingServerCompletionPreferences(), prefs5},
                       {AppStateKeys::pendingServerCompletionBaseline(), prefs4}}
        << true << qint64(5) << qint64(4) << OptId();
    // "[]" is valid JSON but not an object. A bad baseline costs only the baseline; the
    // preferences still count as pending.
    QTest::newRow("legacy baseline undecodable")
        << QVariantMap{{AppStateKeys::pendingServerCompletionPreferences(), prefs5},
                       {AppStateKeys::pendingServerCompletionBaseline(), QByteArray("[]")}}
        << true << qint64(5) << qint64(-1) << OptId();
    // The reverse case loses everything: a baseline has no meaning without the preferences it
    // belongs to, so it is ignored although it decodes.
    QTest::newRow("legacy preferences undecodable")
        << QVariantMap{{AppStateKeys::pendingServerCompletionPreferences(), QByteArray("nope")},
                       {AppStateKeys::pendingServerCompletionBaseline(), prefs4}}
        << false << qint64(0) << qint64(-1) << OptId();
}

void TestAppState::pendingCompletionFallbacks()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, pending);
    QFETCH(qint64, preferencesRevision);
    QFETCH(qint64, baselineRevision);
    QFETCH(OptId, accountId);

    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        d->setValue(it.key(), it.value());
    auto store = makeStore(d.get());
    QCOMPARE(store->hasPendingServerCompletion(), pending);
    // Whatever form the completion was stored in, loading it demands an owner check, and loading
    // none demands nothing.
    QCOMPARE(store->pendingOwnerVerificationRequired(), pending);
    // The preferences are optional and are looked into only when something is pending; otherwise
    // there is no value to dereference.
    if (pending)
        QCOMPARE(store->pendingServerCompletionPreferences()->discoveryPreferenceRevision, preferencesRevision);
    QCOMPARE(store->pendingServerCompletionBaseline().has_value(), baselineRevision >= 0);
    if (baselineRevision >= 0)
        QCOMPARE(store->pendingServerCompletionBaseline()->discoveryPreferenceRevision, baselineRevision);
    QCOMPARE(store->pendingServerCompletionAccountId(), accountId);
    // Reading never repairs what is stored.
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        QCOMPARE(d->value(it.key()), it.value());
}

void TestAppState::legacyPendingPairIsRewrittenAsEnvelope()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    d->setValue(AppStateKeys::pendingServerCompletionPreferences(), json(customPreferences(5)));
    d->setValue(AppStateKeys::pendingServerCompletionBaseline(), json(customPreferences(4)));
    auto store = makeStore(d.get());
    // Loading reads the older pair but leaves it alone; it is the save that moves it into one
    // envelope and removes both old keys, so the two forms do not remain side by side.
    store->saveState();
    QVERIFY(!d->contains(AppStateKeys::pendingServerCompletionPreferences()));
    QVERIFY(!d->contains(AppStateKeys::pendingServerCompletionBaseline()));
    const auto envelope =
        PendingServerCompletionEnvelope::decode(d->dataValue(AppStateKeys::pendingServerCompletionEnvelope()));
    QVERIFY(envelope);
    QCOMPARE(envelope->preferences.discoveryPreferenceRevision, 5);
    QCOMPARE(envelope->baseline->discoveryPreferenceRevision, 4);
    QVERIFY(!envelope->accountId);
    // Looks at the raw JSON as well, because the decoded envelope alone does not show whether a
    // missing account was left out or written as null.
    QVERIFY(!QJsonDocument::fromJson(d->dataValue(AppStateKeys::pendingServerCompletionEnvelope()))
                 .object()
                 .contains("accountId"));
}

void TestAppState::saveWithoutPendingRemovesStoredCompletion()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    // An unreadable envelope and a baseline without preferences: both load as nothing pending, and
    // the save then clears them away.
    d->setValue(AppStateKeys::pendingServerCompletionEnvelope(), QByteArray("{broken"));
    d->setValue(AppStateKeys::pendingServerCompletionBaseline(), json(customPreferences(4)));
    auto store = makeStore(d.get());
    // An envelope key on disk is not enough to hold a save back. Here it does not decode, and the
    // onboarded and bridge flags are absent.
    QVERIFY(!store->shouldPreserveInFlightCompletionFallbackDuringSave());
    store->saveState();
    QVERIFY(!d->contains(AppStateKeys::pendingServerCompletionEnvelope()));
    QVERIFY(!d->contains(AppStateKeys::pendingServerCompletionPreferences()));
    QVERIFY(!d->contains(AppStateKeys::pendingServerCompletionBaseline()));
    // The bridge flag is written as false, whereas the completion keys are removed.
    QCOMPARE(d->value(AppStateKeys::onboardingCompletionBridgePending()), QVariant(false));
}

void TestAppState::saveKeepsDurableFallbackOnDisk()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    auto store = makeStore(d.get());
    store->setIsOnboarded(false);
    // The completion upload wrote its durable fallback straight to disk and has not been
    // adopted in memory yet.
    const QByteArray envelope = PendingServerCompletionEnvelope{customPreferences(5), std::nullopt, 42}.encode();
    // These writes bypass the store, so memory says not onboarded with nothing pending while the
    // disk says the opposite. An ordinary save would write false over the onboarded flag and
    // remove the envelope, losing the completion.
    d->setValue(AppStateKeys::isOnboarded(), true);
    d->setValue(AppStateKeys::onboardingCompletionBridgePending(), true);
    d->setValue(AppStateKeys::pendingServerCompletionEnvelope(), envelope);
    d->setValue(AppStateKeys::pendingServerCompletionPreferences(), json(customPreferences(1)));
    QVERIFY(store->shouldPreserveInFlightCompletionFallbackDuringSave());

    // An unrelated change goes in with the same save. It must reach the disk, since the guard
    // holds back only the onboarding and completion keys and not the whole save.
    store->setHasVisitedInbox(true);
    store->saveState();
    QCOMPARE(d->value(AppStateKeys::isOnboarded()), QVariant(true));
    QCOMPARE(d->value(AppStateKeys::onboardingCompletionBridgePending()), QVariant(true));
    QCOMPARE(d->dataValue(AppStateKeys::pendingServerCompletionEnvelope()), envelope);
    // Normally a save removes this older key; under the guard even that clean-up waits.
    QVERIFY(d->contains(AppStateKeys::pendingServerCompletionPreferences()));
    QCOMPARE(d->value(AppStateKeys::hasVisitedInbox()), QVariant(true));
    QCOMPARE(d->stringValue(AppStateKeys::onboardingSessionId()), store->onboardingSessionId());

    // Once memory has it, the guard is off and the save writes the memory state.
    store->setIsOnboarded(true);
    // Only the onboarded flag was changed in memory, not the pending completion, and that alone
    // switches the guard off. Code that takes over a completion should therefore set the pending
    // values before it saves.
    QVERIFY(!store->shouldPreserveInFlightCompletionFallbackDuringSave());
}

// The onboarded state has three values. Unknown means the store has no opinion, so a save neither
// creates the key nor overwrites or removes a value that something else put there.
void TestAppState::onboardedUnknownNeverTouchesItsKey()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    auto store = makeStore(d.get());
    store->saveState();
    QVERIFY(!d->contains(AppStateKeys::isOnboarded()));
    d->setValue(AppStateKeys::isOnboarded(), true);
    store->saveState();
    QCOMPARE(d->value(AppStateKeys::isOnboarded()), QVariant(true));
    d->remove(AppStateKeys::onboardingCompletionBridgePending());
    // The disk now says onboarded but holds neither a bridge flag nor a pending completion, so the
    // guard does not step in as it does in saveKeepsDurableFallbackOnDisk, and the known false
    // replaces the stored true.
    store->setIsOnboarded(false);
    store->saveState();
    QCOMPARE(d->value(AppStateKeys::isOnboarded()), QVariant(false));
}

// The tour counts as already taken when the user is onboarded, has either acted on a job or
// finished the guide, and has no tour key yet. An unknown onboarding state is treated like false.
void TestAppState::tourMigration_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("written");
    const QString onboarded = AppStateKeys::isOnboarded();
    const QString acted = AppStateKeys::hasTakenFirstJobAction();
    const QString guide = AppStateKeys::hasCompletedFirstMinuteGuide();
    const QString tour = AppStateKeys::featureTutorialCompleted();
    QTest::newRow("onboarded and acted") << QVariantMap{{onboarded, true}, {acted, true}} << true << true;
    QTest::newRow("onboarded and guided") << QVariantMap{{onboarded, true}, {guide, true}} << true << true;
    QTest::newRow("not onboarded") << QVariantMap{{onboarded, false}, {acted, true}} << false << false;
    QTest::newRow("onboarding unknown") << QVariantMap{{acted, true}} << false << false;
    QTest::newRow("onboarded, no first action") << QVariantMap{{onboarded, true}} << false << false;
    // The presence of the key blocks the migration, not its value: a stored false stays false
    // although the user otherwise qualifies.
    QTest::newRow("tour key present") << QVariantMap{{onboarded, true}, {acted, true}, {tour, false}} << false
                                      << false;
}

void TestAppState::tourMigration()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, completed);
    QFETCH(bool, written);
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        d->setValue(it.key(), it.value());
    auto store = makeStore(d.get());
    QCOMPARE(store->featureTutorialCompleted(), completed);
    // The migration writes its result while loading, with no save. In the remaining rows the key
    // must be untouched; where it was missing, both sides of the comparison are invalid variants.
    if (written)
        QCOMPARE(d->value(AppStateKeys::featureTutorialCompleted()), QVariant(true));
    else
        QCOMPARE(d->value(AppStateKeys::featureTutorialCompleted()), stored.value(AppStateKeys::featureTutorialCompleted()));

    // A store saved with the tour not completed has no tour key, so the next launch migrates.
    store->setIsOnboarded(true);
    store->setHasTakenFirstJobAction(true);
    store->setFeatureTutorialCompleted(false);
    store->saveState();
    QVERIFY(!d->contains(AppStateKeys::featureTutorialCompleted()));
    auto next = makeStore(d.get());
    QVERIFY(next->featureTutorialCompleted());
    QCOMPARE(d->value(AppStateKeys::featureTutorialCompleted()), QVariant(true));
}

void TestAppState::perAccountTourVersion_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<OptId>("account");
    QTest::addColumn<int>("seen");
    QTest::addColumn<QVariant>("expected");
    // Account ids are text keys in one dictionary shared by all accounts, so raising one entry
    // must carry the others along. With version 4 seen by account 42, {42: 3, 7: 1} becomes {42:
    // 4, 7: 1}.
    const QVariantMap three{{"42", 3}, {"7", 1}};
    // The stored version can only rise. A store that has seen version 2 must not pull the account
    // back from 3.
    QTest::newRow("lower version writes nothing") << QVariant(three) << OptId(42) << 2 << QVariant(three);
    QTest::newRow("equal version writes nothing") << QVariant(three) << OptId(42) << 3 << QVariant(three);
    QTest::newRow("higher version rises") << QVariant(three) << OptId(42) << 4
                                          << QVariant(QVariantMap{{"42", qint64(4)}, {"7", 1}});
    // Without an account there is no entry to raise, so version 9 leaves the dictionary as it was.
    QTest::newRow("no tour account") << QVariant(three) << OptId() << 9 << QVariant(three);
    QTest::newRow("absent dictionary") << QVariant() << OptId(42) << 1 << QVariant(QVariantMap{{"42", qint64(1)}});
    // One entry of the wrong type makes the whole dictionary read as empty. The next write
    // therefore starts afresh and account 7's entry goes too, although it was a proper number.
    QTest::newRow("text entry counts as empty")
        << QVariant(QVariantMap{{"42", "3"}, {"7", 1}}) << OptId(42) << 1 << QVariant(QVariantMap{{"42", qint64(1)}});
    QTest::newRow("not a dictionary") << QVariant(QStringLiteral("x")) << OptId(42) << 1
                                      << QVariant(QVariantMap{{"42", qint64(1)}});
}

void TestAppState::perAccountTourVersion()
{
    QFETCH(QVariant, stored);
    QFETCH(OptId, account);
    QFETCH(int, seen);
    QFETCH(QVariant, expected);
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    if (stored.isValid())
        d->setValue(AppStateKeys::featureTutorialVersionsByAccount(), stored);
    auto store = makeStore(d.get());
    store->setCurrentFeatureTutorialAccountId(account);
    store->setFeatureTutorialVersionSeen(seen);
    store->saveState();
    QCOMPARE(d->value(AppStateKeys::featureTutorialVersionsByAccount()).toMap(), expected.toMap());
    if (expected.toMap().contains("42"))
        QCOMPARE(store->persistedFeatureTutorialVersion(42), expected.toMap().value("42").toInt());
}

void TestAppState::undecodablePreferencesStillConfirmSnapshot()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    // Valid JSON but not an object, so the preferences fall back to their defaults. The snapshot
    // is still confirmed, because that depends on the key being present and not on its content.
    d->setValue(AppStateKeys::preferences(), QByteArray("[1,2]"));
    auto store = makeStore(d.get());
    QVERIFY(store->preferences() == JobPreferences());
    QVERIFY(store->hasConfirmedDiscoverySnapshot());
}

// Text where a time is expected reads as no time, and an unknown stage name reads as the first
// stage.
void TestAppState::storedTypeMismatchesReadAsAbsent()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    d->setValue(AppStateKeys::lastJobsOpened(), QStringLiteral("yesterday"));
    // An integer is accepted as well as a fractional number and means whole seconds since the
    // epoch, so this one does load.
    d->setValue(AppStateKeys::shortcutWalkthroughCompletedAt(), 1'700'000'000);
    d->setValue(AppStateKeys::shortcutWalkthroughStage(), QStringLiteral("later"));
    auto store = makeStore(d.get());
    QVERIFY(!store->lastJobsOpenedAt());
    QCOMPARE(store->shortcutWalkthroughCompletedAt(),
             std::optional(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)));
    QCOMPARE(store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::OpenFirstJob);
}

// The stage follows from the flags more than from the stored text. A first action gives Completed,
// the dismissed flag gives Dismissed, an opened job detail gives UseShortcuts, and otherwise the
// walkthrough starts at OpenFirstJob. Of the stored stages tried here, only "completed" stands
// without a flag.
void TestAppState::walkthroughStageIsReconciled_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<ShortcutWalkthroughStage>("expected");
    const QString stage = AppStateKeys::shortcutWalkthroughStage();
    QTest::newRow("first action completes") << QVariantMap{{AppStateKeys::hasTakenFirstJobAction(), true}}
                                            << ShortcutWalkthroughStage::Completed;
    QTest::newRow("stored completed stays") << QVariantMap{{stage, "completed"}} << ShortcutWalkthroughStage::Completed;
    QTest::newRow("dismissed flag") << QVariantMap{{AppStateKeys::hasDismissedShortcutTutorial(), true}}
                                    << ShortcutWalkthroughStage::Dismissed;
    // The text says dismissed but the flag is missing, so the text is ignored and the opened job
    // detail decides.
    QTest::newRow("dismissed text without flag")
        << QVariantMap{{stage, "dismissed"}, {AppStateKeys::hasOpenedAnyJobDetail(), true}}
        << ShortcutWalkthroughStage::UseShortcuts;
    // "use_shortcuts" with no opened job to back it up falls back to the first stage.
    QTest::newRow("nothing") << QVariantMap{{stage, "use_shortcuts"}} << ShortcutWalkthroughStage::OpenFirstJob;
}

void TestAppState::walkthroughStageIsReconciled()
{
    QFETCH(QVariantMap, stored);
    QFETCH(ShortcutWalkthroughStage, expected);
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        d->setValue(it.key(), it.value());
    auto store = makeStore(d.get());
    QCOMPARE(store->shortcutWalkthroughStage(), expected);
}

void TestAppState::equalAssignmentsNotifyNobody()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    auto store = makeStore(d.get());
    QSignalSpy onboarded(store.get(), &AppState::isOnboardedChanged);
    QSignalSpy preferences(store.get(), &AppState::preferencesChanged);
    QSignalSpy favorites(store.get(), &AppState::onboardingFavoritedCompanyIdsChanged);

    // A new store's onboarded state is already unknown, so this assigns an equal value and must
    // stay silent; moving on to false is a real change.
    store->setIsOnboarded(std::nullopt);
    QCOMPARE(onboarded.count(), 0);
    store->setIsOnboarded(false);
    QCOMPARE(onboarded.count(), 1);
    store->setPreferences(JobPreferences());
    QCOMPARE(preferences.count(), 0);
    store->modifyPreferences([](JobPreferences &p) { p.wantsPM = true; });
    QCOMPARE(preferences.count(), 1);
    // The second call inserts an id that is already there, yet the count below is 2. Editing the
    // set in place notifies on each call without comparing, unlike the setters above, so listeners
    // must cope with a signal that brings no change.
    store->modifyOnboardingFavoritedCompanyIds([](QSet<qint64> &ids) { ids.insert(3); });
    store->modifyOnboardingFavoritedCompanyIds([](QSet<qint64> &ids) { ids.insert(3); });
    QCOMPARE(favorites.count(), 2);
    // Saving is explicit: no setter writes to disk.
    QVERIFY(!d->contains(AppStateKeys::preferences()));
}

void TestAppState::derivedFlags()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    auto store = makeStore(d.get());
    QSignalSpy derived(store.get(), &AppState::derivedFlagsChanged);
    QVERIFY(!store->shouldOfferFeatureTutorialV2());
    store->setFeatureTutorialCompleted(true);
    // Checks only that the signal fired and not how often, since one setter may affect more than
    // one derived flag.
    QVERIFY(derived.count() > 0);
    // A completed tour is enough to show the main shell even while the onboarding state is
    // unknown; the offer of the second tour also needs onboarding to be true.
    QVERIFY(store->shouldPresentMainShell());
    QVERIFY(!store->shouldOfferFeatureTutorialV2()); // onboarding still unknown
    store->setIsOnboarded(true);
    QVERIFY(store->shouldOfferFeatureTutorialV2());
    // Version 2 is the one being offered, so having seen it ends the offer.
    store->setFeatureTutorialVersionSeen(2);
    QVERIFY(!store->shouldOfferFeatureTutorialV2());

    QVERIFY(store->shouldShowOnboardingPanel());
    store->setHasVisitedInbox(true);
    store->setHasChangedPreferencesFromSettings(true);
    store->setHasTakenFirstJobAction(true);
    store->setHasUsedCommandPalette(true);
    store->setHasStarredCompany(true);
    // Five steps are done at this point and the panel's list is still not complete; importing
    // contacts is the sixth and finishes it.
    QVERIFY(!store->hasCompletedOnboardingV2());
    store->setHasImportedNetworkContacts(true);
    QVERIFY(store->hasCompletedOnboardingV2());
    QVERIFY(!store->shouldShowOnboardingPanel());
    // Forcing the panel wins over completion, so it shows again although every step is done.
    store->setIsOnboardingPanelForceShown(true);
    QVERIFY(store->shouldShowOnboardingPanel());
}

// Every row fits one rule: an owner is unverified when a completion is pending and its owner
// differs from the signed-in account, with two empty ids counting as equal. Owner 7 against
// account 8 or against nobody is unverified, while 7 against 7 is verified even with the
// verification flag set.
void TestAppState::unverifiedPendingOwner_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("verificationRequired");
    QTest::addColumn<OptId>("owner");
    QTest::addColumn<OptId>("signedIn");
    QTest::addColumn<bool>("unverified");
    QTest::newRow("no owner, nobody signed in") << true << false << OptId() << OptId() << false;
    QTest::newRow("no owner, someone signed in") << true << false << OptId() << OptId(8) << true;
    QTest::newRow("required, nobody signed in") << true << true << OptId(7) << OptId() << true;
    QTest::newRow("owner 7, account 8") << true << false << OptId(7) << OptId(8) << true;
    QTest::newRow("owner 7, nobody") << true << false << OptId(7) << OptId() << true;
    QTest::newRow("owner 7, account 7") << true << true << OptId(7) << OptId(7) << false;
    // Owner and account differ and the flag is set, but with nothing pending there is nothing to
    // verify.
    QTest::newRow("nothing pending") << false << true << OptId(7) << OptId(8) << false;
}

void TestAppState::unverifiedPendingOwner()
{
    QFETCH(bool, pending);
    QFETCH(bool, verificationRequired);
    QFETCH(OptId, owner);
    QFETCH(OptId, signedIn);
    QFETCH(bool, unverified);
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    auto store = makeStore(d.get());
    if (pending)
        store->setPendingServerCompletionPreferences(customPreferences());
    store->setPendingOwnerVerificationRequired(verificationRequired);
    store->setPendingServerCompletionAccountId(owner);
    store->setCurrentAuthenticatedAccountId(signedIn);
    QCOMPARE(store->hasUnverifiedPendingCompletionOwner(), unverified);
}

// Fills memory and disk with one user's data, resets the store, and checks that nothing of it
// reaches the next user apart from the tour versions kept per account.
void TestAppState::signOutResetReturnsCleanState()
{
    std::unique_ptr<UserDefaults> d(UserDefaults::inMemory());
    auto store = makeStore(d.get());
    const QString firstSession = store->onboardingSessionId();
    store->setPreferences(customPreferences());
    store->setHasTakenFirstJobAction(true);
    store->setIsOnboarded(true);
    store->setFeatureTutorialCompleted(true);
    store->setFeatureTutorialVersionSeen(2);
    store->setCurrentFeatureTutorialAccountId(42);
    store->setPendingServerCompletionPreferences(customPreferences(5));
    store->setPendingServerCompletionAccountId(42);
    store->setResumeIsAnalyzing(true);
    store->modifyOnboardingDreamCompanyNames([](QStringList &names) { names << "Acme"; });
    store->stagePendingNavigation(PendingNavigation::job(3));
    store->saveState();
    // Entered after the save, to check that the notice lives through the reset in memory; unlike
    // the rest, it is not part of the user's own state.
    store->enterMaintenance(MaintenanceNotice{"m", "t", "msg", std::nullopt}, QDateTime::currentDateTimeUtc());
    // Both keys are planted directly, so the reset has to remove them too and cannot limit itself
    // to what this store saved.
    d->setValue(AppStateKeys::onboardingWizardDraft(), QByteArray("{}"));
    d->setValue(AppStateKeys::lastJobsOpened(), 5.0);

    store->reset();
    QCOMPARE(store->resetGeneration(), 1);
    QVERIFY(store->preferences() == JobPreferences());
    QVERIFY(!store->hasTakenFirstJobAction());
    // This tests the optional itself, so it means the state is unknown again, as on a first
    // launch, and not that it is false.
    QVERIFY(!store->isOnboarded());
    QVERIFY(!store->featureTutorialCompleted());
    QVERIFY(!store->hasPendingServerCompletion());
    QVERIFY(!store->pendingServerCompletionAccountId());
    QVERIFY(!store->pendingNavigation());
    QVERIFY(!store->hasEnteredMainShellFromPushNavigation());
    QVERIFY(store->onboardingDreamCompanyNames().isEmpty());
    QVERIFY(!store->hasConfirmedDiscoverySnapshot());
    // The reset draws a new session id, so the next onboarding is not counted under the previous
    // user's; the check further down shows that it is written to disk at once.
    QVERIFY(store->onboardingSessionId() != firstSession);
    QVERIFY(store->maintenanceNotice().has_value()); // survives sign-out
    // Listing all remaining keys catches leftovers that no single check names. A newly added key
    // that must outlive sign-out has to be added to the expected list. Both lists are sorted
    // because the order of keys does not matter.
    QStringList left = d->keys();
    left.sort();
    QStringList expected{AppStateKeys::featureTutorialVersionsByAccount(), AppStateKeys::onboardingSessionId()};
    expected.sort();
    QCOMPARE(left, expected);
    QCOMPARE(d->stringValue(AppStateKeys::onboardingSessionId()), store->onboardingSessionId());

    // A fresh load of what is left is a first launch, bar the tour versions.
    auto next = makeStore(d.get());
    QVERIFY(!next->isOnboarded());
    QCOMPARE(next->persistedFeatureTutorialVersion(42), 2);
    // The generation rises with each reset, even when the store is already empty, so a change of
    // number reliably tells that a reset took place.
    store->reset();
    QCOMPARE(store->resetGeneration(), 2);
}

void TestAppState::sharedStoreSeedsBrowseFilters()
{
    // The shared store keeps its defaults for the rest of the process.
    UserDefaults *d = UserDefaults::inMemory(this);
    JobPreferences p;
    p.jobModality = JobModality::Internship;
    d->setValue(AppStateKeys::preferences(), json(p));
    // Must happen before the shared store is first used in this process, or the stored Internship
    // preference would not be the one it loads.
    UserDefaults::setStandard(d);
    QCOMPARE(AppState::shared().preferences().jobModality, JobModality::Internship);
    // The browse filter takes its starting modality from the shared store's preferences, so the
    // stored value reaches it without being set here.
    QCOMPARE(BrowseFilterState::shared().modality(), JobModality::Internship);
    AppState::shared().setPreferences(customPreferences());
    // Resetting goes by the preferences as they are now: the result is All, set just above, and
    // not the Internship value the filter started with.
    BrowseFilterState::shared().resetToDefaults();
    QCOMPARE(BrowseFilterState::shared().modality(), JobModality::All);
}

PELLORA_TEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
