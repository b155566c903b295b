#pragma once

#include <QByteArray>
#include <QDebug>
#include <QString>

// A downloaded resume: its bytes, held only in memory, and the name to show for it. Never
// written to disk or to a log; printing one shows its size alone.
struct ResumeFile
{
    QByteArray bytes;
    QString fileName;
};

inline QDebug operator<<(QDebug debug, const ResumeFile &file)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "ResumeFile(" << file.bytes.size() << " bytes)";
    return debug;
}
