#pragma once

#include <QColor>
#include <QObject>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

// The one way the palette's hex texts become colours ("0068B1", "#FFF", "80FF0000").
// Never fails: a text of an unexpected length gives an almost transparent near-black.
class HexColor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Leading and trailing non-alphanumerics are dropped; then 8 characters read as ARGB,
    // 6 as RGB and 3 as short RGB (each digit doubled). Digits are read up to the first
    // non-hex character, after an optional "0x"; the length, not the digits read, decides.
    static QColor fromHex(QStringView text);

    Q_INVOKABLE static QColor color(const QString &text) { return fromHex(text); }
};
