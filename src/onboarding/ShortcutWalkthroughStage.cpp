/*
 * Maps walkthrough stages to fixed text names and back; fromRawValue compares against rawValue, so
 * each spelling is kept in one place.
 */
#include "onboarding/ShortcutWalkthroughStage.h"

namespace ShortcutWalkthroughStages {

QString rawValue(ShortcutWalkthroughStage stage)
{
    switch (stage) {
    case ShortcutWalkthroughStage::OpenFirstJob:
        return QStringLiteral("open_first_job");
    case ShortcutWalkthroughStage::UseShortcuts:
        return QStringLiteral("use_shortcuts");
    case ShortcutWalkthroughStage::Completed:
        return QStringLiteral("completed");
    case ShortcutWalkthroughStage::Dismissed:
        return QStringLiteral("dismissed");
    }
    // Reached only by a value outside the four cases above.
    return {};
}

std::optional<ShortcutWalkthroughStage> fromRawValue(QStringView raw)
{
    // A new stage must join this list too, or its name will not be read back.
    for (auto stage : {ShortcutWalkthroughStage::OpenFirstJob, ShortcutWalkthroughStage::UseShortcuts,
                       ShortcutWalkthroughStage::Completed, ShortcutWalkthroughStage::Dismissed}) {
        if (raw == rawValue(stage))
            return stage;
    }
    return std::nullopt;
}

} // namespace ShortcutWalkthroughStages
