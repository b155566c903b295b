#pragma once

#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

// What the benchmarks that watch a window measure the process by.
namespace BenchProcess {

// Processor time of the whole process (all threads, user and system) so far.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for `ms` milliseconds of wall time.
inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace BenchProcess
