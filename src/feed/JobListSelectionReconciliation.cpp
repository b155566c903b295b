/*
 * Answers questions about the selected row and the open detail from the arguments alone; no state
 * is kept, and a job counts as listed when a linear scan finds its id in visibleJobIds.
 */
#include "feed/JobListSelectionReconciliation.h"

namespace JobListSelectionReconciliation {

std::optional<qint64> visibleSelection(qint64 detailJobId, const QList<qint64> &visibleJobIds)
{
    return visibleJobIds.contains(detailJobId) ? std::optional(detailJobId) : std::nullopt;
}

std::optional<qint64> selectionForDetailChange(std::optional<qint64> detailJobId, std::optional<qint64> selectedJobId,
                                               const QList<qint64> &visibleJobIds)
{
    // nullopt does not say why: a selection already exists, no detail is open, or the detail job
    // is not listed.
    if (selectedJobId || !detailJobId)
        return std::nullopt;
    return visibleSelection(*detailJobId, visibleJobIds);
}

bool shouldReplaceStaleDetail(qint64 detailJobId, std::optional<qint64> selectedJobId)
{
    // An empty optional equals no id, so with nothing selected this is false.
    return selectedJobId == detailJobId;
}

bool shouldDeferStaleDetailReplacement(bool jobsAreEmpty, bool hasLoadedSuccessfully,
                                       const std::optional<QString> &errorMessage)
{
    return jobsAreEmpty && !hasLoadedSuccessfully && !errorMessage;
}

bool shouldReplaceDepartedMutationDetail(std::optional<qint64> detailJobId, qint64 departedJobId,
                                         const QList<qint64> &visibleJobIds, bool didSettleMutation,
                                         bool resultingStatusMatchesCurrentFilter)
{
    // The list scan stands last, so it runs only once the three cheap tests have passed.
    return detailJobId == departedJobId && didSettleMutation && !resultingStatusMatchesCurrentFilter
        && !visibleJobIds.contains(departedJobId);
}

std::optional<qint64> nextJobId(const QList<qint64> &ids, int removedIndex)
{
    if (removedIndex + 1 < ids.size())
        return ids.at(removedIndex + 1);
    // With ids 10, 20, 30, index 1 gives 30 and index 2 falls back to 20. The upper bound keeps
    // at() in range for an index past the end.
    if (removedIndex > 0 && removedIndex - 1 < ids.size())
        return ids.at(removedIndex - 1);
    return std::nullopt;
}

} // namespace JobListSelectionReconciliation
