#pragma once

#include <QByteArray>

// How long the process has run, for the start-up measure of developer builds.
namespace StartupTime {

// "first frame at <ns since the epoch> ns; <ms> ms after process start". The instant lets
// a launcher measure from its own start (`date +%s%N`); the process start time the kernel
// records is only as fine as its clock ticks.
QByteArray report();

} // namespace StartupTime
