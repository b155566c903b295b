#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Clock;

// Lets a delete press through unless it comes within the platform's double-click interval
// of the press before it. The first click of a double-click takes its row out of the list and
// the next row slides under the pointer, its delete button where the first one was: the
// second click would delete that row too, and send the first one's deletion before its undo
// window is over.
class ChatDeletePressGuard : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatDeletePressGuard(QObject *parent = nullptr);

    // Tests step it on their own clock.
    void setClock(Clock &clock) { m_clock = &clock; }

    // True when the press may delete. Every press, let through or not, starts a new interval.
    Q_INVOKABLE bool admit();

private:
    Clock *m_clock;
    std::optional<double> m_lastPressSeconds;
};
