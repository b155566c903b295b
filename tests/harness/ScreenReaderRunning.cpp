// Linked only into a test executable that reads the accessibility tree as a screen reader
// is handed it. Qt's controls fill in their accessibility (roles, names, check states) only
// while QAccessible::isActive() says a reader is running, which the platform bridge decides
// over the session bus; tests run offscreen with no bus. Defining the function here answers
// for the bridge: the executable's own definition is the one Qt's libraries call, so the
// controls behave as they do under a running reader.
#include <QAccessible>

bool QAccessible::isActive()
{
    return true;
}
