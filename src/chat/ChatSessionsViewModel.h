#pragma once

#include "chat/ChatService.h"
#include "chat/ChatSessionListModel.h"
#include "chat/ChatSessionRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <memory>
#include <optional>

class ChatConversation;
Q_MOC_INCLUDE("chat/ChatConversation.h")

// The history column's model: the user's stored chats in the server's order, a provisional
// row for a chat whose first turn is still under way, which of overlapping loads may write
// (a generation), opening a stored chat where only the latest request lands, and hiding the
// rows whose deletion waits out its undo window so that a reload cannot bring them back.
// A list answer asked for before the provisional row was begun or cleared is not used (it
// was asked for under a chat the user may have left); the list is asked for again instead,
// so the load always ends with the server's rows. Main thread only.
class ChatSessionsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(ChatSessionListModel *sessions READ sessionsModel CONSTANT FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)

public:
    // The provisional row's id; the server never uses it.
    static constexpr qint64 optimisticSessionId = std::numeric_limits<qint64>::min();

    explicit ChatSessionsViewModel(std::shared_ptr<ChatService> service, QObject *parent = nullptr);

    const QList<ChatSessionSummary> &sessions() const { return m_sessions; }
    ChatSessionListModel *sessionsModel() const { return m_model; }
    bool isLoading() const { return m_isLoading; }
    std::optional<qint64> intendedSessionId() const { return m_intendedSessionId; }
    std::optional<QString> optimisticTitle() const { return m_optimisticTitle; }
    // The sessions whose deletion waits out its window; reloads leave them out.
    const QSet<qint64> &pendingDeleteIds() const { return m_pendingDeleteIds; }

    // Reloads the list; `activeId` is the conversation's session, whose row takes the
    // provisional title while the server's own is a placeholder. Resolves when it ends.
    QCoro::Task<> load(std::optional<qint64> activeId = std::nullopt);
    // For the views: a session id or null.
    Q_INVOKABLE void reload(const QVariant &activeId);
    // Loads again under the session the last load was told is open (none once the
    // provisional row has been begun or cleared since).
    void refresh();

    Q_INVOKABLE void beginOptimisticSession(const QString &firstMessage);
    Q_INVOKABLE void clearOptimisticSession();

    // Opens a stored chat in `conversation`; an answer for an older request is dropped.
    QCoro::Task<> selectSession(qint64 id, ChatConversation *conversation);
    Q_INVOKABLE void openSession(qint64 id, ChatConversation *conversation);
    Q_INVOKABLE void resetSelection();
    void cancelSelection(qint64 id);

    std::optional<qsizetype> indexOfSession(qint64 id) const;
    ChatSessionSummary removeSession(qsizetype index);
    // At `index` clamped into the list.
    void insertSession(const ChatSessionSummary &session, qsizetype index);
    void setPendingDelete(qint64 id);
    void clearPendingDelete(qint64 id);

    // A title that shows nothing of the user's own words (absent, blank, a preamble alone).
    static bool isPlaceholderTitle(const std::optional<QString> &title);

signals:
    void isLoadingChanged();

private:
    static QCoro::Task<> runLoad(QPointer<ChatSessionsViewModel> self, std::shared_ptr<ChatService> service,
                                 std::optional<qint64> activeId);
    static QCoro::Task<> runSelect(QPointer<ChatSessionsViewModel> self, std::shared_ptr<ChatService> service,
                                   qint64 id, QPointer<ChatConversation> conversation);
    void provisionalRowMoved();
    void reconcileOptimisticTitle(QList<ChatSessionSummary> &fetched, std::optional<qint64> activeId);
    ChatSessionSummary provisionalRow() const;
    void setSessions(QList<ChatSessionSummary> sessions);
    void setLoading(bool loading);

    std::shared_ptr<ChatService> m_service;
    ChatSessionListModel *m_model;
    QList<ChatSessionSummary> m_sessions;
    bool m_isLoading = false;
    std::optional<qint64> m_intendedSessionId;
    std::optional<QString> m_optimisticTitle;
    // Moved by every load: an answer of an older load is dropped.
    quint64 m_loadGeneration = 0;
    // Moved by every change of the provisional row: an answer asked for before it is not used.
    quint64 m_provisionalGeneration = 0;
    // The open session the latest load was told of; forgotten when the provisional row moves.
    std::optional<qint64> m_lastActiveId;
    int m_loadsRunning = 0;
    QSet<qint64> m_pendingDeleteIds;
};
