#pragma once

#include <QString>

#include <optional>

// Where the user is in the keyboard-shortcut walkthrough; stored as its text.
enum class ShortcutWalkthroughStage { OpenFirstJob, UseShortcuts, Completed, Dismissed };

namespace ShortcutWalkthroughStages {

QString rawValue(ShortcutWalkthroughStage stage);
std::optional<ShortcutWalkthroughStage> fromRawValue(QStringView raw);

} // namespace ShortcutWalkthroughStages
