#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The service's public legal and support pages. The website origin is fixed in the
// program; it does not follow the configured API base URL.
class PelloraPublicURLs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl privacy READ privacy CONSTANT FINAL)
    Q_PROPERTY(QUrl terms READ terms CONSTANT FINAL)
    Q_PROPERTY(QUrl support READ support CONSTANT FINAL)
public:
    using QObject::QObject;

    static QUrl privacy();
    static QUrl terms();
    static QUrl support();
};
