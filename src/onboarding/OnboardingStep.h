#pragma once

#include "onboarding/OnboardingAnalyticsFlow.h"
#include "jobs/JobModality.h"

#include <QList>
#include <QString>

#include <optional>

// The steps of the onboarding wizard. The raw value is the case name ("voiceIntro"); the
// analytics name is what onboarding events report ("voice_intro").
enum class OnboardingStep {
    VoiceIntro,
    Roles,
    Modality,
    ExperienceRange,
    Location,
    WorkAuthorization,
    FavoriteCompanies,
    HuntPreview,
    ResumeUpload,
    PushPermission,
};

namespace OnboardingSteps {

const QList<OnboardingStep> &allCases();
QString rawValue(OnboardingStep step);
QString analyticsName(OnboardingStep step);
std::optional<OnboardingStep> fromRawValue(QStringView raw);
// The widest the step's content column grows, in points.
int contentMaxWidth(OnboardingStep step);
// The step draws its own forward control, so the wizard footer shows no Continue for it.
bool ownsPrimaryCTA(OnboardingStep step);

// The full lists of the two flows, before the experience rule. The alerts step comes
// before the resume step, and the experience step closes both.
const QList<OnboardingStep> &voiceSteps();
const QList<OnboardingStep> &formSteps();
// True when `step` is the last of `steps`; false for an empty list.
bool isFinal(OnboardingStep step, const QList<OnboardingStep> &steps);

// The step sequence of a flow. The experience step closes it only when the experience
// filter is available and the chosen modality includes full-time roles.
QList<OnboardingStep> steps(OnboardingAnalyticsFlow flow, bool candidateExperienceAvailable,
                            std::optional<JobModality> jobModality);

} // namespace OnboardingSteps
