#include "RecordedRequest.h"

#include <QUrl>

namespace {

bool sameName(const QByteArray &a, QByteArrayView b)
{
    return QByteArrayView(a).compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool RecordedRequest::hasHeader(QByteArrayView name) const
{
    for (const Header &h : headers) {
        if (sameName(h.first, name))
            return true;
    }
    return false;
}

QByteArray RecordedRequest::header(QByteArrayView name) const
{
    return headerValues(name).join(", ");
}

QList<QByteArray> RecordedRequest::headerValues(QByteArrayView name) const
{
    QList<QByteArray> values;
    for (const Header &h : headers) {
        if (sameName(h.first, name))
            values.append(h.second);
    }
    return values;
}

QString RecordedRequest::headerText(QByteArrayView name) const
{
    return QString::fromUtf8(header(name));
}

QString RecordedRequest::queryValue(const QString &key) const
{
    if (!query.hasQueryItem(key))
        return {};
    const QString value = query.queryItemValue(key, QUrl::FullyDecoded);
    return value.isNull() ? QStringLiteral("") : value;
}

QJsonDocument RecordedRequest::json() const
{
    return QJsonDocument::fromJson(body);
}

QJsonObject RecordedRequest::jsonObject() const
{
    return json().object();
}
