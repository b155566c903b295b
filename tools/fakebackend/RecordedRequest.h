#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

// One HTTP request as the fake backend received it. Plain value type: copies are cheap
// (implicitly shared Qt members) and safe to keep after the request was answered.
struct RecordedRequest
{
    using Header = QPair<QByteArray, QByteArray>;

    // Sequence number in arrival order (0 based), counted from the backend's creation;
    // clearRequests() does not reset it. Used by FakeBackend's reply progress signals.
    int index = -1;
    // The connection that carried it (1 based, in accept order) and its position on that
    // connection (0 based): two requests with the same connectionId reused one connection.
    int connectionId = 0;
    int indexOnConnection = 0;

    QString method;          // "GET", "POST", ... as sent (case kept)
    QByteArray target;       // request-target as on the wire: "/api/x%20y?a=1&b=%2F"
    QByteArray rawPath;      // encoded path, without the query: "/api/x%20y"
    QString path;            // percent-decoded path: "/api/x y"
    QByteArray rawQuery;     // encoded query without '?': "a=1&b=%2F" (empty when none)
    bool hasQuery = false;   // true when the target had a '?', even with nothing after it
    QUrlQuery query;         // parsed rawQuery; read values with QUrl::FullyDecoded
    QByteArray httpVersion;  // "HTTP/1.1"
    QList<Header> headers;   // in arrival order, names and values as sent (values trimmed)
    QByteArray body;         // de-chunked when it came with Transfer-Encoding: chunked
    bool chunkedBody = false;

    // Case-insensitive header lookup. header() joins repeated headers with ", ".
    bool hasHeader(QByteArrayView name) const;
    QByteArray header(QByteArrayView name) const;
    QList<QByteArray> headerValues(QByteArrayView name) const;
    // The header decoded as UTF-8 (convenient for QCOMPARE against QString).
    QString headerText(QByteArrayView name) const;

    // A fully decoded query value (first occurrence), or a null QString when absent.
    QString queryValue(const QString &key) const;

    // The body parsed as JSON (null document / empty object when it is not JSON).
    QJsonDocument json() const;
    QJsonObject jsonObject() const;
};
