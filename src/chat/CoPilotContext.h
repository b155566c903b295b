#pragma once

#include "chat/ChatAnalytics.h"

#include <QString>

// What the co-pilot talks about: the job or company the user is looking at. Its preamble
// travels ahead of every message; its key names it for a dismissal.
struct CoPilotContext
{
    enum class Kind { Job, Company };
    Kind kind = Kind::Job;
    qint64 id = 0;
    QString label;

    QString key() const;
    QString preamble() const;
    ChatContextType analyticsContextType() const;

    bool operator==(const CoPilotContext &) const = default;
};
