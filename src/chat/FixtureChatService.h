#pragma once

#include "chat/ChatService.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class Clock;

// A chat service that talks to no server: it replays a recorded chat so that the chat
// screens can be driven the same way every time. Every turn replays the whole script,
// pausing `stepDelay` before each item; the history list and the stored sessions come from
// the same file; deleting does nothing and confirming always succeeds. Nothing in the
// application picks it: a test host builds one and hands it to the chat models.
//
// The fixture file is one JSON object, every member optional: "session_id" (integer) and
// "is_new_session" (boolean) open the script with a meta item; "events" holds the agent
// events (each object named by its "type", else its "event" text); "sessions" the history
// list in wire form (unreadable: an empty list); "session_detail" objects with "id" and
// "messages" hold the stored sessions. An event that does not decode, or a stored session
// without an integer id or readable messages, spoils the whole file.
class FixtureChatService final : public ChatService
{
public:
    struct Parsed
    {
        QList<ChatStreamItem> script;
        QList<ChatSessionSummary> sessions;
        QHash<qint64, QList<ChatPersistedMessage>> detailsById;
    };

    static constexpr std::chrono::milliseconds defaultStepDelay{35};
    // Where the application's recorded chats live among the Qt resources.
    static QString resourceDirectory() { return QStringLiteral(":/chat-fixtures"); }

    FixtureChatService(QList<ChatStreamItem> script, QList<ChatSessionSummary> sessions = {},
                       QHash<qint64, QList<ChatPersistedMessage>> detailsById = {},
                       std::chrono::milliseconds stepDelay = std::chrono::milliseconds(0), Clock *clock = nullptr);

    // The file "<name>.json" of `directory`; none when it is missing, unreadable or invalid.
    static std::shared_ptr<FixtureChatService> named(const QString &name, const QString &directory = resourceDirectory(),
                                                     std::chrono::milliseconds stepDelay = defaultStepDelay,
                                                     Clock *clock = nullptr);
    static std::optional<Parsed> parse(const QByteArray &json);

    QCoro::AsyncGenerator<ChatStreamStep> stream(QString message, std::optional<qint64> sessionId,
                                                 std::optional<QString> contextPreamble, QString clientTurnId,
                                                 CancellationToken cancel) override;
    QCoro::Task<Result<QList<ChatSessionSummary>, APIError>> listSessions() override;
    QCoro::Task<Result<ChatSessionDetail, APIError>> sessionDetail(qint64 id) override;
    QCoro::Task<Outcome<APIError>> deleteSession(qint64 id) override;
    QCoro::Task<Result<ChatConfirmOutcome, APIError>> confirm(QString actionId) override;

    const QList<ChatStreamItem> &script() const { return m_script; }

private:
    static QCoro::AsyncGenerator<ChatStreamStep> replay(QList<ChatStreamItem> script, std::chrono::milliseconds stepDelay,
                                                        Clock *clock, CancellationToken cancel);

    const QList<ChatStreamItem> m_script;
    const QList<ChatSessionSummary> m_sessions;
    const QHash<qint64, QList<ChatPersistedMessage>> m_detailsById;
    const std::chrono::milliseconds m_stepDelay;
    Clock *const m_clock;
};
