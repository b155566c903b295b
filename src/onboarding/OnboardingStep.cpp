/*
 * Describes the wizard's steps and decides which of them a user goes through. One table holds each
 * step's names and layout facts, and the lookups search it. steps() starts from the fixed sequence
 * of the flow and drops the experience question where it does not apply; isFinal is then asked
 * about the resulting list.
 */
#include "onboarding/OnboardingStep.h"

namespace OnboardingSteps {

namespace {

struct StepNames
{
    OnboardingStep step;
    // The two names can differ: "experienceRange" is the raw name of the step whose analytics name
    // is "experience". fromRawValue knows the raw one only.
    const char16_t *raw;
    const char16_t *analytics;
    int contentMaxWidth;
    bool ownsPrimaryCTA;
};

// Every step needs a row here, since namesOf has no fallback. The row order is the order of
// allCases(), not the order in which the wizard shows the steps.
constexpr StepNames names[] = {
    {OnboardingStep::VoiceIntro, u"voiceIntro", u"voice_intro", 1040, true},
    {OnboardingStep::Roles, u"roles", u"roles", 560, false},
    {OnboardingStep::Modality, u"modality", u"modality", 560, false},
    {OnboardingStep::ExperienceRange, u"experienceRange", u"experience", 560, true},
    {OnboardingStep::Location, u"location", u"location", 560, false},
    {OnboardingStep::WorkAuthorization, u"workAuthorization", u"work_auth", 560, false},
    {OnboardingStep::FavoriteCompanies, u"favoriteCompanies", u"favorite_companies", 820, true},
    {OnboardingStep::HuntPreview, u"huntPreview", u"hunt_preview", 1040, true},
    {OnboardingStep::ResumeUpload, u"resumeUpload", u"resume", 560, true},
    {OnboardingStep::PushPermission, u"pushPermission", u"push", 560, true},
};

const StepNames &namesOf(OnboardingStep step)
{
    for (const StepNames &entry : names) {
        if (entry.step == step)
            return entry;
    }
    // Getting here is undefined behaviour in a release build, so a step without a row must not
    // reach the lookups.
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

int contentMaxWidth(OnboardingStep step)
{
    return namesOf(step).contentMaxWidth;
}

bool ownsPrimaryCTA(OnboardingStep step)
{
    return namesOf(step).ownsPrimaryCTA;
}

const QList<OnboardingStep> &voiceSteps()
{
    using S = OnboardingStep;
    // The experience question stands last in this list and in the form's, so removing it makes the
    // résumé upload the final step.
    static const QList<OnboardingStep> list{S::VoiceIntro, S::HuntPreview, S::PushPermission, S::ResumeUpload,
                                            S::ExperienceRange};
    return list;
}

const QList<OnboardingStep> &formSteps()
{
    using S = OnboardingStep;
    static const QList<OnboardingStep> list{S::Roles,         S::Modality,       S::Location,
                                            S::WorkAuthorization, S::FavoriteCompanies, S::HuntPreview,
                                            S::PushPermission,    S::ResumeUpload,      S::ExperienceRange};
    return list;
}

bool isFinal(OnboardingStep step, const QList<OnboardingStep> &steps)
{
    // The emptiness test must come first, as constLast() may not be called on an empty list.
    return !steps.isEmpty() && steps.constLast() == step;
}

// Gives the sequence for the present answers, so it has to be asked again when the modality or the
// availability changes.
QList<OnboardingStep> steps(OnboardingAnalyticsFlow flow, bool candidateExperienceAvailable,
                            std::optional<JobModality> jobModality)
{
    using S = OnboardingStep;
    // A copy, so the removal below leaves the shared static list whole for the next call.
    QList<OnboardingStep> sequence = flow == OnboardingAnalyticsFlow::Voice ? voiceSteps() : formSteps();
    // Needs a chosen modality that includes full-time roles and the feature being available. With
    // no modality yet, the form flow has eight steps instead of nine and the voice flow four
    // instead of five.
    const bool asksExperience =
        jobModality && candidateExperienceAvailable && JobModalities::includesFullTime(*jobModality);
    if (!asksExperience)
        sequence.removeAll(S::ExperienceRange);
    return sequence;
}

} // namespace OnboardingSteps
