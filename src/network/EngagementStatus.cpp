/*
 * Translates engagement statuses to and from server words, and to labels and sort ranks, through
 * one table. A status's rank is also its row in that table, so the switch in `sortOrder` and the
 * order of the rows must change together.
 */
#include "network/EngagementStatus.h"

#include <array>

namespace EngagementStatuses {

namespace {

struct Entry
{
    EngagementStatus status;
    const char16_t *raw;
    const char16_t *label;
};

// In the order of `sortOrder`.
constexpr std::array<Entry, 4> entries{{
    {EngagementStatus::Warm, u"warm", u"Warm"},
    {EngagementStatus::Replied, u"replied", u"Replied"},
    {EngagementStatus::NeverContacted, u"never_contacted", u"Never contacted"},
    {EngagementStatus::Ghosted, u"ghosted", u"Ghosted"},
}};

// The rank is used as an index: Ghosted gives 3 and so the fourth row. `at` would throw if a rank
// outgrew the table.
const Entry &entryOf(EngagementStatus status) { return entries.at(size_t(sortOrder(status))); }

} // namespace

std::optional<EngagementStatus> fromRawValue(const QString &raw)
{
    for (const Entry &entry : entries) {
        if (raw == QStringView(entry.raw))
            return entry.status;
    }
    return std::nullopt;
}

QString rawValue(EngagementStatus status) { return QString::fromUtf16(entryOf(status).raw); }

QString label(EngagementStatus status) { return QString::fromUtf16(entryOf(status).label); }

int sortOrder(EngagementStatus status)
{
    switch (status) {
    case EngagementStatus::Warm:
        return 0;
    case EngagementStatus::Replied:
        return 1;
    case EngagementStatus::NeverContacted:
        return 2;
    case EngagementStatus::Ghosted:
        return 3;
    }
    // Reached only by a value outside the four enumerators; it ranks with NeverContacted, which
    // also keeps `entryOf` within the table.
    return 2;
}

} // namespace EngagementStatuses
