/*
 * Runs one chat turn at a time and keeps the state the views show. send() checks the text, records
 * the turn, passes it through the reducer and starts a reader coroutine in m_streamTask. The
 * reader turns stream items into actions, and apply() brings each one to m_state, the item model
 * and stateChanged. The reader holds its own copy of the turn and reaches the conversation only
 * through a QPointer, so it can finish after the conversation is gone. The calls that stop a turn
 * cancel the reader first and then apply their own closing action.
 */
#include "chat/ChatConversation.h"

#include "core/Clock.h"

#include <QNetworkReply>
#include <QUuid>

// Everything one turn's reading needs, fixed when it was sent.
struct ChatConversation::Turn
{
    std::shared_ptr<ChatService> service;
    Clock *clock = nullptr;
    ChatSurface surface = ChatSurface::Pellora;
    QString message;
    std::optional<QString> contextPreamble;
    std::optional<qint64> sessionId;
    QString clientTurnId;
    ChatContextType contextType = ChatContextType::None;
};

ChatConversation::ChatConversation(std::shared_ptr<ChatService> service, ChatReducer reducer,
                                   std::optional<qint64> initialSessionId, ChatSurface surface, Clock *clock,
                                   QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_reducer(std::move(reducer)), m_surface(surface),
      m_clock(clock ? clock : &Clock::shared()), m_itemsModel(new ChatTimelineModel(this))
{
    // Written directly, without stateChanged, because nothing can be connected to the signal
    // during construction.
    m_state.sessionId = initialSessionId;
}

ChatConversation::~ChatConversation()
{
    // While every member still lives: the reply is aborted and its reader ends without
    // touching this object.
    m_streamTask.cancel();
}

void ChatConversation::setState(ChatConversationState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    // The model is filled before the signal goes out, so a handler that reads items sees the same
    // state as one that reads the properties.
    m_itemsModel->setItems(m_state.items);
    emit stateChanged();
}

void ChatConversation::apply(const ChatAction &action)
{
    // The reducer works on a copy because setState() compares old with new. Reducing m_state in
    // place would make them equal, and neither the model nor the observers would hear of the
    // change.
    ChatConversationState next = m_state;
    m_reducer.reduce(next, action);
    setState(std::move(next));
}

bool ChatConversation::send(const QString &rawText, const std::optional<QString> &contextPreamble,
                            ChatContextType contextType)
{
    const QString text = rawText.trimmed();
    if (text.isEmpty())
        return false;
    const qsizetype textBytes = text.toUtf8().size();
    // Counted in UTF-8 bytes, not characters: "é" takes two. A 2000-byte text with a 46-byte
    // preamble uses 2000 + 46 + 2 = 2048 and passes; one more byte is refused. A preamble that is
    // present but empty still costs the 2.
    const qsizetype budgetUsed = textBytes + (contextPreamble ? contextPreamble->toUtf8().size() + 2 : 0);
    if (budgetUsed > messageByteBudget) {
        // Cancelled first, so that the old reply cannot write after the error row. m_lastTurn is
        // still untouched here, so a retry repeats the earlier accepted message, not this one.
        m_streamTask.cancel();
        apply({ChatAction::StreamError{AgentErrorCode::Unknown, QStringLiteral("Message is too long (max 2KB).")}});
        return false;
    }
    m_lastTurn = LastTurn{text, contextPreamble, contextType};
    // The reader shares ownership of the service and copies the texts, but the clock is a plain
    // pointer and must outlive the reader.
    auto turn = std::make_shared<Turn>(Turn{m_service, m_clock, m_surface, text, contextPreamble, m_state.sessionId,
                                            QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(),
                                            contextType});
    // Reported before the reducer runs, so the new-chat flag reflects the state in which the user
    // pressed send. The size is that of the trimmed text alone, without the preamble.
    ChatAnalytics::messageSent(turn->clientTurnId, m_surface, contextType, !m_state.sessionId, textBytes);
    apply({ChatAction::Send{text}});
    apply({ChatAction::StreamStart{}});
    // Read again after both actions, so the request carries the session id the reducer left in the
    // state.
    turn->sessionId = m_state.sessionId;
    QPointer<ChatConversation> self(this);
    // consumeStream() is static and takes its arguments by value, so the coroutine owns them and
    // depends neither on this lambda nor on the conversation staying alive.
    m_streamTask.start([self, turn](CancellationToken token) { return consumeStream(self, turn, token); });
    return true;
}

bool ChatConversation::send(const QString &text, const QVariant &contextPreamble, const QString &contextType)
{
    // Only a real string counts as a preamble; null, undefined or a number from QML becomes none.
    // An empty string remains a preamble.
    const std::optional<QString> preamble =
        contextPreamble.metaType().id() == QMetaType::QString ? std::optional(contextPreamble.toString()) : std::nullopt;
    return send(text, preamble, ChatAnalytics::contextType(contextType).value_or(ChatContextType::None));
}

bool ChatConversation::retryLastTurn()
{
    if (m_state.isStreaming || !m_lastTurn)
        return false;
    // A copy, because send() takes its arguments by reference and assigns m_lastTurn before it has
    // finished reading them.
    const LastTurn last = *m_lastTurn;
    return send(last.text, last.contextPreamble, last.contextType);
}

void ChatConversation::cancel()
{
    m_streamTask.cancel();
    // The cancelled reader leaves the state alone, so the end of the stream has to be applied
    // here. m_lastTurn is kept, which lets the user retry a stopped message.
    apply({ChatAction::StreamEnd{}});
}

void ChatConversation::clear()
{
    m_streamTask.cancel();
    // Otherwise a retry would send the old chat's message into the new one.
    m_lastTurn.reset();
    apply({ChatAction::Clear{}});
}

void ChatConversation::loadSession(qint64 id, QList<ChatTimelineItem> items)
{
    m_streamTask.cancel();
    m_lastTurn.reset();
    apply({ChatAction::LoadSession{id, std::move(items)}});
}

bool ChatConversation::isConnectivityFailure(int networkError, bool responseStarted)
{
    switch (QNetworkReply::NetworkError(networkError)) {
    // A network or host that cannot be reached (no route, the link down) comes as an
    // unknown network error on Linux: before the answer began, that is being offline.
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::UnknownNetworkError:
        return !responseStarted;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        // These count whether or not the response had started: a host not found gives true either
        // way, while a refused connection after the start gives false.
        return true;
    default:
        return false;
    }
}

// Reads the reply until it ends, fails or is cancelled, and sends at most one closing analytics
// report. Both the token and self must be checked again after each suspension, since either may
// have changed meanwhile.
QCoro::Task<> ChatConversation::consumeStream(QPointer<ChatConversation> self, std::shared_ptr<Turn> turn,
                                              CancellationToken token)
{
    const double start = turn->clock->monotonicSeconds();
    const auto durationMs = [&] { return qint64((turn->clock->monotonicSeconds() - start) * 1000.0); };
    bool awaitingFirstContent = true;
    qint64 firstContentMs = 0;
    qint64 toolCount = 0;
    bool terminalTracked = false;
    bool sawDone = false;

    const auto reportCancelled = [&] {
        if (!terminalTracked)
            ChatAnalytics::streamCancelled(turn->clientTurnId, turn->surface, turn->contextType, durationMs());
    };
    const auto reportFailed = [&](ChatFailureKind kind) {
        if (!terminalTracked)
            ChatAnalytics::streamFailed(turn->clientTurnId, turn->surface, turn->contextType, kind, durationMs());
        terminalTracked = true;
    };
    // Keeps the time of the first content only. Tool starts, deltas, cards and plans count as
    // content; the session meta does not.
    const auto noteContent = [&] {
        if (awaitingFirstContent) {
            firstContentMs = durationMs();
            awaitingFirstContent = false;
        }
    };

    auto stream = turn->service->stream(turn->message, turn->sessionId, turn->contextPreamble, turn->clientTurnId,
                                        token);
    auto first = stream.begin();
    auto it = co_await first;
    while (true) {
        // A cancelled turn is settled by whoever cancelled it; nothing of it reaches the state.
        if (token.isCancelled()) {
            // Uses only the turn, so it also works when the destructor did the cancelling. For
            // that reason the token is checked before self.
            reportCancelled();
            co_return;
        }
        if (!self)
            co_return;
        if (it == stream.end()) {
            // An end is normal only after a done or error event. Deltas followed by a bare end are
            // reported as incomplete and shown as interrupted.
            if (sawDone || terminalTracked) {
                self->apply({ChatAction::StreamEnd{}});
            } else {
                reportFailed(ChatFailureKind::Incomplete);
                self->apply({ChatAction::StreamError{AgentErrorCode::Interrupted,
                                                     QStringLiteral("That response was interrupted.")}});
            }
            co_return;
        }
        // Refers to the generator's current value, so nothing taken from it may be used once the
        // iterator advances.
        const ChatStreamStep &step = *it;
        if (!step.ok()) {
            const ChatStreamError &failure = step.error();
            if (failure.error.is(APIError::Kind::Transport)
                && isConnectivityFailure(failure.error.networkError(), failure.responseStarted)) {
                reportFailed(ChatFailureKind::Network);
                self->apply({ChatAction::StreamError{AgentErrorCode::Network,
                                                     QStringLiteral("Couldn't reach chat. Check your connection.")}});
            } else {
                reportFailed(ChatFailureKind::StreamInterrupted);
                self->apply({ChatAction::StreamError{AgentErrorCode::Interrupted,
                                                     QStringLiteral("That response was interrupted.")}});
            }
            co_return;
        }
        const ChatStreamItem &item = step.value();
        if (const auto *meta = item.asMeta()) {
            self->apply({ChatAction::Meta{meta->sessionId}});
        } else if (const AgentEvent *event = item.asEvent()) {
            if (event->is<AgentEvent::ToolStart>()) {
                noteContent();
                ++toolCount;
            } else if (event->is<AgentEvent::Delta>() || event->is<JobCardEvent>() || event->is<CompanyCardEvent>()
                       || event->is<AgentEvent::Plan>()) {
                noteContent();
            } else if (const auto *error = event->as<AgentEvent::Error>()) {
                // An error event does not leave the loop. It is applied below like other events,
                // and reading goes on to the end of the stream, which then counts as settled.
                reportFailed(ChatAnalytics::failureKind(error->code));
            } else if (const auto *done = event->as<DoneEvent>()) {
                if (!terminalTracked) {
                    // The first-content time is left out when done arrives before any content, so
                    // it is not mistaken for 0 ms.
                    ChatAnalytics::streamCompleted(
                        turn->clientTurnId, turn->surface, turn->contextType, durationMs(),
                        awaitingFirstContent ? std::nullopt : std::optional(firstContentMs), toolCount,
                        done->citedJobIds ? done->citedJobIds->size() : 0, done->stopReason);
                    terminalTracked = true;
                }
                sawDone = true;
            }
            // Every event reaches the reducer, including kinds the branches above do not mention;
            // those branches serve only analytics and the end check.
            self->apply({*event});
        }
        auto advance = ++it;
        co_await advance;
    }
}

QCoro::Task<ChatConfirmOutcome> ChatConversation::confirm()
{
    auto confirmTask = runConfirm(QPointer<ChatConversation>(this));
    // Nothing after this wait touches the object, so the conversation may be destroyed while the
    // request runs.
    const ChatConfirmOutcome outcome = co_await confirmTask;
    co_return outcome;
}

QCoro::Task<ChatConfirmOutcome> ChatConversation::runConfirm(QPointer<ChatConversation> self)
{
    if (!self || !self->m_state.pendingConfirmation)
        co_return ChatConfirmOutcome::Failed;
    // Copied before the wait, because the pending confirmation may be gone or replaced when the
    // answer arrives. The id tells the reducer which action the outcome belongs to.
    const QString actionId = self->m_state.pendingConfirmation->actionId;
    const ChatSurface surface = self->m_surface;
    auto serviceTask = self->m_service->confirm(actionId);
    const Result<ChatConfirmOutcome, APIError> answer = co_await serviceTask;
    // Any API error becomes Failed, so callers handle outcomes only.
    const ChatConfirmOutcome outcome = answer.ok() ? answer.value() : ChatConfirmOutcome::Failed;
    ChatAnalytics::confirmationResolved(surface, outcome);
    if (self)
        self->apply({ChatAction::ConfirmResolved{actionId, outcome, std::nullopt}});
    co_return outcome;
}

QVariant ChatConversation::sessionIdValue() const
{
    return m_state.sessionId ? QVariant(*m_state.sessionId) : QVariant();
}

QVariantMap ChatConversation::pendingConfirmationValue() const
{
    if (!m_state.pendingConfirmation)
        return {};
    // Optional fields are inserted only when present, so QML can tell an absent isFavorite from
    // false.
    const PendingConfirmation &pending = *m_state.pendingConfirmation;
    QVariantMap preview{{QStringLiteral("humanSummary"), pending.preview.humanSummary}};
    if (pending.preview.jobId)
        preview.insert(QStringLiteral("jobId"), *pending.preview.jobId);
    if (pending.preview.action)
        preview.insert(QStringLiteral("action"), *pending.preview.action);
    if (pending.preview.companyId)
        preview.insert(QStringLiteral("companyId"), *pending.preview.companyId);
    if (pending.preview.isFavorite)
        preview.insert(QStringLiteral("isFavorite"), *pending.preview.isFavorite);
    return {{QStringLiteral("actionId"), pending.actionId},
            {QStringLiteral("toolName"), pending.toolName},
            {QStringLiteral("expiresAt"), pending.expiresAt},
            {QStringLiteral("preview"), preview}};
}
