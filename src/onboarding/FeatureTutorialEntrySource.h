#pragma once

#include <QString>

#include <optional>

// Where the feature tour was opened from; reported as "entry_source" with tour events.
enum class FeatureTutorialEntrySource { Onboarding, WhatsNew, Help, Settings };

namespace FeatureTutorialEntrySources {

QString rawValue(FeatureTutorialEntrySource source); // "onboarding", "whats_new", "help", "settings"
std::optional<FeatureTutorialEntrySource> fromRawValue(QStringView raw);

} // namespace FeatureTutorialEntrySources
