#include "shell/StartupTime.h"

#include <QFile>
#include <QList>

#include <array>
#include <chrono>
#include <ctime>
#include <unistd.h>

namespace {

qint64 nanosecondsSinceEpoch()
{
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count();
}

#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
struct Mark
{
    const char *step;
    qint64 at;
};
// Filled on the main thread only, before the report reads it; steps past the last slot are
// dropped.
std::array<Mark, 32> marks;
std::size_t markCount = 0;
#endif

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

void StartupTime::mark(const char *step)
{
    mark(step, nanosecondsSinceEpoch());
}

void StartupTime::mark(const char *step, qint64 at)
{
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    if (markCount < marks.size())
        marks[markCount++] = {step, at};
#else
    Q_UNUSED(step);
    Q_UNUSED(at);
#endif
}

qint64 StartupTime::now()
{
    return nanosecondsSinceEpoch();
}

QByteArray StartupTime::report(qint64 firstFrameAt)
{
    QByteArray text;
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    for (std::size_t i = 0; i < markCount; ++i)
        text += QByteArray("step ") + marks[i].step + " at " + QByteArray::number(marks[i].at) + " ns\n";
#endif
    return text + "first frame at " + QByteArray::number(firstFrameAt) + " ns; "
        + QByteArray::number(millisecondsSinceProcessStart() - double(nanosecondsSinceEpoch() - firstFrameAt) / 1e6, 'f', 0)
        + " ms after process start";
}
