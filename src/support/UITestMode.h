#pragma once

// Switches that turn services to fixtures for tests. Set by the test host itself (its
// main or initTestCase), never read from the environment.
class UITestMode
{
public:
    // True in a unit-test host: analytics and crash reporting stay silent, and the
    // client's network sessions consult the fixture protocol first.
    static bool isUnitTestHost();
    static void setUnitTestHost(bool enabled);
};
