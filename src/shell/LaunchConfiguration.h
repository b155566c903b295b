#pragma once

#include "shell/LaunchStep.h"

#include <QList>
#include <QString>

class UserDefaults;

// What the process prepares before any window exists: the session browse filters seeded
// from the saved preferences, in-app tips, and the launch bookkeeping of crash reporting and
// analytics. A unit-test host gets only the shared state, nothing that reaches outside.
// Runs once, on the main thread, before the event loop turns; no step can stop start-up.
class LaunchConfiguration
{
public:
    explicit LaunchConfiguration(UserDefaults &defaults);

    static QString onboardingSessionIdKey() { return QStringLiteral("pellora_mac_onboarding_session_id"); }

    // The calls in order: first those every process makes, then those a unit-test host leaves out.
    QList<LaunchStep> steps();
    void run(bool isUnitTestHost);

    // Whether the defaults held an onboarding session id (of any type) at launch: a sign of
    // an existing installation.
    bool hadOnboardingSessionId() const { return m_hadOnboardingSessionId; }

private:
    UserDefaults &m_defaults;
    bool m_hadOnboardingSessionId = false;
};
