/*
 * Queues captured events in memory and posts them in batches, one post at a time. Capture and
 * identify both go through enqueue, which schedules a flush on the event loop; the flush cuts a
 * batch and starts a post, and the end of that post schedules the next flush. One flag for a
 * queued flush and one for a running post keep this loop single. Setup with a usable host and key
 * has to come first, since events arriving earlier are dropped.
 */
#include "analytics/AnalyticsClient.h"

#include "core/Clock.h"
#include "core/Logging.h"

#include <QNetworkAccessManager>
#include <QThread>
#include <QUuid>

AnalyticsClient::AnalyticsClient(QNetworkAccessManager *network, const Clock *clock, QObject *parent)
    : QObject(parent), m_network(network ? network : new QNetworkAccessManager(this)),
      m_clock(clock ? clock : &Clock::shared()), m_transport(m_network), m_distinctId(newAnonymousId())
{
}

AnalyticsClient::~AnalyticsClient() = default;

AnalyticsClient &AnalyticsClient::shared()
{
    static AnalyticsClient *client = new AnalyticsClient; // lives as long as the process
    return *client;
}

QString AnalyticsClient::newAnonymousId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

void AnalyticsClient::setup(const AnalyticsClientConfiguration &configuration)
{
    m_configuration = configuration;
    m_batchUrl = AnalyticsTransport::batchUrl(configuration.host);
    if (m_batchUrl.isEmpty())
        qCWarning(lcAnalytics) << "Analytics host is not usable; events are dropped";
    scheduleFlush();
}

void AnalyticsClient::capture(const QString &event, const QVariantMap &properties)
{
    capture(event, properties, m_distinctId);
}

void AnalyticsClient::capture(const QString &event, const QVariantMap &properties, const QString &distinctId)
{
    enqueue(event, distinctId, properties);
}

// Moving from anonymous id A to user B queues "$identify" under B with A as "$anon_distinct_id";
// moving on from B to C carries no such link. The current id without person properties queues
// nothing.
void AnalyticsClient::identify(const QString &distinctId, const std::optional<QVariantMap> &personProperties)
{
    const QString previous = m_distinctId;
    const bool wasAnonymous = m_isAnonymous;
    m_distinctId = distinctId;
    m_isAnonymous = false;
    if (previous == distinctId && !personProperties)
        return;
    QVariantMap properties;
    if (wasAnonymous)
        properties.insert(QStringLiteral("$anon_distinct_id"), previous);
    if (personProperties)
        properties.insert(QStringLiteral("$set"), *personProperties);
    enqueue(QStringLiteral("$identify"), distinctId, properties);
}

void AnalyticsClient::reset()
{
    m_distinctId = newAnonymousId();
    m_isAnonymous = true;
}

void AnalyticsClient::optIn() { m_optedOut = false; }

void AnalyticsClient::optOut()
{
    // A batch already handed to post has left m_pending and is not stopped here; flush starts no
    // further one while this is set.
    m_optedOut = true;
    m_pending.clear();
}

void AnalyticsClient::enqueue(const QString &event, const QString &distinctId, const QVariantMap &properties)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_optedOut || !isSetUp())
        return;
    m_pending.append(AnalyticsEvent{event, distinctId, properties, m_clock->now()});
    scheduleFlush();
}

// Events captured in one turn of the event loop travel together.
void AnalyticsClient::scheduleFlush()
{
    if (m_flushScheduled || m_posting || m_pending.isEmpty())
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(this, &AnalyticsClient::flush, Qt::QueuedConnection);
}

void AnalyticsClient::flush()
{
    m_flushScheduled = false;
    if (m_posting || m_pending.isEmpty() || m_optedOut || !isSetUp())
        return;
    // With 250 events waiting, three flushes take 100, 100 and 50, each after the previous post
    // has ended.
    QList<AnalyticsEvent> batch = m_pending.mid(0, maxBatchSize);
    m_pending.remove(0, batch.size());
    m_posting = true;
    m_task.start([self = QPointer(this), url = m_batchUrl, key = m_configuration.apiKey,
                  batch = std::move(batch)](CancellationToken token) { return post(self, url, key, batch, token); });
}

// Static and given its own copies, because the client can be destroyed while the coroutine is
// suspended; `self` must be tested again after the co_await.
QCoro::Task<> AnalyticsClient::post(QPointer<AnalyticsClient> self, QUrl url, QString apiKey,
                                    QList<AnalyticsEvent> batch, CancellationToken token)
{
    auto send = self->m_transport.send(url, apiKey, batch, token);
    const bool delivered = co_await send;
    if (token.isCancelled() || !self)
        co_return;
    if (!delivered)
        qCInfo(lcAnalytics) << "Analytics batch of" << batch.size() << "events was not delivered";
    // Cleared before scheduleFlush, which returns early while a post is running.
    self->m_posting = false;
    emit self->batchFinished(int(batch.size()), delivered);
    self->scheduleFlush();
}
