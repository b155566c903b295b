#include "harness/TestRegistry.h"
#include "core/Json.h"
#include "net/BasicResponse.h"
#include "tracker/TrackerFocusResponse.h"
#include "tracker/TrackerJobDetailResponse.h"
#include "tracker/TrackerJobsResponse.h"
#include "tracker/TrackerMoveStageResponse.h"
#include "tracker/TrackerNoteResponse.h"
#include "tracker/TrackerReminderAction.h"
#include "tracker/TrackerReminderResponse.h"
#include "tracker/TrackerStageFilter.h"
#include "tracker/TrackerSummaryResponse.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

namespace {

// A tracked job with exactly its five required members, then `extra` merged over it.
QByteArray wireJob(const QByteArray &extra = {})
{
    QJsonObject job{{"id", 7}, {"title", "Analyst"}, {"company_name", "Acme"}, {"company_id", 3}, {"job_url", "https://a.example/7"}};
    const QJsonObject more = QJsonDocument::fromJson("{" + extra + "}").object();
    for (auto it = more.begin(); it != more.end(); ++it) {
        if (it.value().isUndefined())
            job.remove(it.key());
        else
            job.insert(it.key(), it.value());
    }
    return QJsonDocument(job).toJson(QJsonDocument::Compact);
}

template<typename T>
bool decodes(const QByteArray &json)
{
    return Json::decode<T>(json).ok();
}

} // namespace

class TestTrackerWire : public QObject
{
    Q_OBJECT

private slots:
    void stages_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("apiValue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::newRow("all") << "all" << "all" << "All" << "tray.full";
        QTest::newRow("backlog") << "backlog" << "backlog" << "Backlog" << "clock";
        QTest::newRow("in progress") << "in_progress" << "backlog" << "Backlog" << "clock";
        QTest::newRow("applied") << "applied" << "applied" << "Applied" << "checkmark.circle";
        QTest::newRow("offers") << "offers" << "offers" << "Offers" << "star.circle";
        QTest::newRow("discarded") << "discarded" << "discarded" << "Discarded" << "xmark.circle";
    }
    void stages()
    {
        QFETCH(QString, raw);
        QFETCH(QString, apiValue);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        const auto stage = TrackerStageFilters::fromRawValue(raw);
        QVERIFY(stage);
        QCOMPARE(TrackerStageFilters::rawValue(*stage), raw);
        QCOMPARE(TrackerStageFilters::apiValue(*stage), apiValue);
        QCOMPARE(TrackerStageFilters::title(*stage), title);
        QCOMPARE(TrackerStageFilters::iconName(*stage), icon);
        QCOMPARE(TrackerStageFilters::encode(*stage), QJsonValue(apiValue));
    }

    void stageDecoding_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("decoded"); // raw value, or the error message
        QTest::newRow("in progress folds") << QJsonValue("in_progress") << "backlog";
        QTest::newRow("offers") << QJsonValue("offers") << "offers";
        QTest::newRow("title is not a word") << QJsonValue("Backlog") << "Unknown tracker stage: Backlog";
        QTest::newRow("empty") << QJsonValue("") << "Unknown tracker stage: ";
    }
    void stageDecoding()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, decoded);
        const auto stage = TrackerStageFilters::decode(value);
        QCOMPARE(stage.ok() ? TrackerStageFilters::rawValue(stage.value()) : stage.error().message, decoded);
    }

    void stageVocabulary()
    {
        QCOMPARE(TrackerStageFilters::allCases().size(), 5);
        QVERIFY(!TrackerStageFilters::allCases().contains(TrackerStageFilter::InProgress));
        QVERIFY(TrackerStageFilter::InProgress != TrackerStageFilter::Backlog);
        QVERIFY(!TrackerReminderActions::fromRawValue(u"Done"));
        QVERIFY(!TrackerReminderActions::fromRawValue(u"snoozed"));
        QCOMPARE(TrackerReminderActions::fromRawValue(u"snooze"), std::optional(TrackerReminderAction::Snooze));
    }

    // Tracked jobs are strict: a required member missing, null or mistyped, or an optional
    // one mistyped, fails the job and with it the page.
    void jobMembers_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("required only") << QByteArray() << true;
        QTest::newRow("missing job url") << QByteArray(R"("job_url":null)") << false;
        QTest::newRow("title as number") << QByteArray(R"("title":5)") << false;
        QTest::newRow("id as digits") << QByteArray(R"("id":"7")") << false;
        QTest::newRow("company id missing") << QByteArray(R"("company_id":null)") << false;
        QTest::newRow("flag as number") << QByteArray(R"("has_due_reminder":1)") << false;
        QTest::newRow("flag null") << QByteArray(R"("has_due_reminder":null)") << true;
        QTest::newRow("optional text as number") << QByteArray(R"("location":4)") << false;
        QTest::newRow("unknown stage and status kept") << QByteArray(R"("tracker_stage":"in_progress","user_status":"pondering")") << true;
        QTest::newRow("empty availability") << QByteArray(R"("availability":{})") << true;
        QTest::newRow("availability as text") << QByteArray(R"("availability":"active")") << false;
        QTest::newRow("unknown keys ignored") << QByteArray(R"("surprise":[1,2])") << true;
    }
    void jobMembers()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, decodes);
        const QByteArray page = R"({"success":true,"jobs":[)" + wireJob(extra) + "]}";
        QCOMPARE(::decodes<TrackerJobsResponse>(page), decodes);
        QCOMPARE(::decodes<TrackerJobDetailResponse>(R"({"success":true,"job":)" + wireJob(extra) + "}"), decodes);
    }

    void jobKeys()
    {
        const auto job = Json::decode<TrackerJob>(wireJob(R"("isPM":true,"is_strategy_ops":false,"is_partnership":true)"));
        QVERIFY(job.ok());
        QCOMPARE(job.value().isPM, std::optional(true));
        QCOMPARE(job.value().isStrategyOps, std::optional(false));
        QCOMPARE(job.value().isPartnership, std::optional(true));
        // "is_pm" becomes "isPm", which is not the field's name.
        QVERIFY(!Json::decode<TrackerJob>(wireJob(R"("is_pm":true)")).value().isPM);
        QCOMPARE(job.value().toJson().keys().size(), 8);
        const auto bare = Json::decode<TrackerJob>(wireJob());
        QCOMPARE(bare.value().toJson().keys(), (QStringList{"companyId", "companyName", "id", "jobUrl", "title"}));
    }

    void pageShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<int>("jobs"); // -1: absent
        QTest::newRow("success only") << QByteArray(R"({"success":true})") << true << -1;
        QTest::newRow("jobs null") << QByteArray(R"({"success":true,"jobs":null})") << true << -1;
        QTest::newRow("jobs empty") << QByteArray(R"({"success":true,"jobs":[],"has_more":false,"total":0})") << true << 0;
        QTest::newRow("no success") << QByteArray(R"({"jobs":[]})") << false << -1;
        QTest::newRow("one bad job fails all") << QByteArray(R"({"success":true,"jobs":[)" + wireJob() + "," + wireJob(R"("job_url":null)") + "]}") << false << -1;
    }
    void pageShapes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(int, jobs);
        const auto page = Json::decode<TrackerJobsResponse>(json);
        QCOMPARE(page.ok(), decodes);
        if (decodes)
            QCOMPARE(page.value().jobs ? int(page.value().jobs->size()) : -1, jobs);
    }

    void logoDomain_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("domain");
        QTest::newRow("name with ampersand") << QByteArray(R"("company_name":"Acme & Sons Ltd.")") << "acmesonsltd..com";
        QTest::newRow("plain name") << QByteArray(R"("company_name":"Northwind Traders")") << "northwindtraders.com";
        QTest::newRow("domain as sent") << QByteArray(R"("company_domain":"Example.org")") << "Example.org";
        QTest::newRow("empty domain") << QByteArray(R"("company_domain":"")") << "";
        QTest::newRow("A & B") << QByteArray(R"("company_name":"A & B")") << "ab.com";
    }
    void logoDomain()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, domain);
        const TrackerJob job = Json::decode<TrackerJob>(wireJob(extra)).value();
        QCOMPARE(job.logoDomain(), domain);
        const auto url = job.companyLogoURL();
        QVERIFY(url);
        QCOMPARE(url->path(), QStringLiteral("/faviconV2"));
        QCOMPARE(QUrlQuery(*url).queryItemValue("url", QUrl::FullyDecoded), "http://" + domain);
        QCOMPARE(QUrlQuery(*url).queryItemValue("size"), QStringLiteral("128"));
    }

    void summaryAndFocus_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("summary"); // decode as summary, else as focus
        QTest::addColumn<bool>("decodes");
        const QByteArray stages = R"("stages":{"backlog":1,"in_progress":2,"applied":3,"discarded":4,"total_tracked":10})";
        QTest::newRow("summary null") << QByteArray(R"({"success":true,"summary":null})") << true << true;
        QTest::newRow("summary empty") << QByteArray(R"({"success":true,"summary":{}})") << true << true;
        QTest::newRow("stages without offers") << QByteArray(R"({"success":true,"summary":{)" + stages + "}}") << true << true;
        QTest::newRow("stages without total") << QByteArray(R"({"success":true,"summary":{"stages":{"backlog":1,"inProgress":2,"applied":3,"discarded":4}}})") << true << false;
        QTest::newRow("reminders without overdue") << QByteArray(R"({"success":true,"summary":{"reminders":{"pending":1,"due":2}}})") << true << false;
        QTest::newRow("reminders due null") << QByteArray(R"({"success":true,"summary":{"reminders":{"pending":1,"due":null,"overdue":0}}})") << true << false;
        QTest::newRow("stale counts") << QByteArray(R"({"success":true,"summary":{"stale":{"in_progress":1,"backlog":2},"auto_apply_action_required":3}})") << true << true;
        QTest::newRow("focus items null") << QByteArray(R"({"success":true,"items":null})") << false << true;
        QTest::newRow("focus item without job") << QByteArray(R"({"success":true,"items":[{"type":"stale","priority":1,"reason":"r"}]})") << false << false;
        QTest::newRow("focus job without company") << QByteArray(R"({"success":true,"items":[{"type":"stale","priority":1,"reason":"r","job":{"id":1,"title":"t"}}]})") << false << false;
        QTest::newRow("focus item unknown type") << QByteArray(R"({"success":true,"items":[{"type":"wave","priority":1,"reason":"r","job":{"id":1,"title":"t","company_name":"c"},"reminder":null}]})") << false << true;
    }
    void summaryAndFocus()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, summary);
        QFETCH(bool, decodes);
        QCOMPARE(summary ? ::decodes<TrackerSummaryResponse>(json) : ::decodes<TrackerFocusResponse>(json), decodes);
    }

    void focusIdentity_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("id");
        QTest::newRow("reminder") << QByteArray(R"({"type":"reminder_due","priority":1,"reason":"r","timestamp":"T","job":{"id":42,"title":"t","companyName":"c"},"reminder":{"id":7,"due_at":"D"}})") << "reminder_due-42-7-T";
        QTest::newRow("no reminder or time") << QByteArray(R"({"type":"stale","priority":1,"reason":"r","job":{"id":42,"title":"t","companyName":"c"}})") << "stale-42--1-none";
        QTest::newRow("null reminder") << QByteArray(R"({"type":"stale","priority":1,"reason":"r","job":{"id":42,"title":"t","companyName":"c"},"reminder":null})") << "stale-42--1-none";
    }
    void focusIdentity()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, id);
        const auto decoded = Json::decode<TrackerFocusItem>(item);
        QVERIFY(decoded.ok());
        QCOMPARE(decoded.value().id(), id);
    }

    // Notes, reminders and the write replies are strict, however deep the bad member sits.
    void writeReplies_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("note reply success only") << QByteArray(R"({"success":true})") << "note" << true;
        QTest::newRow("note id as digits") << QByteArray(R"({"success":true,"note":{"id":"3","note_text":"x"}})") << "note" << false;
        QTest::newRow("note without dates") << QByteArray(R"({"success":true,"note":{"id":3,"noteText":"x"}})") << "note" << true;
        QTest::newRow("note text missing") << QByteArray(R"({"success":true,"note":{"id":3}})") << "note" << false;
        QTest::newRow("note as text") << QByteArray(R"({"success":true,"note":"x"})") << "note" << false;
        QTest::newRow("reminder status null") << QByteArray(R"({"success":true,"reminder":{"id":1,"status":null}})") << "reminder" << false;
        QTest::newRow("reminder title null") << QByteArray(R"({"success":true,"reminder":{"id":1,"status":"pending","title":null}})") << "reminder" << true;
        QTest::newRow("reminder due as number") << QByteArray(R"({"success":true,"reminder":{"id":1,"status":"pending","due_at":5}})") << "reminder" << false;
        QTest::newRow("move stage minimal") << QByteArray(R"({"success":true,"tracker_stage":"applied"})") << "move" << true;
        QTest::newRow("move stage odd status") << QByteArray(R"({"success":true,"status":false})") << "move" << false;
        QTest::newRow("move stage without success") << QByteArray(R"({"trackerStage":"applied"})") << "move" << false;
        QTest::newRow("failure with error") << QByteArray(R"({"success":false,"error":"nope"})") << "move" << true;
        QTest::newRow("detail failure") << QByteArray(R"({"success":false,"error":"gone"})") << "detail" << true;
        QTest::newRow("detail notes empty, reminders null") << QByteArray(R"({"success":true,"notes":[],"reminders":null})") << "detail" << true;
        QTest::newRow("detail bad note") << QByteArray(R"({"success":true,"notes":[{"id":1,"noteText":"a"},{"id":2}]})") << "detail" << false;
        QTest::newRow("detail bad reminder") << QByteArray(R"({"success":true,"reminders":[{"id":1}]})") << "detail" << false;
        QTest::newRow("detail job without company id") << QByteArray(R"({"success":true,"job":)" + wireJob(R"("company_id":null)") + "}") << "detail" << false;
    }
    void writeReplies()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, record);
        QFETCH(bool, decodes);
        bool decoded = false;
        if (record == u"note")
            decoded = ::decodes<TrackerNoteResponse>(json);
        else if (record == u"reminder")
            decoded = ::decodes<TrackerReminderResponse>(json);
        else if (record == u"move")
            decoded = ::decodes<TrackerMoveStageResponse>(json);
        else
            decoded = ::decodes<TrackerJobDetailResponse>(json);
        QCOMPARE(decoded, decodes);
    }

    void encodingLeavesAbsentKeysOut()
    {
        const TrackerNote note{3, QStringLiteral("x"), std::nullopt, QStringLiteral("U")};
        QCOMPARE(note.toJson(), (QJsonObject{{"id", 3}, {"noteText", "x"}, {"updatedAt", "U"}}));
        const auto detail = Json::decode<TrackerJobDetailResponse>(
            QByteArray(R"({"success":true,"notes":[{"id":1,"note_text":"a"}],"reminders":[{"id":2,"status":"done"}]})"));
        const QJsonObject written = detail.value().toJson();
        QCOMPARE(written.value("notes").toArray().first().toObject(), (QJsonObject{{"id", 1}, {"noteText", "a"}}));
        QVERIFY(!written.contains("job"));
        QVERIFY(TrackerJobDetailResponse::fromJson(written));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestTrackerWire)
#include "tst_trackerwire.moc"
