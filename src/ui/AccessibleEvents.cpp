/*
 * Gathers what a screen reader should be told and sends it from one queued flush() per turn.
 * announce() and presentAsFocused() record their item and call schedule(); hold() decides whether
 * that flush tells the notices or starts a one-second limit that tells them anyway. A hold delays
 * notices only, not the focused row.
 */
#include "ui/AccessibleEvents.h"

#include "core/Clock.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickWindow>

AccessibleEvents &AccessibleEvents::shared()
{
    static auto *events = new AccessibleEvents; // lives as long as the process
    return *events;
}

AccessibleEvents *AccessibleEvents::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would own the object create() returns and delete it at its own
    // end.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void AccessibleEvents::announce(QQuickItem *notice)
{
    if (!notice || m_notices.contains(notice))
        return;
    m_notices.append(notice);
    schedule();
}

void AccessibleEvents::presentAsFocused(QQuickItem *item)
{
    // Only the latest item of a turn is kept; null withdraws one still waiting.
    m_focused = item;
    if (item)
        schedule();
}

void AccessibleEvents::hold(QObject *holder, bool holding)
{
    if (!holder)
        return;
    // Removing first lists a holder once at most, so a single release ends a hold asked for twice.
    m_holders.removeAll(holder);
    if (holding) {
        m_holders.append(holder);
        // A holder gone lets go too.
        connect(holder, &QObject::destroyed, this, &AccessibleEvents::schedule, Qt::UniqueConnection);
    } else if (!m_notices.isEmpty()) {
        schedule();
    }
}

bool AccessibleEvents::isHeld()
{
    // Holders destroyed without letting go have become null pointers.
    m_holders.removeAll(nullptr);
    return !m_holders.isEmpty();
}

void AccessibleEvents::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &AccessibleEvents::flush, Qt::QueuedConnection);
}

// Shown, and a node of the tree a reader is handed (an item is one once Accessible is
// attached to it).
bool AccessibleEvents::isShown(QQuickItem *item)
{
    const QQuickWindow *window = item ? item->window() : nullptr;
    return window && window->isVisible() && item->isVisible() && item->opacity() > 0
           && QAccessible::queryAccessibleInterface(item);
}

void AccessibleEvents::flush()
{
    // Cleared first, so that a request made while events are being sent queues another flush.
    m_scheduled = false;
    if (!isHeld())
        tellNotices();
    else if (!m_notices.isEmpty() && !m_holdLimit) {
        // Later notices do not restart the limit: one arriving 0.8 s into it waits about 0.2 s
        // more.
        m_holdLimit = CancellationToken();
        auto limit = tellAfterHoldLimit(this, *m_holdLimit);
        Q_UNUSED(limit);
    }
    const QPointer<QQuickItem> focused = std::exchange(m_focused, nullptr);
    if (isShown(focused)) {
        QAccessibleEvent focus(focused.data(), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

QCoro::Task<> AccessibleEvents::tellAfterHoldLimit(QPointer<AccessibleEvents> self, CancellationToken token)
{
    auto pause = Clock::shared().sleep(std::chrono::seconds(1), token);
    const bool elapsed = co_await pause;
    if (elapsed && self)
        self->tellNotices();
}

void AccessibleEvents::tellNotices()
{
    if (const auto limit = std::exchange(m_holdLimit, std::nullopt))
        limit->cancel();
    // Taken out whole before sending, so a notice announced meanwhile waits for the next telling
    // instead of changing the list being walked.
    const QList<QPointer<QQuickItem>> notices = std::exchange(m_notices, {});
    for (const QPointer<QQuickItem> &notice : notices) {
        // A notice hidden by now is dropped, not kept for later.
        if (!isShown(notice))
            continue;
        // Read now, in view: a reader asking after the notice has gone hears these words.
        QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name);
        QAccessibleEvent shown(notice.data(), QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}
