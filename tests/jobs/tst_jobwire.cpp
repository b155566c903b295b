/*
 * Checks how job replies decode from JSON into typed records, and where a bad value is tolerated
 * or fails the whole reply. JSON text, written inline or read from fixture files, goes through the
 * decoders, and the slots inspect the result. Feed jobs and recommendations are dropped one at a
 * time, a bad nested record empties its own field on the card, and the count, detail, status and
 * role-seek replies are stricter. The slots share no state, only the two helpers that load a
 * fixture and decode a single card.
 */
#include "harness/TestRegistry.h"
#include "jobs/JobDetailResponse.h"
#include "jobs/JobStatusResponse.h"
#include "jobs/JobsCountResponse.h"
#include "jobs/JobsResponse.h"
#include "jobs/RoleSeekCountsResponse.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

// Reads a whole fixture into memory. A missing file ends the process through qFatal, because
// QVERIFY returns without a value and so cannot be used in a function that returns one.
QByteArray fixture(const char *name)
{
    // MODELS_FIXTURES_DIR has to be a string literal, since it is joined to the slash at compile
    // time.
    QFile file(QStringLiteral(MODELS_FIXTURES_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// Decodes one card that is expected to be valid and aborts with its JSON otherwise. Checks that
// expect a refusal call Json::decode themselves, because this helper would end the run.
APIJobPosting card(const QByteArray &json)
{
    auto decoded = Json::decode<APIJobPosting>(json);
    if (!decoded)
        qFatal("card did not decode: %s", json.constData());
    return decoded.value();
}

} // namespace

// The tables keep absent apart from empty: an empty optional or -1 stands for a missing value, and
// 0 for a list that is present without entries.
class TestJobWire : public QObject
{
    Q_OBJECT
private slots:
    void feedPageDropsMalformedJobButKeepsServerRowCount()
    {
        const auto page = Json::decode<JobsResponse>(fixture("feed_page.json"));
        QVERIFY(page.ok());
        const JobsResponse &p = page.value();
        // receivedJobCount counts the entries as sent, before bad ones are dropped: three arrive,
        // and the two with ids 101 and 103 remain in their order.
        QCOMPARE(p.receivedJobCount, 3);
        // jobs is optional, so its presence is checked before it is dereferenced below.
        QVERIFY(p.jobs);
        QCOMPARE(p.jobs->size(), 2);
        QCOMPARE(p.jobs->at(0).id, 101);
        QCOMPARE(p.jobs->at(1).id, 103);
        QCOMPARE(p.total, 240);
        QCOMPARE(p.hasMore, true);
        QCOMPARE(p.success, true);
    }

    void feedCardReadsSnakeCaseKeysAndNestedRecords()
    {
        // The card is copied out, so it outlives the temporary decode result it comes from.
        const APIJobPosting job = Json::decode<JobsResponse>(fixture("feed_page.json")).value().jobs->at(0);
        QCOMPARE(job.externalId, u"gh-4471");
        // The wire decoding resolves one level per pass; the job record resolves the rest.
        QCOMPARE(job.title, u"Senior Product Manager, Payments & Risk");
        QCOMPARE(job.companyName, u"Smith & Jones");
        QCOMPARE(job.location, u"placeSan Francisco, CA; +2 more");
        QCOMPARE(job.isPmRole, true);
        QCOMPARE(job.isNew, true);
        // The card keeps the status as the server's text; folding applying into check later is not
        // part of decoding it.
        QCOMPARE(job.userStatus, u"applying");
        QCOMPARE(job.sourceDateMeta->original->calendarDay, u"2024-03-05");
        QVERIFY(!job.sourceDateMeta->repost);
        // The surrounding spaces are part of the expected value: the reference is not trimmed.
        QCOMPARE(job.sourceReference->value, u" R-2231 ");
        QCOMPARE(job.dimensionScores->first().weightedScore, 1.8);
        QCOMPARE(job.salaryRange->max, 220000);
        QCOMPARE(job.company->name, u"Smith &amp; Jones"); // the block's name is kept as sent
        QCOMPARE(job.company->valuationMillions, 850.0);
    }

    void feedCardFallsBackOnWrongTypes()
    {
        // Index 1 is the card with id 103, since the malformed entry no longer takes a place in
        // the list.
        const APIJobPosting job = Json::decode<JobsResponse>(fixture("feed_page.json")).value().jobs->at(1);
        QCOMPARE(job.title, u"Untitled role");
        QCOMPARE(job.companyName, u"Acme & Co.");
        // Bad values fall back by field type: these two strings become empty, companyId becomes 0,
        // and the optional fields below become absent. The card itself still decodes.
        QCOMPARE(job.externalId, QString());
        QCOMPARE(job.jobUrl, QString());
        QCOMPARE(job.companyId, 0);
        QVERIFY(!job.matchScore);
        QVERIFY(!job.salaryRange);
        QVERIFY(!job.sourceReference);
        QVERIFY(!job.dimensionScores);
        QVERIFY(!job.company);
        // The function stays plain text on the card, so a capitalised Product survives here
        // although JobFunctions::fromRawValue refuses it.
        QCOMPARE(job.jobFunction, u"Product");
    }

    void minimalCardHasDefaults()
    {
        // An id alone is enough for a card. Title and company name get placeholder texts,
        // externalId an empty string, and the optional fields stay absent.
        const APIJobPosting job = card(R"({"id": 9})");
        QCOMPARE(job.title, u"Untitled role");
        QCOMPARE(job.companyName, u"Unknown company");
        QCOMPARE(job.externalId, QString());
        QVERIFY(!job.location && !job.atsSource && !job.postedAt && !job.isNew && !job.company);
    }

    void cardIdIsRequired_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The id is the one field without a fallback. It must be a whole JSON number: the text 9
        // is not converted and 9.5 is not rounded.
        QTest::newRow("missing") << QByteArray(R"({"title": "x"})");
        QTest::newRow("null") << QByteArray(R"({"id": null})");
        QTest::newRow("text") << QByteArray(R"({"id": "9"})");
        QTest::newRow("fractional") << QByteArray(R"({"id": 9.5})");
        QTest::newRow("not an object") << QByteArray(R"("9")");
    }
    void cardIdIsRequired()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!Json::decode<APIJobPosting>(json).ok());
    }

    void pmFlagKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("listingHasFlag");
        QTest::addColumn<bool>("detailHasFlag");
        // The two records read different spellings of the flag: the listing card takes isPM, the
        // detail takes is_pm and isPm. Each row feeds the same JSON to both.
        QTest::newRow("isPM") << QByteArray(R"({"id":1,"isPM":true})") << true << false;
        QTest::newRow("is_pm") << QByteArray(R"({"id":1,"is_pm":true})") << false << true;
        QTest::newRow("isPm") << QByteArray(R"({"id":1,"isPm":true})") << false << true;
    }
    void pmFlagKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, listingHasFlag);
        QFETCH(bool, detailHasFlag);
        // Presence is compared rather than the value, because each row sends true and only the key
        // differs.
        QCOMPARE(card(json).isPmRole.has_value(), listingHasFlag);
        QCOMPARE(Json::decode<APIJobDetail>(json).value().isPm.has_value(), detailHasFlag);
    }

    void nestedRecordFailureEmptiesOnlyItsField_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        // A nested record decodes whole or not at all: the fractional min also loses the valid max
        // of 2.
        QTest::newRow("fractional salary") << QByteArray(R"({"id":1,"salaryRange":{"min":100000.5,"max":2}})") << "salaryRange";
        QTest::newRow("company without name") << QByteArray(R"({"id":1,"company":{"id":3}})") << "company";
        QTest::newRow("company with numeric domain") << QByteArray(R"({"id":1,"company":{"id":3,"name":"A","domain":4}})") << "company";
        QTest::newRow("reference without flag") << QByteArray(R"({"id":1,"sourceReference":{"label":"Req","value":"1"}})") << "sourceReference";
        // These lists are whole or nothing too. The text a is lost along with the number 2, and in
        // the next row a complete first score is lost because the second has no weight. The jobs
        // list, by contrast, drops single entries.
        QTest::newRow("mixed match reasons") << QByteArray(R"({"id":1,"matchReasons":["a",2]})") << "matchReasons";
        QTest::newRow("score without weight") << QByteArray(R"({"id":1,"dimensionScores":[{"dimension":"A","score":1,"weight":1},{"dimension":"B","score":1}]})") << "dimensionScores";
    }
    void nestedRecordFailureEmptiesOnlyItsField()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        const APIJobPosting job = card(json);
        // Picks the optional named by the row. The last branch takes any other name as
        // dimensionScores, so a row for a new field needs a branch of its own.
        const bool present = field == u"salaryRange" ? job.salaryRange.has_value()
            : field == u"company"                    ? job.company.has_value()
            : field == u"sourceReference"            ? job.sourceReference.has_value()
            : field == u"matchReasons"               ? job.matchReasons.has_value()
                                                     : job.dimensionScores.has_value();
        QVERIFY(!present);
        // The id shows that the failure stayed inside the nested field and the card survived.
        QCOMPARE(job.id, 1);
    }

    void sourceDateMetaKeepsTheSideThatDecodes()
    {
        // The two sides are judged separately: original with only a calendarDay is refused, while
        // repost with only a precision is kept.
        const APIJobPosting job =
            card(R"({"id":1,"sourceDateMeta":{"original":{"calendarDay":"2024-01-02"},"repost":{"precision":"day"}}})");
        QVERIFY(job.sourceDateMeta);
        QVERIFY(!job.sourceDateMeta->original);
        QCOMPARE(job.sourceDateMeta->repost->precision, u"day");
    }

    void dimensionScoreReadsNumbersLeniently()
    {
        // A whole number is accepted for the score, and the text in weightedScore empties that
        // field alone. A missing weight, as in the table above, is what costs the whole list.
        const APIJobPosting job = card(
            R"({"id":1,"dimensionScores":[{"dimension":"Title Match","score":7,"weight":1,"weightedScore":"high","details":"ok"}]})");
        const DimensionScore score = job.dimensionScores->first();
        QCOMPARE(score.score, 7.0);
        QVERIFY(!score.weightedScore);
        QCOMPARE(score.details, u"ok");
        // The short form depends on exact case: Title Match becomes Title, while the lower-case
        // label comes back unchanged.
        QCOMPARE(score.shortLabel(), u"Title");
        QCOMPARE(DimensionScore{QStringLiteral("title match")}.shortLabel(), u"title match");
    }

    void feedPagination_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<std::optional<bool>>("hasMore");
        using T = std::optional<qint64>;
        using B = std::optional<bool>;
        QTest::newRow("empty object") << QByteArray("{}") << T() << B();
        QTest::newRow("pagination only") << QByteArray(R"({"pagination":{"total":40,"hasMore":true}})") << T(40) << B(true);
        // Top-level values win over the pagination block, so total is 120 rather than 80 and
        // hasMore is false rather than true.
        QTest::newRow("top level wins") << QByteArray(R"({"total":120,"hasMore":false,"pagination":{"total":80,"hasMore":true}})") << T(120) << B(false);
        // The fallback also applies when the top-level total is null or text, not just when it is
        // missing.
        QTest::newRow("null total falls back") << QByteArray(R"({"total":null,"pagination":{"total":80}})") << T(80) << B();
        QTest::newRow("text total falls back") << QByteArray(R"({"total":"12","pagination":{"total":80}})") << T(80) << B();
        // The block is read as a unit: the text total makes it unusable, so its valid hasMore is
        // lost as well.
        QTest::newRow("bad pagination ignored whole") << QByteArray(R"({"pagination":{"total":"40","hasMore":true}})") << T() << B();
        QTest::newRow("snake_case has_more") << QByteArray(R"({"has_more":true,"total":3})") << T(3) << B(true);
    }
    void feedPagination()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<qint64>, total);
        QFETCH(std::optional<bool>, hasMore);
        const auto page = Json::decode<JobsResponse>(json);
        QVERIFY(page.ok());
        QCOMPARE(page.value().total, total);
        QCOMPARE(page.value().hasMore, hasMore);
    }

    void feedJobsList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("jobs"); // -1: no list
        QTest::addColumn<int>("received");
        // A missing, null or wrongly typed jobs value gives no list and a received count of 0, yet
        // the reply still decodes.
        QTest::newRow("missing") << QByteArray("{}") << -1 << 0;
        QTest::newRow("null") << QByteArray(R"({"jobs":null})") << -1 << 0;
        QTest::newRow("object") << QByteArray(R"({"jobs":{"id":1}})") << -1 << 0;
        QTest::newRow("empty") << QByteArray(R"({"jobs":[]})") << 0 << 0;
        // A real array gives a list even when nothing in it is usable: three entries are received
        // and none is kept.
        QTest::newRow("all bad") << QByteArray(R"({"jobs":[{},7,"x"]})") << 0 << 3;
        QTest::newRow("mixed") << QByteArray(R"({"jobs":[{"id":1},{"title":"no id"},{"id":3}]})") << 2 << 3;
    }
    void feedJobsList()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, jobs);
        QFETCH(int, received);
        const JobsResponse page = Json::decode<JobsResponse>(json).value();
        // The size is cast to int to match the column type, since QCOMPARE needs both sides to
        // agree.
        QCOMPARE(page.jobs ? int(page.jobs->size()) : -1, jobs);
        QCOMPARE(page.receivedJobCount, received);
    }

    void feedBodyMustBeAnObject()
    {
        // Leniency stops at the outermost value: a valid JSON array is refused just like text that
        // is not JSON.
        QVERIFY(!Json::decode<JobsResponse>("[]").ok());
        QVERIFY(!Json::decode<JobsResponse>("not json").ok());
    }

    void detailDecodesRecommendationsElementWise()
    {
        const auto reply = Json::decode<JobDetailResponse>(fixture("job_detail.json"));
        QVERIFY(reply.ok());
        // job, and recs further down, refer into reply, so reply has to stay in scope while they
        // are used.
        const APIJobDetail &job = *reply.value().job;
        QCOMPARE(job.title, u"Growth Lead & Analytics");
        QCOMPARE(job.description, u"<p>Build &amp; grow</p>"); // descriptions keep their entities
        QCOMPARE(job.descriptionIsCurrentListingFallback, false);
        QCOMPARE(job.isPm, true);
        QVERIFY(!job.atsSource);
        // On the detail these two are optional and can be absent, whereas the listing card falls
        // back to empty strings.
        QVERIFY(!job.externalId && !job.jobUrl);
        // The detail accepts a fractional salary, unlike the card's salaryRange, which refuses
        // one.
        QCOMPARE(job.salaryMin, 95000.5);

        const QList<JobRecommendationPayload> &recs = *job.recommendations;
        QCOMPARE(recs.size(), 5); // the number is dropped
        // legacyText keeps its double space and line break as sent; displayText, checked below,
        // collapses them to single spaces.
        QCOMPARE(recs[0].legacyText, u"Lead with  your payments\nwork");
        QVERIFY(!recs[0].headline);
        QVERIFY(!recs[1].legacyText);
        QCOMPARE(recs[1].dimension, u"Impact");
        QCOMPARE(recs[1].score, 3.0);
        QCOMPARE(recs[0].displayText(), u"Lead with your payments work");
        QCOMPARE(recs[1].displayText(), u"Quantify impact");
        QCOMPARE(recs[2].displayText(), u"Tailor the summary");
        // An entry with nothing to show is still kept in the list, so displayText can come back
        // empty and callers must check it.
        QVERIFY(!recs[3].displayText());
    }

    void recommendationsListShape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count"); // -1: absent
        QTest::newRow("missing") << QByteArray(R"({"id":1})") << -1;
        // A wrongly typed list leaves the field absent without failing the job, while an array of
        // unusable elements gives an empty list.
        QTest::newRow("not a list") << QByteArray(R"({"id":1,"recommendations":"x"})") << -1;
        QTest::newRow("empty") << QByteArray(R"({"id":1,"recommendations":[]})") << 0;
        QTest::newRow("all bad") << QByteArray(R"({"id":1,"recommendations":[1,[2],null,true]})") << 0;
    }
    void recommendationsListShape()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        const APIJobDetail job = Json::decode<APIJobDetail>(json).value();
        QCOMPARE(job.recommendations ? int(job.recommendations->size()) : -1, count);
    }

    void recommendationDisplayTextOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("text");
        using S = std::optional<QString>;
        QTest::newRow("only dimension") << QByteArray(R"({"dimension":" Skills "})") << S(QStringLiteral("Skills"));
        // A score alone makes a valid payload but supplies no text.
        QTest::newRow("only score") << QByteArray(R"({"score":4})") << S();
        // Text is taken from the headline, then the first usable action, then the dimension. Here
        // the headline is blank and the first action empty, so the second action wins over D, with
        // its tab and spaces reduced to single spaces.
        QTest::newRow("blank headline, action") << QByteArray(R"({"headline":"   ","actions":["","  Do \t it "],"dimension":"D"})") << S(QStringLiteral("Do it"));
        // Actions sent as a bare string are ignored rather than used, so the dimension is next.
        QTest::newRow("wrong-typed actions") << QByteArray(R"({"actions":"Do it","dimension":"D"})") << S(QStringLiteral("D"));
    }
    void recommendationDisplayTextOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, text);
        // The payload is built straight from the object, so no surrounding job is needed.
        const auto payload = JobRecommendationPayload::fromJsonValue(QJsonDocument::fromJson(json).object());
        QVERIFY(payload);
        QCOMPARE(payload->displayText(), text);
    }

    void strictReplies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("count ok") << "count" << QByteArray(R"({"success":true,"total":5,"refreshing":false})") << true;
        // These replies allow an optional field to be missing but not to have the wrong type: no
        // total is fine, a text total fails the reply. success is required throughout.
        QTest::newRow("count no total") << "count" << QByteArray(R"({"success":true})") << true;
        QTest::newRow("count no success") << "count" << QByteArray(R"({"total":5})") << false;
        QTest::newRow("count text total") << "count" << QByteArray(R"({"success":true,"total":"5"})") << false;
        QTest::newRow("detail no job") << "detail" << QByteArray(R"({"success":true})") << true;
        QTest::newRow("detail null job") << "detail" << QByteArray(R"({"success":true,"job":null})") << true;
        // A missing or null job is accepted, but a job that is present has to decode, so its
        // missing id fails the whole reply.
        QTest::newRow("detail job without id") << "detail" << QByteArray(R"({"success":true,"job":{"title":"x"}})") << false;
        QTest::newRow("detail job not object") << "detail" << QByteArray(R"({"success":true,"job":[1]})") << false;
        QTest::newRow("detail success text") << "detail" << QByteArray(R"({"success":"true"})") << false;
        QTest::newRow("status only success") << "status" << QByteArray(R"({"success":true})") << true;
        QTest::newRow("status numeric status") << "status" << QByteArray(R"({"success":true,"status":3})") << false;
        QTest::newRow("status snake keys") << "status" << QByteArray(R"({"success":true,"status":"applying","apply_started_at":"2024-01-01T00:00:00Z"})") << true;
        QTest::newRow("counts empty") << "counts" << QByteArray(R"({"success":true,"counts":{}})") << true;
        // Strictness reaches into the nested counts: one text value fails the reply, not just that
        // count.
        QTest::newRow("counts text count") << "counts" << QByteArray(R"({"success":true,"counts":{"notInterested":"3"}})") << false;
        QTest::newRow("counts text notice") << "counts" << QByteArray(R"({"success":true,"pipelineMigrationNoticePending":"yes"})") << false;
        QTest::newRow("counts no success") << "counts" << QByteArray(R"({"counts":{}})") << false;
        // Decoding tells only that the body has the right shape; a reply reporting success as
        // false still decodes.
        QTest::newRow("counts success false") << "counts" << QByteArray(R"({"success":false})") << true;
    }
    void strictReplies()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        bool ok = false;
        // Maps the row's kind to a reply type. The final branch takes any other word as the
        // role-seek reply, so a misspelled kind would be decoded as that type.
        if (kind == u"count")
            ok = Json::decode<JobsCountResponse>(json).ok();
        else if (kind == u"detail")
            ok = Json::decode<JobDetailResponse>(json).ok();
        else if (kind == u"status")
            ok = Json::decode<JobStatusResponse>(json).ok();
        else
            ok = Json::decode<RoleSeekCountsResponse>(json).ok();
        QCOMPARE(ok, decodes);
    }

    void roleSeekCountsAcceptBothKeyForms()
    {
        // Both bodies carry the same numbers, so one set of checks serves the snake_case and
        // camelCase keys. The keys new and applying are the same in either form.
        const auto snake = Json::decode<RoleSeekCountsResponse>(
            R"({"success":true,"pipeline_migration_notice_pending":true,
                "counts":{"new":4,"check_later":2,"applying":1,"applied_confirmed":7,"not_interested":0}})");
        const auto camel = Json::decode<RoleSeekCountsResponse>(
            R"({"success":true,"pipelineMigrationNoticePending":true,
                "counts":{"new":4,"checkLater":2,"applying":1,"appliedConfirmed":7,"notInterested":0}})");
        // The loop goes over pointers, which avoids copying the two results.
        for (const auto *reply : {&snake, &camel}) {
            QVERIFY(reply->ok());
            const RoleSeekCounts counts = *reply->value().counts;
            QCOMPARE(counts.newJobs, 4);
            QCOMPARE(counts.checkLater, 2);
            // The applying count is kept apart: 1 here and 2 for check later, not a folded 3.
            QCOMPARE(counts.applying, 1);
            QCOMPARE(counts.appliedConfirmed, 7);
            QCOMPARE(counts.notInterested, 0);
            QCOMPARE(reply->value().pipelineMigrationNoticePending, true);
        }
        // Without a counts object the field stays absent instead of turning into zeros, so it must
        // be checked before use.
        const auto noticeOnly = Json::decode<RoleSeekCountsResponse>(R"({"success":true,"pipelineMigrationNoticePending":false})");
        QVERIFY(!noticeOnly.value().counts);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJobWire)
#include "tst_jobwire.moc"
