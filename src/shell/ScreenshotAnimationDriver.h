#pragma once

#include <QAnimationDriver>

// Drives the animations of a screenshot run by virtual time instead of the clock: they
// stand still until fastForward() moves them on, so an entrance animation is finished
// before the picture is taken, without waiting for it.
class ScreenshotAnimationDriver : public QAnimationDriver
{
public:
    using QAnimationDriver::QAnimationDriver;

    qint64 elapsed() const override { return m_elapsed; }
    // Moves every running animation on by `milliseconds`, a frame's length at a time.
    void fastForward(qint64 milliseconds);
    // Moves them on by one frame's length, as a display would between two frames.
    void advanceFrame() { fastForward(frameMilliseconds); }

    static constexpr qint64 frameMilliseconds = 16;

private:
    qint64 m_elapsed = 0;
};
