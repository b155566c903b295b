/*
 * Checks what a preference save sends and how its reply is sorted into saved, conflict or error.
 * The body tests call makePreferencesUpdateBody() directly and look at one key per row. The
 * outcome tests run updateDiscoveryPreferences() against the fake backend of a ClientFixture,
 * where the reply has to be registered before the call is awaited. The server's copy carries other
 * values than the preferences sent, so a result that merely echoed the upload would fail.
 */
#include "preferences/PreferenceEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QJsonArray>
#include <QTest>

namespace {

const QString changedElsewhere = QStringLiteral("Your preferences changed on another device.");

// Lets a row set fields on a default JobPreferences inside one streamed expression; whatever the
// row does not set keeps its default.
JobPreferences preferencesWith(const std::function<void(JobPreferences &)> &change)
{
    JobPreferences p;
    change(p);
    return p;
}

} // namespace


class TestPreferenceUpload : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs body() once per row of body_data(), pairing the two by name. The names and
    // types in QFETCH must agree with the columns declared there.
    void body_data();
    void body();
    void outcomes_data();
    void outcomes();
    void explicitEmptyInternshipChoiceSurvives();
};

void TestPreferenceUpload::body_data()
{
    QTest::addColumn<JobPreferences>("preferences");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected"); // undefined: the key is absent

    QTest::newRow("negative revision sent as zero")
        << preferencesWith([](JobPreferences &p) { p.discoveryPreferenceRevision = -4; })
        << "expectedPreferenceRevision" << QJsonValue(0);
    QTest::newRow("revision") << preferencesWith([](JobPreferences &p) { p.discoveryPreferenceRevision = 9; })
                              << "expectedPreferenceRevision" << QJsonValue(9);
    // The flag is derived from the wanted functions, and operations is enough without strategy.
    QTest::newRow("operations alone is strategy-ops")
        << preferencesWith([](JobPreferences &p) { p.wantedJobFunctions = {"operations"}; }) << "wantsStrategyOps"
        << QJsonValue(true);
    // wantsPM is worked out from wantedJobFunctions, so the stored true is overruled by a list
    // that holds just strategy.
    QTest::newRow("stored PM flag without the product family")
        << preferencesWith([](JobPreferences &p) {
               p.wantsPM = true;
               p.wantedJobFunctions = {"strategy"};
           })
        << "wantsPM" << QJsonValue(false);
    // The stored states are held back as an empty array; the key itself still goes out.
    QTest::newRow("states only travel with the US")
        << preferencesWith([](JobPreferences &p) {
               p.setLocationFilterValue(u"canada");
               p.usStateFilters = {"CA"};
           })
        << "usStates" << QJsonValue(QJsonArray());
    // The lower-case on becomes ON, and sorting then puts BC first.
    QTest::newRow("provinces with Canada, normalised and sorted")
        << preferencesWith([](JobPreferences &p) {
               p.setLocationFilterValue(u"canada");
               p.caProvinceFilters = {"on", "BC"};
           })
        << "caProvinces" << QJsonValue(QJsonArray{"BC", "ON"});
    // value() returns Undefined for an absent key, which lets the row tell a key left out from one
    // sent as null.
    QTest::newRow("internships send no experience range")
        << preferencesWith([](JobPreferences &p) { p.jobModality = JobModality::Internship; }) << "experienceRange"
        << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("internship levels sorted")
        << preferencesWith([](JobPreferences &p) {
               p.jobModality = JobModality::Internship;
               p.internshipLevels = {"mba", "graduate"};
           })
        << "internshipLevels" << QJsonValue(QJsonArray{"graduate", "mba"});
    // The default modality counts as full time here, so the stored mba level is dropped and an
    // empty array is sent.
    QTest::newRow("full time sends no levels")
        << preferencesWith([](JobPreferences &p) { p.internshipLevels = {"mba"}; }) << "internshipLevels"
        << QJsonValue(QJsonArray());
    // Having no ranges is sent as the string all, not as an empty array, so the value changes type
    // between this row and the next.
    QTest::newRow("full time without ranges") << JobPreferences() << "experienceRange" << QJsonValue("all");
    QTest::newRow("ranges sorted")
        << preferencesWith([](JobPreferences &p) {
               p.jobModality = JobModality::All;
               p.experienceRanges = {ExperienceRange::SixPlus, ExperienceRange::ZeroToTwo};
           })
        << "experienceRange" << QJsonValue(QJsonArray{"0-2", "6+"});
    // With the version left at its default the 5 years are not sent at all; in the next row
    // version 1 sends the key, with null in it.
    QTest::newRow("filter version 0 sends no years")
        << preferencesWith([](JobPreferences &p) { p.candidateExperienceYears = 5; }) << "candidateExperienceYears"
        << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("years out of range are null")
        << preferencesWith([](JobPreferences &p) {
               p.experienceFilterVersion = 1;
               p.candidateExperienceYears = 61;
               p.experienceFilterActive = true;
           })
        << "candidateExperienceYears" << QJsonValue(QJsonValue::Null);
    // Same input as the row above, since a row checks one key: the requested active flag turns
    // false because 61 is not accepted.
    QTest::newRow("years out of range are inactive")
        << preferencesWith([](JobPreferences &p) {
               p.experienceFilterVersion = 1;
               p.candidateExperienceYears = 61;
               p.experienceFilterActive = true;
           })
        << "experienceFilterActive" << QJsonValue(false);
    QTest::newRow("valid years") << preferencesWith([](JobPreferences &p) {
        p.experienceFilterVersion = 1;
        p.candidateExperienceYears = 3;
    }) << "candidateExperienceYears" << QJsonValue(3);
}

void TestPreferenceUpload::body()
{
    QFETCH(JobPreferences, preferences);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);
    const QJsonObject body = PreferenceEndpoints::makePreferencesUpdateBody(preferences);
    QCOMPARE(body.value(key), expected);
}

void TestPreferenceUpload::outcomes_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("outcome"); // "saved", "conflict" or "error"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // Revision 6 and weekly differ from what outcomes() sends, which shows whether a result came
    // from the reply.
    JobPreferences server;
    server.notificationFrequency = QStringLiteral("weekly");
    server.discoveryPreferenceRevision = 6;
    const QJsonObject copy = server.toJson();

    // 0 and the empty string are placeholders: a saved row returns before status and message are
    // compared.
    QTest::newRow("saved") << FakeReply::json(200, QJsonObject{{"success", true}, {"authoritativePreferences", copy}})
                           << "saved" << 0 << QString();
    QTest::newRow("conflict code") << FakeReply::json(409, QJsonObject{{"message", "preference_revision_conflict"},
                                                                       {"authoritativePreferences", copy}})
                                   << "conflict" << 409 << changedElsewhere;
    // The error key is read first. Its code is then replaced by the fixed sentence, and Another
    // text is ignored.
    QTest::newRow("conflict code under error beats message")
        << FakeReply::json(409, QJsonObject{{"error", "preference_revision_conflict"},
                                            {"message", "Another text"},
                                            {"authoritativePreferences", copy}})
        << "conflict" << 409 << changedElsewhere;
    QTest::newRow("conflict with the server's words")
        << FakeReply::json(409, QJsonObject{{"message", "Saved on your phone"}, {"authoritativePreferences", copy}})
        << "conflict" << 409 << "Saved on your phone";
    // Status 409 alone does not make a conflict. Without preferences in the reply the result is a
    // plain API error, and its message is the fixed sentence instead of nope.
    QTest::newRow("conflict without a copy")
        << FakeReply::json(409, QJsonObject{{"message", "nope"}}).withHeader("X-Request-Id", "r-9") << "error" << 409
        << changedElsewhere;
    // HTTP 200 with success false is still a failure, and the error keeps 200 as its status.
    QTest::newRow("refused without a message")
        << FakeReply::json(200, QJsonObject{{"success", false}, {"preferences", copy}}) << "error" << 200
        << "Unable to save preferences.";
    QTest::newRow("refused with a message")
        << FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Locked"}, {"preferences", copy}})
        << "error" << 200 << "Locked";
    QTest::newRow("server error") << FakeReply::json(500, QJsonObject{{"error", "boom"}}) << "error" << 500 << "boom";
}

void TestPreferenceUpload::outcomes()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, outcome);
    QFETCH(int, status);
    QFETCH(QString, message);
    ClientFixture fx;
    fx.backend.enqueue("PUT", "/api/roleseek/preferences", reply);
    JobPreferences sent;
    sent.needsSponsorship = true;
    sent.discoveryPreferenceRevision = 5;

    const auto result = await(PreferenceEndpoints::updateDiscoveryPreferences(*fx.client, sent));

    // One request for each outcome, 409 and 500 included: a save that repeated itself on failure
    // would be caught here.
    QCOMPARE(fx.backend.requestCount("PUT", "/api/roleseek/preferences"), 1);
    // The revision the client started from, 5, travels with the save; the server's 6 comes back in
    // the reply.
    QCOMPARE(fx.backend.lastRequest().jsonObject().value("expectedPreferenceRevision").toInteger(), 5);
    QCOMPARE(result.ok(), outcome == u"saved");
    if (result.ok()) {
        QCOMPARE(result.value().discoveryPreferenceRevision, 6);
        QCOMPARE(result.value().notificationFrequency, QStringLiteral("weekly"));
        return;
    }
    const DiscoveryPreferenceSaveError &error = result.error();
    // conflict() is null for an ordinary error. Conflicts return inside the branch below, so
    // apiError() is dereferenced for the other kind alone.
    QCOMPARE(error.conflict() != nullptr, outcome == u"conflict");
    if (const DiscoveryPreferenceConflict *conflict = error.conflict()) {
        QCOMPARE(conflict->message, message);
        QCOMPARE(conflict->authoritativePreferences.discoveryPreferenceRevision, 6);
        return;
    }
    QCOMPARE(error.apiError()->statusCode(), status);
    QCOMPARE(error.apiError()->serverMessage(), std::optional(message));
    if (reply.hasHeader("X-Request-Id"))
        QCOMPARE(error.apiError()->requestId(), std::optional<QString>("r-9"));
}

// The flag depends on what was sent as well as on what came back. The server's copy leaves it at
// its default, yet the first save returns true, because an empty choice was sent and none came
// back. With mba sent and none returned it is false, although the sent preferences still have the
// flag set.
void TestPreferenceUpload::explicitEmptyInternshipChoiceSurvives()
{
    ClientFixture fx;
    JobPreferences server;
    server.jobModality = JobModality::Internship;
    fx.backend.on("PUT", "/api/roleseek/preferences",
                  FakeReply::json(200, QJsonObject{{"success", true}, {"authoritativePreferences", server.toJson()}}));
    JobPreferences sent;
    sent.jobModality = JobModality::Internship;
    sent.internshipLevelsExplicitlySet = true;

    auto saved = await(PreferenceEndpoints::updateDiscoveryPreferences(*fx.client, sent));
    QVERIFY(saved.ok());
    QVERIFY(saved.value().internshipLevelsExplicitlySet);

    // A choice of levels the server answers with none is not an explicit empty choice.
    sent.internshipLevels = {"mba"};
    saved = await(PreferenceEndpoints::updateDiscoveryPreferences(*fx.client, sent));
    QVERIFY(saved.ok());
    QVERIFY(!saved.value().internshipLevelsExplicitlySet);
}

PELLORA_TEST_GUILESS_MAIN(TestPreferenceUpload)
#include "tst_preferenceupload.moc"
