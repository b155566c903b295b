#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The link gate for the description screens' QML: every address they open goes through
// LinkGate::open, which refuses anything but http and https with a host.
class DescriptionLinkGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE bool open(const QString &address) const;
    // Whether the gate would open `address` (a control that could only be refused is hidden).
    Q_INVOKABLE bool allows(const QString &address) const;
};
