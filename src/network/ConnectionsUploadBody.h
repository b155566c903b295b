#pragma once

#include <QByteArray>
#include <QString>

// The multipart body of a connections upload: one "file" part of type "text/csv" holding
// the file's bytes unchanged, whatever the file was (the server does all parsing).
namespace ConnectionsUploadBody {

// "Boundary-" and a fresh UUID in upper case: 45 characters, new for every call.
QByteArray makeBoundary();
// "multipart/form-data; boundary=" and the boundary.
QByteArray contentType(const QByteArray &boundary);
// The name without carriage returns, line feeds and double quotes (nothing else changes,
// nothing is encoded), so it cannot end the header it stands in; "connections.csv" when
// nothing remains.
QString sanitizedFileName(const QString &fileName);
QByteArray body(const QByteArray &boundary, const QString &fileName, const QByteArray &fileData);

} // namespace ConnectionsUploadBody
