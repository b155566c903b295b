#pragma once

// The first-run records the chat engine reports: a job action or a starred company taken
// from a chat card counts as the user's first one.
class ChatOnboardingRecording
{
public:
    virtual ~ChatOnboardingRecording() = default;
    virtual void recordFirstJobActionTaken() = 0;
    virtual void recordCompanyStarred() = 0;
};
