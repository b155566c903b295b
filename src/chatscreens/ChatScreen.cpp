/*
 * Forwards the view's chat actions to one conversation, which either arrives from outside or is
 * built in componentComplete() when none was given by then. Both ways meet in attach(), which runs
 * at most once per screen, because a conversation once set is never replaced; from then on the
 * surface name is fixed too. Before that, send, retry, stop and new chat do nothing. Copy feedback
 * runs beside all this, as one timer task per reply id on the screen's clock.
 */
#include "chatscreens/ChatScreen.h"

#include "chat/ChatConversation.h"
#include "chat/ChatMarkdownModel.h"
#include "chat/ChatServiceFactory.h"
#include "chat/ChatSessionsViewModel.h"
#include "chatscreens/ChatErrorActions.h"
#include "chatscreens/ConfirmGateController.h"
#include "core/Clock.h"
#include "net/APIClient.h"
#include "ui/Clipboard.h"

ChatScreen::ChatScreen(QObject *parent) : QObject(parent), m_clock(&Clock::shared()) {}

ChatScreen::ChatScreen(ChatConversation &conversation, Clock &clock, QObject *parent)
    : QObject(parent), m_surface(conversation.surface()), m_clock(&clock)
{
    attach(conversation);
}

ChatScreen::~ChatScreen() = default;

void ChatScreen::componentComplete()
{
    if (m_conversation)
        return;
    // Built this late because QML has assigned the declared properties by now, so the conversation
    // starts with the surface the screen was given.
    m_ownedConversation = std::make_unique<ChatConversation>(ChatServiceFactory::make(APIClient::shared()),
                                                             ChatReducer(), std::nullopt, m_surface, m_clock);
    attach(*m_ownedConversation);
}

void ChatScreen::attach(ChatConversation &conversation)
{
    m_conversation = &conversation;
    // The gate is a QObject child, deleted by the base destructor after the screen's own members,
    // so it outlives an owned conversation and must hold it through a QPointer.
    m_confirmGate = new ConfirmGateController(conversation, *m_clock, this);
    emit conversationChanged();
}

void ChatScreen::setConversation(ChatConversation *conversation)
{
    if (m_conversation || !conversation)
        return;
    // Taken over before attach(), whose conversationChanged also announces the surface property.
    m_surface = conversation->surface();
    attach(*conversation);
}

QString ChatScreen::surfaceName() const
{
    return ChatAnalytics::rawValue(m_surface);
}

void ChatScreen::setSurfaceName(const QString &name)
{
    if (m_conversation)
        return;
    m_surface = name == ChatAnalytics::rawValue(ChatSurface::Copilot) ? ChatSurface::Copilot : ChatSurface::Pellora;
}

ChatSessionsViewModel *ChatScreen::sessions() const
{
    // Out of line: the pointer converts only where the type is complete.
    return m_sessions;
}

void ChatScreen::setSessions(ChatSessionsViewModel *sessions)
{
    if (m_sessions == sessions)
        return;
    m_sessions = sessions;
    emit sessionsChanged();
}

bool ChatScreen::send(const QString &text, const QVariant &contextPreamble, const QString &contextType)
{
    if (!m_conversation)
        return false;
    if (m_sessions)
        m_sessions->resetSelection();
    // Read before send(), so the answer describes the conversation as it stood at the click,
    // whatever the call does to the id.
    const bool startsSession = !m_conversation->sessionId();
    const bool sent = m_conversation->send(text, contextPreamble, contextType);
    // Only a turn that went out: a refused message never ends a stream, so nothing would
    // take a provisional row away again.
    if (sent && startsSession && m_sessions)
        m_sessions->beginOptimisticSession(text);
    return sent;
}

int ChatScreen::reservedBytes(const QVariant &contextPreamble)
{
    if (contextPreamble.isNull() || !contextPreamble.isValid())
        return 0;
    // Counted in UTF-8 bytes, not in QString's 16-bit units: a preamble of one "é" is 1 unit but 2
    // bytes, so 4 are reserved.
    return int(contextPreamble.toString().toUtf8().size()) + 2;
}

void ChatScreen::retry()
{
    if (!m_conversation)
        return;
    if (m_sessions)
        m_sessions->resetSelection();
    m_conversation->retryLastTurn();
}

void ChatScreen::stop()
{
    if (m_conversation)
        m_conversation->cancel();
}

void ChatScreen::newChat()
{
    if (!m_conversation)
        return;
    if (m_sessions) {
        m_sessions->resetSelection();
        m_sessions->clearOptimisticSession();
    }
    m_conversation->clear();
}

void ChatScreen::requestAccess()
{
    ChatErrorActions::requestAccess();
}

bool ChatScreen::openLink(const QUrl &url)
{
    return ChatMarkdownModel::activateLink(url.toString(QUrl::FullyEncoded));
}

void ChatScreen::copyMessage(const QString &itemId, const QString &plainText)
{
    Clipboard::copyText(plainText);
    // A first click inserts the entry, which is what lists the id in copiedIds; a later click
    // finds the same handle and reuses it.
    auto &handle = m_copied[itemId];
    if (!handle)
        handle = std::make_shared<TaskHandle>();
    // Each click restarts the feedback's 1.6 s from that click.
    handle->start([self = QPointer<ChatScreen>(this), itemId](CancellationToken token) {
        return resetCopied(self, itemId, token);
    });
    emit copiedIdsChanged();
}

QCoro::Task<> ChatScreen::resetCopied(QPointer<ChatScreen> self, QString itemId, CancellationToken token)
{
    auto pause = self->m_clock->sleep(copiedFeedback, token);
    const bool slept = co_await pause;
    // The screen may be gone after the wait, so self is checked before any member is touched. A
    // cancelled wait leaves the entry in place, for a newer task to remove.
    if (!slept || !self || token.isCancelled())
        co_return;
    // Removing the entry destroys the handle that runs this task; it has nothing left to do.
    self->m_copied.remove(itemId);
    emit self->copiedIdsChanged();
}
