#pragma once

#include <QString>

#include <optional>

// Recognises a description that did not come from the ordinary listing text and builds
// the caption shown above it and written into the copied posting.
namespace JobDescriptionProvenanceLabel {

bool isCurrentListingDescription(bool isCurrentListingFallback, const std::optional<QString> &provenance);

// "Recovered from the current employer listing on Mar 6, 2024" (the day in UTC); the date
// is left off when `capturedAt` is absent or not a timestamp. Absent for an ordinary text.
std::optional<QString> text(bool isCurrentListingFallback, const std::optional<QString> &provenance,
                            const std::optional<QString> &capturedAt);

} // namespace JobDescriptionProvenanceLabel
