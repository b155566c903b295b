#pragma once

#include <QList>

#include <optional>

// How the workspace column keeps its selection and detail job in step with its list. Pure.
namespace SearchFocusSelectionReconciliation {

struct Selection
{
    std::optional<qint64> selected;
    std::optional<qint64> detail;
    bool operator==(const Selection &) const = default;
};

// After the list changed from `oldIds` to `newIds`. A detail job the new list does not hold
// stays open (with nothing selected) when the old list did not hold it either or when it
// is protected; otherwise the selection stays if listed, else the detail job is selected if
// listed, else the first job, else nothing.
Selection reconciled(const QList<qint64> &oldIds, const QList<qint64> &newIds, std::optional<qint64> selected,
                     std::optional<qint64> detail, std::optional<qint64> protectedDetail);

// After the detail job changed: the job to select, when nothing is selected and the new
// detail job is listed; none leaves the selection as it is.
std::optional<qint64> detailChangeSelection(std::optional<qint64> detail, std::optional<qint64> selected,
                                            const QList<qint64> &jobIds);

} // namespace SearchFocusSelectionReconciliation
