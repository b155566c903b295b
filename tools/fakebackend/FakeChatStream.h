#pragma once

#include "FakeReply.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Bodies of the chat agent's event stream ("POST" "/api/chat/jobs/stream"), for tests and
// the sample backend: one "event:"/"data:" block per frame, as the agent writes them.
//
//   backend.on("POST", "/api/chat/jobs/stream",
//              FakeChatStream::reply({FakeChatStream::meta(7), FakeChatStream::delta("Hi"),
//                                     FakeChatStream::done()}));
namespace FakeChatStream {

// "event: NAME\ndata: JSON\n\n".
QByteArray frame(const QString &event, const QJsonObject &payload);
QByteArray meta(qint64 sessionId, std::optional<bool> isNewSession = std::nullopt);
QByteArray delta(const QString &text);
QByteArray toolStart(const QString &toolId, const QString &name);
QByteArray toolEnd(const QString &toolId, const QString &name, bool ok, const QString &summary);
QByteArray error(const QString &code, const QString &message);
QByteArray done(const QJsonObject &payload = {});

// A 200 text/event-stream answer, one chunk per piece, each `delayMs` after the one before.
FakeReply reply(const QList<QByteArray> &pieces, int delayMs = 0);

} // namespace FakeChatStream
