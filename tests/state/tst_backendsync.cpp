/*
 * Drives an AppState, built by StoreFixture over a fake backend, through account registration and
 * syncFromBackend(), then checks what the answer did to preferences, onboarding, tour, feature
 * gates and a completion still waiting for upload. The helpers at the top build the JSON replies
 * and the stores. Each test readies its fixture, saved defaults and session included, before the
 * store is built, so that the store starts from them. The last two tests run a preferences server
 * next to the account fetch and use named gates to fix the order in which answers arrive.
 */
#include "harness/TestRegistry.h"
#include "state/PreferenceServer.h"
#include "state/StoreFixture.h"
#include "onboarding/PendingServerCompletionEnvelope.h"
#include "preferences/BrowseFilterState.h"

#include <QJsonArray>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Both the fake route and the request counts use this constant, so a count of 1 refers to the same
// path that was answered.
const QString me = QStringLiteral("/api/roleseek/me");

// The keys of `extra` win over the defaults, because QJsonObject::insert replaces the value of a
// key that exists: {"wantsPM", true} overrides the false below, while {"usStates", ...} is simply
// added. The defaults hold no revision, ranges or levels, so a row that names none of them tests a
// reply without them.
QJsonObject accountPreferences(const QJsonObject &extra = {})
{
    QJsonObject p{{"wantsPM", false},
                  {"wantsStrategyOps", false},
                  {"wantsPartnerships", false},
                  {"locationFilter", "us"},
                  {"needsSponsorship", false}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

// An empty `onboardingCompleted` leaves the key out of the reply, which the readiness rows treat
// differently from a reported false. The default id 42 is the account that the other tests store
// as owner or look up. `extra` lands on the user object, beside the preferences and not inside
// them.
QJsonObject userReply(std::optional<bool> onboardingCompleted, const QJsonObject &preferences = accountPreferences(),
                      qint64 id = 42, const QJsonObject &extra = {})
{
    QJsonObject user{{"id", id},
                     {"email", "ada@example.com"},
                     {"preferences", preferences},
                     {"subscription", QJsonObject{{"status", "active"}}}};
    if (onboardingCompleted)
        user.insert("onboardingCompleted", *onboardingCompleted);
    // Inserted last, so an entry here also replaces a field set above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        user.insert(it.key(), it.value());
    return QJsonObject{{"success", true}, {"user", user}};
}

// Chosen to differ visibly from other sources: the leading space and capital in " Product" show
// whether the text was normalised, and needsSponsorship is true where accountPreferences() says
// false, which shows whose value won.
JobPreferences completionPreferences()
{
    JobPreferences p;
    p.wantedJobFunctions = {" Product"};
    p.needsSponsorship = true;
    return p;
}

// Writes the encoded envelope straight into the defaults, as an earlier run would have left it. It
// has to be called before the store is built; a completion made in the running process goes
// through setPendingServerCompletionPreferences() instead. An empty owner gives an envelope that
// belongs to no account.
void storeCompletion(StoreFixture &fx, std::optional<qint64> owner)
{
    fx.defaults->setValue(AppStateKeys::pendingServerCompletionEnvelope(),
                          PendingServerCompletionEnvelope{completionPreferences(), std::nullopt, owner}.encode());
}

// A store whose REST client is signed in and whose "me" answers `reply`.
AppState &signedInStore(StoreFixture &fx, const FakeReply &reply)
{
    fx.api.client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    fx.backend().on(QStringLiteral("GET"), me, reply);
    return fx.build();
}

// A store whose "me" answers with the preferences server's copy as it stands when the
// request arrives, held until `gate` is released when one is named.
AppState &storeOverPreferenceServer(StoreFixture &fx, PreferenceServer &server, const QString &gate = {})
{
    fx.api.client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    // The server is captured by reference and has to be alive whenever this route is asked; the
    // gate name is copied.
    fx.backend().on(QStringLiteral("GET"), me, [&server, gate](const RecordedRequest &) {
        // The body is built here, while the request is being handled, and merely held afterwards.
        // A save accepted before the gate opens therefore does not show in it, which is how a test
        // obtains an outdated copy.
        const FakeReply reply = FakeReply::json(200, userReply(true, server.copy.toJson()));
        return gate.isEmpty() ? reply : reply.heldUntil(gate);
    });
    return fx.build();
}

// The queue and its debounce have gone quiet.
bool settled(StoreFixture &fx)
{
    // Each part covers a state the others miss: a change can wait for its debounce with no upload
    // out, or sit in the queue with its debounce already over. Tests poll this before counting
    // uploads, since an earlier count could miss a resend.
    return !fx.sync().isUploading() && !fx.sync().isDebouncing() && !fx.sync().pendingDiscoveryPreferences();
}

// Takes its argument by value, so the store's own preferences stay untouched until the result is
// handed to a save.
JobPreferences sponsored(JobPreferences p)
{
    p.needsSponsorship = true;
    return p;
}

// Two calls with the same message give equal notices, so a test can compare the stored one with a
// fresh one. A different message is enough to tell a replacement from the first.
MaintenanceNotice notice(const QString &message = QStringLiteral("Back soon"))
{
    return MaintenanceNotice{QStringLiteral("maintenance_mode"), QStringLiteral("Down"), message, std::nullopt};
}

} // namespace

using OptId = std::optional<qint64>;
using OptBool = std::optional<bool>;

// Qt Test runs the private slots as tests and calls a slot named with the suffix _data first, to
// fill the rows for its partner. A new test therefore needs its declaration here, and its row
// function has to match the name exactly.
class TestBackendSync : public QObject
{
    Q_OBJECT
private slots:
    void maintenanceReportsBeforeTheLastClearAreIgnored();
    void registration_data();
    void registration();
    void theSameAccountConfirmedAgainKeepsTheBridgeLeft_data();
    void theSameAccountConfirmedAgainKeepsTheBridgeLeft();
    void ownerCheck_data();
    void ownerCheck();
    void readiness_data();
    void readiness();
    void signedOutWithoutFetcherAsksNothing();
    void failedSyncChangesNothing_data();
    void failedSyncChangesNothing();
    void signOutDuringTheFetchDropsTheAnswer();
    void cancelledSyncDropsTheAnswer();
    void serverPreferences_data();
    void serverPreferences();
    void tourState_data();
    void tourState();
    void featureGatesFollowEachSync();
    void restoredCompletionKeepsItsPreferences();
    void resolveOnboardingUnknown();
    void accountCopyKeepsAnEditOnItsWayUp_data();
    void accountCopyKeepsAnEditOnItsWayUp();
    void olderAccountCopyAfterASaveIsNotAdopted_data();
    void olderAccountCopyAfterASaveIsNotAdopted();
};

// A report carries its own time, and that time is compared with the moment of the last clear. With
// the clear at T, a report dated T-1 s must have no effect at all, while one dated T+1 s sets the
// notice, pauses conflict retries and stops the completion retry.
void TestBackendSync::maintenanceReportsBeforeTheLastClearAreIgnored()
{
    StoreFixture fx;
    AppState &store = fx.build();
    // The operation's body returns at once; the test needs it started just to have a token and an
    // id that maintenance can cancel and clear.
    store.pendingCompletionRetryOperation().start([](CancellationToken) -> QCoro::Task<> { co_return; });
    // Taken before the reports, because this copy still shows the cancellation after the store has
    // dropped the operation.
    const CancellationToken retryToken = store.pendingCompletionRetryOperation().token();
    store.setPendingCompletionRetryOperationID(QUuid::createUuid());

    store.clearMaintenanceNotice();
    const QDateTime cleared = fx.clock.now();
    store.enterMaintenance(notice(), cleared.addSecs(-1));
    QVERIFY(!store.maintenanceNotice());
    QVERIFY(!store.discoveryPreferenceSync().isDiscoveryPreferenceConflictRetryPaused());
    // The ignored report must also leave the running retry alone, not merely hide its notice.
    QVERIFY(!retryToken.isCancelled());

    store.enterMaintenance(notice(), cleared.addSecs(1));
    QCOMPARE(store.maintenanceNotice(), std::optional(notice()));
    QVERIFY(store.discoveryPreferenceSync().isDiscoveryPreferenceConflictRetryPaused());
    QVERIFY(retryToken.isCancelled());
    QVERIFY(!store.pendingCompletionRetryOperationID());

    // A later report replaces the notice.
    store.enterMaintenance(notice(QStringLiteral("Later")), cleared.addSecs(2));
    QCOMPARE(store.maintenanceNotice()->message, QStringLiteral("Later"));
}

void TestBackendSync::registration_data()
{
    QTest::addColumn<bool>("storedOnDisk");
    QTest::addColumn<OptId>("owner");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<qint64>("account");
    // "restored" and "adopted" both end with the completion applied to the store and differ in
    // what happens to the saved envelope. "kept" leaves the completion waiting without applying
    // it, and "discarded" removes it together with the local onboarding state.
    QTest::addColumn<QString>("outcome"); // "restored", "adopted", "discarded", "kept"

    QTest::newRow("stored for this account") << true << OptId(42) << true << qint64(42) << "restored";
    QTest::newRow("stored for another account") << true << OptId(42) << true << qint64(7) << "discarded";
    // An ownerless completion read from disk could belong to anyone, so it is discarded. The next
    // row has no owner either, but was made in this process and is given to the account that
    // registers.
    QTest::newRow("stored without an owner") << true << OptId() << true << qint64(42) << "discarded";
    QTest::newRow("made in this process") << false << OptId() << true << qint64(42) << "adopted";
    // The owner matches, yet without a session the completion is not applied: registering an
    // account id is not enough by itself.
    QTest::newRow("stored for this account, no session") << true << OptId(42) << false << qint64(42) << "kept";
}

void TestBackendSync::registration()
{
    QFETCH(bool, storedOnDisk);
    QFETCH(OptId, owner);
    QFETCH(bool, signedIn);
    QFETCH(qint64, account);
    QFETCH(QString, outcome);

    StoreFixture fx;
    fx.signedIn = signedIn;
    // Gives the "discarded" rows a preferences key to remove; without it the check that the key is
    // gone would pass on its own.
    fx.savePreferences(JobPreferences());
    if (storedOnDisk)
        storeCompletion(fx, owner);
    AppState &store = fx.build();
    if (!storedOnDisk)
        store.setPendingServerCompletionPreferences(completionPreferences());
    // Read after the setup and before the registration, so any difference later is the
    // registration's doing.
    const QByteArray envelopeBefore = fx.defaults->dataValue(AppStateKeys::pendingServerCompletionEnvelope());

    store.registerAuthenticatedAccount(account);
    QCOMPARE(store.currentAuthenticatedAccountId(), OptId(account));

    // Discarding reaches further than the envelope: saved preferences, the onboarded flag and the
    // bridge flag go too, so nothing of the other owner's completion shows for the account now
    // registered. For example, owner 42 with account 7 ends with default preferences and none of
    // the four keys.
    if (outcome == u"discarded") {
        QVERIFY(!store.hasPendingServerCompletion());
        QVERIFY(!store.pendingServerCompletionAccountId());
        QVERIFY(!store.pendingOwnerVerificationRequired());
        // Asks whether the optional is empty, meaning onboarding is unknown. An optional holding
        // false would fail here.
        QVERIFY(!store.isOnboarded());
        QCOMPARE(store.preferences(), JobPreferences());
        QVERIFY(!store.hasConfirmedDiscoverySnapshot());
        for (const QString &key : {AppStateKeys::preferences(), AppStateKeys::pendingServerCompletionEnvelope(),
                                   AppStateKeys::isOnboarded(), AppStateKeys::onboardingCompletionBridgePending()})
            QVERIFY2(!fx.defaults->contains(key), qPrintable(key));
        return;
    }
    QVERIFY(store.hasPendingServerCompletion());
    QCOMPARE(store.pendingServerCompletionAccountId(), OptId(account));
    QVERIFY(!store.pendingOwnerVerificationRequired());
    // The account id is recorded and the completion still waits, but preferences and onboarding
    // stay as they were before registration.
    if (outcome == u"kept") {
        QVERIFY(!store.isOnboarded());
        QCOMPARE(store.preferences(), JobPreferences());
        return;
    }
    // Hydrated: the completion shows as a finished onboarding awaiting its bridge.
    QCOMPARE(store.isOnboarded(), OptBool(true));
    QVERIFY(store.hasPendingOnboardingCompletionBridge());
    QVERIFY(fx.defaults->boolValue(AppStateKeys::isOnboarded()));
    QVERIFY(fx.defaults->boolValue(AppStateKeys::onboardingCompletionBridgePending()));
    // The stored " Product" comes out trimmed and in lower case.
    QCOMPARE(store.preferences().wantedJobFunctions, QStringList{"product"});
    // completionPreferences() does not set this flag; it has to agree with the product job
    // function once the completion is applied.
    QVERIFY(store.preferences().wantsPM);
    QVERIFY(store.preferences().needsSponsorship);
    const auto saved = PendingServerCompletionEnvelope::decode(
        fx.defaults->dataValue(AppStateKeys::pendingServerCompletionEnvelope()));
    if (outcome == u"adopted") {
        QVERIFY(saved);
        // The owner has to reach the disk, not just memory. Without it the next start would find
        // an envelope with no owner and discard it, as in the row "stored without an owner".
        QCOMPARE(saved->accountId, OptId(account));
    } else {
        // Restoring saves nothing.
        QCOMPARE(fx.defaults->dataValue(AppStateKeys::pendingServerCompletionEnvelope()), envelopeBefore);
    }
}

// Every account check registers the signed-in account again. While the completion waits
// for its upload, that must not bring back the bridge the user has left, nor put the
// completion's preferences back over a change made since.
void TestBackendSync::theSameAccountConfirmedAgainKeepsTheBridgeLeft_data()
{
    QTest::addColumn<bool>("storedOnDisk");
    QTest::addColumn<bool>("viaTour");
    QTest::newRow("made in this process, start browsing") << false << false;
    QTest::newRow("made in this process, take the tour") << false << true;
    QTest::newRow("stored for this account") << true << false;
}

void TestBackendSync::theSameAccountConfirmedAgainKeepsTheBridgeLeft()
{
    QFETCH(bool, storedOnDisk);
    QFETCH(bool, viaTour);
    StoreFixture fx;
    // Saved before the build, so the sponsorship seen later comes from the completion and not from
    // stored preferences.
    fx.savePreferences(JobPreferences());
    if (storedOnDisk)
        storeCompletion(fx, OptId(42));
    AppState &store = fx.build();
    if (!storedOnDisk)
        store.setPendingServerCompletionPreferences(completionPreferences());
    store.registerAuthenticatedAccount(42);
    QVERIFY(store.hasPendingOnboardingCompletionBridge());

    // Both ways out of the bridge have to clear the pending flag for good, so the checks below are
    // the same for either.
    viaTour ? store.startFeatureTutorialAfterOnboardingBridge() : store.startBrowsingAfterOnboardingBridge();
    JobPreferences changed = store.preferences();
    // The completion holds true here. If the second registration applied it again, sponsorship
    // would return to true and the check below would fail.
    changed.needsSponsorship = false;
    store.setPreferences(changed);
    store.registerAuthenticatedAccount(42);
    QVERIFY(!store.hasPendingOnboardingCompletionBridge());
    QVERIFY(!fx.defaults->boolValue(AppStateKeys::onboardingCompletionBridgePending()));
    QVERIFY(!store.preferences().needsSponsorship);
    // Shows that the completion is still waiting, so the second registration had something it
    // could have applied. Otherwise the checks above would prove little.
    QVERIFY(store.hasPendingServerCompletion());
    QCOMPARE(store.isOnboarded(), OptBool(true));
}

// "verified" and "discarded" are separate because an owner that cannot be verified yet is no
// reason to discard. With verification required, nobody signed in and owner 7, the answer is no
// but the completion stays; without the requirement the same pair discards it. With an account
// signed in, the rows agree whatever the requirement: an equal owner passes, and a missing or
// different one discards.
void TestBackendSync::ownerCheck_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("verificationRequired");
    QTest::addColumn<OptId>("signedIn");
    QTest::addColumn<OptId>("owner");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<bool>("discarded");

    // Accounts 1 and 2 differ, yet the check passes, since there is no completion whose owner
    // could be wrong.
    QTest::newRow("nothing stored") << false << true << OptId(1) << OptId(2) << true << false;
    QTest::newRow("to verify, nobody signed in") << true << true << OptId() << OptId(7) << false << false;
    QTest::newRow("to verify, no owner") << true << true << OptId(7) << OptId() << false << true;
    QTest::newRow("to verify, same account") << true << true << OptId(7) << OptId(7) << true << false;
    QTest::newRow("to verify, other account") << true << true << OptId(7) << OptId(8) << false << true;
    QTest::newRow("nobody, no owner") << true << false << OptId() << OptId() << true << false;
    QTest::newRow("nobody, an owner") << true << false << OptId() << OptId(7) << false << true;
    QTest::newRow("signed in, no owner") << true << false << OptId(7) << OptId() << false << true;
    QTest::newRow("signed in, same account") << true << false << OptId(7) << OptId(7) << true << false;
    QTest::newRow("signed in, other account") << true << false << OptId(7) << OptId(8) << false << true;
}

void TestBackendSync::ownerCheck()
{
    QFETCH(bool, stored);
    QFETCH(bool, verificationRequired);
    QFETCH(OptId, signedIn);
    QFETCH(OptId, owner);
    QFETCH(bool, discarded);

    StoreFixture fx;
    AppState &store = fx.build();
    if (stored)
        store.setPendingServerCompletionPreferences(completionPreferences());
    // These three setters put the row's combination in place directly, so no registration runs
    // that could apply or discard the completion first.
    store.setPendingOwnerVerificationRequired(verificationRequired);
    store.setCurrentAuthenticatedAccountId(signedIn);
    store.setPendingServerCompletionAccountId(owner);

    // QTEST reads the expected value from the named column itself, which is why "verified" is not
    // fetched above.
    QTEST(store.hasVerifiedPendingCompletionOwner(), "verified");
    // Read after the owner check, so a discard made by that check is counted. `stored` keeps the
    // row with nothing stored from looking like a discard.
    QCOMPARE(stored && !store.hasPendingServerCompletion(), discarded);
}

// Ready means that the server reported a finished onboarding or that the caller did not require
// one. An unreported state stays empty instead of becoming false, even when the sync counts as
// ready.
void TestBackendSync::readiness_data()
{
    QTest::addColumn<OptBool>("serverOnboarded");
    QTest::addColumn<bool>("requireCompletion");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<OptBool>("onboarded");

    QTest::newRow("unreported, required") << OptBool() << true << false << OptBool();
    QTest::newRow("unreported, not required") << OptBool() << false << true << OptBool();
    QTest::newRow("completed, required") << OptBool(true) << true << true << OptBool(true);
    QTest::newRow("not completed, required") << OptBool(false) << true << false << OptBool(false);
    QTest::newRow("not completed, not required") << OptBool(false) << false << true << OptBool(false);
}

void TestBackendSync::readiness()
{
    QFETCH(OptBool, serverOnboarded);
    QFETCH(bool, requireCompletion);
    StoreFixture fx;
    AppState &store = signedInStore(fx, FakeReply::json(200, userReply(serverOnboarded)));

    // A false here means "not ready", not "failed": the account, feature flags and revision below
    // are taken over in every row. A failed sync also returns false but leaves the revision at 0.
    QTEST(await(store.syncFromBackend(requireCompletion)), "ready");
    QTEST(store.isOnboarded(), "onboarded");
    QCOMPARE(fx.backend().requestCount("GET", me), 1);
    QCOMPARE(store.currentAuthenticatedAccountId(), OptId(42));
    QCOMPARE(store.currentFeatureTutorialAccountId(), OptId(42));
    QVERIFY(store.featureFlagsLoaded());
    QCOMPARE(store.accountSyncRevision(), 1);
    QVERIFY(store.hasConfirmedDiscoverySnapshot());
}

void TestBackendSync::signedOutWithoutFetcherAsksNothing()
{
    StoreFixture fx;
    // The route would answer successfully, so the false below comes from not asking and not from a
    // missing reply.
    fx.backend().on("GET", me, FakeReply::json(200, userReply(true)));
    AppState &store = fx.build();
    QVERIFY(!await(store.syncFromBackend(false)));
    // Counts requests to any path, so a token refresh or other call would be noticed too.
    QCOMPARE(fx.backend().requestCount(), 0);
    QCOMPARE(store.accountSyncRevision(), 0);
}

void TestBackendSync::failedSyncChangesNothing_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::newRow("server error") << FakeReply::json(500, QJsonObject{{"error", "boom"}});
    QTest::newRow("unsuccessful") << FakeReply::json(200, QJsonObject{{"success", false}});
    QTest::newRow("no user") << FakeReply::json(200, QJsonObject{{"success", true}});
    // Starts from a good reply and replaces its user with one that has an id but no email,
    // preferences or subscription. The id alone must not be enough to sign the account in.
    QJsonObject broken = userReply(true);
    broken.insert("user", QJsonObject{{"id", 42}});
    QTest::newRow("unreadable user") << FakeReply::json(200, broken);
}

void TestBackendSync::failedSyncChangesNothing()
{
    QFETCH(FakeReply, reply);
    StoreFixture fx;
    AppState &store = signedInStore(fx, reply);
    const JobPreferences before = store.preferences();
    QVERIFY(!await(store.syncFromBackend(false)));
    // One request shows that the failure came from the answer and that the fetch was not repeated,
    // not even after the 500.
    QCOMPARE(fx.backend().requestCount("GET", me), 1);
    QVERIFY(!store.currentAuthenticatedAccountId());
    QVERIFY(!store.featureFlagsLoaded());
    QCOMPARE(store.accountSyncRevision(), 0);
    QVERIFY(!store.isOnboarded());
    QCOMPARE(store.preferences(), before);
}

void TestBackendSync::signOutDuringTheFetchDropsTheAnswer()
{
    StoreFixture fx;
    AppState &store = signedInStore(fx, FakeReply::json(200, userReply(true)).heldUntil("me"));
    auto syncTask = store.syncFromBackend(false);
    // The fetch has to be out before the reset. If the store were reset first, the test would
    // cover a signed-out sync instead of a late answer.
    QVERIFY(fx.backend().waitForRequestCount(1));
    store.reset();
    fx.backend().releaseGate("me");
    // The answer itself is a valid 200 for account 42; it is dropped because the session it was
    // asked for has ended. The task is moved because a coroutine task cannot be copied.
    QVERIFY(!await(std::move(syncTask)));
    QVERIFY(!store.currentAuthenticatedAccountId());
    QVERIFY(!store.isOnboarded());
    QCOMPARE(store.accountSyncRevision(), 0);
}

void TestBackendSync::cancelledSyncDropsTheAnswer()
{
    StoreFixture fx;
    AppState &store = signedInStore(fx, FakeReply::json(200, userReply(true)).heldUntil("me"));
    CancellationToken token;
    auto syncTask = store.syncFromBackend(false, token);
    QVERIFY(fx.backend().waitForRequestCount(1));
    // Cancelled while the answer is held, so the sync resumes with a good reply and a cancelled
    // token. Unlike the sign-out test, the store keeps its session here.
    token.cancel();
    fx.backend().releaseGate("me");
    QVERIFY(!await(std::move(syncTask)));
    QCOMPARE(store.accountSyncRevision(), 0);
}

// Each row lays `server` over the default account preferences, syncs over the saved `local` ones
// and compares a single field of the merged record's JSON.
void TestBackendSync::serverPreferences_data()
{
    QTest::addColumn<QJsonObject>("server");
    QTest::addColumn<JobPreferences>("local");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("expected"); // the field of the stored record; undefined: absent

    const JobPreferences defaults;
    // The flag separates "chose no level" from "was not asked": the level list is empty in both
    // cases.
    JobPreferences explicitNone;
    explicitNone.jobModality = JobModality::Internship;
    explicitNone.internshipLevelsExplicitlySet = true;
    JobPreferences chosenLevels;
    chosenLevels.jobModality = JobModality::Internship;
    chosenLevels.internshipLevels = {"mba"};
    chosenLevels.internshipLevelsExplicitlySet = true;
    // Starts at 5 so that a stored 0 proves the server's -3 was taken and clamped, and not
    // skipped.
    JobPreferences revised;
    revised.discoveryPreferenceRevision = 5;
    JobPreferences localExperience;
    localExperience.experienceFilterVersion = 3;
    localExperience.candidateExperienceYears = 4;

    // "9-99" is dropped and "0-2" stays; as the list still has an entry, the single "6+" is not
    // consulted.
    QTest::newRow("unknown ranges are skipped")
        << QJsonObject{{"experienceRanges", QJsonArray{"0-2", "9-99"}}, {"experienceRange", "6+"}} << defaults
        << "experienceRanges" << QJsonValue(QJsonArray{"0-2"});
    QTest::newRow("empty ranges fall back to the single range")
        << QJsonObject{{"experienceRanges", QJsonArray{}}, {"experienceRange", "2-4"}} << defaults
        << "experienceRanges" << QJsonValue(QJsonArray{"2-4"});
    QTest::newRow("unknown single range") << QJsonObject{{"experienceRange", "lots"}} << defaults << "experienceRanges"
                                          << QJsonValue(QJsonArray{});
    QTest::newRow("negative revision stored as zero")
        << QJsonObject{{"discoveryPreferenceRevision", -3}} << revised << "discoveryPreferenceRevision"
        << QJsonValue(0);
    QTest::newRow("revision") << QJsonObject{{"discoveryPreferenceRevision", 8}} << defaults
                              << "discoveryPreferenceRevision" << QJsonValue(8);
    // The local choice was "mba". The server reports no levels, so that choice is gone and the
    // flag falls back to false. In the next row the local list was already empty by choice, and
    // there the flag survives.
    QTest::newRow("no levels from the server: none, not explicit")
        << QJsonObject{{"jobModality", "internship"}} << chosenLevels << "internshipLevelsExplicitlySet"
        << QJsonValue(false);
    QTest::newRow("an explicit choice of no level survives")
        << QJsonObject{{"jobModality", "internship"}} << explicitNone << "internshipLevelsExplicitlySet"
        << QJsonValue(true);
    QTest::newRow("levels from the server are explicit")
        << QJsonObject{{"jobModality", "all"}, {"internshipLevels", QJsonArray{"mba"}}} << defaults
        << "internshipLevelsExplicitlySet" << QJsonValue(true);
    QTest::newRow("full time drops levels")
        << QJsonObject{{"jobModality", "full_time"}, {"internshipLevels", QJsonArray{"mba"}}} << explicitNone
        << "internshipLevels" << QJsonValue(QJsonArray{});
    QTest::newRow("unknown modality keeps the local one")
        << QJsonObject{{"jobModality", "part_time"}} << explicitNone << "jobModality" << QJsonValue("internship");
    // The result is in alphabetical order, not in the order of the flags. The comparison is
    // between JSON arrays, so the order counts.
    QTest::newRow("role families from the older flags")
        << QJsonObject{{"wantsPM", true}, {"wantsPartnerships", true}} << defaults << "wantedJobFunctions"
        << QJsonValue(QJsonArray{"partnerships", "product"});
    QTest::newRow("location text normalised") << QJsonObject{{"locationFilter", " US "}} << defaults
                                              << "locationFilter" << QJsonValue("us");
    // " ny" is trimmed and put in upper case, "ZZ" is dropped as unknown, and the rest is sorted.
    QTest::newRow("state codes normalised")
        << QJsonObject{{"usStates", QJsonArray{" ny", "CA", "ZZ"}}} << defaults << "usStates"
        << QJsonValue(QJsonArray{"CA", "NY"});
    QTest::newRow("alert choices") << QJsonObject{{"notificationFrequency", "daily"}} << defaults
                                   << "notificationFrequency" << QJsonValue("daily");
    // QJsonObject::value() gives an undefined value for a missing key, so this expects the years
    // to be absent and not 0 or a clamped figure.
    QTest::newRow("years out of range are not taken")
        << QJsonObject{{"experienceFilterVersion", 2}, {"candidateExperienceYears", 61}, {"experienceFilterActive", true}}
        << defaults << "candidateExperienceYears" << QJsonValue(QJsonValue::Undefined);
    // The server's 9 arrives without a filter version, so the local pair of version 3 and 4 years
    // stays as it is.
    QTest::newRow("no server filter version keeps the local one")
        << QJsonObject{{"candidateExperienceYears", 9}} << localExperience << "candidateExperienceYears"
        << QJsonValue(4);
}

void TestBackendSync::serverPreferences()
{
    QFETCH(QJsonObject, server);
    QFETCH(JobPreferences, local);
    QFETCH(QString, field);
    QFETCH(QJsonValue, expected);
    StoreFixture fx;
    fx.savePreferences(local);
    AppState &store = signedInStore(fx, FakeReply::json(200, userReply(true, accountPreferences(server))));

    QVERIFY(await(store.syncFromBackend(true)));
    QCOMPARE(store.preferences().toJson().value(field), expected);
}

// The version after a sync is the higher of the two: 1 and 3 give 3, 4 and 2 give 4. In the last
// row both are 0, and although the server reports a finished onboarding, the tour must not be
// marked as done.
void TestBackendSync::tourState_data()
{
    QTest::addColumn<int>("seen");
    QTest::addColumn<int>("recordedForAccount");
    QTest::addColumn<OptBool>("locallyOnboarded");
    QTest::addColumn<int>("expectedSeen");
    QTest::addColumn<bool>("tourCompleted");

    QTest::newRow("the account's higher version") << 1 << 3 << OptBool() << 3 << true;
    QTest::newRow("never lowered") << 4 << 2 << OptBool() << 4 << true;
    QTest::newRow("onboarded on this machine keeps its tour") << 0 << 0 << OptBool(true) << 0 << false;
}

void TestBackendSync::tourState()
{
    QFETCH(int, seen);
    QFETCH(int, recordedForAccount);
    QFETCH(OptBool, locallyOnboarded);
    StoreFixture fx;
    fx.defaults->setValue(AppStateKeys::featureTutorialVersionSeen(), qint64(seen));
    // Keyed by the account id as text; "42" matches the default id in userReply(), or the entry
    // would not be found for this account.
    fx.defaults->setValue(AppStateKeys::featureTutorialVersionsByAccount(),
                          QVariantMap{{"42", qint64(recordedForAccount)}});
    // When the row has no value the key stays absent, which is a different start from a stored
    // false.
    if (locallyOnboarded)
        fx.defaults->setValue(AppStateKeys::isOnboarded(), *locallyOnboarded);
    AppState &store = signedInStore(fx, FakeReply::json(200, userReply(true)));

    QVERIFY(await(store.syncFromBackend(true)));
    QTEST(store.featureTutorialVersionSeen(), "expectedSeen");
    QTEST(store.featureTutorialCompleted(), "tourCompleted");
}

void TestBackendSync::featureGatesFollowEachSync()
{
    StoreFixture fx;
    const QJsonObject gated = userReply(true, accountPreferences(), 42,
                                        {{"featureFlags", QJsonObject{{"voiceV3", true}, {"voiceJobAssistant", true}}},
                                         {"candidateExperienceFilterAvailable", true}});
    // A queued reply is used once, before the standing one that signedInStore() registers. The
    // first sync therefore sees the gates on, and the second gets a user without them.
    fx.backend().enqueue("GET", me, FakeReply::json(200, gated));
    AppState &store = signedInStore(fx, FakeReply::json(200, userReply(true)));

    QVERIFY(await(store.syncFromBackend(false)));
    QVERIFY(store.voiceV3Enabled());
    QVERIFY(store.voiceJobAssistantEnabled());
    QVERIFY(store.candidateExperienceFilterAvailable());

    QVERIFY(await(store.syncFromBackend(false)));
    // A reply that does not mention a gate turns it off; the earlier value is not carried over.
    QVERIFY(!store.voiceV3Enabled());
    QVERIFY(!store.voiceJobAssistantEnabled());
    QVERIFY(!store.candidateExperienceFilterAvailable());
    QCOMPARE(store.accountSyncRevision(), 2);
}

void TestBackendSync::restoredCompletionKeepsItsPreferences()
{
    StoreFixture fx;
    storeCompletion(fx, 42);
    // Both values differ from the completion's, so taking over the server's record would show in
    // the sponsorship or in the revision.
    const QJsonObject server = accountPreferences({{"needsSponsorship", false}, {"discoveryPreferenceRevision", 3}});
    AppState &store = signedInStore(fx, FakeReply::json(200, userReply(false, server)));

    // The server says onboarding is not finished, so the sync is not ready, while the waiting
    // completion makes the store show it as finished.
    QVERIFY(!await(store.syncFromBackend(true)));
    QCOMPARE(store.isOnboarded(), OptBool(true));
    QVERIFY(store.preferences().needsSponsorship);
    // Still 0 and not the server's 3: none of the account's record is merged in while the
    // completion waits.
    QCOMPARE(store.preferences().discoveryPreferenceRevision, 0);
    QCOMPARE(store.accountSyncRevision(), 1);
    QVERIFY(store.featureFlagsLoaded());
}

// Passing true turns an unknown state into false, and passing false leaves it unknown. A state
// that is already known is not overwritten, as the last step shows with true.
void TestBackendSync::resolveOnboardingUnknown()
{
    StoreFixture fx;
    AppState &store = fx.build();
    store.resolveOnboardingUnknown(false);
    QVERIFY(!store.isOnboarded());
    store.resolveOnboardingUnknown(true);
    QCOMPARE(store.isOnboarded(), OptBool(false));
    store.setIsOnboarded(true);
    store.resolveOnboardingUnknown(true);
    QCOMPARE(store.isOnboarded(), OptBool(true));
}

// The catch-up that runs when the app becomes active answers while the user's latest filter
// change has not reached the server yet. Another device set weekly alerts (revision 3); this
// one last saw revision 2. The server's copy is taken, and the change stays on top of it.
void TestBackendSync::accountCopyKeepsAnEditOnItsWayUp_data()
{
    QTest::addColumn<QString>("stage"); // where the region change is when the account's copy arrives
    QTest::addColumn<bool>("sponsorship"); // an earlier change still unanswered goes up with it
    QTest::addColumn<int>("uploads");

    QTest::newRow("waiting for its debounce") << "debouncing" << false << 1;
    // The earlier save conflicts, is rebased and sent again; the debounce sends the region.
    QTest::newRow("made while an earlier save is out") << "debouncing" << true << 3;
    // The region waits behind the earlier save; the conflict's resend carries both.
    QTest::newRow("queued behind an earlier save") << "queued" << true << 2;
}

void TestBackendSync::accountCopyKeepsAnEditOnItsWayUp()
{
    QFETCH(QString, stage);
    QFETCH(bool, sponsorship);
    // The filter state is shared by the whole process, so it is put back here; otherwise Canada
    // from an earlier row would still be selected.
    BrowseFilterState::shared().seedFromPreferences(JobPreferences(), true, false);
    StoreFixture fx;
    JobPreferences local;
    local.discoveryPreferenceRevision = 2;
    fx.savePreferences(local);
    PreferenceServer server(fx.backend());
    server.copy.notificationFrequency = QStringLiteral("weekly");
    server.copy.discoveryPreferenceRevision = 3;
    const QString saveGate = QStringLiteral("save");
    // Set before the first save goes up, so that its answer waits until the account's copy has
    // been merged.
    if (sponsorship)
        server.holdGate = saveGate;
    AppState &store = storeOverPreferenceServer(fx, server);

    // Optional because just some rows have an earlier save; a row without one has nothing to wait
    // for later.
    std::optional<Pending<std::optional<JobPreferences>>> earlier;
    if (sponsorship) {
        earlier.emplace(store.flushPendingPreferenceSync(sponsored(store.preferences())));
        // Makes sure the earlier save has left without the region in it. The region is then a
        // separate change that has to be merged on top.
        QVERIFY(fx.backend().waitForRequestCount(1));
    }
    store.commitBrowseFilters(LocationRegionSet{LocationRegion::Canada}, std::nullopt, std::nullopt);
    if (stage == u"queued") {
        // Runs out the debounce while the earlier save is still held. The region cannot go up yet
        // and moves to the queue, which the next line confirms.
        fx.clock.advance(350ms);
        QVERIFY(fx.sync().pendingDiscoveryPreferences());
    }

    QVERIFY(await(store.syncFromBackend(false)));
    // The feed keeps showing the change, now over the other device's alerts.
    QCOMPARE(store.preferences().locationFilterStorage, QStringLiteral("canada"));
    QCOMPARE(store.preferences().notificationFrequency, QStringLiteral("weekly"));
    QCOMPARE(store.preferences().needsSponsorship, sponsorship);
    QCOMPARE(BrowseFilterState::shared().locationFilters(), LocationRegionSet{LocationRegion::Canada});
    // The confirmed record is already at the other device's revision 3, while the preferences
    // shown also carry the local edits. The next upload is built from both.
    QCOMPARE(store.authoritativeDiscoveryPreferences().discoveryPreferenceRevision, 3);

    // The earlier save is answered first, then the debounce runs out.
    fx.backend().releaseGate(saveGate);
    if (earlier)
        QVERIFY(earlier->result());
    fx.clock.advance(350ms);
    QTRY_VERIFY(settled(fx));

    QTEST(fx.uploads(), "uploads");
    // The last upload has to hold the whole merge: the region, the sponsorship if any, and the
    // weekly alerts. Without those alerts the save would overwrite the other device's choice.
    const QJsonObject last = fx.upload(fx.uploads() - 1);
    QCOMPARE(last.value("locationFilter").toString(), QStringLiteral("canada"));
    QCOMPARE(last.value("notificationFrequency").toString(), QStringLiteral("weekly"));
    QCOMPARE(last.value("needsSponsorship").toBool(), sponsorship);
    QCOMPARE(server.copy.locationFilterStorage, QStringLiteral("canada"));
    QCOMPARE(server.copy.needsSponsorship, sponsorship);
    QCOMPARE(store.preferences(), store.authoritativeDiscoveryPreferences());
    QCOMPARE(store.preferences().locationFilterStorage, QStringLiteral("canada"));
    QCOMPARE(store.preferences().needsSponsorship, sponsorship);
    // Compared with the server because the number of accepted saves differs: of the 1, 3 and 2
    // uploads, the later two rows each lose one to the conflict.
    QCOMPARE(store.preferences().discoveryPreferenceRevision, server.copy.discoveryPreferenceRevision);
}

// The catch-up asked for the account before a save went up and is answered after the save
// was accepted: its copy is one revision older than the one the store holds and would undo
// the save.
void TestBackendSync::olderAccountCopyAfterASaveIsNotAdopted_data()
{
    QTest::addColumn<bool>("editAgain"); // a region change waits for its debounce meanwhile
    QTest::addColumn<int>("uploads");

    QTest::newRow("nothing waiting") << false << 1;
    QTest::newRow("another change waiting") << true << 2;
}

void TestBackendSync::olderAccountCopyAfterASaveIsNotAdopted()
{
    QFETCH(bool, editAgain);
    BrowseFilterState::shared().seedFromPreferences(JobPreferences(), true, false);
    StoreFixture fx;
    JobPreferences local;
    local.discoveryPreferenceRevision = 3;
    fx.savePreferences(local);
    PreferenceServer server(fx.backend());
    // Both sides start at revision 3, so the save below is accepted without a conflict and moves
    // the server to 4.
    server.copy = local;
    const QString meGate = QStringLiteral("me");
    AppState &store = storeOverPreferenceServer(fx, server, meGate);

    Pending<bool> sync(store.syncFromBackend(false));
    // The reply's body is fixed when the request arrives, here at revision 3. If the save went
    // first, the copy would already hold revision 4 and there would be no outdated answer to test.
    QVERIFY(fx.backend().waitForRequestCount(1));
    QVERIFY(await(store.flushPendingPreferenceSync(sponsored(store.preferences()))));
    QCOMPARE(store.authoritativeDiscoveryPreferences().discoveryPreferenceRevision, 4);
    if (editAgain)
        store.commitBrowseFilters(LocationRegionSet{LocationRegion::Canada}, std::nullopt, std::nullopt);

    fx.backend().releaseGate(meGate);
    // The sync still succeeds and counts as one; just the outdated preferences in it are left
    // aside.
    QVERIFY(sync.result());
    QCOMPARE(store.accountSyncRevision(), 1);
    QVERIFY(store.preferences().needsSponsorship);
    QCOMPARE(store.preferences().discoveryPreferenceRevision, 4);
    // The confirmed record must not fall back to 3 either, or the next save would be sent against
    // a revision the server has passed.
    QCOMPARE(store.authoritativeDiscoveryPreferences().discoveryPreferenceRevision, 4);
    QVERIFY(store.authoritativeDiscoveryPreferences().needsSponsorship);

    fx.clock.advance(350ms);
    QTRY_VERIFY(settled(fx));
    // The next change goes up against the accepted save, with nothing of it undone.
    QTEST(fx.uploads(), "uploads");
    const QJsonObject last = fx.upload(fx.uploads() - 1);
    QCOMPARE(last.value("needsSponsorship").toBool(), true);
    // Each accepted save raises the revision by one, so the last upload expects 3 plus the uploads
    // before it: 3 + 1 - 1 = 3 with a single save, and 3 + 2 - 1 = 4 when the region follows.
    QCOMPARE(last.value("expectedPreferenceRevision").toInteger(), 3 + fx.uploads() - 1);
    QCOMPARE(last.value("locationFilter").toString(), editAgain ? QStringLiteral("canada") : QStringLiteral("us"));
    QVERIFY(server.copy.needsSponsorship);
    QCOMPARE(store.preferences(), server.copy);
}

PELLORA_TEST_GUILESS_MAIN(TestBackendSync)
#include "tst_backendsync.moc"
