#pragma once

#include "core/Cancellation.h"

#include <QList>
#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>

#include <coroutine>

// One wait of a coroutine that reads a reply as it arrives: it resumes once the reply has
// news (its head, more bytes, its end), is destroyed, or the token is cancelled. Awaited
// by name (`ChatReplyWait wait(reply, token); co_await wait;`) and never copied; the
// coroutine looks at the reply again afterwards to see what happened.
class ChatReplyWait
{
public:
    ChatReplyWait(QNetworkReply *reply, CancellationToken token);
    ChatReplyWait(const ChatReplyWait &) = delete;
    ChatReplyWait &operator=(const ChatReplyWait &) = delete;
    ~ChatReplyWait();

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const {}

private:
    void wake();
    void disconnectAll();

    QPointer<QNetworkReply> m_reply;
    CancellationToken m_token;
    std::coroutine_handle<> m_waiter;
    QList<QMetaObject::Connection> m_connections;
};
