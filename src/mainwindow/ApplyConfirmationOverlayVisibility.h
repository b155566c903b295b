#pragma once

#include <QtGlobal>

#include <optional>

// When the apply-confirmation card may show: it hides only while the detail column shows
// the job a staged navigation has just opened and the prompt is about another job.
class ApplyConfirmationOverlayVisibility
{
public:
    static bool shouldShow(qint64 promptJobId, std::optional<qint64> viewingJobId,
                           std::optional<qint64> pushSuppressedJobId)
    {
        const bool viewingSuppressedJob = pushSuppressedJobId && viewingJobId == pushSuppressedJobId;
        return !(viewingSuppressedJob && promptJobId != *pushSuppressedJobId);
    }
};
