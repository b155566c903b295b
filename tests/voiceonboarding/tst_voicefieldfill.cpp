/*
 * Runs JSON arguments, as the agent would send them, through the functions that fill the voice
 * answers, and compares the outcome with expected JSON. The answers are a set of optional fields,
 * so the tests care about the difference between absent, empty and false. Later slots cover
 * company names, the test for whether anything was captured, and how a reviewed summary is written
 * back over the answers. Each row or slot starts from fresh answers, but calls within one build on
 * each other.
 */
#include "harness/TestRegistry.h"
#include "voice/VoiceSummaryResponse.h"
#include "voiceonboarding/VoiceFieldFill.h"
#include "voiceonboarding/VoiceSummarySelections.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The agent's "fill_fields" arguments folded into the voice answers, the dream companies
// they carry, the captured-anything tests, and the summary's review defaults.

namespace {

// Text that doesn't parse, or whose top level is not an object, becomes an empty object. A typo in
// an expected value would therefore read as "{}".
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The answers' present fields, for comparison.
QJsonObject described(const VoiceOnboardingAnswers &a)
{
    // A field is written only when its optional is set, so an empty list appears as [] and an
    // unset one not at all. Comparing whole objects also catches fields that were set
    // unexpectedly.
    QJsonObject o;
    auto text = [&](const char *key, const std::optional<QString> &v) { if (v) o.insert(key, *v); };
    auto list = [&](const char *key, const std::optional<QStringList> &v) { if (v) o.insert(key, QJsonArray::fromStringList(*v)); };
    auto number = [&](const char *key, const std::optional<qint64> &v) { if (v) o.insert(key, *v); };
    auto flag = [&](const char *key, const std::optional<bool> &v) { if (v) o.insert(key, *v); };
    list("roles", a.wantedJobFunctions);
    text("location", a.locationFilter);
    flag("sponsorship", a.needsSponsorship);
    text("remote", a.remotePref);
    number("floor", a.compFloorUsd);
    number("target", a.compTargetUsd);
    text("basis", a.compBasis);
    text("currency", a.compCurrency);
    flag("open", a.compOpen);
    text("timeline", a.timeline);
    list("dealbreakers", a.dealbreakers);
    text("modality", a.jobModality);
    list("levels", a.internshipLevels);
    text("experience", a.experienceSummary);
    text("outcome", a.searchOutcome);
    return o;
}

} // namespace

class TestVoiceFieldFill : public QObject
{
    Q_OBJECT
private slots:
    // Each row lists the calls in order, the modality saved before them, and the fields that
    // should be present afterwards.
    void fill_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("savedModality");
        QTest::addColumn<QString>("expected");
        // Open pay and a floor exclude each other; when one call carries both, open wins and the
        // 900 is not stored.
        QTest::newRow("open drops the floor") << QStringList{R"({"comp_open": true, "comp_floor": 900})"} << "full_time"
                                              << R"({"open": true})";
        // Accepting a floor also sets the basis to "total" and marks pay as not open, so one
        // argument fills three fields.
        QTest::newRow("floor as text") << QStringList{R"({"comp_floor": "900"})"} << "full_time"
                                       << R"({"floor": 900, "basis": "total", "open": false})";
        QTest::newRow("fractional floor cut toward zero") << QStringList{R"({"comp_floor": 900.7})"} << "full_time"
                                                          << R"({"floor": 900, "basis": "total", "open": false})";
        QTest::newRow("floor with a suffix ignored") << QStringList{R"({"comp_floor": "900k"})"} << "full_time" << "{}";
        // A target may not lie below the floor, so 800 is raised to the 900 stored by the earlier
        // call.
        QTest::newRow("target below an earlier floor")
            << QStringList{R"({"comp_floor": 900})", R"({"comp_target": 800})"} << "full_time"
            << R"({"floor": 900, "target": 900, "basis": "total", "open": false})";
        QTest::newRow("currency while open ignored")
            << QStringList{R"({"comp_open": true})", R"({"comp_currency": "EUR"})"} << "full_time" << R"({"open": true})";
        // The lower-case code is not converted but ignored, which leaves the earlier EUR in place.
        QTest::newRow("currency stored, lower case never")
            << QStringList{R"({"comp_open": false, "comp_currency": "EUR"})", R"({"comp_currency": "usd"})"} << "full_time"
            << R"({"open": false, "currency": "EUR"})";
        // 1e300 can't fit in a 64-bit integer. The amount is treated as not given, so the basis
        // and open fields stay unset too.
        QTest::newRow("out-of-range amount read as nothing") << QStringList{R"({"comp_floor": 1e300})"} << "full_time" << "{}";
        QTest::newRow("modality with capitals ignored") << QStringList{R"({"modality": "FULL_TIME"})"} << "all" << "{}";
        // The modality in the call takes precedence over the saved "all". Under full time no
        // internship level applies, so the list is stored as empty instead of being left unset.
        QTest::newRow("levels under a full-time modality are empty")
            << QStringList{R"({"modality": "full_time", "internship_levels": ["mba"]})"} << "all"
            << R"({"modality": "full_time", "levels": []})";
        // With no modality in the call, the saved one decides, and the levels are stored sorted
        // rather than in spoken order.
        QTest::newRow("levels sorted under the saved modality")
            << QStringList{R"({"internship_levels": ["undergraduate", "mba"]})"} << "all"
            << R"({"levels": ["mba", "undergraduate"]})";
        // An empty roles list is ignored, but empty dealbreakers are a real answer, meaning there
        // are none.
        QTest::newRow("empty roles ignored, empty dealbreakers kept")
            << QStringList{R"({"roles": [], "dealbreakers": []})"} << "full_time" << R"({"dealbreakers": []})";
        // One entry of the wrong type rejects the whole list; "data" is not rescued from it.
        QTest::newRow("mixed roles list ignored") << QStringList{R"({"roles": ["data", 3]})"} << "full_time" << "{}";
        QTest::newRow("blank summary ignored, outcome trimmed")
            << QStringList{R"({"experience_summary": "   ", "search_outcome": " a new team \n"})"} << "full_time"
            << R"({"outcome": "a new team"})";
        // The second location replaces the first, but "yes" is not a boolean, so the earlier
        // sponsorship answer survives.
        QTest::newRow("later call wins per field")
            << QStringList{R"({"location": "us", "sponsorship": true})", R"({"location": "all", "sponsorship": "yes"})"}
            << "full_time" << R"({"location": "all", "sponsorship": true})";
    }
    void fill()
    {
        QFETCH(QStringList, calls);
        QFETCH(QString, savedModality);
        QFETCH(QString, expected);
        VoiceOnboardingAnswers answers;
        // The same answers object goes through every call, so the order of the calls matters to
        // the result.
        for (const QString &call : calls)
            VoiceFieldFill::apply(answers, object(call.toUtf8().constData()), savedModality);
        QCOMPARE(described(answers), object(expected.toUtf8().constData()));
    }

    void companies_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("nested text split on semicolon")
            << R"({"company_preferences": {"target_companies": "Acme; Globex"}})" << QStringList{"Acme", "Globex"};
        QTest::newRow("same company twice, first form kept")
            << R"({"dream_companies": ["Stripe"], "favorite_companies": ["stripe"]})" << QStringList{"Stripe"};
        // Names at the top level come first, whatever the order of the keys in the JSON.
        QTest::newRow("top level before nested")
            << R"({"company_preferences": {"dream_companies": ["B"]}, "target_companies": "A"})" << QStringList{"A", "B"};
        QTest::newRow("nothing") << R"({"roles": ["data"]})" << QStringList{};
    }
    void companies()
    {
        QFETCH(QString, arguments);
        QFETCH(QStringList, names);
        QCOMPARE(VoiceFieldFill::dreamCompanyNames(object(arguments.toUtf8().constData())), names);
    }

    // Unlike the call's arguments, stored text is not split, so "Stripe, PayPal" stays one name.
    // In a stored array the number is skipped without losing the rest, and "acme" is dropped as a
    // repeat of "Acme".
    void storedCompanies()
    {
        VoiceOnboardingAnswers answers;
        QCOMPARE(VoiceFieldFill::dreamCompanies(answers), QStringList{});
        answers.voicePrefsNormalized = object(R"({"dream_companies": "Stripe, PayPal"})");
        QCOMPARE(VoiceFieldFill::dreamCompanies(answers), QStringList{"Stripe, PayPal"});
        answers.voicePrefsNormalized = object(R"({"dream_companies": ["Acme", 4, "acme", "Globex"]})");
        QCOMPARE(VoiceFieldFill::dreamCompanies(answers), (QStringList{"Acme", "Globex"}));
    }

    // The steps build on one object: an empty list, a blank company name and a transcript of
    // spaces each still count as nothing captured.
    void captured()
    {
        VoiceOnboardingAnswers answers;
        QVERIFY(!VoiceFieldFill::hasCapturedVoiceAnswers(answers, {}));
        answers.dealbreakers = QStringList{};
        QVERIFY(!VoiceFieldFill::hasCapturedVoiceAnswers(answers, {" "}));
        answers.transcript = QList<QMap<QString, QString>>{{{"role", "assistant"}, {"text", "  "}}};
        QVERIFY(!VoiceFieldFill::hasCapturedVoiceAnswers(answers, {}));
        QVERIFY(VoiceFieldFill::hasCapturedVoiceAnswers(answers, {"Acme"}));
        // A stored false is an answer, so it counts. The company name in the check above was only
        // passed in, not kept, so this field alone turns the result.
        answers.compOpen = false;
        QVERIFY(VoiceFieldFill::hasCapturedVoiceAnswers(answers, {}));
    }

    // Job functions must match a known slug exactly, so "Engineering" with its capital and the
    // unknown "astronaut" fall out, and the repeated "product" appears once. Company names are
    // trimmed, blanks dropped and repeats judged without case but with accents: "CAFE CO" repeats
    // "Cafe Co", while "Café Co" is a separate name. Seven entries become four.
    void summaryDefaults()
    {
        VoiceSummaryResponse response;
        response.filters.jobFunction = {"product", "Engineering", "astronaut", "product"};
        response.filters.location = "non_us";
        response.dreamCompanies = QStringList{" Acme ", "acme", "", "Globex", "Café Co", "Cafe Co", "CAFE CO"};
        const auto defaults = VoiceSummaryDefaultSelections::of(response);
        QCOMPARE(defaults.jobFunctionSlugs(), QStringList{"product"});
        QCOMPARE(defaults.dreamCompanies, (QStringList{"Acme", "Globex", "Café Co", "Cafe Co"}));
        QCOMPARE(VoiceSummaryDefaultSelections::functionsDisplay({}), QStringLiteral("All roles"));
    }

    void locationDisplay_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("display");
        QTest::newRow("us with spaces") << " US " << "US";
        QTest::newRow("non us") << "non_us" << "Non-US";
        QTest::newRow("all") << "all" << "All";
    }
    void locationDisplay()
    {
        QFETCH(QString, value);
        QFETCH(QString, display);
        QCOMPARE(VoiceSummaryDefaultSelections::locationDisplayName(value), display);
    }

    // The roles, location and companies passed as arguments are the approved choices and replace
    // what was stored, with roles sorted. Sponsorship comes from the response, a blank narrative
    // is not stored, and the remote preference, which nothing here sets, stays "hybrid".
    void approvedSummary()
    {
        VoiceOnboardingAnswers answers;
        answers.remotePref = "hybrid";
        answers.voicePrefsNormalized = object(R"({"dream_companies": ["Acme"], "other": 1})");
        VoiceSummaryResponse response;
        response.narrative = "   ";
        response.sponsorshipNeeded = true;
        VoiceSummaryDefaultSelections::applyApprovedSummary(answers, response, {"product", "data"}, "all", QStringList{});
        QCOMPARE(*answers.wantedJobFunctions, (QStringList{"data", "product"}));
        QCOMPARE(*answers.locationFilter, QStringLiteral("all"));
        QCOMPARE(answers.needsSponsorship, std::optional<bool>(true));
        QVERIFY(!answers.candidateNarrative);
        QCOMPARE(*answers.remotePref, QStringLiteral("hybrid"));
        // The empty company list clears the stored "Acme", while the unrelated key beside it must
        // survive the rewrite.
        QCOMPARE(answers.voicePrefsNormalized->value("dream_companies").toArray().size(), 0);
        QCOMPARE(answers.voicePrefsNormalized->value("other").toInt(), 1);
    }
};

PELLORA_TEST_APPLESS_MAIN(TestVoiceFieldFill)
#include "tst_voicefieldfill.moc"
