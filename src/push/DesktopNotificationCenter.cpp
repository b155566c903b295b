/*
 * Talks to the notification server through asynchronous D-Bus calls and links each shown
 * notification to its payload by the id the server returns. show first asks what the server
 * supports, then sends the notification and stores the payload. A click takes the payload out and
 * emits it, while a close signal or removeAll discards it. Without a bus connection nothing is
 * subscribed or shown.
 */
#include "push/DesktopNotificationCenter.h"

#include "core/ApplicationInfo.h"
#include "core/Logging.h"

#include <QCoroDBusPendingCall>
#include <QCoroDBusPendingReply>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QPointer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The key servers send when the body of a notification is clicked.
const QString kDefaultAction = QStringLiteral("default");

QDBusMessage method(const QString &name)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, name);
}

} // namespace

DesktopNotificationCenter::DesktopNotificationCenter(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    // Bound to the owner of the well-known name, so no other peer can click for it.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

DesktopNotificationCenter &DesktopNotificationCenter::shared()
{
    // Deliberately not deleted, so its destructor cannot run at exit after the objects it depends
    // on have gone.
    static auto *center = new DesktopNotificationCenter();
    return *center;
}

QCoro::Task<bool> DesktopNotificationCenter::isServerAvailable()
{
    if (!m_bus.isConnected())
        co_return false;
    // The content of the answer is not read; an error, including no reply within 2000 ms, means
    // unavailable.
    QDBusPendingCall pending = m_bus.asyncCall(method(QStringLiteral("GetServerInformation")), callTimeoutMs);
    co_await pending;
    co_return !pending.isError();
}

QCoro::Task<std::optional<uint>> DesktopNotificationCenter::show(QString title, QString body, QVariantMap payload)
{
    if (!m_bus.isConnected())
        co_return std::nullopt;
    QPointer<DesktopNotificationCenter> self(this);
    QDBusPendingReply<QStringList> capabilities =
        m_bus.asyncCall(method(QStringLiteral("GetCapabilities")), callTimeoutMs);
    co_await capabilities;
    // The object may be destroyed during either wait, after which m_bus and m_payloads must not be
    // touched.
    if (!self)
        co_return std::nullopt;
    // Server text is shown as text: a server that reads markup gets it escaped, so that no
    // link or image of the server's text is rendered (some apply markup to the summary too).
    if (!capabilities.isError() && capabilities.value().contains(QStringLiteral("body-markup"))) {
        title = title.toHtmlEscaped();
        body = body.toHtmlEscaped();
    }
    QDBusMessage message = method(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), ApplicationInfo::desktopEntryId()}};
    // Order and types are fixed by the Notify call, hence the explicit casts. The 0 replaces no
    // earlier notification, the actions alternate key and label, and -1 leaves the display time to
    // the server.
    message << QStringLiteral("Pellora") << uint(0) << QString() << title << body
            << QStringList{kDefaultAction, tr("Open")} << hints << int(-1);
    QDBusPendingReply<uint> reply = m_bus.asyncCall(message, callTimeoutMs);
    co_await reply;
    if (!self)
        co_return std::nullopt;
    if (reply.isError()) {
        qCWarning(lcPush) << "notification not shown:" << reply.error().name();
        co_return std::nullopt;
    }
    const uint id = reply.value();
    m_payloads.insert(id, payload);
    co_return id;
}

void DesktopNotificationCenter::removeAll()
{
    for (auto it = m_payloads.cbegin(); it != m_payloads.cend(); ++it) {
        QDBusMessage message = method(QStringLiteral("CloseNotification"));
        message << it.key();
        m_bus.asyncCall(message, callTimeoutMs);
    }
    // The close replies are not awaited. Close signals that arrive later find no entry and change
    // nothing.
    m_payloads.clear();
}

void DesktopNotificationCenter::onActionInvoked(uint id, const QString &actionKey)
{
    if (actionKey != kDefaultAction)
        return;
    const auto it = m_payloads.constFind(id);
    // Ids of other applications' notifications arrive here too.
    if (it == m_payloads.cend())
        return;
    // Copied because erasing destroys the stored value. Erasing before the signal means a repeated
    // click on the same id is not reported again.
    const QVariantMap payload = it.value();
    m_payloads.erase(it);
    emit activated(payload);
}

void DesktopNotificationCenter::onNotificationClosed(uint id, uint)
{
    // Removing an unknown id does nothing, so other applications' notifications and those already
    // clicked need no check.
    m_payloads.remove(id);
}
