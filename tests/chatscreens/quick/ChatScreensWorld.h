#pragma once

#include "core/ManualClock.h"
#include "net/ClientFixture.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QQuickItem;
#include <vector>

class ChatConversation;
class ChatScreen;
class ChatSessionDeleteUndoCoordinator;
class ChatSessionsViewModel;
class CoPilotController;

// The real chat objects for the Qt Quick tests of the chat screens: conversations over the
// live chat service, a signed-in client and the loopback backend, on a manual clock. QML
// scripts the agent's streams and confirm answers, or sets a conversation's state through
// its own setter, and reads what the screens did: requests, links handed to the browser,
// navigation requests and the clipboard.
class ChatScreensWorld : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
    Q_PROPERTY(QVariantList navigations READ navigations NOTIFY navigationsChanged)
    // What the rest of the application heard of a confirmed action: [{name, info}] of the
    // job-status, action-confirmed and favourite events, in order.
    Q_PROPERTY(QVariantList appEvents READ appEvents NOTIFY appEventsChanged)
    // The deployment's support mailbox, which request-access drafts are addressed to.
    Q_PROPERTY(QString supportMailbox READ supportMailbox CONSTANT)

public:
    explicit ChatScreensWorld(QObject *parent = nullptr);
    ~ChatScreensWorld() override;

    QStringList openedUrls() const { return m_openedUrls; }
    QVariantList navigations() const { return m_navigations; }
    QVariantList appEvents() const { return m_appEvents; }
    static QString supportMailbox();

    // A fresh screen ("pellora" or "copilot") over a fresh conversation; earlier screens
    // live until reset().
    Q_INVOKABLE QObject *makeScreen(const QString &surface = QStringLiteral("pellora"));
    // Forgets screens, routes, requests, opened links and navigations.
    Q_INVOKABLE void reset();
    // The next turns stream `frames` ([{event, data}]), `delayMs` apart; kept open (still
    // streaming) when `keepOpen`.
    Q_INVOKABLE void replyStream(const QVariantList &frames, int delayMs = 0, bool keepOpen = false);
    // Confirm calls answer `status`, held until release(gate) when a gate is given.
    Q_INVOKABLE void replyConfirm(int status, const QString &gate = QString());
    Q_INVOKABLE void release(const QString &gate);
    Q_INVOKABLE int requestCount(const QString &method, const QString &pathPrefix) const;
    // The conversation's state: {sessionId, isStreaming, currentToolName, items: [...],
    // pending: {actionId, toolName, expiresAt, summary, jobId, action, companyId,
    // isFavorite}}. Items are {kind, id, ...} with the timeline model's role names.
    Q_INVOKABLE void setState(QObject *screen, const QVariantMap &state);
    // The history column's models over the same backend and clock; live until reset().
    Q_INVOKABLE QObject *makeSessions();
    Q_INVOKABLE QObject *makeDeleteUndo();
    // The list answer: {"sessions": rows}, for every list request from now on.
    Q_INVOKABLE void replySessions(const QVariantList &rows);
    // Session deletes answer 204.
    Q_INVOKABLE void acceptDeletes();
    // A co-pilot whose window shows job `jobId` (none below 0), its title unknown to the
    // backend, so the chip keeps its placeholder.
    Q_INVOKABLE QObject *makeCoPilot(double jobId);
    // A toast's countdown ring, the history column's moment or its delete press guard reads
    // the manual clock.
    Q_INVOKABLE void useManualClock(QObject *ring);
    Q_INVOKABLE void advanceClock(double seconds);
    // The manual clock's now plus `seconds`, as ISO-8601 with milliseconds.
    Q_INVOKABLE QString isoFromNow(double seconds) const;
    Q_INVOKABLE QString clipboardText() const;
    // The node a reader is handed for `item`, as {role (a QAccessible::Role), name}.
    Q_INVOKABLE QVariantMap accessibleNode(QQuickItem *item) const;
    Q_INVOKABLE void setClipboardText(const QString &text);
    // Runs the event loop until `count` requests have reached the backend.
    Q_INVOKABLE bool waitForRequests(int count, int timeoutMs = 5000);
    Q_INVOKABLE int totalRequests() const;

signals:
    void openedUrlsChanged();
    void navigationsChanged();
    void appEventsChanged();

private:
    ManualClock m_clock;
    std::unique_ptr<ClientFixture> m_fixture;
    std::vector<std::unique_ptr<ChatScreen>> m_screens;
    std::vector<std::unique_ptr<ChatConversation>> m_conversations;
    std::vector<std::unique_ptr<QObject>> m_models;
    QStringList m_openedUrls;
    QVariantList m_navigations;
    QVariantList m_appEvents;
};
