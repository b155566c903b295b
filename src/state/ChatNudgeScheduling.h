#pragma once

#include <QtGlobal>

// How the chat engine asks for, and withdraws, the apply follow-up of a job whose status
// it changed.
class ChatNudgeScheduling
{
public:
    virtual ~ChatNudgeScheduling() = default;

    // Filed under check later: ask later whether the user applied.
    virtual void scheduleFollowUp(qint64 jobId) = 0;
    // Any other status change: stop asking about the job.
    virtual void cancelFollowUp(qint64 jobId) = 0;
};
