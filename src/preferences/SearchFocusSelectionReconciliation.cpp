/*
 * Decides which job is selected and open after the list or the detail job changes. Both functions
 * work from their arguments alone, and the order of the checks sets the priority.
 */
#include "preferences/SearchFocusSelectionReconciliation.h"

namespace SearchFocusSelectionReconciliation {

Selection reconciled(const QList<qint64> &oldIds, const QList<qint64> &newIds, std::optional<qint64> selected,
                     std::optional<qint64> detail, std::optional<qint64> protectedDetail)
{
    const auto listed = [&](std::optional<qint64> id) { return id && newIds.contains(*id); };
    // Old list 1, 2, new list 2, 3 and detail 9 gives no selection with 9 still open. Detail 1
    // would stay open only if protected.
    if (detail && !listed(detail) && (!oldIds.contains(*detail) || detail == protectedDetail))
        return {std::nullopt, detail};
    if (listed(selected))
        return {selected, listed(detail) ? detail : selected};
    if (listed(detail))
        return {detail, detail};
    if (!newIds.isEmpty())
        return {newIds.first(), newIds.first()};
    return {};
}

std::optional<qint64> detailChangeSelection(std::optional<qint64> detail, std::optional<qint64> selected,
                                            const QList<qint64> &jobIds)
{
    if (!selected && detail && jobIds.contains(*detail))
        return detail;
    return std::nullopt;
}

} // namespace SearchFocusSelectionReconciliation
