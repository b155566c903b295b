#pragma once

#include "analytics/AnalyticsEvent.h"
#include "core/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>

class QNetworkAccessManager;

// Posts batches of analytics events to the host's batch endpoint:
// POST <host>/batch {"api_key": ..., "batch": [event, ...]}.
class AnalyticsTransport
{
public:
    explicit AnalyticsTransport(QNetworkAccessManager *network) : m_network(network) {}

    // The batch address of `host`, or an invalid URL when the host is unusable. Person
    // properties carry the account's e-mail address, so plain http is taken only for a
    // loopback host.
    static QUrl batchUrl(const QUrl &host);
    static QByteArray body(const QString &apiKey, const QList<AnalyticsEvent> &events);

    // True when the host accepted the batch (a 2xx status). Never retries.
    QCoro::Task<bool> send(QUrl url, QString apiKey, QList<AnalyticsEvent> events, CancellationToken token);

private:
    QNetworkAccessManager *m_network;
};
