/*
 * Builds a common property map for onboarding events and passes it to the shared analytics
 * service. The trackOnboardingEvent overloads funnel into one call, which merges session, flow and
 * step data with the caller's extras. Step positions and totals come from a step list that is
 * either supplied by the caller or derived from the flow, filter availability and job modality.
 */
#include "state/AppState.h"

#include "analytics/AnalyticsService.h"

// The context every onboarding event carries, and the two ways of sending one.

namespace {

const QString onboardingVersion = QStringLiteral("macos_pr1c");

} // namespace

QVariantMap AppState::onboardingAnalyticsProperties(std::optional<OnboardingStep> step,
                                                    std::optional<QList<OnboardingStep>> activeSteps,
                                                    const QVariantMap &additionalProperties) const
{
    // The voice intro belongs to the voice flow whatever the stored flow says.
    const OnboardingAnalyticsFlow flow =
        step == OnboardingStep::VoiceIntro ? OnboardingAnalyticsFlow::Voice : m_onboardingAnalyticsFlow;
    // A supplied list wins even when it is empty, in which case total_steps is 0.
    const QList<OnboardingStep> sequence = activeSteps
        ? *activeSteps
        : OnboardingSteps::steps(flow, m_candidateExperienceFilterAvailable, m_preferences.jobModality);

    QVariantMap properties{
        {QStringLiteral("onboarding_session_id"), m_onboardingSessionId},
        {QStringLiteral("onboarding_version"), onboardingVersion},
        {QStringLiteral("onboarding_flow"), OnboardingAnalyticsFlows::rawValue(flow)},
        {QStringLiteral("total_steps"), int(sequence.size())},
    };
    // Without a step the step keys are omitted, but total_steps is still sent.
    if (step) {
        const QString name = OnboardingSteps::analyticsName(*step);
        properties.insert(QStringLiteral("step"), name);
        properties.insert(QStringLiteral("step_name"), name);
        properties.insert(QStringLiteral("step_id"), OnboardingSteps::rawValue(*step));
        // The index is zero-based: the third of five steps gives 2. indexOf returns -1 for a step
        // outside the sequence, which is raised to 0, the same value as the first step.
        properties.insert(QStringLiteral("step_index"), int(std::max<qsizetype>(0, sequence.indexOf(*step))));
    }
    // Merged last, so a caller's value replaces a standard property with the same key.
    for (auto it = additionalProperties.constBegin(); it != additionalProperties.constEnd(); ++it)
        properties.insert(it.key(), it.value());
    return properties;
}

void AppState::trackOnboardingEvent(const QString &event, std::optional<OnboardingStep> step,
                                    const QVariantMap &properties)
{
    trackOnboardingEvent(event, step, std::nullopt, properties);
}

void AppState::trackOnboardingEvent(const QString &event, std::optional<OnboardingStep> step,
                                    std::optional<QList<OnboardingStep>> activeSteps, const QVariantMap &properties)
{
    AnalyticsService::shared().track(event, onboardingAnalyticsProperties(step, std::move(activeSteps), properties));
}

void AppState::trackOnboardingStepViewed(OnboardingStep step)
{
    trackOnboardingEvent(QStringLiteral("onboarding_step_viewed"), step);
}

OnboardingStep AppState::activeOnboardingFinalStep() const
{
    const QList<OnboardingStep> sequence = OnboardingSteps::steps(
        m_onboardingAnalyticsFlow, m_candidateExperienceFilterAvailable, m_preferences.jobModality);
    // constLast needs a non-empty list, so an empty sequence falls back to ResumeUpload.
    return sequence.isEmpty() ? OnboardingStep::ResumeUpload : sequence.constLast();
}
