#include "chat/ChatSessionDeleteUndoCoordinator.h"

#include "chat/ChatConversation.h"
#include "chat/ChatReducer.h"
#include "chat/ChatSessionsViewModel.h"
#include "core/AppEvents.h"
#include "core/Clock.h"

#include <QCoreApplication>

#include <chrono>

namespace {
// A deletion started again from the outbox: no row to restore and no toast of its own.
constexpr int resumedSerial = 0;

// The items as a reply's end leaves them. Clearing stops the reply for good, so a reply
// still streaming or a tool still running in them would never be finished once restored.
QList<ChatTimelineItem> settledItems(ChatConversationState state)
{
    ChatReducer().reduce(state, {ChatAction::StreamEnd{}});
    return state.items;
}
} // namespace

ChatSessionDeleteUndoCoordinator::ChatSessionDeleteUndoCoordinator(std::shared_ptr<ChatService> service, Clock *clock,
                                                                   QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_clock(clock ? clock : &Clock::shared())
{
    // Quitting within an undo window sends the deletion rather than dropping it.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ChatSessionDeleteUndoCoordinator::sendWaitingNow);
}

ChatSessionDeleteUndoCoordinator::~ChatSessionDeleteUndoCoordinator()
{
    m_pending.reset();
    sendWaitingNow();
}

void ChatSessionDeleteUndoCoordinator::setOutbox(std::shared_ptr<ChatDeleteOutbox> outbox)
{
    m_outbox = std::move(outbox);
}

void ChatSessionDeleteUndoCoordinator::setPending(std::optional<PendingDelete> pending)
{
    if (m_pending == pending)
        return;
    m_pending = std::move(pending);
    emit pendingChanged();
}

void ChatSessionDeleteUndoCoordinator::setSecondsLeft(int seconds)
{
    if (m_secondsLeft == seconds)
        return;
    m_secondsLeft = seconds;
    emit secondsLeftChanged();
}

std::optional<ChatSessionDeleteUndoCoordinator::Waiting> ChatSessionDeleteUndoCoordinator::takeWaiting(int serial)
{
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).record.serial == serial) {
            Waiting waiting = m_waiting.takeAt(i);
            waiting.token.cancel();
            return waiting;
        }
    }
    return std::nullopt;
}

void ChatSessionDeleteUndoCoordinator::requestDelete(qint64 sessionId, ChatSessionsViewModel *sessions,
                                                     ChatConversation *conversation)
{
    commitPendingNow(sessions);
    if (!sessions)
        return;
    const std::optional<qsizetype> index = sessions->indexOfSession(sessionId);
    if (!index)
        return;
    const ChatSessionSummary removed = sessions->removeSession(*index);
    sessions->setPendingDelete(sessionId);
    sessions->cancelSelection(sessionId);

    std::optional<QList<ChatTimelineItem>> snapshot;
    if (conversation && conversation->sessionId() == sessionId) {
        snapshot = settledItems(conversation->state());
        conversation->clear();
        sessions->clearOptimisticSession();
    }
    if (m_outbox)
        m_outbox->add(sessionId);

    const PendingDelete record{sessionId, removed, *index, snapshot, ++m_serialCounter};
    m_secondsLeft = int(undoWindowMilliseconds / 1000);
    setPending(record);
    emit secondsLeftChanged();
    const CancellationToken token;
    m_waiting.append({record, token, sessions});
    runWindow(this, record, token, m_clock);
}

QCoro::Task<> ChatSessionDeleteUndoCoordinator::runWindow(QPointer<ChatSessionDeleteUndoCoordinator> self,
                                                          PendingDelete record, CancellationToken token, Clock *clock)
{
    runCountdown(self, record.serial, token, clock);
    auto pause = clock->sleep(std::chrono::milliseconds(undoWindowMilliseconds), token);
    const bool elapsed = co_await pause;
    if (!elapsed || token.isCancelled() || !self)
        co_return;
    if (const std::optional<Waiting> waiting = self->takeWaiting(record.serial))
        self->startCommit(waiting->record, waiting->sessions);
}

QCoro::Task<> ChatSessionDeleteUndoCoordinator::runCountdown(QPointer<ChatSessionDeleteUndoCoordinator> self,
                                                             int serial, CancellationToken token, Clock *clock)
{
    for (int left = int(undoWindowMilliseconds / 1000) - 1; left > 0; --left) {
        auto tick = clock->sleep(std::chrono::milliseconds(1000), token);
        const bool elapsed = co_await tick;
        if (!elapsed || token.isCancelled() || !self || !self->m_pending || self->m_pending->serial != serial)
            co_return;
        self->setSecondsLeft(left);
    }
}

void ChatSessionDeleteUndoCoordinator::commitPendingNow(ChatSessionsViewModel *sessions)
{
    if (!m_pending)
        return;
    const std::optional<Waiting> waiting = takeWaiting(m_pending->serial);
    const PendingDelete record = *m_pending;
    setPending(std::nullopt);
    startCommit(record, sessions ? sessions : (waiting ? waiting->sessions.data() : nullptr));
}

void ChatSessionDeleteUndoCoordinator::sendWaitingNow()
{
    if (m_pending)
        setPending(std::nullopt);
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting &entry : waiting) {
        entry.token.cancel();
        startCommit(entry.record, entry.sessions);
    }
}

void ChatSessionDeleteUndoCoordinator::dismissToast()
{
    setPending(std::nullopt);
}

void ChatSessionDeleteUndoCoordinator::startCommit(const PendingDelete &record, ChatSessionsViewModel *sessions)
{
    runCommit(this, m_service, m_outbox, record, sessions);
}

QCoro::Task<> ChatSessionDeleteUndoCoordinator::runCommit(QPointer<ChatSessionDeleteUndoCoordinator> self,
                                                          std::shared_ptr<ChatService> service,
                                                          std::shared_ptr<ChatDeleteOutbox> outbox, PendingDelete record,
                                                          QPointer<ChatSessionsViewModel> sessions)
{
    if (self && self->m_pending && self->m_pending->serial == record.serial)
        self->setPending(std::nullopt);
    auto request = service->deleteSession(record.sessionId);
    const auto outcome = co_await request;
    // A request that failed after the coordinator went was cut off by quitting (the client
    // aborts what is in flight as it goes): the deletion stays in the outbox, to be sent at
    // the next start, and its row stays hidden.
    if (!self && !outcome.ok())
        co_return;
    if (outbox)
        outbox->remove(record.sessionId);
    if (outcome.ok() || isGoneAlready(record, outcome.error())) {
        if (sessions)
            sessions->clearPendingDelete(record.sessionId);
        co_return;
    }
    // Every other failure gives the chat back, and says so: a deletion kept for later while
    // its row shows again would take the chat, and whatever the user wrote in it meanwhile,
    // without a word.
    if (sessions)
        restoreRow(record, *sessions);
    emit AppEvents::shared().pelloraInfoToast(
        {{u"message"_qs, u"Couldn't delete that chat. It's back in your history."_qs}});
}

bool ChatSessionDeleteUndoCoordinator::isGoneAlready(const PendingDelete &record, const APIError &error)
{
    // A deletion sent again at start-up whose first sending reached the server, though its
    // answer was cut off by quitting.
    return record.serial == resumedSerial && error.isServerStatus(404);
}

void ChatSessionDeleteUndoCoordinator::restoreRow(const PendingDelete &record, ChatSessionsViewModel &sessions)
{
    sessions.clearPendingDelete(record.sessionId);
    if (record.serial != resumedSerial) {
        sessions.insertSession(record.removed, record.removedIndex);
        return;
    }
    // A deletion sent again at start-up holds no row of its own: the server's comes back
    // with a load.
    sessions.refresh();
}

void ChatSessionDeleteUndoCoordinator::undo(ChatSessionsViewModel *sessions, ChatConversation *conversation)
{
    if (!m_pending)
        return;
    takeWaiting(m_pending->serial);
    const PendingDelete record = *m_pending;
    setPending(std::nullopt);
    if (m_outbox)
        m_outbox->remove(record.sessionId);
    if (sessions) {
        sessions->insertSession(record.removed, record.removedIndex);
        sessions->clearPendingDelete(record.sessionId);
    }
    if (record.activeConversationSnapshot && conversation && conversation->state().items.isEmpty())
        conversation->loadSession(record.sessionId, *record.activeConversationSnapshot);
}

void ChatSessionDeleteUndoCoordinator::resumeOutbox(ChatSessionsViewModel *sessions)
{
    if (!m_outbox)
        return;
    for (const qint64 id : m_outbox->ids()) {
        if (sessions) {
            sessions->setPendingDelete(id);
            if (const auto index = sessions->indexOfSession(id))
                sessions->removeSession(*index);
        }
        startCommit({id, {}, 0, std::nullopt, resumedSerial}, sessions);
    }
}
