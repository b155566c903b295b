#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The short progress label of an agent tool ("search_jobs" → "Searching jobs"); a tool
// without one shows under its wire name. Names match whole and case-sensitively.
class ChatToolLabels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString label(const QString &toolName);
};
