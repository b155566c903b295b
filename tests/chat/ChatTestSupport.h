#pragma once

#include "chat/ChatConfirmOutcome.h"
#include "chat/ChatStreamTransport.h"
#include "chat/ChatSSEParser.h"
#include "chat/SSEFrameBuffer.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>

#include <QJsonObject>
#include <QMetaType>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ChatTestSupport {

// Every step of a stream, read to its end.
inline QCoro::Task<std::vector<ChatStreamStep>> collectSteps(QCoro::AsyncGenerator<ChatStreamStep> stream)
{
    std::vector<ChatStreamStep> out;
    auto first = stream.begin();
    auto it = co_await first;
    while (it != stream.end()) {
        out.push_back(*it);
        auto next = ++it;
        co_await next;
    }
    co_return out;
}

// The frames of a body fed in chunks of `chunkSize` bytes, the way the transport reads it.
inline QList<SSEFrame> framesOf(const QByteArray &body, qsizetype chunkSize)
{
    return ChatSSEParser::framesOf(body, std::max<qsizetype>(chunkSize, 1));
}

// A task started now; its result lands in the returned slot when it ends.
template<typename T>
std::shared_ptr<std::optional<T>> started(QCoro::Task<T> task)
{
    auto slot = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> running, std::shared_ptr<std::optional<T>> out) -> QCoro::Task<> {
        out->emplace(co_await running);
    }(std::move(task), slot);
    return slot;
}

inline QString streamPath() { return QStringLiteral("/api/chat/jobs/stream"); }

// The refresh endpoint's answer.
inline QJsonObject tokens(const QString &access, const QString &refresh)
{
    return QJsonObject{{"token", access}, {"refreshToken", refresh}};
}

// A frame, for comparisons.
inline SSEFrame frame(const QString &event, const QByteArray &data) { return SSEFrame{event, data}; }

} // namespace ChatTestSupport

Q_DECLARE_METATYPE(SSEFrame)
Q_DECLARE_METATYPE(ChatConfirmOutcome)
Q_DECLARE_METATYPE(std::optional<SSEFrame>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QStringList>)
