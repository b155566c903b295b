#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The status badge's rules for QML: {text, colorName} of a status or a stage word.
class StatusBadgeRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A JobUserStatus server word; an unknown word gives an empty map.
    Q_INVOKABLE QVariantMap forStatus(const QString &status) const;
    Q_INVOKABLE QVariantMap forStage(const QString &stage) const;
};
