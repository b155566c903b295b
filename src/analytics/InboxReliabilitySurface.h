/*
 * Declares the inbox surfaces, their conversions to and from text, and a hash.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// Where an inbox-reliability outcome happened.
enum class InboxReliabilitySurface {
    JobsRetry,
    FolderReconciliation,
    JobsReset,
    JobsMutation,
    JobsReveal,
    SidebarCountRetry,
};

namespace InboxReliabilitySurfaces {

QString rawValue(InboxReliabilitySurface surface);
std::optional<InboxReliabilitySurface> fromRawValue(QStringView raw);

} // namespace InboxReliabilitySurfaces

// Sits in the enum's own namespace so that QHash and QSet find it by argument-dependent lookup.
inline size_t qHash(InboxReliabilitySurface surface, size_t seed = 0) { return qHash(int(surface), seed); }
