#pragma once

#include "chat/ChatDeleteOutbox.h"
#include "chat/ChatService.h"
#include "chat/ChatSessionRecords.h"
#include "chat/ChatTimelineItem.h"
#include "core/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ChatConversation;
Q_MOC_INCLUDE("chat/ChatConversation.h")
Q_MOC_INCLUDE("chat/ChatSessionsViewModel.h")
class ChatSessionsViewModel;
class Clock;

// Deleting a stored chat: the row goes at once, the server is asked only when an undo
// window of five seconds has passed, and Undo puts the row back where it was (and reopens
// the chat if it was open and nothing else has started since). At most one deletion waits
// with its toast; a second delete sends the first at once. A deletion the user saw is never
// lost: closing the window or quitting sends every waiting one at once, and with an outbox
// set, one cut off by the exit is sent at the next start under the same account, its row
// hidden meanwhile. A deletion the server refuses, at once or at that start, leaves the
// outbox and brings its row back with a toast, so no row shown is deleted later unseen.
// Main thread only.
class ChatSessionDeleteUndoCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")
    Q_PROPERTY(bool isActive READ isActive NOTIFY pendingChanged FINAL)
    // A new number for each deletion: a new toast.
    Q_PROPERTY(int pendingSerial READ pendingSerial NOTIFY pendingChanged FINAL)
    // Whole seconds left of the undo window, 5 down to 1; 0 with nothing pending.
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged FINAL)
    Q_PROPERTY(int undoWindowMilliseconds READ undoWindowMillisecondsValue CONSTANT FINAL)

public:
    static constexpr quint64 undoWindowMilliseconds = 5000;

    struct PendingDelete
    {
        qint64 sessionId = 0;
        ChatSessionSummary removed;
        qsizetype removedIndex = 0;
        // The open conversation's items, when the deleted chat was the one open.
        std::optional<QList<ChatTimelineItem>> activeConversationSnapshot;
        int serial = 0;
        bool operator==(const PendingDelete &) const = default;
    };

    explicit ChatSessionDeleteUndoCoordinator(std::shared_ptr<ChatService> service, Clock *clock = nullptr,
                                              QObject *parent = nullptr);
    // Sends every deletion still waiting.
    ~ChatSessionDeleteUndoCoordinator() override;

    const std::optional<PendingDelete> &pending() const { return m_pending; }
    bool isActive() const { return m_pending.has_value(); }
    int pendingSerial() const { return m_pending ? m_pending->serial : 0; }
    int secondsLeft() const { return m_pending ? m_secondsLeft : 0; }

    Q_INVOKABLE void requestDelete(qint64 sessionId, ChatSessionsViewModel *sessions, ChatConversation *conversation);
    Q_INVOKABLE void undo(ChatSessionsViewModel *sessions, ChatConversation *conversation);
    // Hides the toast; the deletion is still sent when its window ends.
    Q_INVOKABLE void dismissToast();
    // Sends the pending deletion now.
    void commitPendingNow(ChatSessionsViewModel *sessions);
    // Sends every waiting deletion now (pending or with its toast dismissed): the window
    // closes or the application quits.
    Q_INVOKABLE void sendWaitingNow();

    // Where deletions are recorded until the server confirms them. Set it with the
    // signed-in account, before any deletion.
    void setOutbox(std::shared_ptr<ChatDeleteOutbox> outbox);
    // Sends the deletions a previous run could not finish, hiding them from `sessions`.
    void resumeOutbox(ChatSessionsViewModel *sessions);

signals:
    void pendingChanged();
    void secondsLeftChanged();

private:
    struct Waiting
    {
        PendingDelete record;
        CancellationToken token;
        QPointer<ChatSessionsViewModel> sessions;
    };

    static QCoro::Task<> runWindow(QPointer<ChatSessionDeleteUndoCoordinator> self, PendingDelete record,
                                   CancellationToken token, Clock *clock);
    // Only for showing: the toast counts down while its deletion is the pending one.
    static QCoro::Task<> runCountdown(QPointer<ChatSessionDeleteUndoCoordinator> self, int serial,
                                      CancellationToken token, Clock *clock);
    static QCoro::Task<> runCommit(QPointer<ChatSessionDeleteUndoCoordinator> self,
                                   std::shared_ptr<ChatService> service, std::shared_ptr<ChatDeleteOutbox> outbox,
                                   PendingDelete record, QPointer<ChatSessionsViewModel> sessions);
    static bool isGoneAlready(const PendingDelete &record, const APIError &error);
    static void restoreRow(const PendingDelete &record, ChatSessionsViewModel &sessions);
    void startCommit(const PendingDelete &record, ChatSessionsViewModel *sessions);
    std::optional<Waiting> takeWaiting(int serial);
    void setPending(std::optional<PendingDelete> pending);
    void setSecondsLeft(int seconds);
    int undoWindowMillisecondsValue() const { return int(undoWindowMilliseconds); }

    std::shared_ptr<ChatService> m_service;
    Clock *m_clock;
    std::shared_ptr<ChatDeleteOutbox> m_outbox;
    std::optional<PendingDelete> m_pending;
    QList<Waiting> m_waiting;
    int m_serialCounter = 0;
    int m_secondsLeft = 0;
};
