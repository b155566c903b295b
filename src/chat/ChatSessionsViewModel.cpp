#include "chat/ChatSessionsViewModel.h"

#include "chat/AutoContext.h"
#include "chat/ChatConversation.h"
#include "chat/HistoryReplay.h"
#include "core/AppEvents.h"

ChatSessionsViewModel::ChatSessionsViewModel(std::shared_ptr<ChatService> service, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_model(new ChatSessionListModel(this))
{
}

bool ChatSessionsViewModel::isPlaceholderTitle(const std::optional<QString> &title)
{
    return AutoContext::stripPreambleFromTitle(title.value_or(QString())).trimmed().isEmpty();
}

void ChatSessionsViewModel::setSessions(QList<ChatSessionSummary> sessions)
{
    // One row per session: a repeated id from the server would make positions here and in
    // the view disagree.
    QSet<qint64> seen;
    sessions.removeIf([&](const ChatSessionSummary &session) {
        const bool repeated = seen.contains(session.id);
        seen.insert(session.id);
        return repeated;
    });
    m_sessions = std::move(sessions);
    m_model->setRows(m_sessions);
}

void ChatSessionsViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

ChatSessionSummary ChatSessionsViewModel::provisionalRow() const
{
    return {optimisticSessionId, m_optimisticTitle, std::nullopt, std::nullopt};
}

void ChatSessionsViewModel::beginOptimisticSession(const QString &firstMessage)
{
    const QString title = AutoContext::optimisticTitle(firstMessage);
    if (title.isEmpty())
        return;
    provisionalRowMoved();
    m_optimisticTitle = title;
    QList<ChatSessionSummary> next = m_sessions;
    if (const auto at = indexOfSession(optimisticSessionId))
        next[*at].title = title;
    else
        next.prepend(provisionalRow());
    setSessions(std::move(next));
}

void ChatSessionsViewModel::clearOptimisticSession()
{
    // With no provisional title or row there is nothing a load's answer could disturb, and
    // nothing to ask for again.
    if (!m_optimisticTitle && !indexOfSession(optimisticSessionId))
        return;
    provisionalRowMoved();
    m_optimisticTitle.reset();
    QList<ChatSessionSummary> next = m_sessions;
    next.removeIf([](const ChatSessionSummary &session) { return session.id == optimisticSessionId; });
    setSessions(std::move(next));
}

QCoro::Task<> ChatSessionsViewModel::load(std::optional<qint64> activeId)
{
    return runLoad(this, m_service, activeId);
}

void ChatSessionsViewModel::reload(const QVariant &activeId)
{
    load(activeId.isValid() && !activeId.isNull() ? std::optional(activeId.toLongLong()) : std::nullopt);
}

void ChatSessionsViewModel::refresh()
{
    load(m_lastActiveId);
}

void ChatSessionsViewModel::provisionalRowMoved()
{
    ++m_provisionalGeneration;
    // The chat a load was told is open is left behind: a new chat has no session yet, and
    // an opened one needs none once the provisional title is gone.
    m_lastActiveId.reset();
}

QCoro::Task<> ChatSessionsViewModel::runLoad(QPointer<ChatSessionsViewModel> self,
                                             std::shared_ptr<ChatService> service, std::optional<qint64> activeId)
{
    const quint64 generation = ++self->m_loadGeneration;
    const quint64 provisionalGeneration = self->m_provisionalGeneration;
    self->m_lastActiveId = activeId;
    ++self->m_loadsRunning;
    self->setLoading(true);
    auto request = service->listSessions();
    auto result = co_await request;
    if (!self)
        co_return;
    --self->m_loadsRunning;
    if (generation != self->m_loadGeneration) {
        // Superseded: the newer load writes the list and settles the spinner.
        if (self->m_loadsRunning == 0)
            self->setLoading(false);
        co_return;
    }
    if (provisionalGeneration != self->m_provisionalGeneration) {
        // The provisional row was begun or cleared while the answer was on its way. Its
        // active session may be a chat the user has left, whose placeholder title would take
        // the new provisional one; but dropping it alone would leave the list stale or empty.
        // Ask once more under what is known now; that load settles the spinner.
        self->refresh();
        co_return;
    }
    if (result.ok()) {
        QList<ChatSessionSummary> fetched = result.value();
        fetched.removeIf([&](const ChatSessionSummary &session) { return self->m_pendingDeleteIds.contains(session.id); });
        self->reconcileOptimisticTitle(fetched, activeId);
        self->setSessions(std::move(fetched));
    }
    self->setLoading(false);
}

void ChatSessionsViewModel::reconcileOptimisticTitle(QList<ChatSessionSummary> &fetched, std::optional<qint64> activeId)
{
    if (!m_optimisticTitle)
        return;
    if (activeId) {
        const auto active = std::find_if(fetched.begin(), fetched.end(),
                                         [&](const ChatSessionSummary &session) { return session.id == *activeId; });
        if (active != fetched.end()) {
            if (isPlaceholderTitle(active->title))
                active->title = m_optimisticTitle;
            else
                m_optimisticTitle.reset();
            return;
        }
    }
    const bool hasProvisional = std::any_of(fetched.begin(), fetched.end(), [](const ChatSessionSummary &session) {
        return session.id == optimisticSessionId;
    });
    if (!hasProvisional)
        fetched.prepend(provisionalRow());
}

QCoro::Task<> ChatSessionsViewModel::selectSession(qint64 id, ChatConversation *conversation)
{
    return runSelect(this, m_service, id, conversation);
}

void ChatSessionsViewModel::openSession(qint64 id, ChatConversation *conversation)
{
    selectSession(id, conversation);
}

QCoro::Task<> ChatSessionsViewModel::runSelect(QPointer<ChatSessionsViewModel> self,
                                               std::shared_ptr<ChatService> service, qint64 id,
                                               QPointer<ChatConversation> conversation)
{
    if (conversation && conversation->sessionId() != id)
        self->clearOptimisticSession();
    self->m_intendedSessionId = id;
    auto request = service->sessionDetail(id);
    auto result = co_await request;
    if (!self || self->m_intendedSessionId != id)
        co_return;
    if (!result.ok()) {
        emit AppEvents::shared().pelloraInfoToast({{u"message"_qs, u"Couldn't load that chat. Try again."_qs}});
        co_return;
    }
    if (conversation)
        conversation->loadSession(id, HistoryReplay::hydrate(result.value().messages));
}

void ChatSessionsViewModel::resetSelection()
{
    m_intendedSessionId.reset();
}

void ChatSessionsViewModel::cancelSelection(qint64 id)
{
    if (m_intendedSessionId == id)
        m_intendedSessionId.reset();
}

std::optional<qsizetype> ChatSessionsViewModel::indexOfSession(qint64 id) const
{
    for (qsizetype i = 0; i < m_sessions.size(); ++i)
        if (m_sessions.at(i).id == id)
            return i;
    return std::nullopt;
}

ChatSessionSummary ChatSessionsViewModel::removeSession(qsizetype index)
{
    QList<ChatSessionSummary> next = m_sessions;
    ChatSessionSummary removed = next.takeAt(index);
    setSessions(std::move(next));
    return removed;
}

void ChatSessionsViewModel::insertSession(const ChatSessionSummary &session, qsizetype index)
{
    QList<ChatSessionSummary> next = m_sessions;
    next.insert(std::clamp<qsizetype>(index, 0, next.size()), session);
    setSessions(std::move(next));
}

void ChatSessionsViewModel::setPendingDelete(qint64 id)
{
    m_pendingDeleteIds.insert(id);
}

void ChatSessionsViewModel::clearPendingDelete(qint64 id)
{
    m_pendingDeleteIds.remove(id);
}
