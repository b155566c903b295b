/*
 * Defines the tour's order in one list and translates steps to and from their positions and
 * analytics names. The controller takes its step count, current step and event properties from
 * here.
 */
#include "tour/FeatureTutorialStep.h"

#include "state/AppState.h"

namespace FeatureTutorialSteps {

const QList<FeatureTutorialStep> &allCases()
{
    // The order must match the enum's: rawValue casts the enumerator while fromRawValue indexes
    // this list. TriagePractice, for example, is 3 in both.
    static const QList<FeatureTutorialStep> steps{
        FeatureTutorialStep::CommandCenter,   FeatureTutorialStep::FindWhatMatters,
        FeatureTutorialStep::KeyboardShortcuts, FeatureTutorialStep::TriagePractice,
        FeatureTutorialStep::SponsorshipEvidence, FeatureTutorialStep::Connections,
        FeatureTutorialStep::FollowCompanies, FeatureTutorialStep::Workspace,
    };
    return steps;
}

int rawValue(FeatureTutorialStep step)
{
    return int(step);
}

std::optional<FeatureTutorialStep> fromRawValue(int raw)
{
    // With eight steps, 7 gives Workspace, while 8 and -1 give nothing.
    if (raw < 0 || raw >= allCases().size())
        return std::nullopt;
    return allCases().at(raw);
}

QString analyticsName(FeatureTutorialStep step)
{
    // Without a default case, compilers can warn when a new step has no name here.
    switch (step) {
    case FeatureTutorialStep::CommandCenter:
        return QStringLiteral("command_center");
    case FeatureTutorialStep::FindWhatMatters:
        return QStringLiteral("find_what_matters");
    case FeatureTutorialStep::KeyboardShortcuts:
        return QStringLiteral("keyboard_shortcuts");
    case FeatureTutorialStep::TriagePractice:
        return QStringLiteral("triage_practice");
    case FeatureTutorialStep::SponsorshipEvidence:
        return QStringLiteral("sponsorship_evidence");
    case FeatureTutorialStep::Connections:
        return QStringLiteral("connections");
    case FeatureTutorialStep::FollowCompanies:
        return QStringLiteral("follow_companies");
    case FeatureTutorialStep::Workspace:
        return QStringLiteral("workspace");
    }
    // Reached only by a value that is none of the enumerators; the name is then a null string.
    return {};
}

int currentVersion()
{
    // The store records the same version as seen; one number for both.
    return AppState::currentFeatureTutorialVersion;
}

} // namespace FeatureTutorialSteps
