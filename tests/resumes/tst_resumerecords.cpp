/*
 * Decodes hand-written JSON replies into the resume records and checks which ones are accepted and
 * what a chosen field then holds. The helpers start from one good resume or one good analysis and
 * change a single part, so a row's outcome can be traced to that part. Three outcomes matter for a
 * bad value: the whole reply fails, the field falls back to 0 or an empty list, or an optional
 * field is left without a value. Changing a field from one kind to another changes what users see
 * when the server sends odd data.
 */
#include "harness/TestRegistry.h"
#include "resumes/ResumeInsightsResponse.h"
#include "resumes/ResumeSummaryResponse.h"
#include "resumes/ResumeUploadResponse.h"
#include "resumes/ResumesResponse.h"

#include <QJsonDocument>
#include <QTest>

// The resume library replies are strict (a bad resume fails the list), the analysis is
// strict about identity and texts but lenient about its numbers: each table row is a
// reply, whether it decodes, and what one field then reads.

namespace {

const char *resume(const char *overrides = "")
{
    // The returned pointer refers to this buffer, which the next call on the same thread
    // overwrites. Copy the text, for instance into a QByteArray, before calling resume() again.
    static thread_local QByteArray text;
    // Overrides are appended after the defaults and must start with a comma. Overriding a default
    // key leaves it in the object twice, and the rows rely on the later one winning: with "id":7
    // followed by "id":"7" the reply has to fail.
    text = QByteArray(R"({"id":7,"label":"Product","is_default":true,"file_name":"cv.pdf",)"
                      R"("uploaded_at":"2026-11-02T15:04:00Z","is_parsed":true,"score_count":12)")
        + overrides + "}";
    return text.constData();
}

QByteArray list(const QByteArray &second)
{
    // The argument has already been copied into a QByteArray when resume() runs again here, so
    // reusing its buffer does no harm. Taking a const char * instead would put the default resume
    // into both places.
    return QByteArray(R"({"success":true,"resumes":[)") + resume() + "," + second + "]}";
}

// The analysis with one part replaced.
QByteArray insights(const QByteArray &part, const QByteArray &value)
{
    QJsonObject body = QJsonDocument::fromJson(R"({"success":true,"insights":{
        "parsed_at":"2026-11-02T15:05:00.123Z",
        "structured":{"skills":{"technical":["SQL"]},"seniority_by_function":{"data_science":"senior"},
                      "total_years_experience":6},
        "score_stats":{"total_scored":10,"avg_score":64,"top_score":91,"strong_matches":3,"partial_matches":4,
                       "weak_matches":3},
        "top_jobs":[{"job_id":1,"title":"PM","score":72,"matched_skills":["SQL"],"missing_skills":["Go"],
                     "dimension_scores":[{"dimension":"Title Match","score":80,"weight":0.2}]}],
        "skill_gaps":[{"skill":"Go","frequency":4}]}})").object();
    QJsonObject analysis = body.value("insights").toObject();
    // QJsonDocument parses an object or an array at the top level, so a bare value such as 72.6 is
    // wrapped as [72.6] and taken out again.
    const QJsonValue replacement = QJsonDocument::fromJson("[" + value + "]").array().first();
    // "structured.x", "score_stats.x", "top_jobs.x" and "skill_gaps.x" reach inside (the
    // first job or gap); a bare name replaces a member of the analysis; no value removes.
    const QList<QByteArray> path = part.split('.');
    // Empty arguments also come this way: splitting an empty part gives one empty name, and
    // removing that changes nothing, so insights("", "") returns the whole good analysis.
    if (path.size() == 1) {
        if (value.isEmpty())
            analysis.remove(part);
        else
            analysis.insert(part, replacement);
    } else {
        const QString outer = QString::fromLatin1(path[0]);
        QJsonValue container = analysis.value(outer);
        const bool isList = container.isArray();
        // Qt's JSON classes are values, so this is a copy that has to be inserted again below. A
        // list is rebuilt with this one element, which loses nothing because the lists above hold
        // one each.
        QJsonObject inner = isList ? container.toArray().first().toObject() : container.toObject();
        if (value.isEmpty())
            inner.remove(path[1]);
        else
            inner.insert(path[1], replacement);
        analysis.insert(outer, isList ? QJsonValue(QJsonArray{inner}) : QJsonValue(inner));
    }
    body.insert("insights", analysis);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QVariant optionalVariant(const auto &value) { return value ? QVariant::fromValue(*value) : QVariant(); }

} // namespace

class TestResumeRecords : public QObject
{
    Q_OBJECT
private slots:
    void library_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("two good resumes") << list(resume(R"(,"id":8)")) << true;
        // Keys are accepted in both spellings. The upload time is "t" here and still decodes,
        // because it is kept as text and not read as a date.
        QTest::newRow("camelCase keys") << list(R"({"id":8,"label":"x","isDefault":false,"fileName":"a.pdf",)"
                                                R"("uploadedAt":"t","isParsed":false,"scoreCount":0})")
                                        << true;
        QTest::newRow("second lacks is_parsed")
            << list(R"({"id":8,"label":"x","is_default":false,"file_name":"a","uploaded_at":"t","score_count":0})")
            << false;
        // Numbers are not converted from text, and a fraction is not cut to a whole id: 7.5 fails
        // too.
        QTest::newRow("id as text") << list(resume(R"(,"id":"7")")) << false;
        QTest::newRow("fractional id") << list(resume(R"(,"id":7.5)")) << false;
        // null is refused for a required number but accepted for the optional avg_score in the
        // next row.
        QTest::newRow("null score_count") << list(resume(R"(,"score_count":null)")) << false;
        QTest::newRow("null avg_score") << list(resume(R"(,"avg_score":null)")) << true;
        QTest::newRow("boolean as number") << list(resume(R"(,"is_default":1)")) << false;
        // An empty list is a valid library, while a reply without the list is an error, even when
        // success is true.
        QTest::newRow("empty library") << QByteArray(R"({"success":true,"resumes":[]})") << true;
        QTest::newRow("no list") << QByteArray(R"({"success":true})") << false;
    }
    void library()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QCOMPARE(Json::decode<ResumesResponse>(body).ok(), decodes);
    }

    void resumeFields()
    {
        // The first resume comes from the defaults and has no average, the second sets one, so
        // both states of the optional field are read from one reply.
        const auto reply = Json::decode<ResumesResponse>(list(resume(R"(,"id":8,"avg_score":77)")));
        QVERIFY(reply.ok());
        const Resume &first = reply.value().resumes.first();
        QCOMPARE(first.id, 7);
        QVERIFY(first.isDefault);
        QCOMPARE(first.uploadedAt, QStringLiteral("2026-11-02T15:04:00Z"));
        QCOMPARE(first.structuredAt, std::nullopt);
        QCOMPARE(first.avgScore, std::nullopt);
        QCOMPARE(reply.value().resumes.last().avgScore, std::optional<qint64>(77));
        // Writing a record leaves out an absent optional instead of storing null, and uses the
        // camelCase spelling.
        QVERIFY(!first.toJson().contains("avgScore"));
        QCOMPARE(reply.value().resumes.last().toJson().value("avgScore").toInteger(), 77);
    }

    void summaryAndUpload_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isUpload");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("hasResume");
        QTest::newRow("no resume") << QByteArray(R"({"success":true})") << false << true << false;
        QTest::newRow("null resume") << QByteArray(R"({"success":true,"resume":null})") << false << true << false;
        // An empty object still counts as a resume in the summary, since none of its fields is
        // required. An upload reply is stricter: its resume with nothing but an id fails to
        // decode.
        QTest::newRow("empty summary") << QByteArray(R"({"success":true,"resume":{}})") << false << true << true;
        QTest::newRow("fingerprint") << QByteArray(R"({"success":true,"resume":{"file_sha256":"ab","file_size":10,)"
                                                   R"("processing_status":"ready","keywords":["SQL"]}})")
                                     << false << true << true;
        // One keyword of the wrong type fails the whole reply, not just the list.
        QTest::newRow("keyword not text") << QByteArray(R"({"success":true,"resume":{"keywords":["SQL",3]}})")
                                          << false << false << false;
        QTest::newRow("success missing") << QByteArray(R"({"resume":{}})") << false << false << false;
        // A refusal is a normal reply without a resume, so it has to decode.
        QTest::newRow("refused upload") << QByteArray(R"({"success":false,"error":"Not a PDF"})") << true << true
                                        << false;
        QTest::newRow("stored upload") << QByteArray(R"({"success":true,"keywords_count":31,"resume":)") + resume()
                + "}" << true << true << true;
        QTest::newRow("upload with a bad resume")
            << QByteArray(R"({"success":true,"resume":{"id":1}})") << true << false << false;
    }
    void summaryAndUpload()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, isUpload);
        QFETCH(bool, decodes);
        QFETCH(bool, hasResume);
        if (isUpload) {
            const auto reply = Json::decode<ResumeUploadResponse>(body);
            QCOMPARE(reply.ok(), decodes);
            if (decodes)
                QCOMPARE(reply.value().resume.has_value(), hasResume);
            return;
        }
        const auto reply = Json::decode<ResumeSummaryResponse>(body);
        QCOMPARE(reply.ok(), decodes);
        if (decodes)
            QCOMPARE(reply.value().resume.has_value(), hasResume);
    }

    void analysis_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QVariant>("expected"); // invalid with probe "fails": the reply fails

        // The key data_science is data, not a field name, and must stay as sent; the probe looks
        // it up in that spelling.
        QTest::newRow("whole reply") << insights("", "") << "seniority" << QVariant("senior");
        QTest::newRow("only success false") << QByteArray(R"({"success":false})") << "hasInsights" << QVariant(false);
        QTest::newRow("insights null") << QByteArray(R"({"success":true,"insights":null})") << "hasInsights"
                                       << QVariant(false);
        QTest::newRow("success as text") << QByteArray(R"({"success":"true"})") << "fails" << QVariant();
        // The fraction is cut, not rounded, so 72.6 gives 72. A score of the wrong type or a
        // missing one gives 0, and the job stays in the list.
        QTest::newRow("fractional job score") << insights("top_jobs.score", "72.6") << "jobScore" << QVariant(72);
        QTest::newRow("job score as text") << insights("top_jobs.score", R"("72")") << "jobScore" << QVariant(0);
        QTest::newRow("job without score") << insights("top_jobs.score", "") << "jobScore" << QVariant(0);
        // Dimension A is complete, yet the expected size is 0: one entry without its weight
        // empties the whole list, not just its own place.
        QTest::newRow("dimension without weight")
            << insights("top_jobs.dimension_scores", R"([{"dimension":"A","score":1,"weight":1},{"dimension":"B","score":1}])")
            << "dimensions" << QVariant(0);
        QTest::newRow("dimension score as text")
            << insights("top_jobs.dimension_scores", R"([{"dimension":"A","score":"1","weight":1}])") << "dimensions"
            << QVariant(0);
        // weighted_score is optional, so a wrong type there costs only that value and the
        // dimension is kept.
        QTest::newRow("weighted score as text keeps the dimension")
            << insights("top_jobs.dimension_scores", R"([{"dimension":"A","score":1,"weight":1,"weighted_score":"x"}])")
            << "dimensions" << QVariant(1);
        // The number empties the matched list, valid "SQL" included. The next row sends the same
        // body and finds "Go" still among the missing skills.
        QTest::newRow("number among matched skills")
            << insights("top_jobs.matched_skills", R"(["SQL",3])") << "matched" << QVariant(0);
        QTest::newRow("missing skills read on their own")
            << insights("top_jobs.matched_skills", R"(["SQL",3])") << "missing" << QVariant(1);
        // Without a usable job id the whole reply fails, in contrast to the score above.
        QTest::newRow("job without id") << insights("top_jobs.job_id", "") << "fails" << QVariant();
        QTest::newRow("job id as text") << insights("top_jobs.job_id", R"("1")") << "fails" << QVariant();
        // A title of the wrong type is an error, but a missing one is not: the camelCase row below
        // has no title and decodes.
        QTest::newRow("job title as number") << insights("top_jobs.title", "5") << "fails" << QVariant();
        QTest::newRow("gap without frequency") << insights("skill_gaps.frequency", "") << "frequency" << QVariant(0);
        QTest::newRow("gap without skill") << insights("skill_gaps.skill", "") << "fails" << QVariant();
        QTest::newRow("total 10.0") << insights("score_stats.total_scored", "10.0") << "total" << QVariant(10);
        QTest::newRow("total as text") << insights("score_stats.total_scored", R"("10")") << "fails" << QVariant();
        QTest::newRow("total missing") << insights("score_stats.total_scored", "") << "fails" << QVariant();
        QTest::newRow("average 64.5") << insights("score_stats.avg_score", "64.5") << "average" << QVariant(64);
        // The average ends up without a value, whereas the same mistake in total_scored fails the
        // reply.
        QTest::newRow("average as text") << insights("score_stats.avg_score", R"("64")") << "average" << QVariant();
        QTest::newRow("years 7.9") << insights("structured.total_years_experience", "7.9") << "years" << QVariant(7);
        // Cutting goes towards zero, so -0.5 becomes 0 and not -1.
        QTest::newRow("years -0.5") << insights("structured.total_years_experience", "-0.5") << "years" << QVariant(0);
        QTest::newRow("years as text") << insights("structured.total_years_experience", R"("7")") << "years"
                                       << QVariant();
        // The number is valid JSON but far too large for an integer, so the field is left without
        // a value.
        QTest::newRow("years 1e300") << insights("structured.total_years_experience", "1e300") << "years"
                                     << QVariant();
        QTest::newRow("seniority value not text")
            << insights("structured.seniority_by_function", R"({"data":3})") << "fails" << QVariant();
        QTest::newRow("industry not text") << insights("structured.industries", R"(["Fintech",1])") << "fails"
                                           << QVariant();
        QTest::newRow("graduation year 2019.0")
            << insights("structured.education", R"([{"school":"MIT","graduation_year":2019.0}])") << "graduation"
            << QVariant(2019);
        // Only the year is lost; the education entry itself stays, and the probe reads it through
        // first().
        QTest::newRow("graduation year as text")
            << insights("structured.education", R"([{"school":"MIT","graduation_year":"2019"}])") << "graduation"
            << QVariant();
        // A time that cannot be read fails the reply, while a missing one, as in the next row, is
        // simply absent.
        QTest::newRow("bad parsed_at") << insights("parsed_at", R"("yesterday")") << "fails" << QVariant();
        QTest::newRow("no parsed_at") << insights("parsed_at", "") << "hasParsedAt" << QVariant(false);
        QTest::newRow("no top_jobs") << insights("top_jobs", "") << "fails" << QVariant();
        // top_jobs is removed first and topJobs is then put in as text, so the reply can decode
        // only if the camelCase key is read. The search text matches because insights() writes
        // compact JSON, with no space after the colon; with indented output nothing would be
        // replaced.
        QTest::newRow("camelCase keys") << QByteArray(insights("top_jobs", "")).replace(
            "\"insights\":{", "\"insights\":{\"topJobs\":[{\"jobId\":9,\"score\":50}],")
                                        << "jobId" << QVariant(9);
    }
    void analysis()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, probe);
        QFETCH(QVariant, expected);
        const auto reply = Json::decode<ResumeInsightsResponse>(body);
        QCOMPARE(reply.ok(), probe != u"fails");
        // Rows that expect a failure end here, as there is no value to probe.
        if (!reply.ok())
            return;
        const std::optional<ResumeInsights> &i = reply.value().insights;
        // This probe has to come before the check below, because its rows expect the analysis to
        // be absent.
        if (probe == u"hasInsights")
            { QCOMPARE(QVariant(i.has_value()), expected); return; }
        QVERIFY(i);
        // Stays invalid when an optional field has no value, which equals the QVariant() in the
        // table. An absent number is thus told apart from a 0.
        QVariant actual;
        if (probe == u"seniority")
            actual = i->structured.seniorityByFunction->value("data_science");
        else if (probe == u"jobScore")
            actual = int(i->topJobs.first().score);
        else if (probe == u"jobId")
            actual = int(i->topJobs.first().jobId);
        else if (probe == u"dimensions")
            actual = int(i->topJobs.first().dimensionScores.size());
        else if (probe == u"matched")
            actual = int(i->topJobs.first().matchedSkills.size());
        else if (probe == u"missing")
            actual = int(i->topJobs.first().missingSkills.size());
        else if (probe == u"frequency")
            actual = int(i->skillGaps.first().frequency);
        else if (probe == u"total")
            actual = int(i->scoreStats.totalScored);
        else if (probe == u"average")
            actual = i->scoreStats.avgScore ? QVariant(int(*i->scoreStats.avgScore)) : QVariant();
        else if (probe == u"years")
            actual = i->structured.totalYearsExperience ? QVariant(int(*i->structured.totalYearsExperience))
                                                         : QVariant();
        else if (probe == u"graduation")
            actual = i->structured.education->first().graduationYear
                ? QVariant(int(*i->structured.education->first().graduationYear))
                : QVariant();
        else if (probe == u"hasParsedAt")
            actual = i->parsedAt.has_value();
        QCOMPARE(actual, expected);
    }

    void shortLabels()
    {
        // The shortening matches the exact name, capitals included, so "title match" is returned
        // unchanged.
        DimensionScore score{QStringLiteral("Title Match"), 1, 1, std::nullopt, std::nullopt};
        QCOMPARE(score.shortLabel(), QStringLiteral("Title"));
        score.dimension = QStringLiteral("title match");
        QCOMPARE(score.shortLabel(), QStringLiteral("title match"));
    }
};

PELLORA_TEST_APPLESS_MAIN(TestResumeRecords)
#include "tst_resumerecords.moc"
