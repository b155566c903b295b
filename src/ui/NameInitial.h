#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

// The one character a tile shows for a name (a company's logo, a contact's avatar): the
// name's first user-perceived character, so an emoji, a flag or an accented letter shows
// whole rather than as the first half of it.
class NameInitial : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The first grapheme after leading white space and format characters, upper-cased;
    // empty for a name with nothing visible.
    static QString ofName(QStringView name);

    Q_INVOKABLE static QString of(const QString &name) { return ofName(name); }
};
