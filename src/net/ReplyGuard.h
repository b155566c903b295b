#pragma once

#include <QNetworkReply>
#include <QPointer>

// Aborts `reply` unless it has already finished. A finished reply aborted again may tell of
// its end a second time, and the await that took the first telling (QCoro stays connected
// to a reply's finished signal) would resume a coroutine that has already returned.
inline void abortUnfinished(QNetworkReply *reply)
{
    if (!reply->isFinished())
        reply->abort();
}

// Whether the reply's connection failed: before any answer, or while the answer's body came
// (Qt keeps the status of the headers then, so a status alone does not make an answer). An
// answer the server gave in full, 4xx and 5xx included, is not.
inline bool failedInTransit(const QNetworkReply &reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    return error != QNetworkReply::NoError
        && (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ContentReSendError);
}

// The reply a call sent, held until the call is done with it. The reply belongs to its
// session (a child of the access manager), and a session that dies with its client takes
// its replies along, even while a call still holds one across a later await (the 401 it
// answers by refreshing): so the reply is held weakly. On scope exit a reply still there is
// aborted if unfinished and deleted later; one already gone is left alone.
class ReplyGuard
{
public:
    explicit ReplyGuard(QNetworkReply *reply) : m_reply(reply) {}
    ReplyGuard(const ReplyGuard &) = delete;
    ReplyGuard &operator=(const ReplyGuard &) = delete;
    ~ReplyGuard()
    {
        if (!m_reply)
            return;
        abortUnfinished(m_reply);
        m_reply->deleteLater();
    }

    // Null once the reply is gone. Right after its await resumed the reply is there: a
    // reply deleted unfinished never resumes the await.
    QNetworkReply *get() const { return m_reply.data(); }
    QNetworkReply *operator->() const { return m_reply.data(); }
    QNetworkReply &operator*() const { return *m_reply; }

private:
    QPointer<QNetworkReply> m_reply;
};
