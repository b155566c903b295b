#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class UserDefaults;

// Whether the process hosts automated tests, and which UI-test mode it was launched in.
// The host is decided by injection only (a test's main or initTestCase sets it), never by
// the environment: a release build cannot be talked into fixtures from outside.
//
// In a unit-test host every service that reaches the outside world stands down, and the
// client's network sessions answer web requests from fixtures. May be read from any thread.
class UITestMode
{
public:
    static bool isUnitTestHost();
    static void setUnitTestHost(bool enabled);

    // The store of every persisted flag: the standard user-defaults store.
    static UserDefaults &persistenceDefaults();

    // The word after the first "-uiTestMode" of the launch arguments; none when that is
    // missing, last, or followed by another option.
    static std::optional<QString> mode();
    static std::optional<QString> mode(const QStringList &arguments);
};
