#pragma once

#include "chat/ChatConfirmOutcome.h"
#include "chat/PendingConfirmation.h"
#include "core/TaskHandle.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class ChatConversation;
class Clock;

// The confirmation bar of one conversation: the whole seconds left until the pending
// action's expiry, counted again from the wall clock every second so the display never
// drifts; one confirm call per press that reaches an idle bar, whose success is carried to
// the rest of the application; and, once expired, a local dismissal that clears the
// pending action without asking the server (it no longer accepts the confirmation anyway).
// The count rests once the time is up and while no bar shows it: a timer nobody reads
// would wake the process every second for nothing.
class ConfirmGateController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its chat screen")
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY pendingChanged FINAL)
    Q_PROPERTY(QString summary READ summary NOTIFY pendingChanged FINAL)
    Q_PROPERTY(int remaining READ remaining NOTIFY remainingChanged FINAL)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY remainingChanged FINAL)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged FINAL)
    Q_PROPERTY(bool expired READ expired NOTIFY remainingChanged FINAL)
    // Whether a bar shows this controller; set by the bar.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged FINAL)

public:
    // What a confirmed action changes elsewhere, given the tool and its preview as they were
    // before the call. By default the application's caches, lists, follow-ups and first-run
    // records learn of it (ChatConfirmInvalidation).
    using ConfirmedEffect = std::function<void(const QString &toolName, const ConfirmationPreview &preview)>;

    ConfirmGateController(ChatConversation &conversation, Clock &clock, QObject *parent = nullptr);
    ~ConfirmGateController() override;

    bool hasPending() const { return m_pending.has_value(); }
    QString summary() const { return m_pending ? m_pending->preview.humanSummary : QString(); }
    int remaining() const { return m_remaining; }
    QString remainingText() const { return formatRemaining(m_remaining); }
    bool submitting() const { return m_submitting; }
    bool expired() const { return m_pending && m_remaining == 0 && !m_submitting; }
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    void setConfirmedEffect(ConfirmedEffect effect) { m_confirmedEffect = std::move(effect); }

    // Whole seconds from `now` until `expiresAt`, rounded up; 0 once past or unreadable.
    static int secondsRemaining(const QString &expiresAt, const QDateTime &now);
    // "m:ss", minutes unbounded: 0:09, 1:15, 62:05.
    static QString formatRemaining(int seconds);

    Q_INVOKABLE void confirm();

signals:
    void pendingChanged();
    void remainingChanged();
    void submittingChanged();
    void shownChanged();

private:
    void followConversation();
    void tick();
    // Counts again from now, and keeps counting while there is time left and a bar shows it.
    void resumeCountdown();
    void setSubmitting(bool submitting);
    static QCoro::Task<> countdown(QPointer<ConfirmGateController> self, CancellationToken token);
    static QCoro::Task<> runConfirm(QPointer<ConfirmGateController> self, QPointer<ChatConversation> conversation,
                                    PendingConfirmation pending, ConfirmedEffect effect);

    QPointer<ChatConversation> m_conversation;
    Clock &m_clock;
    std::optional<PendingConfirmation> m_pending;
    int m_remaining = 0;
    bool m_submitting = false;
    bool m_shown = true;
    ConfirmedEffect m_confirmedEffect;
    TaskHandle m_countdown;
};
