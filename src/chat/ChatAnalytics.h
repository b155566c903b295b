#pragma once

#include "chat/AgentVocabulary.h"
#include "chat/ChatConfirmOutcome.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// Where a turn runs: the full chat of the main window or the docked co-pilot.
enum class ChatSurface { Pellora, Copilot };
// What the turn is about.
enum class ChatContextType { Job, Company, None };
// Why a stream failed.
enum class ChatFailureKind {
    Network,
    Unauthorized,
    ForbiddenNotEnabled,
    RateLimited,
    DailyCap,
    FleetCap,
    DenyLockout,
    AgentError,
    StreamInterrupted,
    Incomplete,
    Unknown,
};

// How the chat is used, reported to product analytics: each message sent, how each
// answer stream ended, each opening of the co-pilot and each resolved confirmation. Every
// operation builds one event and hands it to the analytics service, which adds the
// application properties and applies the user's switch. Keeps no state; cannot fail.
namespace ChatAnalytics {

QString rawValue(ChatSurface surface);
QString rawValue(ChatContextType context);
QString rawValue(ChatFailureKind kind);
std::optional<ChatSurface> surface(const QString &raw);
std::optional<ChatContextType> contextType(const QString &raw);
std::optional<ChatFailureKind> failureKind(const QString &raw);

// The failure kind of an agent error code (no code gives Incomplete).
ChatFailureKind failureKind(AgentErrorCode code);
// "0-64", "65-256", "257-1024" or "1025-2048", by UTF-8 bytes.
QString messageLengthBucket(qint64 byteLength);

void messageSent(const QString &clientTurnId, ChatSurface surface, ChatContextType contextType, bool sessionIsNew,
                 qint64 messageByteLength);
void streamCompleted(const QString &clientTurnId, ChatSurface surface, ChatContextType contextType, qint64 durationMs,
                     std::optional<qint64> firstContentMs, qint64 toolCount, qint64 citedJobCount,
                     const std::optional<QString> &stopReason);
void streamFailed(const QString &clientTurnId, ChatSurface surface, ChatContextType contextType,
                  ChatFailureKind errorKind, qint64 durationMs);
void streamCancelled(const QString &clientTurnId, ChatSurface surface, ChatContextType contextType, qint64 durationMs);
void coPilotOpened(ChatContextType contextType);
void confirmationResolved(ChatSurface surface, ChatConfirmOutcome outcome);

} // namespace ChatAnalytics
