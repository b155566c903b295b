#include "onboarding/OnboardingStep.h"

namespace OnboardingSteps {

namespace {

struct StepNames
{
    OnboardingStep step;
    const char16_t *raw;
    const char16_t *analytics;
};

constexpr StepNames names[] = {
    {OnboardingStep::VoiceIntro, u"voiceIntro", u"voice_intro"},
    {OnboardingStep::Roles, u"roles", u"roles"},
    {OnboardingStep::Modality, u"modality", u"modality"},
    {OnboardingStep::ExperienceRange, u"experienceRange", u"experience"},
    {OnboardingStep::Location, u"location", u"location"},
    {OnboardingStep::WorkAuthorization, u"workAuthorization", u"work_auth"},
    {OnboardingStep::FavoriteCompanies, u"favoriteCompanies", u"favorite_companies"},
    {OnboardingStep::HuntPreview, u"huntPreview", u"hunt_preview"},
    {OnboardingStep::ResumeUpload, u"resumeUpload", u"resume"},
    {OnboardingStep::PushPermission, u"pushPermission", u"push"},
};

const StepNames &namesOf(OnboardingStep step)
{
    for (const StepNames &entry : names) {
        if (entry.step == step)
            return entry;
    }
    Q_UNREACHABLE();
}

} // namespace

const QList<OnboardingStep> &allCases()
{
    static const QList<OnboardingStep> cases = [] {
        QList<OnboardingStep> out;
        for (const StepNames &entry : names)
            out.append(entry.step);
        return out;
    }();
    return cases;
}

QString rawValue(OnboardingStep step)
{
    return QString::fromUtf16(namesOf(step).raw);
}

QString analyticsName(OnboardingStep step)
{
    return QString::fromUtf16(namesOf(step).analytics);
}

std::optional<OnboardingStep> fromRawValue(QStringView raw)
{
    for (const StepNames &entry : names) {
        if (raw == QStringView(entry.raw))
            return entry.step;
    }
    return std::nullopt;
}

QList<OnboardingStep> steps(OnboardingAnalyticsFlow flow, bool candidateExperienceAvailable,
                            std::optional<JobModality> jobModality)
{
    using S = OnboardingStep;
    QList<OnboardingStep> sequence = flow == OnboardingAnalyticsFlow::Voice
        ? QList<OnboardingStep>{S::VoiceIntro, S::HuntPreview, S::PushPermission, S::ResumeUpload, S::ExperienceRange}
        : QList<OnboardingStep>{S::Roles,        S::Modality,     S::Location,
                                S::WorkAuthorization, S::FavoriteCompanies, S::HuntPreview,
                                S::PushPermission,    S::ResumeUpload,      S::ExperienceRange};
    const bool asksExperience =
        jobModality && candidateExperienceAvailable && JobModalities::includesFullTime(*jobModality);
    if (!asksExperience)
        sequence.removeAll(S::ExperienceRange);
    return sequence;
}

} // namespace OnboardingSteps
