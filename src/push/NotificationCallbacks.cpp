/*
 * Guards both showing and clicking a notification with one gate, whose answers are read afresh
 * each time. present() goes through willPresent() to show(), and the center's activated signal
 * leads to didReceive().
 */
#include "push/NotificationCallbacks.h"

#include "push/DesktopNotificationCenter.h"
#include "push/NotificationReceiptReporter.h"

NotificationCallbacks::NotificationCallbacks(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
{
    if (m_dependencies.center)
        connect(m_dependencies.center, &DesktopNotificationCenter::activated, this, &NotificationCallbacks::didReceive);
}

bool NotificationCallbacks::passesDeliveryGate() const
{
    // A callback that was not supplied counts as a refusal.
    if (!m_dependencies.isAuthenticated || !m_dependencies.isAuthenticated())
        return false;
    return m_dependencies.canPresentNotifications && m_dependencies.canPresentNotifications();
}

bool NotificationCallbacks::willPresent(const QVariantMap &userInfo)
{
    if (!passesDeliveryGate())
        return false;
    // Not awaited: the receipts finish on their own, in order.
    NotificationReceiptReporter::reportReceivedThenPresented(m_dependencies.client, userInfo);
    return true;
}

void NotificationCallbacks::didReceive(const QVariantMap &userInfo)
{
    // The gate is asked again at the click because its answer may have changed since the
    // notification was shown; a closed gate drops both receipt and navigation.
    if (!passesDeliveryGate())
        return;
    NotificationReceiptReporter::report(m_dependencies.client, userInfo, NotificationReceiptReporter::opened);
    if (m_dependencies.handleTap)
        m_dependencies.handleTap(userInfo);
}

bool NotificationCallbacks::present(const QString &title, const QString &body, const QVariantMap &userInfo)
{
    // The center is tested first because willPresent() starts the receipts, which must not go out
    // when nothing can show the notification.
    if (!m_dependencies.center || !willPresent(userInfo))
        return false;
    m_dependencies.center->show(title, body, userInfo);
    return true;
}
