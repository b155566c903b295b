#pragma once

#include <QList>
#include <QString>

#include <optional>

// The eight steps of the feature tour, in the order the tour shows them. A step's raw value
// is its position (the "step" of every tour event) and its analytics name the "step_name".
enum class FeatureTutorialStep {
    CommandCenter,
    FindWhatMatters,
    KeyboardShortcuts,
    TriagePractice,
    SponsorshipEvidence,
    Connections,
    FollowCompanies,
    Workspace,
};

namespace FeatureTutorialSteps {

// Every step in tour order.
const QList<FeatureTutorialStep> &allCases();
int rawValue(FeatureTutorialStep step);
// The step at position `raw`; none outside 0 … 7.
std::optional<FeatureTutorialStep> fromRawValue(int raw);
// "command_center", "find_what_matters", …
QString analyticsName(FeatureTutorialStep step);
// The version of the tour's content, sent as "tutorial_version" with every tour event and
// stored as the version seen.
int currentVersion();

} // namespace FeatureTutorialSteps
