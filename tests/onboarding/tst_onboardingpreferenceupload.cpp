/*
 * Pins the JSON body that a set of job preferences turns into, and how the PUT that carries it
 * reports success, refusal and failure. The body tests call makePreferencesUpdateBody directly and
 * need no client. The upload tests script a reply on a fixture backend, store tokens, then await
 * updatePreferencesWithMetadata. The two halves meet in the session test, which compares the
 * recorded request with a freshly built body. In the expected columns an undefined QJsonValue
 * means that the key must be missing, which differs from null and from an empty array.
 */
#include "preferences/PreferenceEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QJsonArray>

using OptYears = std::optional<int>;
using OptSession = std::optional<QString>;

namespace {

// Everything but the revision keeps its default, so two calls with the same number build equal
// bodies. The session test relies on that when it rebuilds the body it expects.
JobPreferences withRevision(qint64 revision)
{
    JobPreferences p;
    p.discoveryPreferenceRevision = revision;
    return p;
}

} // namespace

class TestOnboardingPreferenceUpload : public QObject
{
    Q_OBJECT
private slots:
    void bodyCarriesTheDerivedKeys();
    // Qt Test runs a slot with the _data suffix to fill the table for the slot of the same name,
    // once per row, and does not count it as a test itself. The two names must stay in step.
    void bodyDependsOnModalityAndRegions_data();
    void bodyDependsOnModalityAndRegions();
    void candidateExperience_data();
    void candidateExperience();
    void onboardingUploadIsTaggedWithItsSession_data();
    void onboardingUploadIsTaggedWithItsSession();
    void refusedUploadIsAnAnswer();
    void failedUploadIsAnError();
};

void TestOnboardingPreferenceUpload::bodyCarriesTheDerivedKeys()
{
    // A negative revision goes out as 0, while the 12 at the end of this test passes through
    // unchanged.
    JobPreferences p = withRevision(-4);
    p.wantsPM = true; // stored flags are not read: the families decide
    // The first name is trimmed and lower-cased to "operations", which alone turns
    // wantsStrategyOps on. The unknown "bogus" is left out of the array rather than failing the
    // body.
    p.wantedJobFunctions = {QStringLiteral(" Operations "), QStringLiteral("bogus")};
    p.notificationFrequency = QStringLiteral("daily");
    const QJsonObject body = PreferenceEndpoints::makePreferencesUpdateBody(p);
    QCOMPARE(body.value("expectedPreferenceRevision").toInteger(), 0);
    QCOMPARE(body.value("wantsPM").toBool(), false);
    QCOMPARE(body.value("wantsStrategyOps").toBool(), true);
    QCOMPARE(body.value("wantsPartnerships").toBool(), false);
    QCOMPARE(body.value("wantedJobFunctions").toArray(), QJsonArray({"operations"}));
    QCOMPARE(body.value("locationFilter").toString(), "us");
    QCOMPARE(body.value("notificationFrequency").toString(), "daily");
    QCOMPARE(body.value("favoritesDailyDigest").toBool(), true);
    QCOMPARE(PreferenceEndpoints::makePreferencesUpdateBody(withRevision(12)).value("expectedPreferenceRevision").toInteger(), 12);
}

// The rows vary only location and modality. The test fills in states, provinces, ranges and levels
// the same way for each, so a column that comes out empty or undefined shows what those two
// choices removed.
void TestOnboardingPreferenceUpload::bodyDependsOnModalityAndRegions_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<JobModality>("modality");
    QTest::addColumn<QJsonValue>("usStates");
    QTest::addColumn<QJsonValue>("caProvinces");
    QTest::addColumn<QJsonValue>("experienceRange"); // undefined: key absent
    QTest::addColumn<QJsonValue>("internshipLevels");
    // Provinces are emptied because the location is US only, and internship levels because the
    // modality is full time. Both keys are still sent, as empty arrays.
    QTest::newRow("full time in the US")
        << "us" << JobModality::FullTime << QJsonValue(QJsonArray({"CA", "NY"})) << QJsonValue(QJsonArray())
        << QJsonValue(QJsonArray({"0-2", "6+"})) << QJsonValue(QJsonArray());
    // The two modality-bound keys behave differently: without full-time jobs experienceRange
    // disappears from the body, whereas unused internshipLevels stay as an empty array.
    QTest::newRow("internships outside the US")
        << "non_us" << JobModality::Internship << QJsonValue(QJsonArray()) << QJsonValue(QJsonArray({"ON"}))
        << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonArray({"graduate", "mba"}));
    QTest::newRow("everything, worldwide")
        << "all" << JobModality::All << QJsonValue(QJsonArray({"CA", "NY"})) << QJsonValue(QJsonArray({"ON"}))
        << QJsonValue(QJsonArray({"0-2", "6+"})) << QJsonValue(QJsonArray({"graduate", "mba"}));
}

void TestOnboardingPreferenceUpload::bodyDependsOnModalityAndRegions()
{
    QFETCH(QString, location);
    QFETCH(JobModality, modality);
    QFETCH(QJsonValue, usStates);
    QFETCH(QJsonValue, caProvinces);
    QFETCH(QJsonValue, experienceRange);
    QFETCH(QJsonValue, internshipLevels);
    JobPreferences p;
    p.setLocationFilterValue(location);
    p.jobModality = modality;
    // The rows expect CA before NY and no ZZ, so the body lists states in a fixed order and drops
    // a code it does not know.
    p.usStateFilters = {QStringLiteral("NY"), QStringLiteral("CA"), QStringLiteral("ZZ")};
    p.caProvinceFilters = {QStringLiteral("ON")};
    p.experienceRanges = {ExperienceRange::SixPlus, ExperienceRange::ZeroToTwo};
    p.internshipLevels = {QStringLiteral("mba"), QStringLiteral("graduate")};
    const QJsonObject body = PreferenceEndpoints::makePreferencesUpdateBody(p);
    // QJsonObject::value returns Undefined for a missing key, so these comparisons check absence
    // as well as content.
    QCOMPARE(body.value("usStates"), usStates);
    QCOMPARE(body.value("caProvinces"), caProvinces);
    QCOMPARE(body.value("experienceRange"), experienceRange);
    QCOMPARE(body.value("internshipLevels"), internshipLevels);

    // An empty choice of ranges is sent as the string "all" in place of an array. For internships
    // the key stays absent even then.
    p.experienceRanges.clear();
    const QJsonValue noRange = PreferenceEndpoints::makePreferencesUpdateBody(p).value("experienceRange");
    QCOMPARE(noRange, experienceRange.isUndefined() ? QJsonValue(QJsonValue::Undefined) : QJsonValue("all"));
}

// Version 0 leaves the three candidate keys out, and version 1 sends all three, with null standing
// for years that are missing or out of range.
void TestOnboardingPreferenceUpload::candidateExperience_data()
{
    QTest::addColumn<qint64>("version");
    QTest::addColumn<OptYears>("years");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QJsonValue>("sentYears"); // undefined: no candidate keys at all
    QTest::addColumn<bool>("sentActive");
    QTest::newRow("older filter sends nothing") << qint64(0) << OptYears(4) << true
                                                << QJsonValue(QJsonValue::Undefined) << false;
    QTest::newRow("valid years") << qint64(1) << OptYears(4) << true << QJsonValue(4) << true;
    // Out-of-range years are not clamped: 61 becomes null, and the filter is sent as inactive
    // although the preferences have it switched on.
    QTest::newRow("too many years") << qint64(1) << OptYears(61) << true << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("negative years") << qint64(1) << OptYears(-1) << true << QJsonValue(QJsonValue::Null)
                                    << false;
    QTest::newRow("no years") << qint64(1) << OptYears() << false << QJsonValue(QJsonValue::Null) << false;
}

void TestOnboardingPreferenceUpload::candidateExperience()
{
    QFETCH(qint64, version);
    QFETCH(OptYears, years);
    QFETCH(bool, active);
    QFETCH(QJsonValue, sentYears);
    QFETCH(bool, sentActive);
    JobPreferences p;
    p.experienceFilterVersion = version;
    p.candidateExperienceYears = years;
    p.experienceFilterActive = active;
    const QJsonObject body = PreferenceEndpoints::makePreferencesUpdateBody(p);
    QCOMPARE(body.value("candidateExperienceYears"), sentYears);
    // The three candidate keys travel together, so when the years are absent the version and the
    // active flag must be absent too.
    if (sentYears.isUndefined()) {
        QVERIFY(!body.contains("experienceFilterVersion"));
        QVERIFY(!body.contains("experienceFilterActive"));
    } else {
        QCOMPARE(body.value("experienceFilterVersion").toInt(), 1);
        QCOMPARE(body.value("experienceFilterActive").toBool(), sentActive);
    }
}

void TestOnboardingPreferenceUpload::onboardingUploadIsTaggedWithItsSession_data()
{
    QTest::addColumn<OptSession>("session");
    QTest::addColumn<QByteArray>("header"); // empty: no header
    QTest::newRow("session id") << OptSession("ABC-1") << QByteArray("ABC-1");
    QTest::newRow("leading space still tags") << OptSession(" ABC-1") << QByteArray("ABC-1");
    // A session id that is blank after trimming counts as none, so the header is left off instead
    // of being sent empty.
    QTest::newRow("blank") << OptSession(" \n\t") << QByteArray();
    QTest::newRow("none") << OptSession() << QByteArray();
}

void TestOnboardingPreferenceUpload::onboardingUploadIsTaggedWithItsSession()
{
    QFETCH(OptSession, session);
    QFETCH(QByteArray, header);
    ClientFixture f;
    // The tokens must be in place before the upload, since the Authorization header checked below
    // is built from the access token.
    QVERIFY(f.client->setTokens("access", "refresh", false));
    f.backend.on("PUT", "/api/roleseek/preferences",
                 FakeReply::json(200, QJsonObject{{"success", true}}).withHeader("X-Request-Id", "srv-1"));
    const auto result = await(PreferenceEndpoints::updatePreferencesWithMetadata(*f.client, withRevision(7), session));
    QVERIFY(result.ok());
    // The request id comes from the reply's X-Request-Id header, not from its JSON.
    QCOMPARE(result.value(), (PreferenceUploadResult{true, std::nullopt, QStringLiteral("srv-1")}));
    const RecordedRequest request = f.backend.lastRequest();
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer access"));
    // A missing header also reads as an empty value, so presence is checked separately from
    // content.
    QCOMPARE(request.hasHeader("X-Pellora-Onboarding-Session-Id"), !header.isEmpty());
    QCOMPARE(request.header("X-Pellora-Onboarding-Session-Id"), header);
    // The session id travels in the header alone: the body equals one built without any session.
    QCOMPARE(request.jsonObject(), PreferenceEndpoints::makePreferencesUpdateBody(withRevision(7)));
}

// A 200 reply with success false is a completed exchange. The result is ok, and the refusal with
// its message is found in the value, so callers have to look at both.
void TestOnboardingPreferenceUpload::refusedUploadIsAnAnswer()
{
    ClientFixture f;
    QVERIFY(f.client->setTokens("access", "refresh", false));
    f.backend.on("PUT", "/api/roleseek/preferences",
                 FakeReply::json(200, QJsonObject{{"success", false}, {"error", "bad prefs"}}));
    const auto result = await(PreferenceEndpoints::updatePreferencesWithMetadata(*f.client, JobPreferences(), QStringLiteral("S")));
    QVERIFY(result.ok());
    QCOMPARE(result.value().success, false);
    QCOMPARE(result.value().error, std::optional<QString>("bad prefs"));
    QVERIFY(result.value().requestId); // the exchange's own id when the server echoes none
}

// The JSON has the same shape as in the refused upload, but the 409 status makes the result an
// error that carries the status.
void TestOnboardingPreferenceUpload::failedUploadIsAnError()
{
    ClientFixture f;
    QVERIFY(f.client->setTokens("access", "refresh", false));
    f.backend.on("PUT", "/api/roleseek/preferences",
                 FakeReply::json(409, QJsonObject{{"success", false}, {"error", "preference_revision_conflict"}}));
    const auto result = await(PreferenceEndpoints::updatePreferencesWithMetadata(*f.client, JobPreferences(), std::nullopt));
    QVERIFY(!result.ok());
    QVERIFY(result.error().isServerStatus(409));
}

PELLORA_TEST_GUILESS_MAIN(TestOnboardingPreferenceUpload)
#include "tst_onboardingpreferenceupload.moc"
