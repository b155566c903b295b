#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Which rows the job list selects and opens while its rows change under it. Pure rules; the
// listed ids are the feed's rows in order (a folder holds thousands: no set is built per key).
namespace JobListSelectionReconciliation {

std::optional<qint64> visibleSelection(qint64 detailJobId, const QList<qint64> &visibleJobIds);
// A detail job opened while nothing is selected becomes the selection when it is listed.
std::optional<qint64> selectionForDetailChange(std::optional<qint64> detailJobId, std::optional<qint64> selectedJobId,
                                               const QList<qint64> &visibleJobIds);
bool shouldReplaceStaleDetail(qint64 detailJobId, std::optional<qint64> selectedJobId);
// The first page is still on its way.
bool shouldDeferStaleDetailReplacement(bool jobsAreEmpty, bool hasLoadedSuccessfully,
                                       const std::optional<QString> &errorMessage);
bool shouldReplaceDepartedMutationDetail(std::optional<qint64> detailJobId, qint64 departedJobId,
                                         const QList<qint64> &visibleJobIds, bool didSettleMutation,
                                         bool resultingStatusMatchesCurrentFilter);
// The row that takes a leaving row's place: the next, else the previous, else none.
std::optional<qint64> nextJobId(const QList<qint64> &ids, int removedIndex);

} // namespace JobListSelectionReconciliation
