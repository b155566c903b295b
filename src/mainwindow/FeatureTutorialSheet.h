#pragma once

#include <QString>

#include <optional>

// Which feature-tour sheet the main window presents: the invitation to the new tour, or
// the tour itself.
enum class FeatureTutorialSheet { Invitation, WhatsNew };

namespace FeatureTutorialSheets {

inline QString rawValue(FeatureTutorialSheet sheet)
{
    return sheet == FeatureTutorialSheet::Invitation ? QStringLiteral("invitation") : QStringLiteral("whatsNew");
}

inline std::optional<FeatureTutorialSheet> fromRawValue(const QString &raw)
{
    if (raw == QLatin1String("invitation"))
        return FeatureTutorialSheet::Invitation;
    if (raw == QLatin1String("whatsNew"))
        return FeatureTutorialSheet::WhatsNew;
    return std::nullopt;
}

} // namespace FeatureTutorialSheets
