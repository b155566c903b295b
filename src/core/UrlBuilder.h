#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

// Builds request URLs from a base URL, path segments and query items. Every segment and
// every query key and value is percent-encoded, so no value can add a segment, a
// parameter or a fragment, or climb the path with "..".
class UrlBuilder
{
public:
    explicit UrlBuilder(const QUrl &base);

    // A fixed path such as "/api/roleseek/jobs": split on "/" and appended segment by segment.
    UrlBuilder &path(QStringView fixedPath);
    // One segment taken literally, whatever it contains.
    UrlBuilder &segment(const QString &value);
    UrlBuilder &segment(qint64 value) { return segment(QString::number(value)); }

    UrlBuilder &query(const QString &key, const QString &value);
    UrlBuilder &queryNumber(const QString &key, qint64 value) { return query(key, QString::number(value)); }
    UrlBuilder &queryBool(const QString &key, bool value)
    {
        return query(key, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // A list sent as one parameter, each item encoded and joined by the literal separator.
    UrlBuilder &queryList(const QString &key, const QStringList &values, QChar separator = u',');

    // The finished URL; invalid when a segment was "." or "..", which no encoding keeps
    // from being resolved as a step up the path (QUrl decodes "%2E" back to ".").
    QUrl url() const;

    static QByteArray encodeSegment(const QString &segment);
    // The encoded form of one query key or value (also encodes "&", "=", "+" and ",").
    static QByteArray encodeQueryComponent(const QString &value);

private:
    QUrl m_base;
    QByteArray m_path;
    QList<QByteArray> m_query;
    bool m_refused = false;
};
