#pragma once

#include <QByteArray>
#include <QtGlobal>

// How long the process has run, for the start-up measure of developer builds.
namespace StartupTime {

// Notes the moment a step of the start ended ("application", "engine", ...), for the
// developer build's trace of where the start goes; `step` must outlive the process (a
// literal). A release build keeps nothing.
void mark(const char *step);
// The same, for a step that ended at `at` (from now()).
void mark(const char *step, qint64 at);

// Now, as the marks count it: nanoseconds since the epoch. Safe on any thread.
qint64 now();

// The steps marked so far, one "step <name> at <ns since the epoch> ns" line each, then
// "first frame at <ns since the epoch> ns; <ms> ms after process start", the frame's
// instant being `firstFrameAt` (from now()). The instant lets a launcher measure from its
// own start (`date +%s%N`); the process start time the kernel records is only as fine as
// its clock ticks.
QByteArray report(qint64 firstFrameAt);

} // namespace StartupTime
