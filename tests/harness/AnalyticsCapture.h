/*
 * Installs a sink on the shared analytics service that appends each event to a list in order of
 * arrival, and removes it on destruction.
 */
#pragma once

#include "analytics/AnalyticsService.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// Records every event the shared analytics service tracks while it lives.
class AnalyticsCapture
{
public:
    struct Event
    {
        QString name;
        QVariantMap properties;
    };

    AnalyticsCapture()
    {
        AnalyticsService::shared().setDebugEventSink(
            [this](const QString &name, const QVariantMap &properties) { events.append({name, properties}); });
    }
    // Sets an empty sink, not an earlier one, so captures should not overlap.
    ~AnalyticsCapture() { AnalyticsService::shared().setDebugEventSink({}); }
    // The sink holds this object's address, which a copy would not share.
    AnalyticsCapture(const AnalyticsCapture &) = delete;
    AnalyticsCapture &operator=(const AnalyticsCapture &) = delete;

    QList<Event> eventsNamed(const QString &name) const
    {
        QList<Event> out;
        for (const Event &e : events)
            if (e.name == name)
                out.append(e);
        return out;
    }

    QList<Event> events;
};
