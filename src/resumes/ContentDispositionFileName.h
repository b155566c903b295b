#pragma once

#include <QByteArray>
#include <QString>

// The file name a download's "Content-Disposition" header offers, made safe to show and
// to suggest when saving: the quoted `filename="..."` parameter (exactly that spelling,
// the first one), reduced to its last path component, without NUL, control or
// direction-override characters and without leading dots, cut to 255 UTF-8 bytes on a
// character boundary. Anything that leaves nothing gives "resume.pdf". The name is display
// text only: it never becomes a path on its own.
namespace ContentDispositionFileName {

QString defaultName();
QString fromHeader(const QByteArray &headerValue);
// The same rule for a name already taken out of the header.
QString sanitized(const QString &rawName);

} // namespace ContentDispositionFileName
