#include "resumes/ContentDispositionFileName.h"

#include "core/Utf8Prefix.h"

#include <QRegularExpression>

namespace ContentDispositionFileName {

namespace {

constexpr qsizetype maxNameBytes = 255;

// Characters that would let a name lie about itself on screen: line and paragraph
// breaks and the bidirectional overrides that can turn "fdp.exe" into "exe.pdf".
bool isInvisibleControl(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)
        || u == 0x200E || u == 0x200F || u == 0x061C || u == 0x2028 || u == 0x2029;
}

} // namespace

QString defaultName() { return QStringLiteral("resume.pdf"); }

QString sanitized(const QString &rawName)
{
    // The last component of either kind of path: "../../x.pdf" and "C:\cv\x.pdf" give "x.pdf".
    const qsizetype cut = std::max(rawName.lastIndexOf(u'/'), rawName.lastIndexOf(u'\\'));
    QString name = rawName.mid(cut + 1);
    name.removeIf(isInvisibleControl);
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == u'.')
        ++dots;
    name = Utf8Prefix::of(name.mid(dots), maxNameBytes);
    return name.isEmpty() ? defaultName() : name;
}

QString fromHeader(const QByteArray &headerValue)
{
    static const QRegularExpression quoted(QStringLiteral(R"re(filename="([^"]+)")re"));
    const QRegularExpressionMatch match = quoted.match(QString::fromUtf8(headerValue));
    if (!match.hasMatch())
        return defaultName();
    return sanitized(match.captured(1));
}

} // namespace ContentDispositionFileName
