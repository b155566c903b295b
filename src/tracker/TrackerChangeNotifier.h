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
    void trackedJobChanged();
};
