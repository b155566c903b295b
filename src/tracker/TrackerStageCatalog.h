#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The tracker's stages for QML pickers: the focus queue first (stage ""), then every stage
// a list can be filtered by, each with its title and icon.
class TrackerStageCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList choices READ choices CONSTANT FINAL)

public:
    using QObject::QObject;

    static QVariantList choices();
};
