/*
 * Collects an already encoded path and encoded query items, then joins them to the base in `url`.
 * Since each piece is encoded on entry, the final parse must take the text as it is.
 */
#include "core/UrlBuilder.h"

UrlBuilder::UrlBuilder(const QUrl &base) : m_base(base)
{
    m_path = base.path(QUrl::FullyEncoded).toUtf8();
    // Each segment brings its own leading slash, so "/api/" plus "x" gives "/api/x" and not
    // "/api//x".
    while (m_path.endsWith('/'))
        m_path.chop(1);
}

QByteArray UrlBuilder::encodeSegment(const QString &segment)
{
    return QUrl::toPercentEncoding(segment);
}

QByteArray UrlBuilder::encodeQueryComponent(const QString &value)
{
    return QUrl::toPercentEncoding(value);
}

UrlBuilder &UrlBuilder::path(QStringView fixedPath)
{
    for (const QStringView part : fixedPath.split(u'/', Qt::SkipEmptyParts))
        segment(part.toString());
    return *this;
}

UrlBuilder &UrlBuilder::segment(const QString &value)
{
    // The refusal is permanent: later calls still append, but `url` returns an invalid URL. An
    // empty segment is refused too.
    if (value.isEmpty() || value == u"." || value == u"..")
        m_refused = true;
    m_path += '/';
    m_path += encodeSegment(value);
    return *this;
}

UrlBuilder &UrlBuilder::query(const QString &key, const QString &value)
{
    m_query.append(encodeQueryComponent(key) + '=' + encodeQueryComponent(value));
    return *this;
}

UrlBuilder &UrlBuilder::queryList(const QString &key, const QStringList &values, QChar separator)
{
    QByteArray joined;
    for (const QString &value : values) {
        if (!joined.isEmpty())
            joined += QString(separator).toUtf8();
        joined += encodeQueryComponent(value);
    }
    m_query.append(encodeQueryComponent(key) + '=' + joined);
    return *this;
}

QUrl UrlBuilder::url() const
{
    if (m_refused)
        return {};
    // The base's own query and fragment are dropped; its path is already in `m_path`.
    QByteArray encoded = m_base.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                          | QUrl::StripTrailingSlash);
    encoded += m_path.isEmpty() ? QByteArray("/") : m_path;
    if (!m_query.isEmpty())
        encoded += '?' + m_query.join('&');
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}
