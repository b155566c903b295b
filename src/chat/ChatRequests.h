#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QUrl>

class APIClient;
class QNetworkAccessManager;
class QNetworkReply;

// What the chat's own requests (the turn and the confirm, which read their answers
// themselves rather than through the client's pipeline) share with the pipeline's rules.
namespace ChatRequests {

// The base URL followed by `path`; empty unless it is https, or http to a loopback
// server, since the bearer token travels only over TLS.
QUrl url(const APIClient &api, const QString &path);
// A new request id: a lower-case UUID.
QByteArray newRequestId();
// Sends the request once: its body cannot be rewound, so the network layer fails a dropped
// connection instead of delivering the mutation a second time.
QNetworkReply *sendOnce(QNetworkAccessManager &session, QNetworkRequest request, const QByteArray &method,
                        const QByteArray &body);

// Owns a reply for one try. Letting go of it (the try ended, the turn was cancelled or its
// reader was destroyed) aborts what is still running.
class OwnedReply
{
public:
    explicit OwnedReply(QNetworkReply *reply) : m_reply(reply) {}
    OwnedReply(const OwnedReply &) = delete;
    OwnedReply &operator=(const OwnedReply &) = delete;
    ~OwnedReply();

    // Null once the reply was destroyed by its session.
    QNetworkReply *get() const { return m_reply.data(); }

private:
    QPointer<QNetworkReply> m_reply;
};

} // namespace ChatRequests
