/*
 * Holds one process-wide atomic flag, false until setUnitTestHost changes it.
 */
#include "support/UITestMode.h"

#include <atomic>

namespace {
std::atomic_bool unitTestHost{false};
}

bool UITestMode::isUnitTestHost() { return unitTestHost.load(); }
void UITestMode::setUnitTestHost(bool enabled) { unitTestHost.store(enabled); }
