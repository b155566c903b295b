#include "shell/ScreenshotAnimationDriver.h"

void ScreenshotAnimationDriver::fastForward(qint64 milliseconds)
{
    // Steps of one frame, so that animations started by others' ends also run.
    for (qint64 moved = 0; moved < milliseconds; moved += frameMilliseconds) {
        m_elapsed += frameMilliseconds;
        advance();
    }
}
