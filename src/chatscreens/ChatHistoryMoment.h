#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Clock;

// The moment the history rows tell their ages against ("5 min. ago"). The column reads it
// afresh each time it is drawn anew (a reload, a change in the list, the loading state or
// the open chat), so every row, changed or not, follows; there is no timer.
class ChatHistoryMoment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged FINAL)

public:
    explicit ChatHistoryMoment(QObject *parent = nullptr);

    QDateTime now() const { return m_now; }
    // Tests move time on their own clock.
    void setClock(Clock &clock);

    // Reads the clock again.
    Q_INVOKABLE void refresh();

signals:
    void nowChanged();

private:
    Clock *m_clock;
    QDateTime m_now;
};
