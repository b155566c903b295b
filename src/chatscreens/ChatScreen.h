#pragma once

#include "chat/ChatAnalytics.h"
#include "chatscreens/ConfirmGateController.h"
#include "core/TaskHandle.h"

#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ChatConversation;
class ChatService;
class ChatSessionsViewModel;
class Clock;

// One chat surface over its conversation: the actions of the full-window chat screen and
// the co-pilot panel (send, retry, stop, new chat, request access, link clicks and copy),
// and the confirmation bar. Made in QML it builds its own conversation over the shared
// client once its `surface` is known; tests and hosts hand it a conversation and a clock.
//
// The full-window chat keeps the history list in step: every send, retry and new chat
// forgets a stored chat still being opened (its late answer would replace the turn the user
// is in), a first message heads the list as a provisional row, and a new chat drops it.
Q_MOC_INCLUDE("chat/ChatConversation.h")
Q_MOC_INCLUDE("chat/ChatSessionsViewModel.h")

class ChatScreen : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // "pellora" (the full-window chat) or "copilot"; read when the screen is made.
    Q_PROPERTY(QString surface READ surfaceName WRITE setSurfaceName NOTIFY conversationChanged FINAL)
    // Set when the screen is made to show a conversation kept elsewhere (the co-pilot's);
    // otherwise the screen builds its own.
    Q_PROPERTY(ChatConversation *conversation READ conversation WRITE setConversation NOTIFY conversationChanged FINAL)
    Q_PROPERTY(ConfirmGateController *confirmGate READ confirmGate NOTIFY conversationChanged FINAL)
    // The history list this screen keeps in step; none for the co-pilot.
    Q_PROPERTY(ChatSessionsViewModel *sessions READ sessions WRITE setSessions NOTIFY sessionsChanged FINAL)
    // Ids of the replies whose Copy button shows its confirmation.
    Q_PROPERTY(QStringList copiedIds READ copiedIds NOTIFY copiedIdsChanged FINAL)

public:
    static constexpr std::chrono::milliseconds copiedFeedback{1600};

    explicit ChatScreen(QObject *parent = nullptr);
    ChatScreen(ChatConversation &conversation, Clock &clock, QObject *parent = nullptr);
    ~ChatScreen() override;

    void classBegin() override {}
    void componentComplete() override;

    QString surfaceName() const;
    void setSurfaceName(const QString &name);
    ChatConversation *conversation() const { return m_conversation; }
    // Only once, before the screen has a conversation.
    void setConversation(ChatConversation *conversation);
    ConfirmGateController *confirmGate() const { return m_confirmGate; }
    ChatSessionsViewModel *sessions() const;
    void setSessions(ChatSessionsViewModel *sessions);
    QStringList copiedIds() const { return m_copied.keys(); }

    // The message, with the context preamble (or null) and its type ("job", "company",
    // "none"). False when nothing was sent.
    Q_INVOKABLE bool send(const QString &text, const QVariant &contextPreamble = QVariant(),
                          const QString &contextType = QStringLiteral("none"));
    // The composer's bytes set aside for a context preamble: its UTF-8 length and the two
    // line feeds that join it to the message; 0 without one.
    Q_INVOKABLE static int reservedBytes(const QVariant &contextPreamble);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void newChat();
    // A new e-mail to the support mailbox asking for chat access.
    Q_INVOKABLE static void requestAccess();
    // A link clicked in a reply, by the reply link policy: a job or company of the service
    // opens in the window, an allowed outside address through the link gate, anything else
    // is dropped. True when the click did something.
    Q_INVOKABLE static bool openLink(const QUrl &url);
    // Puts `plainText` on the clipboard and shows "Copied" on reply `itemId` for 1.6 s
    // after the latest click.
    Q_INVOKABLE void copyMessage(const QString &itemId, const QString &plainText);

signals:
    void conversationChanged();
    void sessionsChanged();
    void copiedIdsChanged();

private:
    void attach(ChatConversation &conversation);
    static QCoro::Task<> resetCopied(QPointer<ChatScreen> self, QString itemId, CancellationToken token);

    ChatSurface m_surface = ChatSurface::Pellora;
    std::unique_ptr<ChatConversation> m_ownedConversation;
    ChatConversation *m_conversation = nullptr;
    ConfirmGateController *m_confirmGate = nullptr;
    QPointer<ChatSessionsViewModel> m_sessions;
    Clock *m_clock;
    QHash<QString, std::shared_ptr<TaskHandle>> m_copied;
};
