#pragma once

#include "chat/ChatAnalytics.h"
#include "chat/ChatConversationState.h"
#include "chat/ChatReducer.h"
#include "chat/ChatService.h"
#include "chat/ChatTimelineModel.h"
#include "core/TaskHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clock;

// One chat conversation, as the chat screen and the co-pilot panel show it: it sends the
// user's message to the chat service, feeds every item of the reply through the reducer
// into its state, tells how the reply ended or failed, reports each turn to analytics,
// resolves confirmations and offers stop, clear, retry and stored sessions.
//
// The conversation owns its reply: a new message, stop, clear, loading a session and
// destroying the conversation cancel the running one, which aborts its request, and a
// cancelled reply never writes the state again. A message (with its preamble and the two
// line feeds that join them) may take at most 2048 UTF-8 bytes.
class ChatConversation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its owner with a chat service")
    Q_PROPERTY(ChatTimelineModel *items READ itemsModel CONSTANT FINAL)
    Q_PROPERTY(bool isStreaming READ isStreaming NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString currentToolName READ currentToolNameText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QVariant sessionId READ sessionIdValue NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasPendingConfirmation READ hasPendingConfirmation NOTIFY stateChanged FINAL)
    Q_PROPERTY(QVariantMap pendingConfirmation READ pendingConfirmationValue NOTIFY stateChanged FINAL)

public:
    static constexpr qsizetype messageByteBudget = 2048;

    explicit ChatConversation(std::shared_ptr<ChatService> service, ChatReducer reducer = ChatReducer(),
                              std::optional<qint64> initialSessionId = std::nullopt,
                              ChatSurface surface = ChatSurface::Pellora, Clock *clock = nullptr,
                              QObject *parent = nullptr);
    ~ChatConversation() override;

    const ChatConversationState &state() const { return m_state; }
    // Stores the state and tells observers, when it differs.
    void setState(ChatConversationState state);
    ChatSurface surface() const { return m_surface; }

    bool isStreaming() const { return m_state.isStreaming; }
    std::optional<QString> currentToolName() const { return m_state.currentToolName; }
    std::optional<qint64> sessionId() const { return m_state.sessionId; }
    const std::optional<PendingConfirmation> &pendingConfirmation() const { return m_state.pendingConfirmation; }
    ChatTimelineModel *itemsModel() const { return m_itemsModel; }

    // Starts a turn; false when nothing was sent (empty after trimming, or over the byte
    // budget, which shows an error row and stops a running reply instead).
    bool send(const QString &text, const std::optional<QString> &contextPreamble = std::nullopt,
              ChatContextType contextType = ChatContextType::None);
    // For the views: the preamble is a text or null, the context type "job", "company" or "none".
    Q_INVOKABLE bool send(const QString &text, const QVariant &contextPreamble, const QString &contextType);
    // Sends the last accepted message again; nothing while a reply runs or before any message.
    Q_INVOKABLE bool retryLastTurn();
    // Stops the reply: what arrived stays, running tools stop without a result.
    Q_INVOKABLE void cancel();
    // A new chat.
    Q_INVOKABLE void clear();
    // A stored session, with the items history replay built.
    void loadSession(qint64 id, QList<ChatTimelineItem> items);
    // Confirms the pending action; failed at once, without a request, when none is pending.
    QCoro::Task<ChatConfirmOutcome> confirm();

    // Whether a transport failure means the server could not be reached. A refused
    // connection or an unreachable network counts only before the response began.
    static bool isConnectivityFailure(int networkError, bool responseStarted);

signals:
    void stateChanged();

private:
    struct LastTurn
    {
        QString text;
        std::optional<QString> contextPreamble;
        ChatContextType contextType = ChatContextType::None;
    };
    struct Turn;

    void apply(const ChatAction &action);
    static QCoro::Task<> consumeStream(QPointer<ChatConversation> self, std::shared_ptr<Turn> turn,
                                       CancellationToken token);
    static QCoro::Task<ChatConfirmOutcome> runConfirm(QPointer<ChatConversation> self);

    QString currentToolNameText() const { return m_state.currentToolName.value_or(QString()); }
    QVariant sessionIdValue() const;
    bool hasPendingConfirmation() const { return m_state.pendingConfirmation.has_value(); }
    QVariantMap pendingConfirmationValue() const;

    ChatConversationState m_state;
    std::shared_ptr<ChatService> m_service;
    ChatReducer m_reducer;
    ChatSurface m_surface;
    Clock *m_clock;
    ChatTimelineModel *m_itemsModel;
    std::optional<LastTurn> m_lastTurn;
    TaskHandle m_streamTask;
};
