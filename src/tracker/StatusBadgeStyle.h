#pragma once

#include "jobs/JobUserStatus.h"

#include <QString>

// The label and colour of the pill that names where a job stands: the user's status of a
// job or a tracked job's stage. The colour is a Theme token name.
struct StatusBadgeStyle
{
    QString text;
    QString colorName;

    bool operator==(const StatusBadgeStyle &) const = default;

    static StatusBadgeStyle forStatus(JobUserStatus status);
    // Exact, case-sensitive stage words; any other text is shown capitalised and muted.
    static StatusBadgeStyle forStage(const QString &stage);
};
