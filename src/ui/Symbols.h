#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Symbol images by the names screens use ("checkmark.circle.fill", "xmark", ...), drawn as
// glyphs of the Material Icons font. SymbolImage is the one component that draws them.
class Symbols : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontPath READ fontPath CONSTANT FINAL)
public:
    using QObject::QObject;

    // Where Debian's fonts-material-design-icons-iconfont installs the font.
    static QString fontPath()
    {
        return QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
    }

    // The glyph of `name`; empty for a name the table does not know.
    Q_INVOKABLE static QString glyph(const QString &name);
    static QStringList names();
};
