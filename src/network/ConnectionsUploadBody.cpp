/*
 * Frames one file as the single part of a multipart/form-data body and supplies the header value
 * that goes with it. One boundary from `makeBoundary` must be passed to both `contentType` and
 * `body`; with two different ones the receiver could not find the part.
 */
#include "network/ConnectionsUploadBody.h"

#include <QUuid>

namespace ConnectionsUploadBody {

QByteArray makeBoundary()
{
    return "Boundary-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
}

QByteArray contentType(const QByteArray &boundary) { return "multipart/form-data; boundary=" + boundary; }

QString sanitizedFileName(const QString &fileName)
{
    QString name = fileName;
    name.remove(u'\r').remove(u'\n').remove(u'"');
    return name.isEmpty() ? QStringLiteral("connections.csv") : name;
}

QByteArray body(const QByteArray &boundary, const QString &fileName, const QByteArray &fileData)
{
    const QByteArray head = "--" + boundary + "\r\n"
                            "Content-Disposition: form-data; name=\"file\"; filename=\""
                            + sanitizedFileName(fileName).toUtf8() + "\"\r\n"
                              "Content-Type: text/csv\r\n\r\n";
    // The leading CRLF belongs to the delimiter, not to the file, and the two trailing dashes mark
    // the end of the whole body.
    const QByteArray tail = "\r\n--" + boundary + "--\r\n";
    QByteArray out;
    out.reserve(head.size() + fileData.size() + tail.size());
    out.append(head).append(fileData).append(tail);
    return out;
}

} // namespace ConnectionsUploadBody
