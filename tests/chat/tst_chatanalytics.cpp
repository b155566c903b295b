/*
 * Pins the words and property names that chat events are reported with, since renaming one would
 * split the collected data. Two tables check pure mappings, from byte counts to buckets and from
 * error codes to failure kinds. The last test sends real events into a capture and reads their
 * properties back.
 */
#include "ChatTestSupport.h"
#include "chat/ChatAnalytics.h"
#include "harness/AnalyticsCapture.h"
#include "harness/TestRegistry.h"

#include <QTest>

// The chat's analytics vocabulary: length buckets by bytes, failure kinds, and the
// properties that are sent only when known.

Q_DECLARE_METATYPE(AgentErrorCode)

class TestChatAnalytics : public QObject
{
    Q_OBJECT
private slots:
    // Values on both sides of each limit show that the upper bound belongs to its bucket. The
    // casts matter because QTest checks that a value has its column's exact type, and a plain int
    // isn't a qint64.
    void buckets_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("bucket");
        QTest::newRow("64") << qint64(64) << "0-64";
        QTest::newRow("65") << qint64(65) << "65-256";
        QTest::newRow("256") << qint64(256) << "65-256";
        QTest::newRow("257") << qint64(257) << "257-1024";
        QTest::newRow("1024") << qint64(1024) << "257-1024";
        QTest::newRow("1025") << qint64(1025) << "1025-2048";
        // Nothing lies above the last bucket, so larger sizes are counted in it.
        QTest::newRow("3000") << qint64(3000) << "1025-2048";
    }
    void buckets()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, bucket);
        QCOMPARE(ChatAnalytics::messageLengthBucket(bytes), bucket);
    }

    // The reported word often differs from the name of the code, so it can't be derived from the
    // enum; for example MaxIterations is reported as "agent_error".
    void failureKinds_data()
    {
        QTest::addColumn<AgentErrorCode>("code");
        QTest::addColumn<QString>("kind");
        QTest::newRow("max iterations") << AgentErrorCode::MaxIterations << "agent_error";
        QTest::newRow("locked out") << AgentErrorCode::LockedOut << "deny_lockout";
        QTest::newRow("forbidden") << AgentErrorCode::Forbidden << "forbidden_not_enabled";
        QTest::newRow("interrupted") << AgentErrorCode::Interrupted << "stream_interrupted";
        QTest::newRow("unknown") << AgentErrorCode::Unknown << "unknown";
    }
    void failureKinds()
    {
        QFETCH(AgentErrorCode, code);
        QFETCH(QString, kind);
        QCOMPARE(ChatAnalytics::rawValue(ChatAnalytics::failureKind(code)), kind);
    }

    void optionalPropertiesStayOut()
    {
        AnalyticsCapture capture;
        ChatAnalytics::streamCompleted("t", ChatSurface::Copilot, ChatContextType::Company, 10, std::nullopt, 0, 0,
                                       std::nullopt);
        const QVariantMap sent = capture.eventsNamed("chat_stream_completed").first().properties;
        // An unknown value must leave no key at all. A null or zero stored under the key would
        // still fail this check.
        QVERIFY(!sent.contains("first_content_ms"));
        QVERIFY(!sent.contains("stop_reason"));
        QCOMPARE(sent.value("tool_count").toLongLong(), 0);
        QCOMPARE(sent.value("cited_job_count").toLongLong(), 0);
        QCOMPARE(sent.value("surface").toString(), QStringLiteral("copilot"));
        QCOMPARE(sent.value("context_type").toString(), QStringLiteral("company"));
        ChatAnalytics::confirmationResolved(ChatSurface::Pellora, ChatConfirmOutcome::Expired);
        // The capture already holds the completed-stream event, so the lookup goes by name rather
        // than by position.
        QCOMPARE(capture.eventsNamed("chat_confirmation_resolved").first().properties.value("outcome").toString(),
                 QStringLiteral("expired"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestChatAnalytics)
#include "tst_chatanalytics.moc"
