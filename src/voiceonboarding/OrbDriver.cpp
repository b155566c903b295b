/*
 * Turns an orb by adding speed times elapsed time on each tick, and maps a level to clamped energy
 * and hover values.
 */
#include "voiceonboarding/OrbDriver.h"

#include "core/Clock.h"

#include <algorithm>

OrbDriver::OrbDriver(QObject *parent)
    : OrbDriver(Clock::shared(), parent)
{
}

OrbDriver::OrbDriver(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_startedAt(clock.monotonicSeconds())
{
}

double OrbDriver::tick(double level)
{
    return tickAt(m_clock.monotonicSeconds(), float(level));
}

float OrbDriver::tickAt(double seconds, float level)
{
    // The first tick only sets the time base; there is no earlier frame to measure from.
    if (!m_lastTickAt) {
        m_lastTickAt = seconds;
        return 0;
    }
    const float dt = std::clamp(float(seconds - *m_lastTickAt), 0.0f, maxStep);
    // At level 0.5 the speed is 0.5 * 1.2 * 2 + 0.3 = 1.5, so a step of 0.02 s adds 0.03. At or
    // below the threshold the phase stands still.
    if (level > voiceThreshold)
        m_rot += (level * maxRotationSpeed * 2 + baseRotationSpeed) * dt;
    m_lastTickAt = seconds;
    return dt;
}

double OrbDriver::elapsed() const
{
    return std::max(0.0, m_clock.monotonicSeconds() - m_startedAt);
}

double OrbDriver::energy(double level)
{
    return std::clamp(2 * level, 0.0, 1.0);
}

double OrbDriver::hover(double level)
{
    return std::clamp(0.64 * level, 0.0, double(maxHoverIntensity));
}
