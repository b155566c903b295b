#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The two outside pages the network screens open, both through LinkGate: the professional
// network's data-export page, and a contact's profile once it passed the domain check.
class NetworkLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl dataExportPage READ dataExportPage CONSTANT FINAL)
public:
    using QObject::QObject;

    static QUrl dataExportPage();
    Q_INVOKABLE static bool openDataExportPage();
    // Checked again here: only an https address on the network's domain opens.
    Q_INVOKABLE static bool openProfile(const QString &address);
};
