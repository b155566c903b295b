/*
 * Stands in for a network reply inside the process. Construction opens the device and queues
 * deliver(), which fills the body and then signals metadata, data and completion in that order.
 * abort() and deliver() exclude each other through m_cancelled and the finished state, so
 * finished() is emitted once.
 */
#include "net/FixtureReply.h"

#include "core/UITestMode.h"

#include <QMetaObject>

#include <cstring>

FixtureReply::FixtureReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                           QObject *parent)
    : QNetworkReply(parent)
{
    setOperation(operation);
    setRequest(request);
    setUrl(request.url().isEmpty() ? QUrl(QStringLiteral("about:blank")) : request.url());
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Qt drops the queued call if the reply is destroyed before the event loop reaches it.
    QMetaObject::invokeMethod(this, &FixtureReply::deliver, Qt::QueuedConnection);
}

bool FixtureReply::handles(const QNetworkRequest &request)
{
    if (!UITestMode::isUnitTestHost())
        return false;
    const QString scheme = request.url().scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

void FixtureReply::deliver()
{
    if (m_cancelled || m_delivered)
        return;
    m_delivered = true;
    m_body = QByteArrayLiteral("{}");
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QByteArrayLiteral("OK"));
    setRawHeader("Content-Type", "application/json");
    emit metaDataChanged();
    emit downloadProgress(m_body.size(), m_body.size());
    emit readyRead();
    // Set before finished() is emitted, so a slot that reads past the body gets -1 (end) instead
    // of 0 (nothing yet).
    setFinished(true);
    emit finished();
}

void FixtureReply::abort()
{
    if (isFinished())
        return;
    m_cancelled = true;
    setError(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
    setFinished(true);
    emit errorOccurred(QNetworkReply::OperationCanceledError);
    emit finished();
}

qint64 FixtureReply::bytesAvailable() const
{
    return (m_body.size() - m_offset) + QNetworkReply::bytesAvailable();
}

qint64 FixtureReply::readData(char *data, qint64 maxSize)
{
    // With the two-byte body, reads of one byte return 1, 1 and then -1.
    const qint64 count = qMin(maxSize, qint64(m_body.size()) - m_offset);
    if (count <= 0)
        return isFinished() ? -1 : 0;
    std::memcpy(data, m_body.constData() + m_offset, size_t(count));
    m_offset += count;
    return count;
}
