/*
 * Feeds stored chat messages, written as JSON, through HistoryReplay::hydrate and compares the
 * resulting timeline with short texts. Each data row pairs the JSON with the expected items:
 * messagesOf decodes the one side, and describe flattens hydrate's result to match the other. The
 * texts begin with the item's id, which for tool runs and job cards holds the message id and the
 * block's index, so wrong numbering fails a row just as wrong content does.
 */
#include "chat/AutoContext.h"
#include "chat/HistoryReplay.h"
#include "harness/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Stored messages back into timeline items, over the loose shapes the server keeps.

namespace {

QList<ChatPersistedMessage> messagesOf(const QByteArray &json)
{
    QList<ChatPersistedMessage> out;
    // Entries that fromJson refuses are left out silently, and text that is not valid JSON reads
    // as an empty array. The check at the start of hydrate's test body guards against a row
    // passing for that reason.
    for (const QJsonValue &value : QJsonDocument::fromJson(json).array())
        if (auto message = ChatPersistedMessage::fromJson(value.toObject()))
            out.append(*message);
    return out;
}

// A JSON text holding `inner` as a string, to stand where "@" stands in `outer`.
QByteArray withNested(QByteArray outer, const QByteArray &inner)
{
    // Wrapping the text in a one-element array lets QJsonDocument do the quoting and escaping;
    // cutting off the first and last byte then leaves the bare string. For example, {"a":1}
    // becomes ["{\"a\":1}"] and then "{\"a\":1}".
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromUtf8(inner)}).toJson(QJsonDocument::Compact);
    // Every "@" in outer is replaced, so a row's JSON must hold one just where the nested text
    // belongs.
    return outer.replace("@", array.mid(1, array.size() - 2));
}

QString optionalText(const std::optional<QString> &text)
{
    return text.value_or(u"-"_qs);
}

// Items as short texts: "u_1:text", "a_2:text", "plan_2:c:one,s:two",
// "tool_3_2:toolId|name|ok|summary", "jc_…:jobId|title|company|region|fit".
QStringList describe(const QList<ChatTimelineItem> &items)
{
    QStringList out;
    // An item of none of the kinds below still adds its id and a colon, so an unexpected item
    // shows up as a mismatch instead of vanishing.
    for (const ChatTimelineItem &item : items) {
        QString text;
        if (const auto *user = item.as<ChatTimelineItem::UserMessage>()) {
            text = user->text;
        } else if (const auto *reply = item.as<ChatTimelineItem::AssistantMessage>()) {
            // The mark appears in no expected text, so a replayed reply must be neither streaming
            // nor set to animate.
            text = reply->text + (reply->streaming || reply->animateText ? u" (live)"_qs : QString());
        } else if (const auto *plan = item.as<ChatTimelineItem::PlanChecklist>()) {
            QStringList steps;
            // Statuses other than Skipped all print as "c".
            for (const PlanStep &step : plan->steps)
                steps.append((step.status == PlanStepStatus::Skipped ? u"s:"_qs : u"c:"_qs) + step.text);
            text = steps.join(u',');
        } else if (const auto *tool = item.as<ChatTimelineItem::ToolRun>()) {
            const QString ok = tool->succeeded ? (*tool->succeeded ? u"true"_qs : u"false"_qs) : u"-"_qs;
            text = QStringList{tool->toolId, tool->name, ok, optionalText(tool->summary)}.join(u'|');
        } else if (const auto *card = item.as<JobCardEvent>()) {
            text = QStringList{QString::number(card->jobId), card->title, card->company, optionalText(card->region),
                               card->fitScore ? QString::number(*card->fitScore) : u"-"_qs}
                       .join(u'|');
        }
        out.append(item.id + u':' + text);
    }
    return out;
}

} // namespace

class TestHistoryReplay : public QObject
{
    Q_OBJECT
private slots:
    void hydrate_data()
    {
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<QStringList>("items");
        const auto row = [](const char *name, const QByteArray &json, const QStringList &items) {
            QTest::newRow(name) << json << items;
        };
        row("nothing", "[]", {});
        row("absent content", R"([{"id":1,"role":"user"}])", {});
        row("padded user text", R"([{"id":7,"role":"user","content":{"text":"  hello  "}}])", {u"u_7:hello"_qs});
        row("user preamble stripped",
            QJsonDocument(QJsonArray{QJsonObject{{"id", 2}, {"role", "user"},
                                                 {"content", AutoContext::jobPreamble(5) + u"\n\nIs it remote?"_qs}}})
                .toJson(),
            {u"u_2:Is it remote?"_qs});
        // Stripping the preamble would leave no text here, so the message keeps it, without the
        // trailing blank lines.
        row("user preamble alone kept",
            QJsonDocument(QJsonArray{QJsonObject{{"id", 3}, {"role", "user"}, {"content", AutoContext::jobPreamble(5) + u"\n\n"_qs}}})
                .toJson(),
            {u"u_3:"_qs + AutoContext::jobPreamble(5)});
        // The plan comes first although "text" stands before it in the JSON. A step may be a bare
        // string or an object with "label" or "title", and the pending step is not shown as
        // skipped.
        row("plan before text",
            R"([{"id":3,"role":"assistant","content":{"text":"Done","plan":{"steps":["one",{"label":"two","status":"pending"},{"title":"three","status":"skipped"}]}}}])",
            {u"plan_3:c:one,c:two,s:three"_qs, u"a_3:Done"_qs});
        // The tool use makes no item of its own; it lends its name to the result, whose index 2
        // goes into the id. The summary inside the JSON string is not picked up, unlike the one in
        // a plain object in the next row.
        row("text block, tool use and result",
            withNested(R"([{"id":4,"role":"assistant","content":[{"type":"text","text":"Looking"},{"type":"tool_use","id":"t1","name":"search_jobs"},{"type":"tool_result","tool_use_id":"t1","status":"success","content":@}]}])",
                       R"({"summary":"2 found"})"),
            {u"a_4:Looking"_qs, u"t1|search_jobs|true|-"_qs.prepend(u"tool_4_2:"_qs)});
        // Names are remembered across messages: message 5 ties "x" to get_company, and the result
        // in message 6 looks it up. The camel-case toolUse and toolUseId spellings are read too.
        row("tool named by an earlier message",
            R"([{"id":5,"role":"assistant","content":[{"toolUse":{"toolUseId":"x","name":"get_company"}}]},
                {"id":6,"role":"tool","content":[{"tool_result":{"toolUseId":"x","content":{"summary":"Acme"}}}]}])",
            {u"tool_6_0:x|get_company|-|Acme"_qs});
        // Names are known just from what came before. The use in message 9 is too late for the
        // result in message 8, and it adds no item either.
        row("tool named only later is unknown",
            R"([{"id":8,"role":"tool","content":[{"type":"tool_result","tool_use_id":"y"}]},
                {"id":9,"role":"assistant","content":[{"type":"tool_use","id":"y","name":"search_jobs"}]}])",
            {u"tool_8_0:y|unknown|-|-"_qs});
        row("message tool name wins",
            R"([{"id":10,"role":"tool","tool_name":"recommend_jobs_for_me","content":[{"type":"tool_result","tool_use_id":"z"}]}])",
            {u"tool_10_0:z|recommend_jobs_for_me|-|-"_qs});
        row("no id gives tool-use_<msg>_2",
            R"([{"id":11,"role":"tool","content":["a","b",{"type":"tool_result","content":[{"error":"boom"}]}]}])",
            {u"tool_11_2:tool-use_11_2|unknown|-|boom"_qs});
        row("error result without cards",
            R"([{"id":12,"role":"tool","tool_name":"search_jobs","content":[{"type":"tool_result","status":"error","content":{"jobs":[{"id":1,"title":"T","company":"C"}]}}]}])",
            {u"tool_12_0:tool-use_12_0|search_jobs|false|-"_qs});
        // The jobs are the same as in the row above, but just an error status holds cards back; an
        // absent one leaves success unset. The card id is made of message 13, block 0, job 1 and
        // card position 0.
        row("result without status gives cards",
            R"([{"id":13,"role":"tool","tool_name":"search_jobs","content":[{"type":"tool_result","content":{"jobs":[{"id":1,"title":"T","company":"C"}]}}]}])",
            {u"tool_13_0:tool-use_13_0|search_jobs|-|-"_qs, u"jc_13_0_1_0:1|T|C|-|-"_qs});
        // Of four jobs two remain: id 4 has no company and the second 3 is a repeat. The last
        // number in a card id counts the cards kept, so job 5 gets 1 and not 3. Four regions show
        // as the first two and "+2 more".
        row("jobs inside data inside a JSON string, repeated once",
            withNested(R"([{"id":14,"role":"tool","tool_name":"semantic_search_jobs","content":[{"type":"tool_result","content":@}]}])",
                       R"({"data":{"jobs":[{"job_id":3,"job_title":"A","company_name":"X"},{"id":4,"title":"no company"},{"jobId":3,"title":"again","company":"X"},{"id":5,"title":"B","company":"Y","regions":["A","B","C","D"]}]}})"),
            {u"tool_14_0:tool-use_14_0|semantic_search_jobs|-|-"_qs, u"jc_14_0_3_0:3|A|X|-|-"_qs,
             u"jc_14_0_5_1:5|B|Y|A, B +2 more|-"_qs});
        // A single job may sit directly under "data", with its company as an object. Two regions
        // are listed in full, and the fit score is read from text.
        row("get_job with data and company object",
            R"([{"id":15,"role":"tool","tool_name":"get_job","content":[{"type":"tool_result","content":{"data":{"id":9,"job_title":"PM","company":{"name":"Acme"},"regions":["NY","SF"],"fit_score":"0.75"}}}]}])",
            {u"tool_15_0:tool-use_15_0|get_job|-|-"_qs, u"jc_15_0_9_0:9|PM|Acme|NY, SF|0.75"_qs});
        // The text "12" is read as an id, and the unreadable fit score is dropped while its card
        // stays. The unreadable jobId "x" drops the second job, without falling back to its id 13.
        row("jobId text 12 and text x",
            R"([{"id":16,"role":"tool","tool_name":"search_jobs","content":[{"type":"tool_result","content":{"jobs":[{"jobId":"12","title":"T","company":"C","fitScore":"high"},{"jobId":"x","id":13,"title":"U","company":"C"}]}}]}])",
            {u"tool_16_0:tool-use_16_0|search_jobs|-|-"_qs, u"jc_16_0_12_0:12|T|C|-|-"_qs});
        row("other tools give no cards",
            R"([{"id":17,"role":"tool","tool_name":"get_company","content":[{"type":"tool_result","content":{"jobs":[{"id":1,"title":"T","company":"C"}]}}]}])",
            {u"tool_17_0:tool-use_17_0|get_company|-|-"_qs});
        row("role words are exact",
            R"([{"id":18,"role":"User","content":"hi"},{"id":19,"role":"ASSISTANT","content":"yo"}])", {});
    }
    void hydrate()
    {
        QFETCH(QByteArray, messages);
        QFETCH(QStringList, items);
        const QList<ChatPersistedMessage> parsed = messagesOf(messages);
        // Several rows expect no items, and they would pass on mistyped JSON too. At least one
        // message must therefore have been decoded, except in the row that is empty on purpose.
        QVERIFY(!parsed.isEmpty() || messages == "[]");
        QCOMPARE(describe(HistoryReplay::hydrate(parsed)), items);
    }
};

PELLORA_TEST_APPLESS_MAIN(TestHistoryReplay)
#include "tst_historyreplay.moc"
