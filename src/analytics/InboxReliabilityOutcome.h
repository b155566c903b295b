#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// How a retry, reconciliation or reveal of the inbox ended, for the inbox-reliability event.
enum class InboxReliabilityOutcome {
    Succeeded,
    Failed,
    StaleDropped,
};

namespace InboxReliabilityOutcomes {

QString rawValue(InboxReliabilityOutcome outcome);
std::optional<InboxReliabilityOutcome> fromRawValue(QStringView raw);

} // namespace InboxReliabilityOutcomes

inline size_t qHash(InboxReliabilityOutcome outcome, size_t seed = 0) { return qHash(int(outcome), seed); }
