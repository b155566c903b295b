#pragma once

// Tells the visits of one onboarding step apart. The wizard keeps a step's model for its
// whole life but makes the step's page anew on every visit, and the page it replaces is
// deleted only once the page transition has ended: back and forward again within that time
// brings up the new page before the old one goes. The old page's leave then belongs to a
// visit that is over and must not end the one on screen.
class OnboardingStepVisits
{
public:
    // A new visit; the page keeps its number and hands it back when it goes.
    int begin() { return ++m_latest; }
    // Whether `visit` is the one on screen, the only one whose leave ends the showing.
    bool isLatest(int visit) const { return visit == m_latest; }

private:
    int m_latest = 0;
};
