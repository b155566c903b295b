// Invitations and the access gate in the authentication service: links opened in the
// application, codes typed into the access sheet, the signup intent they leave in memory and
// in the keychain, and the early-access request, against the loopback backend.
#include "harness/TestRegistry.h"
#include "auth/AuthServiceFixture.h"

#include <QSignalSpy>
#include <QTimeZone>

using namespace std::chrono_literals;

namespace {

// At 48 characters this lies inside the 32 to 512 range that intentLengths pins down, so the
// service accepts it as an intent. It has to stay different from kIntent, or the tests that tell a
// new or foreign intent from the held one would prove nothing.
const QString kOtherIntent = QString(48, u'o');
// Keychain account of the saved intent. The start-up test writes its entry here and the refusing
// store is told to refuse this account, so both depend on the name being the one the service uses.
const QString kIntentAccount = QStringLiteral("pellora_pending_signup_intent");
const QString kExchange = QStringLiteral("/api/pellora/invitations/exchange");
const QString kEarlyAccess = QStringLiteral("/api/pellora/early-access");

// The token travels in the fragment, after the '#'. The same address with the token in the query
// is turned down in addressesThatAreNotInvitations.
QUrl tokenLink(const QString &token = kToken)
{
    return QUrl(QStringLiteral("https://pellora.app/invite#token=") + token);
}

// A successful exchange answer. The expiry is repeated as a QDateTime in
// openedLinkIsExchangedForAnIntent, so the two have to change together.
QJsonObject exchangeReply(const QString &intent = kIntent)
{
    return {{"success", true}, {"signupIntent", intent}, {"expiresAt", "2030-01-02T03:04:05Z"}};
}

PelloraInvitationState ready() { return {PelloraInvitationState::ready, {}, {}}; }

// Builds the expected failure from the same policy lookup that supplies the recovery text, so a
// comparison checks which code was chosen and not how the text is worded. Pass the code in its
// final form, such as INVITATION_REDEEMED, not the dashed form a server may send.
PelloraInvitationState failedWith(const QString &code)
{
    return PelloraInvitationState::failure(code, AccessGatePolicy::accessRecoveryCopy(code));
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name plus _data. The helpers stay outside that section so that they are not run as tests. Tests
// build their own Fixture, so no intent, keychain entry or backend route passes from one to the
// next.
class TestAuthInvitation : public QObject
{
    Q_OBJECT

    using Fixture = AuthServiceFixture;

    // Opens a link and spins the event loop until the service has dealt with it. The result says
    // whether the link was taken as an invitation, not whether it succeeded: a refused exchange
    // and a link parked during start-up both give true.
    static bool handle(Fixture &f, const QUrl &url)
    {
        auto task = f.service->handleInvitationURL(url);
        bool taken = false;
        bool ended = false;
        // The lambda captures nothing and takes what it needs as parameters, because a coroutine's
        // parameters live in its frame while the closure is gone at the end of this statement. The
        // flag is set after the result, so once ended is true, taken is final.
        [](QCoro::Task<bool> running, bool &out, bool &done) -> QCoro::Task<> {
            out = co_await running;
            done = true;
        }(std::move(task), taken, ended);
        // On a timeout the coroutine still holds references to the two locals above. Ending the
        // process keeps it from resuming later and writing to a stack frame that has gone.
        if (!QTest::qWaitFor([&] { return ended; }, 5000))
            qFatal("invitation link not handled");
        return taken;
    }

    // Runs an exchange directly, as for a typed code, and waits for it to end.
    // QTRY_VERIFY_WITH_TIMEOUT returns only from this helper when it fails, so the calling test
    // carries on to its own checks with the failure already recorded.
    static void exchange(Fixture &f, const QString &invitation, bool replacing)
    {
        TaskWatch watch;
        watch.watch(f.service->exchangeInvitation(invitation, replacing));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
    }

private slots:
    void openedLinkIsExchangedForAnIntent()
    {
        Fixture f;
        // The reply is held at a gate, which leaves time to look at the state in mid-exchange.
        // Without the gate the exchanging state could pass before the test sees it.
        f.backend.on("POST", kExchange, FakeReply::json(200, exchangeReply()).heldUntil("exchange"));
        QSignalSpy presented(f.service.get(), &AuthService::invitePresentationRevisionChanged);
        auto task = f.service->handleInvitationURL(tokenLink());
        QVERIFY(f.backend.waitForRequestCount(1));
        QCOMPARE(f.service->invitationState().kind, PelloraInvitationState::exchanging);
        QVERIFY(f.service->shouldPresentInvite());
        // The sheet is raised once, when the link is opened and before the server has answered.
        QCOMPARE(f.service->invitePresentationRevision(), 1);
        QCOMPARE(f.backend.lastRequest().jsonObject(), (QJsonObject{{"invitation", kToken}}));
        f.backend.releaseGate("exchange");
        QTRY_COMPARE_WITH_TIMEOUT(f.service->invitationState(), ready(), 5000);

        QCOMPARE(f.service->signupIntent(), std::optional<QString>(kIntent));
        QVERIFY(f.service->hasPendingSignupIntent());
        QVERIFY(!f.service->error());
        // Still one signal after the answer: success does not present the sheet again, whereas a
        // failure does, as refusedExchanges shows with its count of 2.
        QCOMPARE(presented.size(), 1);
        const auto stored = PendingSignupIntent::decoded(*f.storedIntent());
        QCOMPARE(stored->value, kIntent);
        QCOMPARE(stored->expiresAt, QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    }

    // When a link carries both a token and an intent, the intent is used and the token is not
    // exchanged, so no request goes out. This also shows that the www host is accepted.
    void linkWithAnIntentIsAcceptedAtOnce()
    {
        Fixture f;
        const qint64 exchangeRevision = f.service->invitationExchangeRevision();
        QVERIFY(handle(f, QUrl("https://www.pellora.app/invite#token=" + kToken + "&signupIntent=" + kIntent)));
        QCOMPARE(f.backend.requestCount(), 0);
        QCOMPARE(f.service->signupIntent(), std::optional<QString>(kIntent));
        QCOMPARE(f.service->invitationState(), ready());
        QVERIFY(f.service->shouldPresentInvite());
        // The revision moves on although no exchange ran, so accepting an intent from a link
        // counts as a change of its own.
        QVERIFY(f.service->invitationExchangeRevision() > exchangeRevision);
        // Without an expiry from the server the intent lives 900 seconds.
        QCOMPARE(PendingSignupIntent::decoded(*f.storedIntent())->expiresAt, f.clock.now().addSecs(900));
    }

    // The first four rows each change one thing in the address that tokenLink builds: where the
    // token sits, the scheme, the host or the path. Matching is exact enough that a single
    // trailing slash is refused. The last row is a link for the sign-in flow, which the invitation
    // handler must leave unclaimed.
    void addressesThatAreNotInvitations_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("token in the query") << "https://pellora.app/invite?token=" + kToken;
        QTest::newRow("plain http") << "http://pellora.app/invite#token=" + kToken;
        QTest::newRow("other host") << "https://pellora.example/invite#token=" + kToken;
        QTest::newRow("trailing slash") << "https://pellora.app/invite/#token=" + kToken;
        QTest::newRow("sign-in callback") << "pellora://auth/callback?code=a&state=b";
    }
    void addressesThatAreNotInvitations()
    {
        QFETCH(QString, url);
        Fixture f;
        QVERIFY(!handle(f, QUrl(url)));
        QCOMPARE(f.service->invitationState(), PelloraInvitationState{});
        QVERIFY(!f.service->shouldPresentInvite());
        QCOMPARE(f.service->invitePresentationRevision(), 0);
        QCOMPARE(f.backend.requestCount(), 0);
    }

    void linksAreIgnoredWhileSignedIn()
    {
        Fixture f([](Fixture &f) {
            f.storeSignIn();
            f.backend.on("GET", "/api/roleseek/me", FakeReply::json(200, accountReply()));
        });
        // The check has to be over first. While it is pending a link is taken and parked instead
        // of ignored, and the next line would fail.
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isInitialAuthCheckPending(), 5000);
        QVERIFY(!handle(f, tokenLink()));
        QVERIFY(!f.service->shouldPresentInvite());
        // Counts exchange requests only, since the start-up check makes a request of its own.
        QCOMPARE(f.backend.requestCount("POST", kExchange), 0);
    }

    // A 401 leads on to the refresh route, which also answers 401 in this test, so the check ends
    // signed out and the parked link is used. A 200 confirms the account, and the link is dropped
    // because invitations do not apply while signed in.
    void linkDuringTheStartUpCheckWaitsForIt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("replayed");
        QTest::newRow("check signs out: replayed") << 401 << true;
        QTest::newRow("check confirms the account: dropped") << 200 << false;
    }
    void linkDuringTheStartUpCheckWaitsForIt()
    {
        QFETCH(int, status);
        QFETCH(bool, replayed);
        Fixture f([status](Fixture &f) {
            f.storeSignIn();
            // The account reply is held back so that the check is certain to be pending while the
            // two links arrive.
            f.backend.on("GET", "/api/roleseek/me",
                         FakeReply::json(status, status == 200 ? accountReply() : QJsonObject{}).heldUntil("me"));
            f.backend.on("POST", "/api/auth/refresh", FakeReply::json(401, QJsonObject{}));
            f.backend.on("POST", kExchange, FakeReply::json(200, exchangeReply()));
        });
        QVERIFY(f.service->isInitialAuthCheckPending());
        const QString second = QString(40, u's');
        QVERIFY(handle(f, tokenLink()));
        QVERIFY(handle(f, tokenLink(second))); // the later link replaces the first
        QCOMPARE(f.service->pendingInvitationURL(), std::optional<QUrl>(tokenLink(second)));
        QVERIFY(!f.service->shouldPresentInvite());

        f.backend.releaseGate("me");
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isInitialAuthCheckPending(), 5000);
        // The parked link is cleared in both cases, and by the time the check ends, so it cannot
        // be used a second time.
        QVERIFY(!f.service->pendingInvitationURL());
        if (replayed) {
            QTRY_COMPARE_WITH_TIMEOUT(f.service->invitationState(), ready(), 5000);
            const auto exchanges = f.backend.requests("POST", kExchange);
            // One exchange, carrying the second token, shows that the first link was replaced and
            // not queued.
            QCOMPARE(exchanges.size(), 1);
            QCOMPARE(exchanges.first().jsonObject().value("invitation").toString(), second);
        } else {
            // There is nothing to wait for when a request must not happen. The short pause runs
            // the event loop so that an exchange started by mistake would have time to reach the
            // backend and be counted.
            QTest::qWait(20);
            QCOMPARE(f.backend.requestCount("POST", kExchange), 0);
            QCOMPARE(f.service->invitationState(), PelloraInvitationState{});
        }
    }

    // The limits are 32 and 512 characters, both included. The padded row is 2 + 32 + 1 = 35
    // characters long as typed; the spaces and the newline are removed, and the 32 that remain are
    // what the server receives.
    void invitationLengths_data()
    {
        QTest::addColumn<QString>("invitation");
        QTest::addColumn<bool>("sent");
        QTest::newRow("31") << QString(31, u'a') << false;
        QTest::newRow("32, padded with spaces") << "  " + QString(32, u'a') + "\n" << true;
        QTest::newRow("512") << QString(512, u'a') << true;
        QTest::newRow("513") << QString(513, u'a') << false;
    }
    void invitationLengths()
    {
        QFETCH(QString, invitation);
        QFETCH(bool, sent);
        Fixture f;
        f.backend.on("POST", kExchange, FakeReply::json(200, exchangeReply()));
        exchange(f, invitation, true);
        // A code outside the limits is refused without asking the server, and still ends in the
        // same state as a code the server calls invalid.
        QCOMPARE(f.backend.requestCount("POST", kExchange), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(f.backend.lastRequest().jsonObject().value("invitation").toString(), invitation.trimmed());
            QCOMPARE(f.service->invitationState(), ready());
        } else {
            QCOMPARE(f.service->invitationState(), failedWith("INVITATION_INVALID"));
            QCOMPARE(f.service->errorText(), AccessGatePolicy::accessRecoveryCopy(u"INVITATION_INVALID"));
        }
    }

    // The intent in the server's answer has the same 32 to 512 limits as the code that was sent.
    // An answer with an intent of the wrong length counts as INVITATION_INVALID, unlike an answer
    // with no intent at all, which is ACCESS_CHECK_UNAVAILABLE in refusedExchanges.
    void intentLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("31") << 31 << false;
        QTest::newRow("32") << 32 << true;
        QTest::newRow("512") << 512 << true;
        QTest::newRow("513") << 513 << false;
    }
    void intentLengths()
    {
        QFETCH(int, length);
        QFETCH(bool, accepted);
        Fixture f;
        f.backend.on("POST", kExchange, FakeReply::json(200, exchangeReply(QString(length, u'x'))));
        exchange(f, kToken, true);
        QCOMPARE(f.service->hasPendingSignupIntent(), accepted);
        QCOMPARE(f.storedIntent().has_value(), accepted);
        QCOMPARE(f.service->invitationState(), accepted ? ready() : failedWith("INVITATION_INVALID"));
    }

    // Server codes are normalised before use, so invitation-redeemed becomes INVITATION_REDEEMED.
    // A fault without a code and a 200 that lacks the intent both fall back to
    // ACCESS_CHECK_UNAVAILABLE, so the user is not told that the invitation itself is bad.
    void refusedExchanges_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("code");
        QTest::newRow("redeemed, dashed") << 403 << accessCodeReply("invitation-redeemed") << "INVITATION_REDEEMED";
        QTest::newRow("batch full") << 403 << accessCodeReply("ACCESS_BATCH_FULL") << "ACCESS_BATCH_FULL";
        QTest::newRow("server fault") << 500 << QJsonObject{} << "ACCESS_CHECK_UNAVAILABLE";
        QTest::newRow("unreadable answer") << 200 << QJsonObject{{"success", true}} << "ACCESS_CHECK_UNAVAILABLE";
    }
    void refusedExchanges()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, code);
        Fixture f;
        f.backend.on("POST", kExchange, FakeReply::json(status, reply));
        // True although the exchange is refused, because the address was an invitation link and
        // has been dealt with.
        QVERIFY(handle(f, tokenLink()));
        QCOMPARE(f.service->invitationState(), failedWith(code));
        QCOMPARE(f.service->errorText(), AccessGatePolicy::accessRecoveryCopy(code));
        QVERIFY(f.service->shouldPresentInvite());
        QCOMPARE(f.service->invitePresentationRevision(), 2); // the opened link, then the failure
        QVERIFY(!f.service->hasPendingSignupIntent());
    }

    // An opened link does not put the held intent at risk. If its exchange is refused, the state
    // goes back to ready and no error is shown, since sign-up can still go on with the earlier
    // intent. The access sheet behaves differently, as the next test shows.
    void refusalKeepsAnIntentAlreadyHeld()
    {
        Fixture f(holdIntent);
        QCOMPARE(f.service->invitationState(), ready());
        f.backend.on("POST", kExchange, FakeReply::json(403, accessCodeReply("INVITATION_INVALID")));
        QVERIFY(handle(f, tokenLink()));
        QCOMPARE(f.service->invitationState(), ready());
        QVERIFY(!f.service->error());
        QCOMPARE(f.service->signupIntent(), std::optional<QString>(kIntent));
        QVERIFY(f.storedIntent());
        // Recorded all the same.
        QCOMPARE(f.eventsNamed("auth_sign_in_failed").size(), 1);
        QCOMPARE(f.eventsNamed("auth_sign_in_failed").first().value("source"), QVariant("invitation_exchange"));
    }

    void accessSheetReplacesTheHeldIntent()
    {
        Fixture f(holdIntent);
        // Starts as true so that the test fails if the backend handler never runs.
        bool heldDuringRequest = true;
        f.backend.on("POST", kExchange, [&](const RecordedRequest &) {
            // Sampled at the moment the request arrives. With replacing set, the old intent must
            // be gone from both memory and keychain before the server answers, not merely
            // overwritten by the new one afterwards.
            heldDuringRequest = f.service->hasPendingSignupIntent() || f.storedIntent().has_value();
            return FakeReply::json(200, exchangeReply(kOtherIntent));
        });
        exchange(f, kToken, true);
        QVERIFY(!heldDuringRequest);
        QCOMPARE(f.service->signupIntent(), std::optional<QString>(kOtherIntent));
        QCOMPARE(PendingSignupIntent::decoded(*f.storedIntent())->value, kOtherIntent);
        QVERIFY(f.service->shouldPresentInvite());
    }

    // Clearing does not stop the request; it makes the answer worthless. The reply that arrives
    // later is a valid one, yet it must not bring back the intent, the keychain entry or the
    // state.
    void clearingMakesARunningExchangeStale()
    {
        Fixture f;
        f.backend.on("POST", kExchange, FakeReply::json(200, exchangeReply()).heldUntil("exchange"));
        TaskWatch watch;
        watch.watch(f.service->exchangeInvitation(kToken, true));
        QVERIFY(f.backend.waitForRequestCount(1));
        f.service->clearInvitation();
        QCOMPARE(f.service->invitationState(), PelloraInvitationState{});
        QVERIFY(!f.service->shouldPresentInvite());
        f.backend.releaseGate("exchange");
        // The exchange has to end before the last checks. Made any earlier, they would pass simply
        // because the reply had not been processed.
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        QVERIFY(!f.service->hasPendingSignupIntent());
        QVERIFY(!f.storedIntent());
        QCOMPARE(f.service->invitationState(), PelloraInvitationState{});
    }

    // An expiry equal to the current time counts as expired: with 0 seconds left the intent is
    // refused, with 1 second left it is restored. The length limit applies here too, so a
    // well-encoded value of 31 characters is refused.
    void storedIntentAtStartUp_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("lifeSeconds");
        QTest::addColumn<bool>("restored");
        QTest::newRow("unexpired") << kIntent << 1 << true;
        QTest::newRow("expiring at start-up") << kIntent << 0 << false;
        QTest::newRow("too short") << QString(31, u'x') << 600 << false;
        QTest::newRow("unreadable") << QString() << 600 << false;
    }
    void storedIntentAtStartUp()
    {
        QFETCH(QString, value);
        QFETCH(int, lifeSeconds);
        QFETCH(bool, restored);
        Fixture f([&](Fixture &f) {
            // The unreadable row stores text that is not valid base64, so it fails at decoding.
            // The other rows are encoded properly and are judged on their expiry and length.
            const auto stored = value.isEmpty() ? std::optional<QString>("not base64 %%")
                                                : PendingSignupIntent::encoded(value, f.clock.now().addSecs(lifeSeconds));
            QVERIFY(f.keychain->save(*stored, kIntentAccount));
        });
        QCOMPARE(f.service->hasPendingSignupIntent(), restored);
        // A refused entry is also deleted from the keychain, so it is not met again at the next
        // start. This happens quietly, without an error.
        QCOMPARE(f.storedIntent().has_value(), restored);
        QCOMPARE(f.service->invitationState(), restored ? ready() : PelloraInvitationState{});
        QVERIFY(!f.service->error());
    }

    // A failed save costs persistence, not the invitation. The intent stays in memory and the
    // state is ready, while the error text warns that it lasts only as long as the application
    // stays open.
    void intentThatCannotBeSavedIsStillHeld()
    {
        Fixture f([](Fixture &f) {
            // The replacement keeps the service name and refuses the intent's account. It is put
            // in place during set-up, so the service works with it from the start.
            f.keychain = std::make_shared<KeychainService>(f.keychain->serviceName(),
                                                           std::make_shared<RefusingKeychainStore>(kIntentAccount),
                                                           UserDefaults::inMemory(&f.network));
        });
        QVERIFY(handle(f, QUrl("https://pellora.app/invite#signupIntent=" + kIntent)));
        QCOMPARE(f.service->signupIntent(), std::optional<QString>(kIntent));
        QCOMPARE(f.service->invitationState(), ready());
        QCOMPARE(f.service->errorText(),
                 QStringLiteral("Keep Pellora open while you finish sign-in; this invite could not be saved securely."));
    }

    void accountCheckUsesUpTheIntentButSignOutKeepsIt()
    {
        Fixture f([](Fixture &f) {
            holdIntent(f);
            f.storeSignIn();
            f.backend.on("GET", "/api/roleseek/me", FakeReply::json(200, accountReply()));
        });
        // The stored intent is restored straight away, before the account check has finished. It
        // is the confirmed account that uses it up.
        QVERIFY(f.service->hasPendingSignupIntent());
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->isInitialAuthCheckPending(), 5000);
        QVERIFY(!f.service->hasPendingSignupIntent());
        QVERIFY(!f.storedIntent());
        QCOMPARE(f.service->invitationState(), PelloraInvitationState{});

        // Signing out first is necessary, because a link opened while signed in would be ignored.
        // The second sign-out is the one under test: it must leave the new intent in memory and in
        // the keychain.
        f.service->signOut(true);
        QVERIFY(handle(f, QUrl("https://pellora.app/invite#signupIntent=" + kIntent)));
        f.service->signOut(true);
        QCOMPARE(f.service->signupIntent(), std::optional<QString>(kIntent));
        QVERIFY(f.storedIntent());
        QCOMPARE(f.service->invitationState(), ready());
    }

    void reviewSignInUsesUpTheIntent()
    {
        Fixture f(holdIntent);
        f.backend.on("POST", "/api/auth/mobile", FakeReply::json(200, signedInReply()));
        TaskWatch watch;
        // The address is trimmed but the password is sent exactly as typed, even when it is only
        // spaces, since spaces may be part of a password.
        watch.watch(f.service->signInWithReview(QStringLiteral("  reviewer@example.com\n"), QStringLiteral("   ")));
        QTRY_VERIFY_WITH_TIMEOUT(watch.hasEnded(), 5000);
        const QJsonObject body = f.backend.lastRequest().jsonObject();
        QCOMPARE(body.value("email").toString(), QStringLiteral("reviewer@example.com"));
        QCOMPARE(body.value("password").toString(), QStringLiteral("   "));
        QVERIFY(f.service->isAuthenticated());
        QVERIFY(!f.service->hasPendingSignupIntent());
        QVERIFY(!f.storedIntent());
    }

    void invitationEntry()
    {
        Fixture f;
        f.service->openInvitationEntry();
        QCOMPARE(f.service->invitationState(), PelloraInvitationState{});
        QVERIFY(f.service->shouldPresentInvite());

        Fixture held(holdIntent);
        // Only the displayed state is changed here; the intent is still held. Opening the entry
        // works the state out again from that intent, which turns the old failure back into ready.
        held.service->setInvitationState(failedWith("ACCESS_BATCH_FULL"));
        held.service->openInvitationEntry();
        QCOMPARE(held.service->invitationState(), ready());
        QVERIFY(held.service->shouldPresentInvite());
    }

    // A sign-in remembers the intent it started with, and its refusal counts only if that is the
    // one still held. With kIntent held, a refusal bound to kOtherIntent or to none changes
    // neither the intent nor the state, so a late answer cannot destroy a newer invitation.
    void signInRefusalsApplyToTheirOwnIntent_data()
    {
        QTest::addColumn<QString>("bound"); // "" = none
        QTest::addColumn<bool>("applies");
        QTest::newRow("same intent") << kIntent << true;
        QTest::newRow("other intent") << kOtherIntent << false;
        QTest::newRow("started without one") << "" << false;
    }
    void signInRefusalsApplyToTheirOwnIntent()
    {
        QFETCH(QString, bound);
        QFETCH(bool, applies);
        Fixture f(holdIntent);
        f.service->presentAccessFailure(QStringLiteral("signup-intent-expired"), AccessFailureSource::authentication,
                                        bound.isEmpty() ? std::nullopt : std::optional(bound));
        QCOMPARE(f.service->invitationState(), applies ? failedWith("SIGNUP_INTENT_EXPIRED") : ready());
        // A refusal that applies removes the intent from memory and from the keychain, because an
        // expired one is of no further use.
        QCOMPARE(f.service->hasPendingSignupIntent(), !applies);
        QCOMPARE(f.storedIntent().has_value(), !applies);
        QCOMPARE(f.service->error().has_value(), applies);
        QCOMPARE(f.eventsNamed("auth_sign_in_failed").size(), 1); // recorded either way
    }

    // Several answers lead to one outcome: pending counts as submitted, and duplicate as already
    // requested. A 409 with ALREADY_REQUESTED is a successful result too, not an error. A status
    // the client does not know, or success set to false, is an error even with HTTP 200.
    void earlyAccess_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("outcome"); // a result, or the error code
        QTest::newRow("submitted") << 200 << QJsonObject{{"success", true}, {"status", "submitted"}} << "submitted";
        QTest::newRow("pending") << 200 << QJsonObject{{"success", true}, {"status", "pending"}} << "submitted";
        QTest::newRow("already-requested") << 200 << QJsonObject{{"success", true}, {"status", "already-requested"}}
                                           << "alreadyRequested";
        QTest::newRow("duplicate") << 200 << QJsonObject{{"success", true}, {"status", "duplicate"}} << "alreadyRequested";
        QTest::newRow("unknown status") << 200 << QJsonObject{{"success", true}, {"status", "approved"}}
                                        << "ACCESS_CHECK_UNAVAILABLE";
        QTest::newRow("not a success") << 200 << QJsonObject{{"success", false}, {"status", "submitted"}}
                                       << "ACCESS_CHECK_UNAVAILABLE";
        QTest::newRow("refused as requested") << 409 << accessCodeReply("ALREADY_REQUESTED") << "alreadyRequested";
        QTest::newRow("batch full") << 403 << accessCodeReply("ACCESS_BATCH_FULL") << "ACCESS_BATCH_FULL";
    }
    void earlyAccess()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, outcome);
        Fixture f;
        f.backend.on("POST", kEarlyAccess, FakeReply::json(status, reply));
        std::optional<Result<PelloraAccessRequestResult, APIError>> result;
        // The service and the result are passed as parameters and not captured, for the same
        // reason as in handle: the closure does not outlive this statement, but the coroutine
        // does.
        [](AuthService *service, std::optional<Result<PelloraAccessRequestResult, APIError>> &out) -> QCoro::Task<> {
            auto request = service->requestAccess(QStringLiteral("  Ann@Example.COM \n"));
            out = co_await request;
        }(f.service.get(), result);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);

        const QJsonObject body = f.backend.lastRequest().jsonObject();
        // The address was entered with padding and capitals; it is trimmed and put in lower case
        // before it is sent.
        QCOMPARE(body.value("email").toString(), QStringLiteral("ann@example.com"));
        QCOMPARE(body.value("platform").toString(), QStringLiteral("macos"));
        QCOMPARE(body.value("source").toString(), QStringLiteral("native-auth"));
        QCOMPARE(body.value("campaign").toString(), QStringLiteral("pellora-next-1000"));
        if (outcome == u"submitted" || outcome == u"alreadyRequested") {
            QVERIFY(result->ok());
            QCOMPARE(result->value(), outcome == u"submitted" ? PelloraAccessRequestResult::submitted
                                                              : PelloraAccessRequestResult::alreadyRequested);
        } else {
            QVERIFY(!result->ok());
            QVERIFY(result->error().is(APIError::Kind::PelloraAccess));
            QCOMPARE(result->error().serverCode(), std::optional<QString>(outcome));
            if (outcome == u"ACCESS_CHECK_UNAVAILABLE" && status == 200)
                QCOMPARE(result->error().statusCode(), 503);
        }
        // The sheet shows the outcome; the service's fields stay as they were.
        QVERIFY(!f.service->error());
        QCOMPARE(f.service->invitationState(), PelloraInvitationState{});
    }

    void invalidEarlyAccessAddressIsRefusedLocally()
    {
        Fixture f;
        std::optional<Result<PelloraAccessRequestResult, APIError>> result;
        [](AuthService *service, std::optional<Result<PelloraAccessRequestResult, APIError>> &out) -> QCoro::Task<> {
            // The address is 243 + 12 = 255 characters long and has an ordinary shape, so it is
            // its length that gets it refused.
            auto request = service->requestAccess(QString(243, u'a') + QStringLiteral("@example.com"));
            out = co_await request;
        }(f.service.get(), result);
        // Checked at once, without running the event loop. QCoro tasks start eagerly, and a
        // refusal made before any request is sent lets the coroutine finish within the call above.
        QVERIFY(result.has_value());
        QVERIFY(!result->ok());
        QCOMPARE(result->error().serverCode(), std::optional<QString>("VALIDATION_ERROR"));
        // The local refusal looks like a server's 400 reply, with code and message, so callers can
        // treat both alike. The request count below shows that no server was involved.
        QCOMPARE(result->error().statusCode(), 400);
        QCOMPARE(result->error().serverMessage(), std::optional<QString>("Enter a valid email address."));
        QCOMPARE(f.backend.requestCount(), 0);
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the .moc file has to be included after
// it; without that the meta-object code would be missing at link time.
PELLORA_TEST_MAIN(TestAuthInvitation)
#include "tst_authinvitation.moc"
