/*
 * Drives a ConnectionActionViewModel through scripted replies and checks its texts, its busy
 * state, the requests sent and the events recorded. A test scripts a route, starts a run, then
 * settles the fixture or moves its clock by hand, so limits of a minute pass at once. Creating the
 * model already sends the preparation, which is why most tests settle before their first run. The
 * survey tests start from a 429 refusal and answer or leave the survey, either on the model or
 * through a ConnectionLimitSurveySession.
 */
#include "ConnectionsFixture.h"
#include "ConnectionsTestTypes.h"
#include "connections/ConnectionLimitSurveySession.h"
#include "harness/TestRegistry.h"

#include <QTest>

using namespace std::chrono_literals;

// One person's outreach actions over the loopback backend on a manual clock: the shared
// preparation, the time limits and their watchdogs, cancelled runs, the replies' texts,
// and the monthly-limit survey with its analytics.

namespace {

// The body of a 429 refusal. Later checks rest on its numbers: "12 of 30" in the usage text, and 5
// as the reward offered when the survey's answer names no other.
QJsonObject limitBody()
{
    return QJsonObject{{"code", "MONTHLY_ACTION_LIMIT_REACHED"}, {"message", "Limit reached"}, {"monthly_limit", 30},
                       {"monthly_used", 12}, {"bonus_actions_available", 5}};
}

// Awaits a survey answer, running the event loop meanwhile.
ConnectionActionViewModel::SurveyReply submit(ConnectionActionViewModel &model, qint64 rating,
                                              std::optional<QString> feedback)
{
    std::optional<ConnectionActionViewModel::SurveyReply> result;
    // Captures nothing on purpose: a coroutine copies its parameters into its own frame, while
    // captures stay in the lambda object and could be gone when it resumes.
    auto run = [](ConnectionActionViewModel *m, qint64 r, std::optional<QString> f,
                  std::optional<ConnectionActionViewModel::SurveyReply> *out) -> QCoro::Task<> {
        auto call = m->submitLimitSurvey(r, std::move(f));
        *out = co_await call;
    };
    auto task = run(&model, rating, std::move(feedback), &result);
    // The coroutine writes through a pointer to `result`, so this function must not return before
    // the value is there.
    spinUntil([&result] { return result.has_value(); });
    return *result;
}

} // namespace

class TestConnectionActions : public QObject
{
    Q_OBJECT

    // The person prepared and a brief present, so that a draft may run.
    static void withBrief(ConnectionsFixture &f, ConnectionActionViewModel &model)
    {
        // The reply has to be scripted before runInfo() sends its request.
        f.backend().on("POST", f.actionPath("info"),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"summary", "Role: CTO. Hook: chess"}}));
        model.runInfo();
        f.settle();
        QVERIFY(model.hasBrief());
    }

    // A person whose brief the service refused for the month's allowance.
    static std::unique_ptr<ConnectionActionViewModel> refusedBrief(ConnectionsFixture &f)
    {
        // The preparation settles first, so the refusal meets the brief's own request. Callers
        // declare the fixture before the model, so the model is destroyed first.
        auto model = f.actions();
        f.settle();
        f.backend().on("POST", f.actionPath("info"), FakeReply::json(429, limitBody()));
        model->runInfo();
        f.settle();
        return model;
    }

private slots:
    void twoActionsShareOnePreparation()
    {
        ConnectionsFixture f;
        auto model = f.actions();
        f.settle();
        // No action has run yet: creating the model sent this one. The count is still 1 after two
        // runs further down, so both used the same preparation.
        QCOMPARE(f.requests("POST", f.ensurePath(42)), 1);
        QCOMPARE(f.backend().lastRequest().jsonObject(), (QJsonObject{{"sourceTable", "contacts"}, {"sourceId", 9}}));
        withBrief(f, *model);
        f.backend().on("POST", f.actionPath("find-email"),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"email", " ada@acme.com "},
                                                        {"confidence", 87.5}, {"verification_status", "valid"}}));
        model->runFindEmail();
        f.settle();
        QCOMPARE(f.requests("POST", f.ensurePath(42)), 1);
        // Finding an email states in its body that credits may be spent.
        QCOMPARE(f.backend().lastRequest().jsonObject(), (QJsonObject{{"confirmSpendCredits", true}}));
        // The reply's address came with a space on either side, and its confidence of 87.5 is
        // shown rounded as 88%.
        QCOMPARE(model->foundEmailText(), QStringLiteral("ada@acme.com"));
        QCOMPARE(model->emailMetadata(), QStringLiteral("valid · 88% confidence"));
        QVERIFY(!model->busy());
    }

    // `kind` is the raw value of the action kind and `path` the last part of its route; they
    // differ for the email and the alumni check.
    void eachKindHasItsTimeLimit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("seconds");
        QTest::newRow("info") << "info" << "info" << 70;
        QTest::newRow("email") << "email" << "find-email" << 40;
        QTest::newRow("alumni") << "alumni" << "alumni-check" << 40;
        QTest::newRow("draft") << "draft" << "draft" << 60;
    }
    void eachKindHasItsTimeLimit()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(int, seconds);
        ConnectionsFixture f;
        auto model = f.actions();
        f.settle();
        // Without a brief, a draft is refused before anything is sent, and there would be no
        // request to time out.
        if (kind == u"draft")
            withBrief(f, *model);
        // The backend takes the request and never answers, so only the clock can end the run.
        f.backend().on("POST", f.actionPath(path), FakeReply::noResponse());
        const auto which = *ConnectionActionKinds::fromRawValue(kind);
        const auto run = [&] {
            switch (which) {
            case ConnectionActionKind::Info: model->runInfo(); break;
            case ConnectionActionKind::Email: model->runFindEmail(); break;
            case ConnectionActionKind::Alumni: model->runAlumni(); break;
            case ConnectionActionKind::Draft: model->runDraft(); break;
            }
        };
        run();
        // The request must be on its way before the clock moves; otherwise the limit would not be
        // tested against a call in flight.
        QVERIFY(f.waitForRequests(f.client.backend.requestCount() + 1));
        // Stops one millisecond short of the limit: a draft is still loading at 59.999 s and has
        // failed at 60 s.
        f.clock.advance(std::chrono::seconds(seconds) - 1ms);
        QCOMPARE(model->loading(), std::optional(which));
        f.clock.advance(1ms);
        f.settle();
        QVERIFY(!model->loading());
        QCOMPARE(model->errorMessage(which), std::optional(ConnectionActionKinds::timeoutText(which)));
        // Reaching the limit also drops the request; no reply is left open on the backend.
        QCOMPARE(f.openReplies(), 0);
    }

    // A run cancelled by a new preparation ends silently; a watchdog acts only on its own
    // run, never on a newer one.
    void watchdogsAndCancelledRuns()
    {
        ConnectionsFixture f;
        auto model = f.actions();
        f.settle();
        for (const char *path : {"info", "find-email", "alumni-check"})
            f.backend().on("POST", f.actionPath(path), FakeReply::noResponse());
        model->runInfo();
        // A new preparation cancels the brief's run, although its request was never answered.
        model->prime();
        f.settle();
        QVERIFY(!model->loading());
        QVERIFY(!model->busy());
        // The full limit of the cancelled run passes. Its watchdog must not leave a timeout text
        // for a run that had already ended.
        f.clock.advance(70s);
        QVERIFY(!model->errorMessage(ConnectionActionKind::Info));

        model->runInfo();                      // t = 70, limit at 140
        f.clock.advance(1s);
        model->runFindEmail();                 // replaces it; limit at 111
        f.clock.advance(40s);
        // The email run started at t = 71, so its 40 seconds are up exactly now, at 111.
        QCOMPARE(model->errorMessage(ConnectionActionKind::Email),
                 std::optional(ConnectionActionKinds::timeoutText(ConnectionActionKind::Email)));
        model->runAlumni();                    // t = 111, limit at 151
        f.clock.advance(30s);                  // t = 141: past the brief's first limit
        // Had the brief's old watchdog stopped whatever was running at t = 140, the alumni check
        // would have ended 11 seconds early.
        QCOMPARE(model->loading(), std::optional(ConnectionActionKind::Alumni));
        QVERIFY(!model->errorMessage(ConnectionActionKind::Info));
        QVERIFY(!model->errorMessage(ConnectionActionKind::Alumni));
    }

    // The buttons stay disabled while any preparation is on its way, not only the first.
    void preparationsInFlightAreCounted()
    {
        ConnectionsFixture f;
        // Scripted before the model exists, because creating it sends the preparation at once. The
        // gate holds both preparations of this test.
        f.backend().on("POST", f.ensurePath(42),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"plan_id", 3}, {"person_id", 9}}).heldUntil("ensure"));
        f.backend().on("POST", f.actionPath("info"),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"summary", "Role: CTO"}}));
        // The two tests that pass this flag script the preparation's route themselves beforehand.
        auto model = f.actions(QJsonObject{{"no_ensure_route", true}});
        QVERIFY(f.waitForRequests(1));
        model->runInfo();                      // the preparation is cancelled, the run sends its own
        QVERIFY(f.waitForRequests(2));
        // Two preparations were sent and one reply is still open, so the cancelled one has gone.
        // Its end must not clear the busy state while the second is held; a plain flag instead of
        // a count would do just that.
        spinUntil([&f] { return f.openReplies() == 1; });
        QVERIFY(model->isEnsuring());
        QVERIFY(model->busy());
        f.backend().releaseGate("ensure");
        f.settle();
        QVERIFY(!model->isEnsuring());
        // The run waited for its own preparation and went on to fetch the brief once the gate
        // opened.
        QVERIFY(model->hasBrief());
    }

    void repliesAndTheirTexts()
    {
        ConnectionsFixture f;
        auto model = f.actions(QJsonObject{{"email", "  known@acme.com "}});
        f.settle();
        // An address already known is trimmed and shown at once, with no request; that is why
        // nothing is settled before the checks.
        model->runFindEmail();
        QCOMPARE(model->foundEmailText(), QStringLiteral("known@acme.com"));
        QVERIFY(!model->loading());
        QCOMPARE(f.requests("POST", f.actionPath("find-email")), 0);

        // "yes!" is not an answer the model knows. It is reported as unknown, with no answer set,
        // rather than read as a yes.
        f.backend().on("POST", f.actionPath("alumni-check"),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"answer", "yes!"}}));
        model->runAlumni();
        f.settle();
        QVERIFY(model->alumniUnknown());
        QVERIFY(model->alumniAnswer() == std::nullopt);

        // The route would succeed if it were asked. The draft stops earlier, for want of a brief,
        // and the count of 0 proves it.
        f.backend().on("POST", f.actionPath("draft"), FakeReply::json(200, QJsonObject{{"success", true}}));
        model->runDraft();
        f.settle();
        QCOMPARE(model->draftErrorText(), QStringLiteral("Job and contact research must be ready before drafting."));
        QCOMPARE(f.requests("POST", f.actionPath("draft")), 0);
    }

    void serverErrorsByKind()
    {
        ConnectionsFixture f;
        auto model = f.actions();
        f.settle();
        // The same failure is sent to two kinds of action: the email search replaces the service's
        // message with its own text, while the brief shows it.
        const QJsonObject failure{{"success", false}, {"message", "Upstream broke"}, {"request_id", "req-1"}};
        f.backend().on("POST", f.actionPath("find-email"), FakeReply::json(422, failure));
        f.backend().on("POST", f.actionPath("info"), FakeReply::json(422, failure));
        model->runFindEmail();
        f.settle();
        QCOMPARE(model->emailErrorText(), QStringLiteral("No email found yet."));
        model->runInfo();
        f.settle();
        // Compares only the beginning, so the text may carry more after the service's message.
        QVERIFY(model->infoErrorText().startsWith(QStringLiteral("Upstream broke")));
        QVERIFY(!model->busy());
    }

    void aFailedPreparationInsideARunSpeaksOnce()
    {
        ConnectionsFixture f;
        // Status 200 with `success` false still counts as a failed preparation.
        f.backend().on("POST", f.ensurePath(42), FakeReply::json(200, QJsonObject{{"success", false}}));
        auto model = f.actions(QJsonObject{{"no_ensure_route", true}});
        f.settle();
        // A preparation that fails on its own, before anyone has asked for an action, says
        // nothing.
        QCOMPARE(model->generalErrorText(), QString());
        model->runInfo();
        f.settle();
        // Now a run needed it, so the failure is told, but only as the general text. The brief's
        // own error stays empty, or the same failure would show twice.
        QCOMPARE(model->generalErrorText(), QStringLiteral("Could not prepare this contact."));
        QVERIFY(!model->errorMessage(ConnectionActionKind::Info));
        QVERIFY(!model->loading());
    }

    void withoutAProfileLinkTheAlumniCheckSendsNothing()
    {
        ConnectionsFixture f;
        // A link of spaces counts as none.
        auto model = f.actions(QJsonObject{{"linkedin_url", "  "}});
        f.settle();
        model->runAlumni();
        // Checked without settling: the refusal comes inside runAlumni() itself, before any
        // request.
        QCOMPARE(model->alumniErrorText(), QStringLiteral("LinkedIn URL is required for the Berkeley check."));
        QVERIFY(!model->loading());
        QCOMPARE(f.requests("POST", f.actionPath("alumni-check")), 0);
    }

    void aRefusalOffersTheSurvey()
    {
        ConnectionsFixture f;
        auto model = f.actions();
        f.settle();
        f.backend().on("POST", f.actionPath("find-email"), FakeReply::json(429, limitBody()));
        model->runFindEmail();
        f.settle();
        QCOMPARE(model->emailErrorText(), ConnectionActionViewModel::limitReachedText());
        QVERIFY(model->hasLimitSurvey());
        // The survey remembers which action was refused; its events and its answer name that
        // action, here as "find_email".
        QCOMPARE(model->monthlyLimitSurveyFallbackAction(), std::optional(ConnectionActionKind::Email));
        const auto shown = f.client.eventsNamed("connection_action_limit_survey_shown");
        QCOMPARE(shown.size(), 1);
        // The refusal gives no base limit, bonus or reset time. The event carries them all the
        // same, as 30, 0 and an empty text.
        const QVariantMap expected{{"feature", "job_outreach_connection_actions"}, {"action_type", "find_email"},
                                   {"monthly_limit", 30}, {"base_monthly_limit", 30}, {"bonus_actions", 0},
                                   {"bonus_actions_available", 5}, {"monthly_used", 12}, {"reset_at", ""}};
        // Goes through the expected properties only, so the event may hold others. One that is
        // missing comes back as an invalid QVariant and fails the comparison.
        for (auto property = expected.cbegin(); property != expected.cend(); ++property)
            QCOMPARE(shown.first().properties.value(property.key()), property.value());
        QVERIFY(!model->busy());

        // The answer goes trimmed, and is recorded with its length.
        f.backend().on("POST", f.feedbackPath,
                       FakeReply::json(200, QJsonObject{{"success", true}, {"granted", true}, {"bonus_actions", 20}}));
        const auto reply = submit(*model, 7, QStringLiteral("  great  "));
        QVERIFY(reply.ok());
        QCOMPARE(f.backend().lastRequest().jsonObject(),
                 (QJsonObject{{"actionType", "find_email"}, {"rating", 7}, {"feedback", "great"}}));
        const auto submitted = f.client.eventsNamed("connection_action_limit_survey_submitted");
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(submitted.first().properties.value("feedback"), QVariant("great"));
        QCOMPARE(submitted.first().properties.value("feedback_length").toInt(), 5);
        // The event records the 20 actions the answer's reply granted, not the 5 the refusal had
        // offered.
        QCOMPARE(submitted.first().properties.value("bonus_actions").toInt(), 20);
        QCOMPARE(submitted.first().properties.value("bonus_granted"), QVariant(true));
        // A successful answer leaves the survey in place; it goes when the user continues, and
        // leaving that way is not recorded as a dismissal.
        QVERIFY(model->hasLimitSurvey());

        // After the reward, the actions run again.
        model->continueAfterLimitSurvey();
        QVERIFY(!model->hasLimitSurvey());
        QCOMPARE(f.client.eventsNamed("connection_action_limit_survey_dismissed").size(), 0);
    }

    void blankFeedbackIsNotSentAndAFailureKeepsTheSurvey()
    {
        ConnectionsFixture f;
        auto model = refusedBrief(f);
        f.backend().on("POST", f.feedbackPath, FakeReply::json(500, QJsonObject{}));
        // Feedback of blanks alone trims to nothing, and the body then has no `feedback` key at
        // all rather than an empty one.
        const auto failed = submit(*model, 3, QStringLiteral(" \n "));
        QVERIFY(!failed.ok());
        QCOMPARE(f.backend().lastRequest().jsonObject(), (QJsonObject{{"actionType", "info"}, {"rating", 3}}));
        // After a failed answer the survey is still there to be tried again, and no submission is
        // recorded.
        QVERIFY(model->hasLimitSurvey());
        QCOMPARE(f.client.eventsNamed("connection_action_limit_survey_submitted").size(), 0);
    }

    // However the sheet goes, the declined survey is recorded once.
    void twoDismissalsRecordOneEvent()
    {
        ConnectionsFixture f;
        auto model = refusedBrief(f);
        ConnectionLimitSurveySession session;
        session.setActions(model.get());
        QCOMPARE(session.usageText(), QStringLiteral("You used 12 of 30 beta actions this month."));
        // Records the dismissal and clears the survey. The two closings and the direct dismissal
        // after it find no survey left, so the count stays at 1.
        session.notNow();
        session.closed();
        session.closed();
        model->dismissLimitSurvey();
        QCOMPARE(f.client.eventsNamed("connection_action_limit_survey_dismissed").size(), 1);
        QVERIFY(!model->hasLimitSurvey());
    }

    // Only "Not now" records the declined survey; a sheet closed by Escape or by its row
    // going clears the refusal unrecorded. Either way the survey is gone.
    void theWaysOutOfTheSurvey_data()
    {
        // `closings` is how often the sheet reports itself closed, and `dismissed` how many
        // dismissal events that must leave.
        QTest::addColumn<bool>("notNow");
        QTest::addColumn<int>("closings");
        QTest::addColumn<int>("dismissed");
        QTest::newRow("Escape") << false << 1 << 0;
        QTest::newRow("closed twice") << false << 2 << 0;
        QTest::newRow("Not now") << true << 0 << 1;
        QTest::newRow("Not now, then closed") << true << 1 << 1;
    }
    void theWaysOutOfTheSurvey()
    {
        QFETCH(bool, notNow);
        QFETCH(int, closings);
        QFETCH(int, dismissed);
        ConnectionsFixture f;
        auto model = refusedBrief(f);
        ConnectionLimitSurveySession session;
        session.setActions(model.get());
        if (notNow)
            session.notNow();
        for (int i = 0; i < closings; ++i)
            session.closed();
        QCOMPARE(f.client.eventsNamed("connection_action_limit_survey_dismissed").size(), dismissed);
        QVERIFY(!model->hasLimitSurvey());
        // Leaving the survey doesn't take back the refusal: the brief still says that the limit is
        // reached.
        QCOMPARE(model->infoErrorText(), ConnectionActionViewModel::limitReachedText());
    }

    void aRefusedAnswerShowsItsTextAndARewardEndsTheSheet()
    {
        ConnectionsFixture f;
        auto model = refusedBrief(f);
        ConnectionLimitSurveySession session;
        session.setActions(model.get());
        // No rating has been chosen yet, so sending does nothing.
        session.send();
        QCOMPARE(f.requests("POST", f.feedbackPath), 0);
        session.choose(8);
        // A refusal can arrive with status 200. Its `error` text is trimmed and shown on the
        // sheet, which stays open for another try.
        f.backend().on("POST", f.feedbackPath, FakeReply::json(200, QJsonObject{{"success", false}, {"error", " Try later "}}));
        session.send();
        f.settle();
        QCOMPARE(session.submitError(), QStringLiteral("Try later"));
        // Scripting the same route again replaces its earlier reply, so the second attempt
        // succeeds.
        f.backend().on("POST", f.feedbackPath, FakeReply::json(200, QJsonObject{{"success", true}, {"granted", true}}));
        session.send();
        f.settle();
        QVERIFY(session.hasReward());
        // This reply grants the bonus without a number, so the title falls back on the 5 actions
        // the refusal offered.
        QCOMPARE(session.rewardTitle(), QStringLiteral("5 more beta actions unlocked"));
        QCOMPARE(session.rewardButtonTitle(), QStringLiteral("Use 5 more actions"));
        // Closing the sheet once the reward is shown is not a declined survey, so no dismissal is
        // recorded.
        session.closed();
        QCOMPARE(f.client.eventsNamed("connection_action_limit_survey_dismissed").size(), 0);
    }
};

PELLORA_TEST_MAIN(TestConnectionActions)
#include "tst_connectionactions.moc"
