/*
 * Suspends a coroutine until its reply or its cancellation token signals. await_suspend connects
 * five signals to wake, and the first to fire drops every connection and resumes the waiter.
 */
#include "chat/ChatReplyWait.h"

ChatReplyWait::ChatReplyWait(QNetworkReply *reply, CancellationToken token) : m_reply(reply), m_token(std::move(token))
{
}

ChatReplyWait::~ChatReplyWait() { disconnectAll(); }

bool ChatReplyWait::await_ready() const
{
    // Bytes already buffered don't count as ready, so the coroutine reads what is there before
    // waiting: readyRead announces only new data.
    return !m_reply || m_reply->isFinished() || m_token.isCancelled();
}

void ChatReplyWait::await_suspend(std::coroutine_handle<> waiter)
{
    m_waiter = waiter;
    QNetworkReply *reply = m_reply.data();
    const auto wake = [this] { this->wake(); };
    m_connections = {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, wake),
        QObject::connect(reply, &QIODevice::readyRead, reply, wake),
        QObject::connect(reply, &QNetworkReply::finished, reply, wake),
        QObject::connect(reply, &QObject::destroyed, wake),
        QObject::connect(m_token.notifier(), &CancellationNotifier::cancelled, wake),
    };
}

void ChatReplyWait::disconnectAll()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}

// Resumes at most once; the coroutine may destroy this wait (and the reply) before
// resume() returns, so nothing here is touched afterwards.
void ChatReplyWait::wake()
{
    disconnectAll();
    // Emptying m_waiter before resuming turns a second wake into a no-op.
    const std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
    if (waiter)
        waiter.resume();
}
