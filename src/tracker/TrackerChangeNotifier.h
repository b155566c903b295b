#pragma once

#include <QObject>

// Tells every tracker screen that a tracked job changed through another one (a stage move,
// a note or a reminder made in the detail pane), so that lists showing it reload.
class TrackerChangeNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static TrackerChangeNotifier &shared();

signals:
    // -1 when the change is known only by its note or reminder.
    void trackedJobChanged(qint64 jobId);
};
