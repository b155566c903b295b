#pragma once

#include <QString>

#include <optional>

// How far the user's contact with a person has gone, by its server word. Rows tint a
// person's avatar by it and order by `sortOrder`; no screen shows the label.
enum class EngagementStatus { Warm, Replied, NeverContacted, Ghosted };

namespace EngagementStatuses {

// The exact server word ("warm", "replied", "never_contacted", "ghosted"); any other text,
// "Warm" included, is none.
std::optional<EngagementStatus> fromRawValue(const QString &raw);
QString rawValue(EngagementStatus status);
// "Warm", "Replied", "Never contacted", "Ghosted".
QString label(EngagementStatus status);
// Warm first (0), ghosted last (3).
int sortOrder(EngagementStatus status);

} // namespace EngagementStatuses
