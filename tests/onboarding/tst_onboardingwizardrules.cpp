/*
 * Checks the rules behind the onboarding wizard: which steps a flow shows, how role types and
 * years of experience are normalised, how a saved draft is decoded, stored and restored, and when
 * drafts may be written. Most checks are table driven: Qt Test calls a slot ending in _data to
 * fill a table, then runs the slot of the same name once per row, where QFETCH reads the columns
 * by name. The remaining slots check a short fixed sequence directly. No slot depends on another
 * having run, because each builds its own values and those that need stored settings create a
 * fresh in-memory UserDefaults.
 */
#include "harness/TestRegistry.h"

#include "onboarding/CandidateExperience.h"
#include "onboarding/OnboardingModalitySelection.h"
#include "onboarding/OnboardingStep.h"
#include "onboarding/OnboardingWizardDraftPolicy.h"
#include "onboarding/OnboardingWizardDraftStore.h"
#include "state/AppState.h"
#include "companies/BulkCompanyIdentity.h"
#include "core/UserDefaults.h"

#include <QJsonDocument>
#include <QTest>

using S = OnboardingStep;
using Steps = QList<OnboardingStep>;
namespace Policy = OnboardingWizardDraftPolicy;


namespace {

// Turns a step list into one comma-separated string, so a failed QCOMPARE prints both lists in
// readable form. Order and repeats still count, because they change the string.
QString names(const Steps &steps)
{
    QStringList out;
    for (OnboardingStep step : steps)
        out.append(OnboardingSteps::rawValue(step));
    return out.join(u',');
}

// The sequence itself is part of the expectation. ExperienceRange has to stay last, since
// formWithout is cut from the front of this list.
const Steps formWithExperience{S::Roles,        S::Modality,     S::Location,
                               S::WorkAuthorization, S::FavoriteCompanies, S::HuntPreview,
                               S::PushPermission,    S::ResumeUpload,      S::ExperienceRange};
// Nine entries minus the last leaves everything but ExperienceRange. Adding a step above means
// raising the 8 too, or this list loses a second step. It must also stay below formWithExperience,
// because namespace-scope objects in one source file are initialised in the order they are
// defined.
const Steps formWithout = formWithExperience.first(8);

// A small object that fromJson accepts, used as the base for the decoding and store tests. Each of
// those changes a single key, so a rejected draft can be traced to that key. The step is
// "location", which draftWithOnlyRequiredKeys expects to get back from formStep().
QJsonObject requiredKeys()
{
    return QJsonObject{{"stepRawValue", "location"},   {"wantedJobFunctions", QJsonArray{"data"}},
                       {"includesFullTime", true},     {"includesInternships", false},
                       {"internshipLevels", QJsonArray{}}, {"locationFilterRawValue", "us"},
                       {"needsSponsorship", false}};
}

CompanyListItem company(qint64 id, const QString &name, bool favorite = false)
{
    CompanyListItem item(BulkCompanyIdentity{id, name, std::nullopt});
    item.isFavorite = favorite;
    return item;
}

} // namespace

// Qt Test finds the tests through the private slots, so a slot's name matters: renaming a test
// without its _data partner leaves it with no rows to fetch.
class TestOnboardingWizardRules : public QObject
{
    Q_OBJECT
private slots:
    // In the form flow the experience step needs both the gate and a modality that includes
    // full-time work, so Internship and "none" drop it even with the gate on. The two voice rows
    // differ in the gate as well as the modality, and the step shows up only in the one with the
    // gate on.
    void stepLists_data()
    {
        QTest::addColumn<OnboardingAnalyticsFlow>("flow");
        QTest::addColumn<bool>("experience");
        QTest::addColumn<int>("modality"); // -1: none
        QTest::addColumn<Steps>("expected");
        const auto F = OnboardingAnalyticsFlow::Form;
        const auto V = OnboardingAnalyticsFlow::Voice;
        QTest::newRow("form, full-time") << F << true << int(JobModality::FullTime) << formWithExperience;
        QTest::newRow("form, all") << F << true << int(JobModality::All) << formWithExperience;
        QTest::newRow("form, internships") << F << true << int(JobModality::Internship) << formWithout;
        QTest::newRow("form, no modality") << F << true << -1 << formWithout;
        QTest::newRow("form, gate off") << F << false << int(JobModality::FullTime) << formWithout;
        QTest::newRow("voice, gate off") << V << false << int(JobModality::FullTime)
                                         << Steps{S::VoiceIntro, S::HuntPreview, S::PushPermission, S::ResumeUpload};
        QTest::newRow("voice, gate on")
            << V << true << int(JobModality::All)
            << Steps{S::VoiceIntro, S::HuntPreview, S::PushPermission, S::ResumeUpload, S::ExperienceRange};
    }
    void stepLists()
    {
        QFETCH(OnboardingAnalyticsFlow, flow);
        QFETCH(bool, experience);
        QFETCH(int, modality);
        QFETCH(Steps, expected);
        // An int column can't hold "no value", so -1 stands for nullopt and other numbers are cast
        // back to the enum. This relies on no JobModality enumerator being negative.
        const std::optional<JobModality> m = modality < 0 ? std::nullopt : std::optional(JobModality(modality));
        const Steps steps = OnboardingSteps::steps(flow, experience, m);
        QCOMPARE(names(steps), names(expected));
        // Which step is final depends on the list passed in: ResumeUpload ends the form without
        // experience, while ExperienceRange ends it when that step is present.
        QVERIFY(OnboardingSteps::isFinal(expected.constLast(), steps));
    }

    void stepVocabulary()
    {
        // Raw values are case-sensitive: "Roles" is not a step. The draft store test uses the same
        // spelling as its unknown step.
        QVERIFY(!OnboardingSteps::fromRawValue(u"Roles"));
        QVERIFY(!OnboardingSteps::fromRawValue(u""));
        QCOMPARE(OnboardingSteps::fromRawValue(u"pushPermission"), std::optional(S::PushPermission));
        // An empty list has no final step, so isFinal must return false here instead of reading a
        // last element that does not exist.
        QVERIFY(!OnboardingSteps::isFinal(S::ResumeUpload, {}));
        QVERIFY(OnboardingSteps::isFinal(S::ExperienceRange, OnboardingSteps::formSteps()));
        QStringList ownsCTA;
        QStringList widths;
        // Both strings follow the order of allCases(), which is not the order the wizard shows:
        // experienceRange comes second among the CTA owners but last in the form. Reordering or
        // adding a case therefore changes the expected text below, even if no width or CTA rule
        // changed.
        for (OnboardingStep step : OnboardingSteps::allCases()) {
            if (OnboardingSteps::ownsPrimaryCTA(step))
                ownsCTA.append(OnboardingSteps::rawValue(step));
            widths.append(QString::number(OnboardingSteps::contentMaxWidth(step)));
        }
        QCOMPARE(ownsCTA.join(u','),
                 "voiceIntro,experienceRange,favoriteCompanies,huntPreview,resumeUpload,pushPermission");
        QCOMPARE(widths.join(u','), "1040,560,560,560,560,560,820,1040,560,560");
    }

    // The four rows cover every combination of the two flags. Both flags together map to All, and
    // neither maps to no modality at all, so nothing is lost on the way to the stored value and
    // back.
    void modalityRoundTrip_data()
    {
        QTest::addColumn<bool>("fullTime");
        QTest::addColumn<bool>("internships");
        QTest::addColumn<int>("modality"); // -1: none
        QTest::newRow("full-time") << true << false << int(JobModality::FullTime);
        QTest::newRow("internships") << false << true << int(JobModality::Internship);
        QTest::newRow("both") << true << true << int(JobModality::All);
        QTest::newRow("neither") << false << false << -1;
    }
    void modalityRoundTrip()
    {
        QFETCH(bool, fullTime);
        QFETCH(bool, internships);
        QFETCH(int, modality);
        const OnboardingModalitySelection selection{fullTime, internships};
        const std::optional<JobModality> m = modality < 0 ? std::nullopt : std::optional(JobModality(modality));
        QCOMPARE(selection.persistedModality(), m);
        QVERIFY(OnboardingModalitySelection::fromPersistedModality(m) == selection);
        // An empty selection and an absent modality have to agree, so hasSelection() is true
        // exactly when there is something to persist.
        QCOMPARE(selection.hasSelection(), m.has_value());
    }

    // Toggling All fills a partial selection first: {true, false} becomes {true, true}. Only when
    // both are already on does it clear both. Toggling Internship from {false, false} turns on
    // that flag alone.
    void modalityToggle()
    {
        OnboardingModalitySelection one{true, false};
        one.toggle(JobModality::All);
        // The extra parentheses keep the preprocessor from reading the comma inside the braces as
        // a separator between macro arguments.
        QVERIFY((one == OnboardingModalitySelection{true, true}));
        one.toggle(JobModality::All);
        QVERIFY((one == OnboardingModalitySelection{false, false}));
        one.toggle(JobModality::Internship);
        QVERIFY((one == OnboardingModalitySelection{false, true}));
    }

    // "None" is -100 here and not -1, because -1 is itself one of the tested inputs. Validation
    // accepts 0 to 60 and turns values just outside into none. The picker shows the validated
    // value capped at 20, so 60 gives 20, but 61 gives none.
    void experienceYears_data()
    {
        QTest::addColumn<int>("years"); // -100: none
        QTest::addColumn<int>("validated"); // -100: none
        QTest::addColumn<int>("picker");
        QTest::addColumn<QString>("name");
        QTest::newRow("none") << -100 << -100 << -100 << "Prefer not to say";
        QTest::newRow("0") << 0 << 0 << 0 << "0 years";
        QTest::newRow("1") << 1 << 1 << 1 << "1 year";
        QTest::newRow("19") << 19 << 19 << 19 << "19 years";
        QTest::newRow("20") << 20 << 20 << 20 << "20+ years";
        QTest::newRow("21") << 21 << 21 << 20 << "20+ years";
        QTest::newRow("60") << 60 << 60 << 20 << "20+ years";
        // displayName() does not validate first: 61 still reads "20+ years" and -1 reads "-1
        // years", although both are none for the other two functions.
        QTest::newRow("61") << 61 << -100 << -100 << "20+ years";
        QTest::newRow("-1") << -1 << -100 << -100 << "-1 years";
    }
    void experienceYears()
    {
        QFETCH(int, years);
        QFETCH(int, validated);
        QFETCH(int, picker);
        QFETCH(QString, name);
        const auto opt = [](int v) { return v == -100 ? std::nullopt : std::optional(v); };
        QCOMPARE(CandidateExperience::validated(opt(years)), opt(validated));
        QCOMPARE(CandidateExperience::pickerYears(opt(years)), opt(picker));
        QCOMPARE(CandidateExperience::displayName(opt(years)), name);
        // The 21 entries match the picker's range of 0 to 20, with 20 standing for "20 or more".
        QCOMPARE(CandidateExperience::selectableYears().size(), 21);
    }

    // Pins the defaults for keys that a draft leaves out. The daily digest defaults to on, while
    // the other flags checked here default to off.
    void draftWithOnlyRequiredKeys()
    {
        const auto draft = OnboardingWizardDraft::fromJson(requiredKeys());
        QVERIFY(draft);
        QVERIFY(!draft->accountId);
        QCOMPARE(draft->notificationFrequency, "realtime");
        QVERIFY(draft->favoritesDailyDigest);
        QVERIFY(!draft->notificationsFavoritesOnly && !draft->rolesSelectionConfirmed
                && !draft->experienceSelectionConfirmed && !draft->companySelectionInitialized);
        QVERIFY(draft->selectedCompanies.isEmpty() && draft->favoritedCompanyIds.isEmpty());
        QVERIFY(!draft->candidateExperienceYears);
        // Version 0 matters later: preferencesApplyingExperience() returns nothing for it, so a
        // draft without this key does not override the experience preferences.
        QCOMPARE(draft->experienceFilterVersion, 0);
        QCOMPARE(draft->formStep(), std::optional(S::Location));
    }

    // Decoding is all or nothing: one value of the wrong type rejects the whole draft, even deep
    // inside an array, as with the text "2" among the ids or a company that has no name. Null is
    // fatal for the required step key but counts as absent for the optional digest key.
    void draftDecoding_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined: remove the key
        QTest::addColumn<bool>("decodes");
        QTest::newRow("sponsorship as text") << "needsSponsorship" << QJsonValue("yes") << false;
        QTest::newRow("required key null") << "stepRawValue" << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("required key missing") << "internshipLevels" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("text inside ids") << "favoritedCompanyIds" << QJsonValue(QJsonArray{1, "2"}) << false;
        QTest::newRow("optional key null") << "favoritesDailyDigest" << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("digest false kept") << "favoritesDailyDigest" << QJsonValue(false) << true;
        QTest::newRow("company without name")
            << "selectedCompanies" << QJsonValue(QJsonArray{QJsonObject{{"id", 3}, {"isFavorite", true}}}) << false;
        QTest::newRow("years as text") << "candidateExperienceYears" << QJsonValue("3") << false;
    }
    void draftDecoding()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, decodes);
        QJsonObject object = requiredKeys();
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        const auto draft = OnboardingWizardDraft::fromJson(object);
        QCOMPARE(draft.has_value(), decodes);
        // Null falls back to the default, true, and an explicit false must survive as false. Since
        // value.isNull() is true for the first row and false for the second, it serves as the
        // expected result for both.
        if (draft && key == "favoritesDailyDigest")
            QCOMPARE(draft->favoritesDailyDigest, value.isNull());
    }

    // load() may refuse a draft for three reasons: the bytes are not JSON, the step name is
    // unknown, or the step is a real one that belongs to the voice flow. Experience and resume
    // steps do load, although the current list may lack them; resolvedRestoredStep() settles that
    // afterwards.
    void draftStoreKeepsWhatItCannotUse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QJsonObject voice = requiredKeys();
        voice.insert("stepRawValue", "voiceIntro");
        QJsonObject experience = requiredKeys();
        experience.insert("stepRawValue", "experienceRange");
        QJsonObject resume = requiredKeys();
        resume.insert("stepRawValue", "resumeUpload");
        QJsonObject unknown = requiredKeys();
        unknown.insert("stepRawValue", "Roles");
        QTest::newRow("voice step") << QJsonDocument(voice).toJson() << false;
        QTest::newRow("unknown step") << QJsonDocument(unknown).toJson() << false;
        QTest::newRow("not json") << QByteArray("{nope") << false;
        QTest::newRow("experience step") << QJsonDocument(experience).toJson() << true;
        QTest::newRow("resume step") << QJsonDocument(resume).toJson() << true;
    }
    void draftStoreKeepsWhatItCannotUse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        // Declared before the store that refers to it, so it is destroyed after it.
        std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
        defaults->setValue(OnboardingWizardDraftStore::defaultsKey(), bytes);
        OnboardingWizardDraftStore store(*defaults);
        QCOMPARE(store.load().has_value(), loads);
        // A failed load must leave the stored bytes untouched; only clear() removes them. The key
        // is spelled out here, while the write above used defaultsKey(), so changing the key
        // breaks this test. Such a change would also stop the app from finding drafts already
        // saved under the old one.
        QCOMPARE(defaults->dataValue("pellora_mac_onboarding_wizard_draft"), bytes);
        store.clear();
        QVERIFY(!defaults->contains("pellora_mac_onboarding_wizard_draft"));
    }

    // The draft has to come back equal after encode() and decode(), including a company whose
    // third field is unset.
    void draftRoundTrip()
    {
        OnboardingWizardDraft draft;
        draft.accountId = 7;
        draft.stepRawValue = "favoriteCompanies";
        draft.wantedJobFunctions = {"data", "product"};
        draft.includesInternships = true;
        draft.internshipLevels = {"mba"};
        draft.locationFilterRawValue = "non_us";
        draft.selectedCompanies = {{5, "Acme", QString("acme.io"), true}, {6, "Beta", std::nullopt, true}};
        draft.favoritedCompanyIds = {5, 6};
        draft.requestedCompanyNames = {"Dream Co"};
        draft.candidateExperienceYears = 4;
        draft.experienceFilterVersion = 1;
        const QByteArray bytes = draft.encode();
        // The encoded form is compact JSON on one line. Unset optionals are omitted, not written
        // as null, which the second company would otherwise reveal. The sample texts must not
        // contain the word "null" themselves, or this check would fail.
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(!bytes.contains("null"));
        QCOMPARE(OnboardingWizardDraft::decode(bytes), std::optional(draft));
        // The two optional values are left out when absent.
        draft.accountId.reset();
        draft.candidateExperienceYears.reset();
        const QJsonObject object = draft.toJson();
        // Counts the top-level keys left once both optionals are gone. A new field written by
        // toJson() changes this number, so the count has to be updated along with it.
        QCOMPARE(object.size(), 23);
        QVERIFY(!object.contains("accountId") && !object.contains("candidateExperienceYears"));
    }

    // A pick is kept if it is already a favorite or its id is in either set: 1 by its own flag, 4
    // through the first set, 2 through the second. Company 3 matches none of these and is dropped.
    // The order of the picks is preserved, giving 1, 2, 4.
    void persistableCompanies()
    {
        const QList<CompanyListItem> picks{company(1, "A", true), company(2, "B"), company(3, "C"),
                                           company(4, "D")};
        const auto saved = Policy::persistableSelectedCompanies(picks, {4}, {2});
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(0).id, 1);
        QCOMPARE(saved.at(1).id, 2);
        QCOMPARE(saved.at(2).id, 4);
        // Saved companies are all marked as favorites, including 2 and 4, whose picks did not
        // carry the flag.
        for (const OnboardingDraftCompany &c : saved)
            QVERIFY(c.isFavorite);
        const CompanyListItem back = saved.at(1).asCompanyListItem();
        QVERIFY(back.isFavorite && back.isFavoriteKnown);
        QCOMPARE(back.name, "B");
    }

    void restoredCompaniesFollowTheServer()
    {
        // AppState receives a raw pointer to these defaults, so they must outlive it; declaring
        // them first ensures that.
        std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
        AppState::Dependencies dependencies;
        dependencies.userDefaults = defaults.get();
        dependencies.completionAuthValidator = [] { return false; };
        AppState store(std::move(dependencies));
        // A and B restored, C picked since.
        store.setOnboardingSelectedCompanies({company(1, "A"), company(2, "B"), company(3, "C")});
        store.setOnboardingFavoritedCompanyIds({1, 2, 3});
        // The server lists A twice (the later copy wins) and not B.
        CompanyListItem first = company(1, "A old");
        CompanyListItem second = company(1, "A new", true);
        // The first argument limits what may be changed. Company 2 was restored but is missing
        // from the list, so it leaves both the selection and the favorites. Company 3 is missing
        // too, but stays because it is not among the restored ids. Company 9 was never picked, so
        // it is not added.
        store.reconcileRestoredOnboardingCompanies({1, 2}, {first, company(9, "Z"), second});
        QCOMPARE(store.onboardingSelectedCompanies().size(), 2);
        QCOMPARE(store.onboardingSelectedCompanies().at(0).name, "A new");
        QCOMPARE(store.onboardingSelectedCompanies().at(1).name, "C");
        QCOMPARE(store.onboardingFavoritedCompanyIds(), (QSet<qint64>{1, 3}));
    }

    // The draft's experience applies only when it was confirmed and its version is 1 rather than
    // 0. In the fingerprint, the first three parts are years, filter version and filter active,
    // and the last is the confirmed flag. With 65 years the draft still applies, but the years
    // fail validation and become none, which also switches the filter off:
    // "none.1.false.false.true".
    void draftExperienceOverPreferences_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("years");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<QString>("fingerprint");
        QTest::newRow("65 years") << true << 1 << 65 << true << "none.1.false.false.true";
        QTest::newRow("3 years") << true << 1 << 3 << true << "3.1.true.false.true";
        QTest::newRow("unconfirmed") << false << 1 << 3 << false << "none.0.false.false.false";
        QTest::newRow("version 0") << true << 0 << 3 << false << "none.0.false.false.true";
    }
    void draftExperienceOverPreferences()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, version);
        QFETCH(int, years);
        QFETCH(bool, applies);
        QFETCH(QString, fingerprint);
        OnboardingWizardDraft draft;
        draft.experienceSelectionConfirmed = confirmed;
        draft.experienceFilterVersion = version;
        draft.candidateExperienceYears = years;
        // Set for every row, so a "false" in the third part of the fingerprint comes from the
        // policy or the default preferences, not from the draft.
        draft.experienceFilterActive = true;
        const auto result = Policy::preferencesApplyingExperience(draft, JobPreferences());
        QCOMPARE(result.has_value(), applies);
        // When the draft does not apply, default preferences take its place, which is why those
        // rows expect "none.0.false". Their last part still follows the confirmed argument: true
        // for "version 0", false for "unconfirmed".
        const JobPreferences after = result.value_or(JobPreferences());
        QCOMPARE(Policy::draftPersistFingerprint(after, false, confirmed), fingerprint);
    }

    // A restored step that is in the list is kept. One that is missing may only be missing because
    // the flags haven't arrived, so ExperienceRange waits for them, and so does ResumeUpload when
    // full-time work is selected. Once flags load or time out, ExperienceRange falls back to
    // ResumeUpload, or to Roles if the list is empty.
    void restoredStep_data()
    {
        QTest::addColumn<OnboardingStep>("restored");
        QTest::addColumn<Steps>("available");
        QTest::addColumn<bool>("fullTime");
        QTest::addColumn<bool>("flagsLoaded");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<OnboardingStep>("expected");
        QTest::newRow("in the list") << S::Location << formWithout << true << true << false << S::Location;
        QTest::newRow("experience awaiting flags") << S::ExperienceRange << formWithout << true << false << false
                                                   << S::ExperienceRange;
        QTest::newRow("experience, flags loaded") << S::ExperienceRange << formWithout << true << true << false
                                                  << S::ResumeUpload;
        QTest::newRow("experience, timed out") << S::ExperienceRange << formWithout << true << false << true
                                               << S::ResumeUpload;
        QTest::newRow("experience, empty list") << S::ExperienceRange << Steps{} << true << true << false
                                                << S::Roles;
        QTest::newRow("resume awaiting flags") << S::ResumeUpload << Steps{S::Roles} << true << false << false
                                               << S::ResumeUpload;
        QTest::newRow("resume, internships only") << S::ResumeUpload << Steps{S::Roles} << false << false << false
                                                  << S::Roles;
        // A voice step has no place in the form, so it restarts at Roles.
        QTest::newRow("voice step") << S::VoiceIntro << formWithout << true << true << false << S::Roles;
    }
    void restoredStep()
    {
        QFETCH(OnboardingStep, restored);
        QFETCH(Steps, available);
        QFETCH(bool, fullTime);
        QFETCH(bool, flagsLoaded);
        QFETCH(bool, timedOut);
        QFETCH(OnboardingStep, expected);
        QCOMPARE(Policy::resolvedRestoredStep(restored, available, fullTime, flagsLoaded, timedOut), expected);
    }

    void gatedStep_data()
    {
        // Five boolean inputs and a boolean result sit side by side, and Qt Test checks only the
        // type of each streamed value. Two swapped values would go unnoticed, so keep each row in
        // the order of these columns.
        QTest::addColumn<OnboardingStep>("step");
        QTest::addColumn<bool>("fullTime");
        QTest::addColumn<bool>("modalityConfirmed");
        QTest::addColumn<bool>("reconciled");
        QTest::addColumn<bool>("flagsLoaded");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<bool>("defers");
        // Resume is held back while it is unclear whether an experience step follows it. Full-time
        // work with pending flags is unclear, and so is an internship choice that is neither
        // confirmed nor reconciled. A confirmed internship choice is clear without the flags,
        // since internships alone never add that step.
        QTest::newRow("resume, full-time, flags pending") << S::ResumeUpload << true << true << false << false
                                                          << false << true;
        QTest::newRow("resume, internships, confirmed") << S::ResumeUpload << false << true << false << false
                                                        << false << false;
        QTest::newRow("resume, internships, unknown") << S::ResumeUpload << false << false << false << false
                                                      << false << true;
        QTest::newRow("resume, full-time, all known") << S::ResumeUpload << true << false << true << true << false
                                                      << false;
        QTest::newRow("experience, flags pending") << S::ExperienceRange << true << true << true << false << false
                                                   << true;
        // A timeout ends the wait just as loaded flags do, so the wizard can't hang on flags that
        // never arrive.
        QTest::newRow("experience, timed out") << S::ExperienceRange << true << true << true << false << true
                                               << false;
        QTest::newRow("roles") << S::Roles << true << false << false << false << false << false;
    }
    void gatedStep()
    {
        QFETCH(OnboardingStep, step);
        QFETCH(bool, fullTime);
        QFETCH(bool, modalityConfirmed);
        QFETCH(bool, reconciled);
        QFETCH(bool, flagsLoaded);
        QFETCH(bool, timedOut);
        QFETCH(bool, defers);
        QCOMPARE(Policy::shouldDeferGatedExperienceStep(step, fullTime, modalityConfirmed, reconciled, flagsLoaded,
                                                        timedOut),
                 defers);
    }

    // Reconciliation starts only if the first argument is true and the current revision differs
    // from the recorded one: 3 after 3 does nothing, 4 after 3 starts.
    void reconciliationRevisions()
    {
        QVERIFY(!Policy::shouldStartRestoredCompanyReconciliation(false, std::nullopt, 3));
        QVERIFY(Policy::shouldStartRestoredCompanyReconciliation(true, std::nullopt, 3));
        QVERIFY(!Policy::shouldStartRestoredCompanyReconciliation(true, 3, 3));
        QVERIFY(Policy::shouldStartRestoredCompanyReconciliation(true, 3, 4));
        // A failure clears the recorded revision if it is still the one that failed, and nullopt
        // lets the same revision start again. If 4 has been recorded while 3 was failing, the 4 is
        // kept, so a late failure does not undo newer work.
        QCOMPARE(Policy::reconciliationRevisionAfterFailure(3, 3), std::nullopt);
        QCOMPARE(Policy::reconciliationRevisionAfterFailure(4, 3), std::optional(4));
        QCOMPARE(Policy::reconciliationRevisionAfterEnteringFavoriteStep(true, 3), std::nullopt);
        QCOMPARE(Policy::reconciliationRevisionAfterEnteringFavoriteStep(false, 3), std::optional(3));
        // These two calls differ only in the third argument: false sends the user from
        // ResumeUpload back to Modality, true leaves the step alone.
        QCOMPARE(Policy::stepAfterModalityReconciliation(S::ResumeUpload, false, false, true), S::Modality);
        QCOMPARE(Policy::stepAfterModalityReconciliation(S::ResumeUpload, false, true, true), S::ResumeUpload);
    }

    // The form flow persists even with the voice gate on. Outside it, a draft is written only once
    // voice is ruled out, either by loaded flags with the gate off or by a timeout. Completion by
    // either route blocks writing, so a finished wizard does not leave a new draft behind.
    void draftWriteGate_data()
    {
        QTest::addColumn<QList<bool>>("inputs"); // form, voice gate, flags, timed out, via voice, via form
        QTest::addColumn<bool>("persists");
        QTest::newRow("form flow") << QList<bool>{true, true, false, false, false, false} << true;
        // The voice gate is false here too, but the flags haven't loaded, so that false is not yet
        // an answer. The next row changes only the flags input and persists.
        QTest::newRow("voice may come") << QList<bool>{false, false, false, false, false, false} << false;
        QTest::newRow("voice off once loaded") << QList<bool>{false, false, true, false, false, false} << true;
        QTest::newRow("voice on") << QList<bool>{false, true, true, false, false, false} << false;
        QTest::newRow("timed out") << QList<bool>{false, false, false, true, false, false} << true;
        QTest::newRow("completed by form") << QList<bool>{true, false, true, false, false, true} << false;
        QTest::newRow("completed by voice") << QList<bool>{true, false, true, false, true, false} << false;
    }
    void draftWriteGate()
    {
        QFETCH(QList<bool>, inputs);
        QFETCH(bool, persists);
        // The inputs are passed by position, so the order in each row's list must match the
        // parameters of shouldPersistFormDraft(), and each list needs six entries.
        QCOMPARE(Policy::shouldPersistFormDraft(inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], inputs[5]),
                 persists);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included below, after the full class definition.
PELLORA_TEST_GUILESS_MAIN(TestOnboardingWizardRules)
#include "tst_onboardingwizardrules.moc"
