#pragma once

#include <QDateTime>
#include <QTimeZone>

// The moment and the zone that date labels of a job's timeline are read against. Screens
// take the present; tests pass a fixed one.
struct JobTimelineContext
{
    QDateTime now = QDateTime::currentDateTimeUtc();
    QTimeZone timeZone = QTimeZone::systemTimeZone();
};
