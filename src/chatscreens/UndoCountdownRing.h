#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class Clock;

// The fraction of an undo window still left, from 1 when it starts down to 0 when it ends,
// read off a clock so that the ring a toast draws empties at a constant rate and tests can
// step it. It ticks only while running, and stops by itself at 0.
class UndoCountdownRing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double windowSeconds READ windowSeconds WRITE setWindowSeconds NOTIFY progressChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)

public:
    explicit UndoCountdownRing(QObject *parent = nullptr);

    double windowSeconds() const { return m_windowSeconds; }
    void setWindowSeconds(double seconds);
    double progress() const { return m_progress; }
    bool running() const { return m_timer.isActive(); }
    // Tests step it on their own clock.
    void setClock(Clock &clock) { m_clock = &clock; }

    // Starts full from now.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    // Reads the clock again.
    Q_INVOKABLE void tick();

signals:
    void progressChanged();
    void runningChanged();

private:
    Clock *m_clock;
    QTimer m_timer;
    QDateTime m_startedAt;
    double m_windowSeconds = 5.0;
    double m_progress = 1.0;
};
