#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Clock;

// The rotation phase of one voice orb between frames: each frame's tick turns it faster
// the livelier the level, and a long gap between frames (a hidden window, a stalled
// animation) counts as a tenth of a second at most. Nothing here is observed, so a tick
// never asks for a redraw; the orb's own frame animation does.
class OrbDriver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr float voiceThreshold = 0.01f;
    static constexpr float baseRotationSpeed = 0.3f;
    static constexpr float maxRotationSpeed = 1.2f;
    static constexpr float maxHoverIntensity = 0.8f;
    static constexpr float maxStep = 0.1f;

    // On the shared clock.
    explicit OrbDriver(QObject *parent = nullptr);
    explicit OrbDriver(Clock &clock, QObject *parent = nullptr);

    // One frame at the clock's time; returns the time step used.
    Q_INVOKABLE double tick(double level);
    // One frame at `seconds` on the monotonic clock.
    float tickAt(double seconds, float level);
    // Seconds since the driver was made, never negative.
    Q_INVOKABLE double elapsed() const;

    // The phase the shader turns by, read after each tick.
    Q_INVOKABLE double rot() const { return m_rot; }
    std::optional<double> lastTickAt() const { return m_lastTickAt; }

    Q_INVOKABLE static double energy(double level);
    Q_INVOKABLE static double hover(double level);

private:
    Clock &m_clock;
    double m_startedAt;
    float m_rot = 0;
    std::optional<double> m_lastTickAt;
};
