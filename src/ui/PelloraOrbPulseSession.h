#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The brand orb's arrival pulse plays once per process: the first pulsing orb shown takes
// it, and every later one stays still. Main thread only.
class PelloraOrbPulseSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasPlayedArrivalPulse READ hasPlayedArrivalPulse NOTIFY hasPlayedArrivalPulseChanged FINAL)
public:
    static PelloraOrbPulseSession &shared();
    static PelloraOrbPulseSession *create(QQmlEngine *, QJSEngine *);

    bool hasPlayedArrivalPulse() const { return m_played; }
    // True for the first caller only; the pulse is used up even if its orb goes away early.
    Q_INVOKABLE bool claimArrivalPulse();

signals:
    void hasPlayedArrivalPulseChanged();

private:
    using QObject::QObject;
    bool m_played = false;
};
