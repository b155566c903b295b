/*
 * Maps each inbox outcome to its text form and back, with rawValue() as the one place the strings
 * are written.
 */
#include "analytics/InboxReliabilityOutcome.h"

namespace InboxReliabilityOutcomes {

QString rawValue(InboxReliabilityOutcome outcome)
{
    switch (outcome) {
    case InboxReliabilityOutcome::Succeeded: return QStringLiteral("succeeded");
    case InboxReliabilityOutcome::Failed: return QStringLiteral("failed");
    case InboxReliabilityOutcome::StaleDropped: return QStringLiteral("stale_dropped");
    }
    Q_UNREACHABLE();
    return QString();
}

std::optional<InboxReliabilityOutcome> fromRawValue(QStringView raw)
{
    // A new enumerator must be added to this list as well as to the switch, or its own text would
    // yield nullopt.
    for (auto outcome : {InboxReliabilityOutcome::Succeeded, InboxReliabilityOutcome::Failed,
                         InboxReliabilityOutcome::StaleDropped}) {
        if (raw == rawValue(outcome))
            return outcome;
    }
    return std::nullopt;
}

} // namespace InboxReliabilityOutcomes
