/*
 * Checks what sign-in analytics send out: how failure reasons are reduced while nobody is
 * identified, which event an access code turns into, and what identifying an account writes to the
 * analytics person and the crash reporter. A debug sink on the shared AnalyticsService copies
 * events into a list, and the assertions read that list. The analytics service, the crash report
 * client and the unit-test-host flag are shared by the whole process, so init sets them up before
 * each test and cleanup resets them afterwards. Tables of cases come from the matching _data
 * slots.
 */
#include "harness/TestRegistry.h"
#include "auth/APIUser.h"
#include "net/APIError.h"
#include "analytics/AnalyticsService.h"
#include "auth/AppleSignInRouting.h"
#include "auth/AuthAnalytics.h"
#include "auth/CrashReporterIdentity.h"
#include "core/UITestMode.h"

#include <QNetworkReply>
#include <QTest>

namespace {

// One call of the debug sink, kept by value so that it can be inspected after the tracking call
// has returned.
struct Event
{
    QString name;
    QVariantMap properties;
};

} // namespace

class TestAuthAnalytics : public QObject
{
    Q_OBJECT

    QList<Event> m_events;

    // Gives the shared service an account id. With one set, failure reasons are no longer reduced
    // to the fixed vocabulary.
    void identifySomeone()
    {
        AnalyticsService::shared().identify(QStringLiteral("7"));
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the events of the row before it.
    void init()
    {
        m_events.clear();
        AnalyticsService::shared().reset();
        // The launch event of the first identification is not what these tests count.
        AnalyticsService::shared().setLaunchEventEmittedForTesting(true);
        // The sink captures this, so cleanup has to detach it before the test object is destroyed.
        AnalyticsService::shared().setDebugEventSink(
            [this](const QString &name, const QVariantMap &properties) { m_events.append({name, properties}); });
        CrashReportClient::shared().setConfigured(true);
        // A known starting value, so a check for a new identity cannot pass on one left behind by
        // an earlier test.
        CrashReportClient::shared().setUserIdentifier(QStringLiteral("untouched"));
        // Crash identity changes are ignored while this flag is set, as crashIdentity shows, so it
        // is lowered for the tests and raised again in cleanup.
        UITestMode::setUnitTestHost(false);
    }
    void cleanup()
    {
        AnalyticsService::shared().setDebugEventSink({});
        AnalyticsService::shared().reset();
        CrashReportClient::shared().setConfigured(false);
        UITestMode::setUnitTestHost(true);
    }

    // Each row pairs a raw reason with what may be sent before sign-in. Vocabulary words pass
    // unchanged, a server status passes with exactly three digits, and other text becomes
    // "unknown".
    void preAuthReduction_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("reduced");
        QTest::newRow("vocabulary entry") << "state_mismatch" << "state_mismatch";
        QTest::newRow("free text") << "The operation couldn't be completed." << "unknown";
        QTest::newRow("server status, three digits") << "server_error_502" << "server_error_502";
        QTest::newRow("server status, two digits") << "server_error_50" << "unknown";
        QTest::newRow("server status, four digits") << "server_error_5020" << "unknown";
        // Text after the status is dropped, so the request id does not go out: the result is just
        // server_error_503.
        QTest::newRow("prefixed, three digits and more") << "Server error: 503 (Request ID: ab12)" << "server_error_503";
        QTest::newRow("prefixed, two digits") << "Server error: 50" << "unknown";
        // The whole run of digits counts. 5031 is rejected, not cut down to 503.
        QTest::newRow("prefixed, four digits") << "Server error: 5031" << "unknown";
        QTest::newRow("prefixed, letter first") << "Server error: x503" << "unknown";
        QTest::newRow("prefix in lower case") << "server error: 503" << "unknown";
        QTest::newRow("no blank after colon") << "Server error:503" << "unknown";
        QTest::newRow("vocabulary is case-sensitive") << "State_Mismatch" << "unknown";
    }
    void preAuthReduction()
    {
        QFETCH(QString, reason);
        QFETCH(QString, reduced);
        QCOMPARE(AuthAnalytics::preAuthStructuralReason(reason), reduced);
        // The same reason once more through the event itself, because trackFailure has to apply
        // the reduction without help from its caller.
        AuthAnalytics::trackFailure(QStringLiteral("browser"), reason);
        QCOMPARE(m_events.last().name, "auth_sign_in_failed");
        QCOMPARE(m_events.last().properties.value("reason").toString(), reduced);
        QCOMPARE(m_events.last().properties.value("provider").toString(), "browser");
    }

    // Free text goes out as given once an account is identified; in preAuthReduction such text
    // becomes "unknown".
    void identifiedFailuresKeepTheirReason()
    {
        identifySomeone();
        AuthAnalytics::trackFailure(QStringLiteral("google"), QStringLiteral("Some free text"));
        QCOMPARE(m_events.last().properties.value("reason").toString(), "Some free text");
    }

    // The number is an index into the errors array of failureReasonClassification, so rows and
    // array must keep the same order. Index 1, for example, picks the 429 error and expects
    // server_error_429.
    void failureReasonClassification_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("reason");
        QTest::newRow("server error") << 0 << "server_error_502";
        QTest::newRow("detailed server error") << 1 << "server_error_429";
        QTest::newRow("unauthorized") << 2 << "authentication_failed";
        // This error has no category of its own and falls back to its description. The expected
        // text is taken from the error, so rewording it does not break the row.
        QTest::newRow("invalid URL") << 3 << APIError::invalidURL().errorDescription();
        QTest::newRow("network failure") << 4 << "network_error";
    }
    void failureReasonClassification()
    {
        QFETCH(int, which);
        QFETCH(QString, reason);
        const APIError errors[] = {APIError::serverError(502),
                                   APIError::serverErrorDetailed(429, QStringLiteral("Slow down"), std::nullopt),
                                   APIError::unauthorized(), APIError::invalidURL(),
                                   APIError::transport(QNetworkReply::TimeoutError, QStringLiteral("timed out"))};
        QCOMPARE(AuthAnalytics::failureReason(errors[which]), reason);
    }

    // Two codes have events of their own, matched by exact case. The other rows end as
    // auth_sign_in_failed from provider access_gate, with the lower-cased code as the reason,
    // still subject to the reduction before sign-in.
    void accessFailures_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("identified");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariantMap>("properties");
        const QString invitation = QStringLiteral("invitation_exchange");
        QTest::newRow("invitation required")
            << "INVITATION_REQUIRED" << false << "auth_invitation_required" << QVariantMap{{"source", invitation}};
        QTest::newRow("access check unavailable")
            << "ACCESS_CHECK_UNAVAILABLE" << false << "auth_access_check_unavailable" << QVariantMap{{"source", invitation}};
        QTest::newRow("lower-case code does not match")
            << "invitation_required" << false << "auth_sign_in_failed"
            << QVariantMap{{"provider", "access_gate"}, {"reason", "invitation_required"}, {"source", invitation}};
        QTest::newRow("known code lower-cased")
            << "ACCESS_BATCH_FULL" << false << "auth_sign_in_failed"
            << QVariantMap{{"provider", "access_gate"}, {"reason", "access_batch_full"}, {"source", invitation}};
        QTest::newRow("unknown code before sign-in")
            << "SOMETHING_ELSE" << false << "auth_sign_in_failed"
            << QVariantMap{{"provider", "access_gate"}, {"reason", "unknown"}, {"source", invitation}};
        QTest::newRow("unknown code after sign-in")
            << "SOMETHING_ELSE" << true << "auth_sign_in_failed"
            << QVariantMap{{"provider", "access_gate"}, {"reason", "something_else"}, {"source", invitation}};
    }
    void accessFailures()
    {
        QFETCH(QString, code);
        QFETCH(bool, identified);
        QFETCH(QString, event);
        QFETCH(QVariantMap, properties);
        if (identified)
            identifySomeone();
        AuthAnalytics::trackAccessFailure(code, AccessFailureSource::invitationExchange);
        // A single event per code: a dedicated event replaces the general failure and does not
        // accompany it.
        QCOMPARE(m_events.size(), 1);
        QCOMPARE(m_events[0].name, event);
        // Only the listed keys are compared, so an extra property would go unnoticed here. That is
        // why the dedicated events are checked separately for the absence of provider and reason.
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            QCOMPARE(m_events[0].properties.value(it.key()).toString(), it.value().toString());
        if (event != u"auth_sign_in_failed") {
            QVERIFY(!m_events[0].properties.contains("provider"));
            QVERIFY(!m_events[0].properties.contains("reason"));
        }
    }

    void identifySendsAccountAndSetsCrashIdentity()
    {
        AuthAnalytics::identify(APIUser{42, QStringLiteral("ada@example.com"), QStringLiteral("Ada"), std::nullopt},
                                QStringLiteral("google"));
        QCOMPARE(AnalyticsService::shared().currentDistinctId().value_or(QString()), QStringLiteral("42"));
        const QVariantMap props = AnalyticsService::shared().personProperties();
        // Only the type is fixed: the flag has to arrive as a real boolean, whatever its value.
        QCOMPARE(props.value("beta_tester").metaType().id(), QMetaType::Bool);
        QCOMPARE(props.value("email").toString(), "ada@example.com");
        QCOMPARE(props.value("provider").toString(), "google");
        QCOMPARE(props.value("name").toString(), "Ada");
        QCOMPARE(props.value("platform").toString(), "macos");
        QCOMPARE(CrashReportClient::shared().userIdentifier(), "42");
    }

    // A restored session does not say how the user once signed in, so the provider key is left
    // out, not sent empty. A missing name drops its key too, while the email key stays even for an
    // empty address.
    void restoredSessionHasNoProviderAndNamelessUserNoName()
    {
        AuthAnalytics::identifyRestoredSession(APIUser{42, QString(), std::nullopt, std::nullopt});
        const QVariantMap props = AnalyticsService::shared().personProperties();
        QVERIFY(!props.contains("provider"));
        QVERIFY(!props.contains("name"));
        QVERIFY(props.contains("email"));
    }

    void crashIdentity()
    {
        CrashReporterIdentity::set(QStringLiteral("9"));
        QCOMPARE(CrashReportClient::shared().userIdentifier(), "9");
        CrashReporterIdentity::clear();
        // A null QString also counts as empty, so both checks are needed to show that clearing
        // writes an empty, non-null string.
        QVERIFY(!CrashReportClient::shared().userIdentifier().isNull());
        QVERIFY(CrashReportClient::shared().userIdentifier().isEmpty());

        // In a unit-test host neither set nor clear may reach the client, so the value written
        // directly to it stays.
        CrashReportClient::shared().setUserIdentifier(QStringLiteral("kept"));
        UITestMode::setUnitTestHost(true);
        CrashReporterIdentity::set(QStringLiteral("9"));
        CrashReporterIdentity::clear();
        QCOMPARE(CrashReportClient::shared().userIdentifier(), "kept");

        // The host flag is lowered again first, so that the unconfigured client is the only thing
        // left that can block the change.
        UITestMode::setUnitTestHost(false);
        CrashReportClient::shared().setConfigured(false);
        CrashReporterIdentity::set(QStringLiteral("9"));
        QCOMPARE(CrashReportClient::shared().userIdentifier(), "kept");
    }

    void appleRoute()
    {
        // Checked at compile time, so a changed route stops the build before a test runs.
        static_assert(AppleSignInRouting::route(false) == AppleSignInRoute::nativeAuthorization);
        static_assert(AppleSignInRouting::current == AppleSignInRoute::browserHandoff);
        QVERIFY(AppleSignInRouting::route(true) == AppleSignInRoute::browserHandoff);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestAuthAnalytics)
#include "tst_authanalytics.moc"
