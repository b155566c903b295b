#pragma once

#include <QList>
#include <QString>

#include <functional>

// One service's call during start-up. Start-up keeps its calls as ordered lists of these, so
// a service joins start-up with one entry.
struct LaunchStep
{
    QString name;
    // Skipped in a unit-test host, where nothing may reach the outside world.
    bool outsideTestHostOnly = false;
    std::function<void()> run;

    // Runs the steps in order, leaving out the outside-only ones in a unit-test host.
    static void runAll(const QList<LaunchStep> &steps, bool isUnitTestHost);
};
