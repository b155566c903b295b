#pragma once

#include "analytics/AnalyticsClientConfiguration.h"
#include "analytics/AnalyticsEvent.h"
#include "analytics/AnalyticsTransport.h"
#include "core/TaskHandle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class Clock;
class QNetworkAccessManager;

// The product-analytics client: holds the current identity, queues captured events and
// posts them to the configured host, one batch at a time; whatever is captured while a
// batch is on its way goes in the next one. Nothing is stored on disk and a batch the host
// refuses or cannot take is dropped: events are fire and forget.
//
// Lives on the main thread and is used only there (AnalyticsService hands its calls over).
class AnalyticsClient : public QObject
{
    Q_OBJECT
public:
    // `network` and `clock` default to a manager of its own and the shared clock.
    explicit AnalyticsClient(QNetworkAccessManager *network = nullptr, const Clock *clock = nullptr,
                             QObject *parent = nullptr);
    ~AnalyticsClient() override;

    static AnalyticsClient &shared();

    // Takes the key and host for every later post. Until it is set up with a usable host,
    // captured events are dropped.
    void setup(const AnalyticsClientConfiguration &configuration);
    bool isSetUp() const { return !m_batchUrl.isEmpty() && !m_configuration.apiKey.isEmpty(); }

    // Under the current identity, or under `distinctId`.
    void capture(const QString &event, const QVariantMap &properties);
    void capture(const QString &event, const QVariantMap &properties, const QString &distinctId);
    // Makes `distinctId` the current identity; person properties go out with "$set".
    void identify(const QString &distinctId, const std::optional<QVariantMap> &personProperties = std::nullopt);
    // Back to a new anonymous identity.
    void reset();
    void optIn();
    // Stops sending and drops what is waiting.
    void optOut();
    bool isOptedOut() const { return m_optedOut; }

    const QString &distinctId() const { return m_distinctId; }
    int pendingEventCount() const { return int(m_pending.size()); }
    bool isPosting() const { return m_posting; }

    static constexpr int maxBatchSize = 100;

signals:
    // A batch post ended; `delivered` is false when the host refused it or was not reached.
    void batchFinished(int eventCount, bool delivered);

private:
    void enqueue(const QString &event, const QString &distinctId, const QVariantMap &properties);
    void scheduleFlush();
    void flush();
    static QCoro::Task<> post(QPointer<AnalyticsClient> self, QUrl url, QString apiKey,
                              QList<AnalyticsEvent> batch, CancellationToken token);
    static QString newAnonymousId();

    QNetworkAccessManager *m_network;
    const Clock *m_clock;
    AnalyticsTransport m_transport;
    AnalyticsClientConfiguration m_configuration;
    QUrl m_batchUrl;
    QString m_distinctId;
    bool m_isAnonymous = true;
    bool m_optedOut = false;
    QList<AnalyticsEvent> m_pending;
    bool m_flushScheduled = false;
    bool m_posting = false;
    // Declared last: cancelled (and its request aborted) before the network goes away.
    TaskHandle m_task;
};
