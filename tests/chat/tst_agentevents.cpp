/*
 * Checks how a frame, given as an event name and a JSON payload, becomes a typed agent event or
 * nothing. The decode table covers the choice of event type, the strictness of the fields and the
 * words that are refused, while fullRecords reads nested objects and lists out of larger payloads.
 * The last two tests cover the session metadata, which has a decoder of its own, and the error
 * code vocabulary, which has to map to words and back. The tests share no state, so their order
 * doesn't matter.
 */
#include "ChatTestSupport.h"
#include "chat/AgentEvent.h"
#include "chat/ChatStreamItem.h"
#include "harness/TestRegistry.h"

#include <QTest>

// Frames to agent events: the payload's own "type" wins, every record is read strictly,
// and an unknown word drops the frame (except an error code, which becomes unknown).

using Event = std::optional<AgentEvent>;
// Lets addColumn and QFETCH carry the optional event through a data table.
Q_DECLARE_METATYPE(Event)

namespace {

// Builds the expected card from the three fields that the shortest accepted payload has. The rest
// keep their defaults, which is what a missing or null optional field has to decode to.
AgentEvent jobCard(qint64 id, const QString &title, const QString &company)
{
    JobCardEvent card;
    card.jobId = id;
    card.title = title;
    card.company = company;
    return AgentEvent{card};
}

} // namespace

// QTest runs the private slots by name, and a slot ending in _data fills the table for the slot of
// the same name without that ending. Renaming one of a pair without the other leaves the test
// without its rows.
class TestAgentEvents : public QObject
{
    Q_OBJECT
private slots:
    // Payloads are wrapped in QByteArray because QTest stores a bare literal as a QString, which
    // wouldn't match the column's type. The names are bare literals for the same reason: their
    // column is a QString.
    void decode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<Event>("expected");
        // An empty optional stands for a dropped frame.
        const Event none;
        QTest::newRow("status") << "status" << QByteArray(R"({"phase":"thinking"})")
                                << Event(AgentEvent{AgentEvent::Status{AgentPhase::Thinking}});
        QTest::newRow("unknown phase") << "status" << QByteArray(R"({"phase":"idle"})") << none;
        QTest::newRow("type over message") << "message" << QByteArray(R"({"type":"delta","text":"hello"})")
                                           << Event(AgentEvent{AgentEvent::Delta{"hello"}});
        // The name "message" is no event by itself, so without a type in the payload there is
        // nothing to decode it as.
        QTest::newRow("message without type") << "message" << QByteArray(R"({"text":"hello"})") << none;
        // If the frame name won here, the payload would be read as a status without a phase and
        // dropped, so getting a Delta proves which one decides.
        QTest::newRow("type over frame name") << "status" << QByteArray(R"({"type":"delta","text":"x"})")
                                              << Event(AgentEvent{AgentEvent::Delta{"x"}});
        // A type that is empty, null or not a string counts as missing, and the frame name decides
        // instead. These three rows must not drop the frame.
        QTest::newRow("empty type falls back") << "delta" << QByteArray(R"({"type":"","text":"x"})")
                                               << Event(AgentEvent{AgentEvent::Delta{"x"}});
        QTest::newRow("null type falls back") << "delta" << QByteArray(R"({"type":null,"text":"x"})")
                                              << Event(AgentEvent{AgentEvent::Delta{"x"}});
        QTest::newRow("number type falls back") << "delta" << QByteArray(R"({"type":5,"text":"x"})")
                                                << Event(AgentEvent{AgentEvent::Delta{"x"}});
        // Session metadata is no agent event, so this name yields nothing here. A usable type in
        // the payload still overrides it, as the next row shows.
        QTest::newRow("meta names nothing") << "meta" << QByteArray(R"({"session_id":1})") << none;
        QTest::newRow("meta with a type") << "meta" << QByteArray(R"({"type":"delta","text":"x"})")
                                          << Event(AgentEvent{AgentEvent::Delta{"x"}});
        QTest::newRow("names are case-sensitive") << "Delta" << QByteArray(R"({"text":"x"})") << none;
        QTest::newRow("DELTA") << "DELTA" << QByteArray(R"({"text":"x"})") << none;
        QTest::newRow("client code") << "error" << QByteArray(R"({"code":"client_network","message":"m"})")
                                     << Event(AgentEvent{AgentEvent::Error{AgentErrorCode::Network, "m"}});
        QTest::newRow("unknown code") << "error" << QByteArray(R"({"code":"some_new_code","message":"m"})")
                                      << Event(AgentEvent{AgentEvent::Error{AgentErrorCode::Unknown, "m"}});
        // Tolerance ends at the code: an error may carry a word nobody knows, but it may not lack
        // its message.
        QTest::newRow("error without message") << "error" << QByteArray(R"({"code":"aborted"})") << none;
        QTest::newRow("unknown notice") << "safety_notice" << QByteArray(R"({"code":"other","message":"m"})") << none;
        QTest::newRow("notice") << "safety_notice" << QByteArray(R"({"code":"secret_redacted","message":"m"})")
                                << Event(AgentEvent{AgentEvent::SafetyNotice{SafetyNoticeCode::SecretRedacted, "m"}});
        // The extra key "x" is ignored, so a server can add fields without breaking the card.
        QTest::newRow("minimal job card") << "job_card"
                                          << QByteArray(R"({"job_id":12,"title":"PM","company":"Acme","x":1})")
                                          << Event(jobCard(12, "PM", "Acme"));
        // Numbers are not coerced. The text "12" is refused although it would parse, and 12.5 is
        // refused rather than cut to 12.
        QTest::newRow("job id as text") << "job_card" << QByteArray(R"({"job_id":"12","title":"PM","company":"A"})")
                                        << none;
        QTest::newRow("fractional job id") << "job_card" << QByteArray(R"({"job_id":12.5,"title":"PM","company":"A"})")
                                           << none;
        // Null in an optional field means the same as leaving it out, so the expected card equals
        // the minimal one.
        QTest::newRow("null fit score") << "job_card"
                                        << QByteArray(R"({"job_id":12,"title":"PM","company":"Acme","fit_score":null})")
                                        << Event(jobCard(12, "PM", "Acme"));
        QTest::newRow("camelCase keys") << "job_card" << QByteArray(R"({"jobId":12,"title":"PM","company":"Acme"})")
                                        << Event(jobCard(12, "PM", "Acme"));
        // An optional field that is present with the wrong element type drops the whole card, not
        // just the field.
        QTest::newRow("badges of numbers") << "job_card"
                                           << QByteArray(R"({"job_id":1,"title":"t","company":"c","badges":[1]})")
                                           << none;
        // An empty object is a valid usage record with nothing filled in, whereas zero bytes or
        // text that isn't JSON is no record at all.
        QTest::newRow("empty usage") << "usage" << QByteArray("{}") << Event(AgentEvent{UsageEvent{}});
        QTest::newRow("usage without payload") << "usage" << QByteArray() << none;
        QTest::newRow("usage not JSON") << "usage" << QByteArray("nope") << none;
        QTest::newRow("empty done") << "done" << QByteArray("{}") << Event(AgentEvent{DoneEvent{}});
        QTest::newRow("tool end without summary") << "tool_end"
                                                  << QByteArray(R"({"tool_id":"t","name":"n","ok":true})") << none;
        // The preview object is there, but the record is refused because the summary inside it is
        // required.
        QTest::newRow("preview without summary")
            << "requires_confirmation"
            << QByteArray(R"({"tool_id":"t","tool_name":"n","action_id":"a","expires_at":"e","preview":{}})") << none;
        // The index is checked for being a whole number, not for its range, so -1 passes through
        // and code that uses it as a position can't rely on it being valid.
        QTest::newRow("negative plan index") << "plan_step" << QByteArray(R"({"index":-1,"status":"started"})")
                                             << Event(AgentEvent{AgentEvent::PlanStepUpdate{-1, PlanStepStatus::Started}});
        QTest::newRow("unknown step status") << "plan_step" << QByteArray(R"({"index":0,"status":"later"})") << none;
        QTest::newRow("array payload") << "delta" << QByteArray(R"(["x"])") << none;
    }
    void decode()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, payload);
        QFETCH(Event, expected);
        QCOMPARE(AgentEvent::decode(name, payload), expected);
    }

    void fullRecords()
    {
        const auto confirmation = AgentEvent::decode(
            "requires_confirmation",
            R"({"tool_id":"t1","tool_name":"favorite_company","action_id":"a-1","expires_at":"2026-01-01T00:00:00Z",)"
            R"("preview":{"human_summary":"Star Acme","company_id":9,"is_favorite":true}})");
        // QVERIFY returns from the test on failure, so the dereferences below are not reached with
        // an empty optional or a null pointer.
        QVERIFY(confirmation);
        const auto *request = confirmation->as<RequiresConfirmationEvent>();
        QVERIFY(request);
        QCOMPARE(request->preview.humanSummary, QStringLiteral("Star Acme"));
        QCOMPARE(request->preview.companyId, std::optional<qint64>(9));
        QCOMPARE(request->preview.isFavorite, std::optional(true));

        const auto end = AgentEvent::decode(
            "tool_end", R"({"tool_id":"t","name":"n","ok":false,"summary":"s","latency_ms":5,"citation_ids":[1,2]})");
        QVERIFY(end);
        // The expected list is wrapped in an optional because an absent list and an empty one are
        // different results.
        QCOMPARE(end->as<ToolEndEvent>()->citationIds, std::optional(QList<qint64>{1, 2}));
        QCOMPARE(end->as<ToolEndEvent>()->ok, false);
    }

    // The new-session flag stays unknown in the decoded metadata when the payload lacks it, and
    // becomes false once the metadata is turned into a stream item. The session id is required: a
    // payload with just the flag decodes to nothing.
    void meta()
    {
        QCOMPARE(ChatStreamMeta::decode(R"({"session_id":5})"), std::optional(ChatStreamMeta{5, std::nullopt}));
        QCOMPARE(ChatStreamItem::meta(ChatStreamMeta{5, std::nullopt}),
                 (ChatStreamItem{ChatStreamItem::Meta{5, false}}));
        QCOMPARE(ChatStreamMeta::decode(R"({"sessionId":5,"isNewSession":true})"),
                 std::optional(ChatStreamMeta{5, true}));
        QCOMPARE(ChatStreamMeta::decode(R"({"is_new_session":true})"), std::nullopt);
    }

    void errorCodes()
    {
        const QList<AgentErrorCode> all = AgentVocabulary::allErrorCodes();
        // The size, the first and the last entry pin the list, so adding or moving a code means
        // changing this test too.
        QCOMPARE(all.size(), 14);
        QCOMPARE(all.first(), AgentErrorCode::DeniedByGuard);
        QCOMPARE(all.last(), AgentErrorCode::Unknown);
        QCOMPARE(AgentVocabulary::agentErrorCode(u"unknown"), std::optional(AgentErrorCode::Unknown));
        // The enum has a Forbidden member, but this word doesn't parse to it. The lookup returns
        // nothing for words it doesn't know; turning those into Unknown is done when an error
        // event is decoded, as the "unknown code" row shows.
        QCOMPARE(AgentVocabulary::agentErrorCode(u"forbidden"), std::nullopt);
        // A code whose word doesn't parse back to it would fail here, which also rules out two
        // codes sharing one word.
        for (AgentErrorCode code : all)
            QCOMPARE(AgentVocabulary::agentErrorCode(AgentVocabulary::rawValue(code)), std::optional(code));
    }
};

PELLORA_TEST_APPLESS_MAIN(TestAgentEvents)
#include "tst_agentevents.moc"
