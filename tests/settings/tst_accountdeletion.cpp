// Account deletion: the idempotency key across retries, the logout plan around the request,
// the local sign-out on acceptance, and the Apple-revocation notice, against the loopback
// backend.

#include "auth/AuthEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "push/PushFixture.h"

#include "settings/AccountDeletion.h"
#include "settings/AccountDeletionAttempt.h"
#include "auth/PendingAppleRevocationNotice.h"

#include <QTest>
#include <QUuid>

namespace {

// The body of an accepted deletion. The fixed fields are inserted last and replace any of the same
// name in `extra`, so a caller can add fields but not change these. The blanks around the id show
// that a padded id still counts as one.
QJsonObject accepted(QJsonObject extra = {})
{
    extra.insert("success", true);
    extra.insert("status", "accepted");
    extra.insert("deletion_id", " del_1 ");
    return extra;
}

using DeletionOutcome = std::shared_ptr<std::optional<Outcome<APIError>>>;

// Runs the deletion on; its outcome lands in `out` once it ends.
QCoro::Task<> runDeletionInto(AccountDeletion *target, DeletionOutcome out)
{
    // `out` is filled only after the deletion has ended, so has_value() means finished. The
    // coroutine shares ownership of `out`, but `target` is a bare pointer and has to live until
    // then.
    auto task = target->deleteAccount();
    out->emplace(co_await task);
}

} // namespace

// Most tests run an AccountDeletion whose callbacks write to m_log, so one list comparison checks
// both what happened and in which order. The two coordinator tests take their logout plan from a
// real push coordinator instead and record just the sign-outs.
class TestAccountDeletion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void revocationMessage_data();
    void revocationMessage();
    void attemptKeepsItsKeyUntilReset();

    void retriesRepeatTheKeyAndANewAttemptMakesANewOne();
    void acceptanceStoresTheNoticeTracksAndSignsOutThroughThePlan();
    void acceptanceWithoutAPlanSignsOutDirectly();
    void refusedAnswerCancelsThePlanAndKeepsTheSession_data();
    void refusedAnswerCancelsThePlanAndKeepsTheSession();
    void theCoordinatorsPlanBracketsTheDeletion_data();
    void theCoordinatorsPlanBracketsTheDeletion();
    void aGoneCoordinatorLeavesTheDeletionWithoutAPlan_data();
    void aGoneCoordinatorLeavesTheDeletionWithoutAPlan();

private:
    AccountDeletion::Dependencies dependencies(bool withPlan = true);
    Outcome<APIError> runDeletion(AccountDeletion &deletion);

    std::unique_ptr<ClientFixture> m_fixture;
    std::unique_ptr<UserDefaults> m_defaults;
    // Steps of the callbacks from dependencies(), in order. Only init() clears it, so several
    // deletions in one test add up.
    QStringList m_log;
};

// Qt Test calls this before each test function and each data row, so no row sees another's routes,
// stored notice or log.
void TestAccountDeletion::init()
{
    m_fixture = std::make_unique<ClientFixture>();
    QVERIFY(m_fixture->client->setTokens("access", "refresh", false));
    m_defaults.reset(UserDefaults::inMemory());
    m_log.clear();
}

void TestAccountDeletion::cleanup() { m_fixture.reset(); }

AccountDeletion::Dependencies TestAccountDeletion::dependencies(bool withPlan)
{
    AccountDeletion::Dependencies d;
    APIClient *client = m_fixture->client.get();
    d.deleteAccount = [client](QString key) { return AuthEndpoints::deleteAccount(*client, std::move(key)); };
    // "begin" is logged even when no plan is given, which shows that the deletion asked for one.
    d.beginLogout = [this, withPlan]() -> std::optional<AccountDeletion::PlannedLogout> {
        m_log << QStringLiteral("begin");
        if (!withPlan)
            return std::nullopt;
        // The first callback gives the plan up, the second carries it out. Finishing calls the
        // sign-out it was handed at once, so "finish" is directly followed by "signOut 1" in the
        // log.
        return AccountDeletion::PlannedLogout{
            [this] { m_log << QStringLiteral("cancel"); },
            [this](std::function<void()> finishSignOut) {
                m_log << QStringLiteral("finish");
                finishSignOut();
            }};
    };
    d.signOut = [this](bool established) { m_log << QStringLiteral("signOut %1").arg(established); };
    d.track = [this](const QString &event) { m_log << QStringLiteral("track ") + event; };
    d.defaults = m_defaults.get();
    return d;
}

// Blocks until the deletion has ended, so it suits only backends that answer without a held gate.
Outcome<APIError> TestAccountDeletion::runDeletion(AccountDeletion &deletion)
{
    return await(deletion.deleteAccount());
}

void TestAccountDeletion::revocationMessage_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<QVariant>("message"); // invalid: absent
    QTest::addColumn<QVariant>("stored");  // invalid: none; "default": the default text

    // An e followed by a combining accent: two code points that a reader sees as one letter.
    const QString decomposedE = QStringLiteral("e\u0301");
    // Without the required flag there is no notice, even though the server sent a message.
    QTest::newRow("not required") << false << QVariant(QStringLiteral("x")) << QVariant();
    QTest::newRow("server message, trimmed") << true << QVariant(QStringLiteral("  Remove it.\n")) << QVariant("Remove it.");
    QTest::newRow("no message") << true << QVariant() << QVariant("default");
    QTest::newRow("blank message") << true << QVariant(QStringLiteral(" \n\t ")) << QVariant("default");
    // Exactly 500 characters is still kept whole. One more, in the next row, gives the default
    // text, not a shortened message.
    QTest::newRow("500 characters") << true << QVariant(QString(500, u'a')) << QVariant(QString(500, u'a'));
    QTest::newRow("501 characters") << true << QVariant(QString(501, u'a')) << QVariant("default");
    // 1000 code units but 500 visible letters, and still kept: the limit counts characters as a
    // reader sees them. The emoji row below checks the same for letters outside the 16-bit range,
    // which take two code units each.
    QTest::newRow("500 accented letters of two code points")
        << true << QVariant(decomposedE.repeated(500)) << QVariant(decomposedE.repeated(500));
    QTest::newRow("500 emoji") << true << QVariant(QStringLiteral("\U0001F44D").repeated(500))
                               << QVariant(QStringLiteral("\U0001F44D").repeated(500));
}

void TestAccountDeletion::revocationMessage()
{
    QFETCH(bool, required);
    QFETCH(QVariant, message);
    QFETCH(QVariant, stored);
    DeletionAcceptance acceptance;
    acceptance.manualAppleRevocationRequired = required;
    // An invalid variant leaves the message unset, which keeps "no message" apart from a message
    // that is present but blank.
    if (message.isValid())
        acceptance.message = message.toString();
    const auto notice = PendingAppleRevocationNotice::manualAppleRevocationMessage(acceptance);
    if (!stored.isValid()) {
        QVERIFY(!notice);
        return;
    }
    QVERIFY(notice);
    // The word "default" stands for the built-in text, so the table doesn't repeat its wording.
    const QString expected = stored.toString() == u"default" ? PendingAppleRevocationNotice::defaultMessage()
                                                            : stored.toString();
    QCOMPARE(*notice, expected);
}

void TestAccountDeletion::attemptKeepsItsKeyUntilReset()
{
    AccountDeletionAttempt attempt;
    int made = 0;
    const auto generate = [&made] { return QStringLiteral("K%1").arg(++made); };
    QCOMPARE(attempt.key(generate), QStringLiteral("K1"));
    // The generator isn't called again while a key is held; if it were, this would be K2.
    QCOMPARE(attempt.key(generate), QStringLiteral("K1"));
    attempt.reset();
    // K2, not K3, also confirms that the generator ran just once before the reset.
    QCOMPARE(attempt.key(generate), QStringLiteral("K2"));

    const QString key = AccountDeletionAttempt::newKey();
    QCOMPARE(key, key.toUpper());
    // fromString() gives a null id for text it can't parse, so this checks that the upper-case key
    // is a well-formed UUID.
    QVERIFY(!QUuid::fromString(key).isNull());
}

void TestAccountDeletion::retriesRepeatTheKeyAndANewAttemptMakesANewOne()
{
    FakeBackend &backend = m_fixture->backend;
    // One answer for each of the four calls below, in this order: two failures, then two
    // acceptances.
    backend.enqueue("DELETE", "/api/roleseek/account",
                    {FakeReply::json(500, QJsonObject{{"success", false}}),
                     FakeReply::json(503, QJsonObject{{"success", false}}), FakeReply::json(200, accepted()),
                     FakeReply::json(200, accepted())});
    // One object serves all four calls, because the key to be repeated is held in its attempt.
    AccountDeletion deletion(dependencies());
    QVERIFY(!runDeletion(deletion).ok());
    QVERIFY(!runDeletion(deletion).ok());
    QVERIFY(runDeletion(deletion).ok());
    // Acceptance ends the attempt and clears the key, which is why the fourth call below makes a
    // new one.
    QVERIFY(!deletion.attempt().idempotencyKey);
    QVERIFY(runDeletion(deletion).ok());

    const auto requests = backend.requests("DELETE", "/api/roleseek/account");
    QCOMPARE(requests.size(), 4);
    const QByteArray first = requests.at(0).header("Idempotency-Key");
    QVERIFY(!first.isEmpty());
    // Requests 0, 1 and 2 belong to one attempt, so they carry one key although the first two
    // failed in different ways.
    QCOMPARE(requests.at(1).header("Idempotency-Key"), first);
    QCOMPARE(requests.at(2).header("Idempotency-Key"), first);
    QVERIFY(requests.at(3).header("Idempotency-Key") != first);
    // The key travels in the header alone; the request has no body.
    QVERIFY(requests.at(0).body.isEmpty());
}

void TestAccountDeletion::acceptanceStoresTheNoticeTracksAndSignsOutThroughThePlan()
{
    m_fixture->backend.on("DELETE", "/api/roleseek/account",
                          FakeReply::json(200, accepted({{"manual_apple_revocation_required", true},
                                                         {"message", "Remove Pellora from your Apple ID."}})));
    AccountDeletion deletion(dependencies());
    QVERIFY(runDeletion(deletion).ok());
    // The event is tracked before the plan finishes, so it is recorded ahead of the sign-out.
    QCOMPARE(m_log, (QStringList{"begin", "track auth_delete_account", "finish", "signOut 1"}));
    QCOMPARE(m_defaults->stringValue(PendingAppleRevocationNotice::storageKey()),
             QStringLiteral("Remove Pellora from your Apple ID."));
}

void TestAccountDeletion::acceptanceWithoutAPlanSignsOutDirectly()
{
    m_fixture->backend.on("DELETE", "/api/roleseek/account", FakeReply::json(200, accepted()));
    // beginLogout now returns no plan, so the deletion has to call signOut itself, after the same
    // tracking step.
    AccountDeletion deletion(dependencies(false));
    QVERIFY(runDeletion(deletion).ok());
    QCOMPARE(m_log, (QStringList{"begin", "track auth_delete_account", "signOut 1"}));
    // The answer didn't ask for a manual revocation, so nothing may be left to show later.
    QVERIFY(!m_defaults->contains(PendingAppleRevocationNotice::storageKey()));
}

// Each row is answered with HTTP 200, so it is the body alone that makes the deletion fail. The
// status has to match exactly, letter case included, and an id made of blanks doesn't count as an
// id.
void TestAccountDeletion::refusedAnswerCancelsThePlanAndKeepsTheSession_data()
{
    QTest::addColumn<QJsonObject>("body");
    QTest::newRow("not a success") << QJsonObject{{"success", false}, {"status", "accepted"}, {"deletion_id", "d"}};
    QTest::newRow("status in another case") << QJsonObject{{"success", true}, {"status", "Accepted"},
                                                           {"deletion_id", "d"}};
    QTest::newRow("unknown status") << QJsonObject{{"success", true}, {"status", "queued"}, {"deletion_id", "d"}};
    QTest::newRow("blank deletion id") << QJsonObject{{"success", true}, {"status", "completed"},
                                                      {"deletion_id", "   "}};
}

void TestAccountDeletion::refusedAnswerCancelsThePlanAndKeepsTheSession()
{
    QFETCH(QJsonObject, body);
    m_fixture->backend.on("DELETE", "/api/roleseek/account", FakeReply::json(200, body));
    AccountDeletion deletion(dependencies());
    const auto outcome = runDeletion(deletion);
    QVERIFY(!outcome.ok());
    QVERIFY(outcome.error().is(APIError::Kind::DeletionNotAccepted));
    // Neither a tracking event nor a sign-out may appear: a refused deletion ends with the plan
    // cancelled.
    QCOMPARE(m_log, (QStringList{"begin", "cancel"}));
    QVERIFY(deletion.attempt().idempotencyKey); // the next try repeats it
    QVERIFY(m_fixture->client->isAuthenticated());
}

void TestAccountDeletion::theCoordinatorsPlanBracketsTheDeletion_data()
{
    QTest::addColumn<FakeReply>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << FakeReply::json(200, accepted()) << true;
    QTest::newRow("failed") << FakeReply::json(500, QJsonObject{{"success", false}}) << false;
}

// With the coordinator's plan the deletion holds notifications back while it runs; an
// accepted one rotates the installation secret and clears the registration without any
// clean-up call, a failed one leaves the registration as it was.
void TestAccountDeletion::theCoordinatorsPlanBracketsTheDeletion()
{
    QFETCH(FakeReply, answer);
    // From here `accepted` is the row's flag and hides the helper of that name, so the answers are
    // built in the data function.
    QFETCH(bool, accepted);
    PushFixture push;
    push.signIn();
    // Registers a token first, so that there is a registration for an accepted deletion to clear
    // and a failed one to keep.
    push.store().storePendingToken("aa");
    QVERIFY(await(push.attempt()));
    QCOMPARE(push.store().lastRegisteredToken(), std::optional<QString>("aa"));
    const PelloraInstallationIdentity before = push.identity->currentIdentity().value();
    // The answer waits for the gate, which gives the test time to look at the coordinator while
    // the request is running.
    push.backend.on("DELETE", "/api/roleseek/account", answer.heldUntil("delete"));

    // A list and not a flag, so that a second sign-out would show.
    QList<bool> signOuts;
    AccountDeletion::Dependencies d;
    d.beginLogout = AccountDeletion::coordinatorLogout(*push.coordinator);
    APIClient *client = push.client.get();
    d.deleteAccount = [client](QString key) { return AuthEndpoints::deleteAccount(*client, std::move(key)); };
    d.signOut = [&signOuts](bool established) { signOuts << established; };
    d.track = [](const QString &) {};
    d.defaults = m_defaults.get();
    AccountDeletion deletion(d);
    // Counted after the registration, whose own requests must not mix with those of the deletion.
    const int requestsBefore = push.backend.requestCount();
    const auto outcome = std::make_shared<std::optional<Outcome<APIError>>>();
    // Started without waiting: runDeletion() would block here, since the gate opens only further
    // down.
    runDeletionInto(&deletion, outcome);
    QVERIFY(push.backend.waitForRequestCount(requestsBefore + 1));
    QVERIFY(push.coordinator->isSigningOut());
    QVERIFY(!push.coordinator->canPresentNotifications());

    push.backend.releaseGate("delete");
    QTRY_VERIFY(outcome->has_value());
    QCOMPARE(outcome->value().ok(), accepted);
    QVERIFY(!push.coordinator->isSigningOut());
    // The DELETE is still the only new request, so the registration was cleared without a call to
    // the backend.
    QCOMPARE(push.backend.requestCount(), requestsBefore + 1);
    QCOMPARE(signOuts, accepted ? QList<bool>{true} : QList<bool>{});
    const PelloraInstallationIdentity after = push.identity->currentIdentity().value();
    QCOMPARE(after.installationId, before.installationId);
    // The comparison yields whether the secret changed, which has to equal the row's flag: changed
    // if accepted, the same if failed. The installation id stays in both cases.
    QCOMPARE(after.revocationSecret != before.revocationSecret, accepted);
    QCOMPARE(push.store().lastRegisteredToken().has_value(), !accepted);
    QCOMPARE(push.queuedProofs(), 0);
}

void TestAccountDeletion::aGoneCoordinatorLeavesTheDeletionWithoutAPlan_data()
{
    QTest::addColumn<bool>("goneBeforeTheRequest");
    QTest::addColumn<FakeReply>("answer");
    // Also tells the expected result: an empty list means the deletion fails, one entry means it
    // is accepted.
    QTest::addColumn<QList<bool>>("expectedSignOuts");
    const FakeReply acceptance = FakeReply::json(200, accepted());
    const FakeReply failure = FakeReply::json(500, QJsonObject{{"success", false}});
    QTest::newRow("gone before, accepted") << true << acceptance << QList<bool>{true};
    QTest::newRow("gone during, accepted") << false << acceptance << QList<bool>{true};
    QTest::newRow("gone during, failed") << false << failure << QList<bool>{};
}

// A coordinator destroyed before the deletion gives no plan, one destroyed while the request
// runs leaves its plan without effect: an accepted deletion still signs out, once.
void TestAccountDeletion::aGoneCoordinatorLeavesTheDeletionWithoutAPlan()
{
    QFETCH(bool, goneBeforeTheRequest);
    QFETCH(FakeReply, answer);
    QFETCH(QList<bool>, expectedSignOuts);
    PushFixture push;
    push.signIn();
    DeviceTokenRegistrationCoordinator::Options options;
    options.identityService = push.identity.get();
    options.clock = &push.clock;
    // A coordinator of the test's own, over the fixture's identity, clock and settings, so that it
    // can be destroyed at a chosen moment.
    auto coordinator = std::make_unique<DeviceTokenRegistrationCoordinator>(
        DeviceTokenRegistrationStore(*push.defaults, &push.clock), options);
    push.backend.on("DELETE", "/api/roleseek/account", answer.heldUntil("delete"));

    QList<bool> signOuts;
    AccountDeletion::Dependencies d;
    // Taken while the coordinator is still alive in each row, so the returned callback itself has
    // to notice later that it is gone.
    d.beginLogout = AccountDeletion::coordinatorLogout(*coordinator);
    APIClient *client = push.client.get();
    d.deleteAccount = [client](QString key) { return AuthEndpoints::deleteAccount(*client, std::move(key)); };
    d.signOut = [&signOuts](bool established) { signOuts << established; };
    d.track = [](const QString &) {};
    d.defaults = m_defaults.get();
    AccountDeletion deletion(d);
    if (goneBeforeTheRequest)
        coordinator.reset();
    const int requestsBefore = push.backend.requestCount();
    const auto outcome = std::make_shared<std::optional<Outcome<APIError>>>();
    runDeletionInto(&deletion, outcome);
    QVERIFY(push.backend.waitForRequestCount(requestsBefore + 1));
    // Still set only in the "gone during" rows. The check before the reset proves that the plan
    // had begun, so what follows tests a plan whose coordinator has vanished.
    if (coordinator) {
        QVERIFY(coordinator->isSigningOut());
        coordinator.reset();
    }

    push.backend.releaseGate("delete");
    QTRY_VERIFY(outcome->has_value());
    QCOMPARE(outcome->value().ok(), !expectedSignOuts.isEmpty());
    // One entry for an acceptance, whether the plan was never given or lost its coordinator
    // halfway; none after a failure.
    QCOMPARE(signOuts, expectedSignOuts);
}

PELLORA_TEST_GUILESS_MAIN(TestAccountDeletion)
#include "tst_accountdeletion.moc"
