#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Puts plain text on the system clipboard, replacing whatever it held (text, files, images).
class Clipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static void copyText(const QString &text);
};
