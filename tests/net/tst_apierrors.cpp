/*
 * Calls the client's decoding and text rules directly and compares what they return with literals,
 * so the expected values double as a statement of those rules. Most slots are table-driven: Qt
 * Test runs a slot once for each row that its `_data` partner adds, and QFETCH reads the columns
 * by name. Where a rule may yield nothing, the tables of the access gate and of maintenance
 * recognition write that as an empty `code`. The slots share only a body builder and a fixed
 * clock, neither of which changes, so they can run in any order or alone.
 */
#include "jobs/JobSharingEndpoints.h"
#include "jobs/JobEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/APIResponses.h"
#include "auth/AuthResponse.h"
#include "auth/DeletionResponse.h"
#include "auth/PelloraUserResponse.h"
#include "net/APIClient.h"
#include "net/APIError.h"
#include "net/APIErrorEnvelope.h"
#include "net/MaintenanceDetection.h"

#include <QJsonDocument>
#include <QTest>

// Error texts, the access-gate mapping, maintenance recognition and the reading of the
// account and sign-in replies: pure rules, no network.

namespace {

// Gives the bytes a reply body would have, so the code under test parses the JSON itself instead
// of being handed an object.
QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
// A fixed UTC instant on a whole second, passed in as the current time so that no result depends
// on the machine's clock. The literal date in retryAfterDatesRoundUp() is written against it: move
// one and the other must follow.
const QDateTime now = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

} // namespace


class TestAPIErrors : public QObject
{
    Q_OBJECT
private slots:
    void userFacingTexts_data()
    {
        // The position of the error in the list that userFacingTexts() builds. Insert an error in
        // the middle of that list and the rows after it check the wrong text, so add new ones at
        // the end of both.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("status only") << 0 << "Server error: 502";
        QTest::newRow("detailed without message") << 1 << "Server error: 503 (Request ID: abc)";
        // The message is not trimmed: its own trailing space and the space before the parenthesis
        // both stay, hence two spaces after "Oops".
        QTest::newRow("message keeps its spaces") << 2 << "  Oops  (Request ID: abc)";
        // An empty request id counts as none, so no empty parenthesis is shown.
        QTest::newRow("empty request id") << 3 << "Server error: 500";
        QTest::newRow("access gate has no suffix") << 4 << "Join the list";
        QTest::newRow("unauthorized") << 5 << "Please sign in again";
        QTest::newRow("invalid URL") << 6 << "Invalid URL";
        QTest::newRow("invalid response") << 7 << "Invalid response from server";
        QTest::newRow("decoding") << 8 << "Failed to parse response";
        QTest::newRow("credential persistence") << 9 << "Couldn't securely save your sign-in. Please try again.";
    }
    void userFacingTexts()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        const QList<APIError> errors{
            APIError::serverError(502),
            APIError::serverErrorDetailed(503, std::nullopt, QStringLiteral("abc")),
            APIError::serverErrorDetailed(503, QStringLiteral("  Oops "), QStringLiteral("abc")),
            APIError::serverErrorDetailed(500, std::nullopt, QString()),
            APIError::pelloraAccess("ACCESS_BATCH_FULL", "Join the list", 403),
            APIError::unauthorized(),
            APIError::invalidURL(),
            APIError::invalidResponse(),
            APIError::decodingError(),
            APIError::credentialPersistenceFailed(),
        };
        // The index must stay within the list, since at() does not tolerate one out of range.
        QCOMPARE(errors.at(index).errorDescription(), text);
    }

    void accessorsReadWithoutMatchingCases()
    {
        const auto access = APIError::pelloraAccess("INVITATION_REQUIRED", "m", 401);
        // An access error carries a server code but no request id.
        QVERIFY(!access.requestId());
        QCOMPARE(access.serverCode(), std::optional<QString>("INVITATION_REQUIRED"));
        const ConnectionActionMonthlyLimit limit(std::nullopt, {}, {}, {}, {}, {}, {}, {}, {});
        const auto monthly = APIError::monthlyActionLimit(limit, QStringLiteral("r"));
        QCOMPARE(monthly.serverCode(), std::optional<QString>("MONTHLY_ACTION_LIMIT_REACHED"));
        // With all fields of the limit empty, the text falls back to a general sentence, and the
        // request id is still appended.
        QCOMPARE(monthly.errorDescription(), QStringLiteral("Monthly beta limit reached. (Request ID: r)"));
        // "x" is the message here; a detailed server error does not offer it as a code.
        QVERIFY(!APIError::serverErrorDetailed(500, "x", "r").serverCode());
        // Equality follows the instance, not the contents: a copy equals its source, while a
        // second limit built from the same empty values does not. Code that compares limits can
        // therefore tell two refusals with identical figures apart.
        QVERIFY(ConnectionActionMonthlyLimit(limit) == limit);
        QVERIFY(!(ConnectionActionMonthlyLimit(std::nullopt, {}, {}, {}, {}, {}, {}, {}, {}) == limit));
        // No bonus was given, and an absent one reads as 20. That differs from a bonus of 0, which
        // limitTexts_data() covers.
        QVERIFY(limit.prompt().endsWith("unlock 20 more beta actions for this feature this month."));
        // A failed transport and a 503 may be tried again; a 404 may not.
        QVERIFY(APIError::transport(5, "timed out").isRetryable());
        QVERIFY(APIError::serverErrorDetailed(503, {}, {}).isRetryable());
        QVERIFY(!APIError::serverErrorDetailed(404, {}, {}).isRetryable());
    }

    void limitTexts_data()
    {
        // QFETCH must name exactly the type given here, and the streamed values must have it too.
        // That is why the rows spell out `std::optional(5)`: a plain 5 would be an int and stop
        // the test.
        QTest::addColumn<std::optional<int>>("bonus");
        QTest::addColumn<std::optional<ConnectionActionLimitSurvey>>("survey");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        const QString opening = QStringLiteral(
            "This is a new feature we just launched, and we are happy you like it. Share a quick 1-10 rating to ");
        const QString decide = opening + "help us decide whether to keep it.";
        const QString defaultTitle = QStringLiteral("You reached this month's beta limit");
        // The scale stays at 1 to 10 because neither text depends on it.
        const auto survey = [](std::optional<QString> title, std::optional<QString> prompt) {
            return std::optional(ConnectionActionLimitSurvey{std::move(title), std::move(prompt), 1, 10});
        };
        const std::optional<ConnectionActionLimitSurvey> none;
        QTest::newRow("bonus 5") << std::optional(5) << none << defaultTitle
                                 << opening + "unlock 5 more beta actions for this feature this month.";
        // Zero or less promises nothing, so the sentence ends with the request for help and never
        // says "unlock 0 more" or "unlock -3 more".
        QTest::newRow("bonus 0") << std::optional(0) << none << defaultTitle << decide;
        QTest::newRow("bonus -3") << std::optional(-3) << none << defaultTitle << decide;
        // The survey's own prompt replaces the built sentence entirely, so the bonus of 5 does not
        // appear. Tabs and newlines are trimmed as well as spaces.
        QTest::newRow("trimmed") << std::optional(5) << survey(QStringLiteral("  Rate us \n"), QStringLiteral("\t Why? \n"))
                                 << "Rate us" << "Why?";
        // A text of whitespace alone counts as missing. Title and prompt are each replaced by
        // their default, and the absent bonus gives 20.
        QTest::newRow("blank gives the defaults") << std::optional<int>() << survey(QStringLiteral(" \n "), QStringLiteral("  "))
                                                  << defaultTitle
                                                  << opening + "unlock 20 more beta actions for this feature this month.";
        // The prompt is chosen before the bonus is looked at, and a missing title does not affect
        // it.
        QTest::newRow("a prompt with bonus 0") << std::optional(0) << survey(std::nullopt, QStringLiteral(" Rate it "))
                                               << defaultTitle << "Rate it";
    }
    // The texts of a limit, whatever the survey's scale.
    void limitTexts()
    {
        QFETCH(std::optional<int>, bonus);
        QFETCH(std::optional<ConnectionActionLimitSurvey>, survey);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        const ConnectionActionMonthlyLimit limit(std::nullopt, {}, {}, {}, {}, bonus, {}, {}, survey);
        QCOMPARE(limit.title(), title);
        QCOMPARE(limit.prompt(), prompt);
    }

    // What a refusal's body gives its limit: an empty "error" wins over "message", snake
    // case figures arrive.
    void limitEnvelope()
    {
        const auto envelope = APIErrorEnvelope::decode(
            json({{"code", "MONTHLY_ACTION_LIMIT_REACHED"}, {"error", ""}, {"message", "m"}, {"monthly_used", 12},
                  {"survey", QJsonObject{{"scale_max", 7}}}}));
        // QVERIFY leaves the slot when it fails, so the dereferences below do not run on an empty
        // envelope.
        QVERIFY(envelope);
        QCOMPARE(envelope->serverMessage(), std::optional<QString>(""));
        QCOMPARE(envelope->monthlyUsed, std::optional(12));
        QCOMPARE(envelope->survey->scaleMax, std::optional(7));
        QCOMPARE(APIErrorEnvelope::decode(json({{"message", "m"}}))->serverMessage(), std::optional<QString>("m"));
        // A figure of the wrong type fails the whole envelope; it is not merely left out.
        QVERIFY(!APIErrorEnvelope::decode(json({{"monthly_limit", "5"}})));
    }

    void accessGateMapping_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        // Empty means that no access error is expected, in which case the message column is not
        // read.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // The code is matched after upper-casing and turning hyphens into underscores, and it is
        // reported in that form. With neither "error" nor "message" the fallback text applies.
        QTest::newRow("lower case with hyphens") << QJsonObject{{"code", "invitation-required"}} << 403
                                                 << "INVITATION_REQUIRED" << "Pellora access could not be verified.";
        // The code decides, not one particular status: 503 is accepted and handed on unchanged.
        QTest::newRow("error wins") << QJsonObject{{"code", "ACCESS_BATCH_FULL"}, {"error", "E"}, {"message", "M"}}
                                    << 503 << "ACCESS_BATCH_FULL" << "E";
        // A present but empty "error" is used as it is and does not give way to the fallback text.
        QTest::newRow("empty error counts") << QJsonObject{{"code", "ALREADY_REQUESTED"}, {"error", ""}} << 409
                                            << "ALREADY_REQUESTED" << "";
        QTest::newRow("2xx is no error") << QJsonObject{{"code", "INVITATION_REQUIRED"}} << 200 << "" << "";
        QTest::newRow("unknown code") << QJsonObject{{"code", "NOPE"}} << 403 << "" << "";
    }
    void accessGateMapping()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, message);
        const auto error = APIClient::pelloraAccessError(json(body), status);
        QCOMPARE(error.has_value(), !code.isEmpty());
        if (error) {
            QCOMPARE(error->serverCode(), std::optional(code));
            QCOMPARE(error->errorDescription(), message);
            QCOMPARE(error->statusCode(), status);
        }
    }

    void maintenanceRecognition_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("codeHeader");
        QTest::addColumn<std::optional<QString>>("modeHeader");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const std::optional<QString> none;
        // An explicit `active: false` overrides both a maintenance code in the body and a mode
        // header that says true.
        QTest::newRow("active false wins") << json({{"active", false}, {"code", "maintenance_mode"}}) << none
                                           << std::optional<QString>("true") << "" << "" << "";
        // Spaces around the header are trimmed but its letter case is kept. This code is
        // recognised without the mode header.
        QTest::newRow("code header kept as sent")
            << QByteArray() << std::optional<QString>(" Planned_Maintenance ") << none << "Planned_Maintenance"
            << MaintenanceNotice::defaultTitle() << MaintenanceNotice::defaultMessage();
        // The mode header, read without regard to case, is what makes this maintenance; the
        // unfamiliar code is still passed on.
        QTest::newRow("unknown code header with mode") << QByteArray() << std::optional<QString>("yes")
                                                       << std::optional<QString>("TRUE") << "yes"
                                                       << MaintenanceNotice::defaultTitle()
                                                       << MaintenanceNotice::defaultMessage();
        QTest::newRow("status maintenance") << json({{"status", "maintenance"}}) << none << none << "maintenance_mode"
                                            << MaintenanceNotice::defaultTitle() << MaintenanceNotice::defaultMessage();
        // Unlike the mode header, the body's status is matched by exact case.
        QTest::newRow("status Maintenance") << json({{"status", "Maintenance"}}) << none << none << "" << "" << "";
        // A lone "error" supplies both title and message, trimmed.
        QTest::newRow("error only") << json({{"error", " Upgrade "}, {"code", "service_maintenance"}}) << none << none
                                    << "service_maintenance" << "Upgrade" << "Upgrade";
        // A body that does not parse is no failure of its own; it simply yields no notice.
        QTest::newRow("not json, no headers") << QByteArray("<html>") << none << none << "" << "" << "";
    }
    void maintenanceRecognition()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, codeHeader);
        QFETCH(std::optional<QString>, modeHeader);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, message);
        const auto notice = MaintenanceDetection::normalize(body, std::nullopt, codeHeader, modeHeader);
        QCOMPARE(notice.has_value(), !code.isEmpty());
        if (notice) {
            QCOMPARE(notice->code, code);
            QCOMPARE(notice->title, title);
            QCOMPARE(notice->message, message);
        }
    }

    void retryAfter_data()
    {
        QTest::addColumn<std::optional<QString>>("header");
        QTest::addColumn<std::optional<qint64>>("seconds");
        // Dates are whole seconds; `now` is 12:00:00.000, so 90.2 s ahead means now is 0.2 s
        // into the second before.
        const auto date = [](qint64 msAhead, const char *format) {
            // The C locale keeps day and month names English on any machine. 90'000 ms ahead in
            // the IMF format gives "Fri, 01 May 2026 12:01:30 GMT".
            return std::optional(QLocale::c().toString(now.addMSecs(msAhead), QString::fromLatin1(format)));
        };
        QTest::newRow("absent") << std::optional<QString>() << std::optional<qint64>();
        QTest::newRow("120") << std::optional<QString>(" 120 ") << std::optional<qint64>(120);
        // A wait of zero is reported as none, just like a negative, fractional or past one, so a
        // caller that gets a number has a positive one.
        QTest::newRow("0") << std::optional<QString>("0") << std::optional<qint64>();
        QTest::newRow("negative") << std::optional<QString>("-5") << std::optional<qint64>();
        QTest::newRow("fraction") << std::optional<QString>("1.5") << std::optional<qint64>();
        QTest::newRow("imf date ahead") << date(90'000, "ddd, dd MMM yyyy HH:mm:ss 'GMT'") << std::optional<qint64>(90);
        // The year has two digits: 26 has to be read as 2026, since 1926 would be a past date and
        // give nothing.
        QTest::newRow("rfc 850 date") << date(10'000, "dddd, dd-MMM-yy HH:mm:ss 'GMT'") << std::optional<qint64>(10);
        // This form names no zone and must be taken as UTC; read as local time, the 30 seconds
        // would be off by the machine's offset.
        QTest::newRow("asctime date") << date(30'000, "ddd MMM d HH:mm:ss yyyy") << std::optional<qint64>(30);
        QTest::newRow("past date") << date(-5'000, "ddd, dd MMM yyyy HH:mm:ss 'GMT'") << std::optional<qint64>();
    }
    void retryAfter()
    {
        QFETCH(std::optional<QString>, header);
        QFETCH(std::optional<qint64>, seconds);
        QCOMPARE(MaintenanceDetection::parseRetryAfterSeconds(header, now), seconds);
    }

    void retryAfterDatesRoundUp()
    {
        // 90.2 seconds ahead gives 91.
        const auto header = QStringLiteral("Fri, 01 May 2026 12:01:30 GMT");
        // The clock stands at 11:59:59.800. Rounding down to 90 would end the wait 0.2 s before
        // the moment the server named.
        QCOMPARE(MaintenanceDetection::parseRetryAfterSeconds(header, now.addMSecs(-200)), std::optional<qint64>(91));
    }

    void statusEndpointNeedsTheActiveFlag()
    {
        // With the last argument true, a maintenance code alone is not enough, while `active:
        // true` needs nothing beside it.
        QVERIFY(!MaintenanceDetection::normalize(json({{"code", "maintenance_mode"}}), {}, {}, {}, true));
        QVERIFY(MaintenanceDetection::normalize(json({{"active", true}}), {}, {}, {}, true));
    }

    void snakeCaseKeysReachCamelCaseFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("converted");
        QTest::newRow("plain") << "refresh_token" << "refreshToken";
        QTest::newRow("no underscore") << "wantsPM" << "wantsPM";
        // Each part is lower-cased before its first letter is raised, so an acronym is lost:
        // WANTS_PM becomes wantsPm, not wantsPM. A key without an underscore is returned
        // untouched.
        QTest::newRow("capitalised parts") << "WANTS_PM" << "wantsPm";
        // Underscores at either end are kept; only the inner ones join parts.
        QTest::newRow("outer underscores") << "_a_b_" << "_aB_";
        QTest::newRow("only underscores") << "__" << "__";
    }
    void snakeCaseKeysReachCamelCaseFields()
    {
        QFETCH(QString, key);
        QFETCH(QString, converted);
        QCOMPARE(APIResponses::camelCaseKey(key), converted);
    }

    void accountRepliesDecode()
    {
        const auto auth = AuthResponse::fromJson({{"success", true}, {"token", "t"}, {"refresh_token", "r"}});
        QCOMPARE(auth->refreshToken, std::optional<QString>("r"));
        // A sign-in reply without a user still decodes.
        QVERIFY(!auth->user);

        const QJsonObject prefs{{"wantsPM", true}, {"wantsStrategyOps", false}, {"wantsPartnerships", false},
                                {"locationFilter", "us"}, {"needsSponsorship", false}};
        const QJsonObject user{{"id", 42}, {"email", "a@b"}, {"preferences", prefs},
                               {"subscription", QJsonObject{{"status", "active"}}}};
        const auto me = PelloraUserResponse::fromJson({{"success", true}, {"user", user}});
        QVERIFY(me && me->user);
        // The user above has no such setting, and its absence reads as off.
        QVERIFY(!me->user->voiceV3Enabled());

        QJsonObject snakePrefs = prefs;
        snakePrefs.remove("wantsPM");
        // This key converts to wantsPm, which is not the field wantsPM. The required preference is
        // then missing, and the whole reply fails with it.
        snakePrefs.insert("wants_pm", true);
        QJsonObject badUser = user;
        badUser.insert("preferences", snakePrefs);
        QVERIFY(!PelloraUserResponse::fromJson({{"success", true}, {"user", badUser}}));
        // A missing user is allowed, whereas the malformed one above is not.
        QVERIFY(PelloraUserResponse::fromJson({{"success", true}})->user == std::nullopt);
    }

    void deletionAcceptance()
    {
        // Acceptance takes two steps: fromJson() reads the reply, then validatedAcceptance()
        // demands the "accepted" status and an id that is not blank. The id may arrive as
        // deletion_id or deletionId and is trimmed.
        const auto accepted = DeletionResponse::fromJson(
            {{"success", true}, {"status", "accepted"}, {"deletion_id", " d-1 "}});
        QCOMPARE(accepted->validatedAcceptance()->deletionId, QStringLiteral("d-1"));
        const auto blank = DeletionResponse::fromJson({{"success", true}, {"status", "accepted"}, {"deletionId", "  "}});
        QVERIFY(!blank->validatedAcceptance());
        const auto unknown = DeletionResponse::fromJson({{"success", true}, {"status", "queued"}, {"deletionId", "x"}});
        QVERIFY(!unknown->validatedAcceptance());
    }

    void baseURLAndSharingSwitch()
    {
        QCOMPARE(APIClient::normalizedBaseURL(QStringLiteral("  https://a.example/ \n")), QStringLiteral("https://a.example"));
        // Just one trailing slash is removed, so a double one leaves a single slash behind.
        QCOMPARE(APIClient::normalizedBaseURL(QStringLiteral("https://a.example//")), QStringLiteral("https://a.example/"));
        QCOMPARE(APIClient::normalizedBaseURL(QStringLiteral("/")), QString());
        // A value that is not a string falls back to the built-in origin, whereas "/" above gives
        // an empty string.
        QCOMPARE(APIClient::normalizedBaseURL(42), APIClient::builtInOrigin());
        // Sharing is on for the built-in origin, with or without one trailing slash. A port, a
        // query, a path or an upper-case scheme each turns it off.
        QVERIFY(JobSharingEndpoints::jobSharingEnabled(APIClient::builtInOrigin()));
        QVERIFY(JobSharingEndpoints::jobSharingEnabled(APIClient::builtInOrigin() + "/"));
        QVERIFY(!JobSharingEndpoints::jobSharingEnabled(APIClient::builtInOrigin() + ":8443"));
        QVERIFY(!JobSharingEndpoints::jobSharingEnabled(APIClient::builtInOrigin() + "/?a=1"));
        QVERIFY(!JobSharingEndpoints::jobSharingEnabled(APIClient::builtInOrigin() + "/x"));
        QVERIFY(!JobSharingEndpoints::jobSharingEnabled("HTTPS://pellora.app"));
    }

    void countsKeysAreNormalised()
    {
        // The list is split at commas, trimmed, lower-cased, stripped of blanks and repeats, and
        // sorted. Remote, hybrid and remote thus become hybrid,remote, and selections that differ
        // only in order or case share one cache entry.
        QCOMPARE(JobEndpoints::roleSeekCountsCacheKey(" Remote, hybrid ,remote,, "), QStringLiteral("wa:hybrid,remote"));
        QCOMPARE(JobEndpoints::roleSeekCountsCacheKey("  "), QStringLiteral("wa:"));
        // With nothing selected the parameter is left out, not sent empty.
        QCOMPARE(JobEndpoints::roleSeekCountsEndpoint(""), QStringLiteral("/api/roleseek/counts"));
        QCOMPARE(JobEndpoints::roleSeekCountsEndpoint("onsite,Remote"),
                 QStringLiteral("/api/roleseek/counts?workArrangements=onsite,remote"));
        // A value can never add a parameter.
        QCOMPARE(JobEndpoints::roleSeekCountsEndpoint("a&b=c"),
                 QStringLiteral("/api/roleseek/counts?workArrangements=a%26b%3Dc"));
    }
};

#include "tst_apierrors.moc"
PELLORA_TEST_GUILESS_MAIN(TestAPIErrors)
