#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>

class Clock;
class Tip;
class UserDefaults;

// The in-app tips: which tip may be shown now. A tip is eligible while its rules hold
// and it has not been dismissed; one is shown at most once per display period across
// all tips (the tip already on screen stays showable). Nothing shows before `configure`.
// Dismissals, parameters and the last display live in the user-defaults store, so they
// survive restarts. Main thread only.
class TipCenter
{
public:
    enum class DisplayFrequency { Immediate, Hourly, Daily, Weekly, Monthly };

    TipCenter(UserDefaults &store, Clock &clock);

    static TipCenter &shared();

    // Once per process; false when already configured.
    bool configure(DisplayFrequency frequency);
    bool isConfigured() const { return m_configured; }
    // Start-up: a weekly frequency, except in a unit-test host; a failure is ignored.
    static void configureForLaunch(TipCenter &center = shared());

    bool isEligible(const Tip &tip) const;
    bool shouldDisplay(const Tip &tip) const;
    // A screen reports that it put `tip` on screen.
    void recordDisplay(const Tip &tip);
    // The user closed `tip`; it never shows again.
    void invalidate(const Tip &tip);
    bool isInvalidated(const Tip &tip) const;

    // Persistent parameters that tip rules read.
    bool boolParameter(const QString &name, bool fallback = false) const;
    void setBoolParameter(const QString &name, bool value);

private:
    std::chrono::seconds period() const;

    UserDefaults &m_store;
    Clock &m_clock;
    bool m_configured = false;
    DisplayFrequency m_frequency = DisplayFrequency::Immediate;
};
