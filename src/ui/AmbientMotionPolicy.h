#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether a decorative animation may repeat: only while motion is not reduced and the
// view's window is active. Views show the still state otherwise.
class AmbientMotionPolicy : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static bool allowsRepeatingMotion(bool reduceMotion, bool appearsActive)
    {
        return !reduceMotion && appearsActive;
    }
};
