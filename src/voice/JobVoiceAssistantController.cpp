#include "voice/JobVoiceAssistantController.h"

JobVoiceAssistantController::JobVoiceAssistantController(std::chrono::milliseconds closeTimeout, QObject *parent)
    : QObject(parent)
    , m_closeTimeout(closeTimeout)
{
}

void JobVoiceAssistantController::endCall()
{
    emit endCallRequested();
    if (!m_isInCall)
        return;
    m_isInCall = false;
    emit isInCallChanged();
}
