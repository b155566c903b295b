#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>

class APIClient;

// Tells the backend that a notification arrived, was shown or was opened. Payloads without
// a tracking id send nothing; a failed report is dropped without a message or retry.
namespace NotificationReceiptReporter {

inline const QString received = QStringLiteral("received");
inline const QString presented = QStringLiteral("presented");
inline const QString opened = QStringLiteral("opened");

QCoro::Task<> report(QPointer<APIClient> client, QVariantMap userInfo, QString eventType);
// "received" and then, once that report has finished, "presented".
QCoro::Task<> reportReceivedThenPresented(QPointer<APIClient> client, QVariantMap userInfo);

} // namespace NotificationReceiptReporter
