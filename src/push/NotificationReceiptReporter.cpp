/*
 * Reads a receipt's fields from the notification payload and sends them through the job endpoints.
 * Both coroutines take their arguments by value, because a caller may start them without waiting
 * and its own variables may be gone before the reply comes.
 */
#include "push/NotificationReceiptReporter.h"

#include "jobs/JobEndpoints.h"

#include "push/PushNotificationRouting.h"
#include "core/ApplicationInfo.h"
#include "net/APIClient.h"

#include <QJsonObject>
#include <QSysInfo>

namespace NotificationReceiptReporter {

namespace {

// Values the backend reads; they name the sending client as it was first registered.
const QString kSource = QStringLiteral("macos_app_delegate");
const QString kDefaultChannel = QStringLiteral("apns");
const QString kDefaultPlatform = QStringLiteral("macos");

QJsonObject metadata()
{
    return {{QStringLiteral("source"), kSource},
            {QStringLiteral("appVersion"), ApplicationInfo::version()},
            {QStringLiteral("appBuild"), ApplicationInfo::build()},
            {QStringLiteral("osVersion"), QSysInfo::prettyProductName()}};
}

} // namespace

QCoro::Task<> report(QPointer<APIClient> client, QVariantMap userInfo, QString eventType)
{
    using namespace PushNotificationRouting;
    const auto trackingId = stringValue(userInfo.value(QStringLiteral("trackingId")));
    // The QPointer turns null when the client is destroyed, so a report started after that ends
    // quietly.
    if (!trackingId || !client)
        co_return;
    auto notificationType = stringValue(userInfo.value(QStringLiteral("notificationType")));
    // The specific key wins; a payload without it is described by its general type, or by none
    // when both are missing or blank.
    if (!notificationType)
        notificationType = stringValue(userInfo.value(QStringLiteral("type")));
    const QString channel = stringValue(userInfo.value(QStringLiteral("channel"))).value_or(kDefaultChannel);
    const QString platform = stringValue(userInfo.value(QStringLiteral("platform"))).value_or(kDefaultPlatform);
    // An unreadable jobId goes out as none instead of stopping the receipt.
    auto task = JobEndpoints::recordNotificationReceipt(*client, *trackingId, eventType, parseInt(userInfo.value(QStringLiteral("jobId"))),
                                                  notificationType, channel, platform, metadata());
    co_await task;
}

QCoro::Task<> reportReceivedThenPresented(QPointer<APIClient> client, QVariantMap userInfo)
{
    auto first = report(client, userInfo, received);
    co_await first;
    // The client may have gone while the first report was awaited; report() checks it again.
    auto second = report(client, userInfo, presented);
    co_await second;
}

} // namespace NotificationReceiptReporter
