/*
 * Builds and sends requests whose body goes out a single time, and ties each reply's life to a
 * scope.
 */
#include "chat/ChatRequests.h"

#include "core/ApplicationInfo.h"
#include "net/APIClient.h"
#include "net/OneShotRequestBody.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUuid>

namespace ChatRequests {

QUrl url(const APIClient &api, const QString &path)
{
    const QUrl url(api.baseURL() + path, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    // With http, a loopback host passes and any other host yields an empty URL, which callers must
    // check for.
    const bool allowed = url.scheme() == u"https" || (url.scheme() == u"http" && ApplicationInfo::isLoopback(url));
    return allowed ? url : QUrl();
}

QByteArray newRequestId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toLatin1(); }

QNetworkReply *sendOnce(QNetworkAccessManager &session, QNetworkRequest request, const QByteArray &method,
                        const QByteArray &body)
{
    // Buffering would give Qt a copy it could send again; an unbuffered sequential body in turn
    // needs its length stated.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setRawHeader("Connection", "close");
    auto *device = new OneShotRequestBody(body);
    QNetworkReply *reply = session.sendCustomRequest(request, method, device);
    // The reply exists only after sending, so it takes ownership of the body here.
    device->setParent(reply);
    return reply;
}

OwnedReply::~OwnedReply()
{
    QNetworkReply *reply = m_reply.data();
    if (!reply)
        return;
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

} // namespace ChatRequests
