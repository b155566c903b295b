/*
 * Maps each inbox surface to its text form and back; the reverse lookup compares against
 * rawValue(), so the two directions can't drift apart in spelling.
 */
#include "analytics/InboxReliabilitySurface.h"

namespace InboxReliabilitySurfaces {

QString rawValue(InboxReliabilitySurface surface)
{
    switch (surface) {
    case InboxReliabilitySurface::JobsRetry: return QStringLiteral("jobs_retry");
    case InboxReliabilitySurface::FolderReconciliation: return QStringLiteral("folder_reconciliation");
    case InboxReliabilitySurface::JobsReset: return QStringLiteral("jobs_reset");
    case InboxReliabilitySurface::JobsMutation: return QStringLiteral("jobs_mutation");
    case InboxReliabilitySurface::JobsReveal: return QStringLiteral("jobs_reveal");
    case InboxReliabilitySurface::SidebarCountRetry: return QStringLiteral("sidebar_count_retry");
    }
    // Reached only by a value outside the enumerators, such as a bad cast, which is undefined
    // behaviour here.
    Q_UNREACHABLE();
    return QString();
}

std::optional<InboxReliabilitySurface> fromRawValue(QStringView raw)
{
    for (auto surface : {InboxReliabilitySurface::JobsRetry, InboxReliabilitySurface::FolderReconciliation,
                         InboxReliabilitySurface::JobsReset, InboxReliabilitySurface::JobsMutation,
                         InboxReliabilitySurface::JobsReveal, InboxReliabilitySurface::SidebarCountRetry}) {
        // The match is exact and case-sensitive: "jobs_retry" is found, while "Jobs_Retry" or an
        // empty string ends in nullopt.
        if (raw == rawValue(surface))
            return surface;
    }
    return std::nullopt;
}

} // namespace InboxReliabilitySurfaces
