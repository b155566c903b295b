/*
 * Turns saved state and province codes into their request strings for the chosen regions, and
 * joins those strings into one line for display.
 */
#include "preferences/DiscoveryChildLocations.h"

#include "preferences/JobPreferences.h"

#include <QStringList>

DiscoveryChildLocations DiscoveryChildLocations::from(const JobPreferences &preferences,
                                                      const LocationRegionSet &regions)
{
    return {preferences.usStateFilterAPIValue(regions), preferences.caProvinceFilterAPIValue(regions)};
}

std::optional<QString> DiscoveryChildLocations::displaySummary() const
{
    QStringList pieces;
    for (const auto &field : {usState, caProvinces}) {
        if (!field)
            continue;
        // States come first; a present but blank field adds no piece, so the summary can still end
        // as absent.
        for (const QString &piece : field->split(u',', Qt::SkipEmptyParts))
            pieces.append(piece.toUpper());
    }
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.join(QStringLiteral(", "));
}
