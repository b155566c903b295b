#pragma once

#include <QByteArray>

// How long the process has run, for the start-up measure of developer builds.
namespace StartupTime {

// Notes the moment a step of the start ended ("application", "engine", ...), for the
// developer build's trace of where the start goes; `step` must outlive the process (a
// literal). A release build keeps nothing.
void mark(const char *step);

// The steps marked so far, one "step <name> at <ns since the epoch> ns" line each, then
// "first frame at <ns since the epoch> ns; <ms> ms after process start". The instant lets
// a launcher measure from its own start (`date +%s%N`); the process start time the kernel
// records is only as fine as its clock ticks.
QByteArray report();

} // namespace StartupTime
