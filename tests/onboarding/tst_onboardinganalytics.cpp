/*
 * Checks the names, step sequences and event properties that onboarding analytics is built from.
 * The first tests call the free functions on steps and flows; the later ones ask an AppState, made
 * by makeStore or OnboardingFixture, for the same facts. There the flow, the availability of the
 * experience filter and the chosen job modality together decide the sequence, and the sequence
 * decides total_steps, step_index and the final step.
 */
#include "harness/TestRegistry.h"
#include "onboarding/OnboardingFixture.h"

#include "core/UserDefaults.h"

using Steps = QList<OnboardingStep>;
using OptModality = std::optional<JobModality>;

namespace {

using S = OnboardingStep;

// Builds a store in the state that decides a step sequence. The caller keeps ownership of the
// defaults, which must outlive the returned store; the tests declare them first so that they are
// destroyed last. With the default arguments the experience step belongs to the sequence.
std::unique_ptr<AppState> makeStore(UserDefaults *defaults, bool experienceAvailable = true,
                                    JobModality modality = JobModality::FullTime)
{
    AppState::Dependencies dependencies;
    dependencies.userDefaults = defaults;
    // The validator always answers true, so no test using this helper has to sign in first.
    dependencies.completionAuthValidator = [] { return true; };
    auto store = std::make_unique<AppState>(std::move(dependencies));
    store->setCandidateExperienceFilterAvailable(experienceAvailable);
    store->modifyPreferences([modality](JobPreferences &p) { p.jobModality = modality; });
    return store;
}

} // namespace

class TestOnboardingAnalytics : public QObject
{
    Q_OBJECT
private slots:
    void stepNames();
    void flowNames();
    void stepSequences_data();
    void stepSequences();
    void voiceIntroReportsTheVoiceFlow();
    void contextWithoutStepHasOnlyTheCommonKeys();
    void stepOutsideTheSequenceHasIndexZero();
    void explicitSequenceIsCounted();
    void additionalPropertiesWin();
    void stepViewIsTracked();
    void finalStepFollowsTheSequence_data();
    void finalStepFollowsTheSequence();
};

void TestOnboardingAnalytics::stepNames()
{
    QCOMPARE(OnboardingSteps::allCases().size(), 10);
    // Each step must survive the trip to its raw value and back, which also means that no two
    // steps share a raw value.
    for (OnboardingStep step : OnboardingSteps::allCases())
        QCOMPARE(OnboardingSteps::fromRawValue(OnboardingSteps::rawValue(step)), std::optional(step));
    // A step has two spellings. These three have an analytics name that differs from the raw
    // value, as with "experience" and "experienceRange", so the two can't be swapped in reports or
    // in storage.
    QCOMPARE(OnboardingSteps::analyticsName(S::ExperienceRange), "experience");
    QCOMPARE(OnboardingSteps::analyticsName(S::WorkAuthorization), "work_auth");
    QCOMPARE(OnboardingSteps::analyticsName(S::ResumeUpload), "resume");
    QCOMPARE(OnboardingSteps::rawValue(S::VoiceIntro), "voiceIntro");
    QCOMPARE(OnboardingSteps::fromRawValue(u"voice_intro"), std::nullopt); // analytics names are not raw values
    QCOMPARE(OnboardingSteps::fromRawValue(u""), std::nullopt);
}

void TestOnboardingAnalytics::flowNames()
{
    QCOMPARE(OnboardingAnalyticsFlows::rawValue(OnboardingAnalyticsFlow::Voice), "voice");
    QCOMPARE(OnboardingAnalyticsFlows::fromRawValue(u"form"), std::optional(OnboardingAnalyticsFlow::Form));
    // Matching is case sensitive: "voice" is a flow and "Voice" is not.
    QCOMPARE(OnboardingAnalyticsFlows::fromRawValue(u"Voice"), std::nullopt);
}

void TestOnboardingAnalytics::stepSequences_data()
{
    QTest::addColumn<OnboardingAnalyticsFlow>("flow");
    QTest::addColumn<bool>("experienceAvailable");
    QTest::addColumn<OptModality>("modality");
    QTest::addColumn<Steps>("expected");
    // These are the sequences without the experience step, four steps for voice and eight for the
    // form. Where that step applies it is added at the end, giving five and nine, the totals the
    // later tests expect.
    const Steps voice{S::VoiceIntro, S::HuntPreview, S::PushPermission, S::ResumeUpload};
    const Steps form{S::Roles,       S::Modality,       S::Location,     S::WorkAuthorization,
                     S::FavoriteCompanies, S::HuntPreview, S::PushPermission, S::ResumeUpload};
    QTest::newRow("voice, full time") << OnboardingAnalyticsFlow::Voice << true << OptModality(JobModality::FullTime)
                                      << (voice + Steps{S::ExperienceRange});
    // The experience step needs three things at once: the filter available, a modality chosen, and
    // that modality not limited to internships. The rows below take away one of them at a time.
    QTest::newRow("form, all roles") << OnboardingAnalyticsFlow::Form << true << OptModality(JobModality::All)
                                     << (form + Steps{S::ExperienceRange});
    QTest::newRow("form, internships only") << OnboardingAnalyticsFlow::Form << true
                                            << OptModality(JobModality::Internship) << form;
    QTest::newRow("form, filter unavailable") << OnboardingAnalyticsFlow::Form << false
                                              << OptModality(JobModality::FullTime) << form;
    // An empty modality means the user hasn't chosen yet. That counts against the experience step,
    // even though the filter is available.
    QTest::newRow("voice, no modality yet") << OnboardingAnalyticsFlow::Voice << true << OptModality() << voice;
}

void TestOnboardingAnalytics::stepSequences()
{
    QFETCH(OnboardingAnalyticsFlow, flow);
    QFETCH(bool, experienceAvailable);
    QFETCH(OptModality, modality);
    QFETCH(Steps, expected);
    QCOMPARE(OnboardingSteps::steps(flow, experienceAvailable, modality), expected);
}

void TestOnboardingAnalytics::voiceIntroReportsTheVoiceFlow()
{
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    auto store = makeStore(defaults.get());
    QCOMPARE(store->onboardingAnalyticsFlow(), OnboardingAnalyticsFlow::Form);

    // The voice intro exists only in the voice sequence, so asking about it switches this one
    // answer to voice, with five steps, while the store itself is still set to the form.
    const QVariantMap voice = store->onboardingAnalyticsProperties(S::VoiceIntro);
    QCOMPARE(voice.value("onboarding_flow").toString(), "voice");
    QCOMPARE(voice.value("total_steps").toInt(), 5);
    QCOMPARE(voice.value("step_index").toInt(), 0);
    // The question before left no trace: without a step the store's own flow counts again, with
    // its nine steps.
    const QVariantMap plain = store->onboardingAnalyticsProperties(std::nullopt);
    QCOMPARE(plain.value("onboarding_flow").toString(), "form");
    QCOMPARE(plain.value("total_steps").toInt(), 9);

    store->setOnboardingAnalyticsFlow(OnboardingAnalyticsFlow::Voice);
    // HuntPreview is in both sequences, so here the flow that was set decides. It is second in the
    // voice sequence, index 1, while in the form it would be sixth, index 5.
    const QVariantMap hunt = store->onboardingAnalyticsProperties(S::HuntPreview);
    QCOMPARE(hunt.value("onboarding_flow").toString(), "voice");
    QCOMPARE(hunt.value("step_index").toInt(), 1);
}

void TestOnboardingAnalytics::contextWithoutStepHasOnlyTheCommonKeys()
{
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    auto store = makeStore(defaults.get());
    const QVariantMap context = store->onboardingAnalyticsProperties(std::nullopt, std::nullopt, {{"source", "x"}});
    // QVariantMap returns its keys sorted, so this list has to be in alphabetical order. An exact
    // comparison also proves that step keys such as step_index are left out, not sent empty.
    QCOMPARE(context.keys(), QStringList({"onboarding_flow", "onboarding_session_id", "onboarding_version",
                                          "source", "total_steps"}));
    QCOMPARE(context.value("onboarding_version").toString(), "macos_pr1c");
    QCOMPARE(context.value("onboarding_session_id").toString(), store->onboardingSessionId());
    // The session id is the one stored for the next launch too.
    QCOMPARE(makeStore(defaults.get())->onboardingSessionId(), store->onboardingSessionId());
}

void TestOnboardingAnalytics::stepOutsideTheSequenceHasIndexZero()
{
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    // With internships only, the experience step isn't in the sequence, yet the properties are
    // asked for it below.
    auto store = makeStore(defaults.get(), true, JobModality::Internship);
    const QVariantMap experience = store->onboardingAnalyticsProperties(S::ExperienceRange);
    QCOMPARE(experience.value("total_steps").toInt(), 8);
    // Zero is also the index of the real first step, so a zero alone doesn't tell the two cases
    // apart. The step names are still reported as usual.
    QCOMPARE(experience.value("step_index").toInt(), 0);
    QCOMPARE(experience.value("step").toString(), "experience");
    QCOMPARE(experience.value("step_id").toString(), "experienceRange");
}

void TestOnboardingAnalytics::explicitSequenceIsCounted()
{
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    auto store = makeStore(defaults.get());
    // A sequence passed in replaces the computed one, for the count as well as the index: Location
    // is fourth in the full form but second, index 1, in this pair.
    const QVariantMap context = store->onboardingAnalyticsProperties(S::Location, Steps{S::Roles, S::Location});
    QCOMPARE(context.value("total_steps").toInt(), 2);
    QCOMPARE(context.value("step_index").toInt(), 1);
}

void TestOnboardingAnalytics::additionalPropertiesWin()
{
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    auto store = makeStore(defaults.get());
    const QVariantMap context = store->onboardingAnalyticsProperties(
        S::Roles, std::nullopt, {{"onboarding_flow", "voice"}, {"total_steps", 3}, {"step_index", 7}});
    QCOMPARE(context.value("onboarding_flow").toString(), "voice");
    QCOMPARE(context.value("total_steps").toInt(), 3);
    QCOMPARE(context.value("step_index").toInt(), 7);
    QCOMPARE(context.value("step").toString(), "roles");
}

void TestOnboardingAnalytics::stepViewIsTracked()
{
    OnboardingFixture f;
    // Needed for the nine steps expected below: without the filter the form ends at the resume
    // step and counts eight.
    f.store->setCandidateExperienceFilterAvailable(true);
    f.store->trackOnboardingStepViewed(S::Roles);
    const auto events = f.events("onboarding_step_viewed");
    QCOMPARE(events.size(), 1);
    const QVariantMap p = events.first().properties;
    QCOMPARE(p.value("step").toString(), "roles");
    QCOMPARE(p.value("step_name").toString(), "roles");
    QCOMPARE(p.value("step_id").toString(), "roles");
    QCOMPARE(p.value("step_index").toInt(), 0);
    QCOMPARE(p.value("total_steps").toInt(), 9);
    QCOMPARE(p.value("onboarding_flow").toString(), "form");
    QVERIFY(p.contains("app_version")); // the service's common properties are added on top

    // The general method takes the same optional sequence and extra properties as the property
    // builder, and both must arrive in the event that was sent.
    f.store->trackOnboardingEvent("onboarding_custom", S::Location, Steps{S::Location}, {{"extra", 1}});
    const QVariantMap custom = f.lastEvent("onboarding_custom");
    QCOMPARE(custom.value("total_steps").toInt(), 1);
    QCOMPARE(custom.value("extra").toInt(), 1);
}

void TestOnboardingAnalytics::finalStepFollowsTheSequence_data()
{
    QTest::addColumn<OnboardingAnalyticsFlow>("flow");
    QTest::addColumn<bool>("experienceAvailable");
    QTest::addColumn<JobModality>("modality");
    QTest::addColumn<OnboardingStep>("finalStep");
    QTest::newRow("experience closes the form") << OnboardingAnalyticsFlow::Form << true << JobModality::FullTime
                                                << S::ExperienceRange;
    // Without the experience step the sequence ends one earlier, at the resume upload, which
    // closes both flows. The internship row reaches the same end through the modality instead of
    // the filter.
    QTest::newRow("resume closes it without") << OnboardingAnalyticsFlow::Form << false << JobModality::FullTime
                                              << S::ResumeUpload;
    QTest::newRow("voice, internships") << OnboardingAnalyticsFlow::Voice << true << JobModality::Internship
                                        << S::ResumeUpload;
}

void TestOnboardingAnalytics::finalStepFollowsTheSequence()
{
    QFETCH(OnboardingAnalyticsFlow, flow);
    QFETCH(bool, experienceAvailable);
    QFETCH(JobModality, modality);
    QFETCH(OnboardingStep, finalStep);
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    auto store = makeStore(defaults.get(), experienceAvailable, modality);
    // makeStore leaves the flow at its starting value, the form, so the voice row depends on this
    // call.
    store->setOnboardingAnalyticsFlow(flow);
    QCOMPARE(store->activeOnboardingFinalStep(), finalStep);
}

PELLORA_TEST_GUILESS_MAIN(TestOnboardingAnalytics)
#include "tst_onboardinganalytics.moc"
