#include "shell/StartupTime.h"

#include <QFile>
#include <QList>

#include <chrono>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since the kernel started this process, or -1 where it does not say.
double millisecondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces: fields are counted after its closing bracket.
    const qsizetype nameEnd = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    // Field 22 of the line (starttime, in clock ticks since boot) is the 20th after the name.
    constexpr qsizetype startTimeField = 19;
    if (nameEnd < 0 || fields.size() <= startTimeField)
        return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double startSeconds = fields.at(startTimeField).toDouble() / double(sysconf(_SC_CLK_TCK));
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startSeconds) * 1000.0;
}

} // namespace

QByteArray StartupTime::report()
{
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    const qint64 nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count();
    return QByteArray("first frame at ") + QByteArray::number(nanoseconds) + " ns; "
        + QByteArray::number(millisecondsSinceProcessStart(), 'f', 0) + " ms after process start";
}
