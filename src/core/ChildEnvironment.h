#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

// The environment a program started from here is given: the process's own, except where the
// process changed a variable for itself alone (a session bus it stopped using, for one), which
// a child gets back as the user's session had it. A child has its own deadlines, or none,
// and the user's desktop, not this process's view of it. Thread-safe.
class ChildEnvironment
{
public:
    // Records the user's value of `name` before the process changes it for itself; an empty
    // value means the variable was not set.
    static void keepUserValue(const QByteArray &name, const QByteArray &userValue);
    // The environment for a child: the process's own, with the kept values put back.
    static QProcessEnvironment forChild();
};
