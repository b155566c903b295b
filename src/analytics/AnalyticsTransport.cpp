/*
 * Turns a configured host into a batch address, packs events into one JSON body and posts it,
 * reducing the result to a bool. Address checking and sending are separate steps: send() refuses
 * an empty URL but doesn't repeat the scheme and host checks, so its URL should come from
 * batchUrl().
 */
#include "analytics/AnalyticsTransport.h"

#include "core/ApplicationInfo.h"
#include "core/UrlBuilder.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

constexpr int transferTimeoutMs = 30'000;

} // namespace

QUrl AnalyticsTransport::batchUrl(const QUrl &host)
{
    if (!host.isValid() || host.host().isEmpty() || !host.userInfo().isEmpty() || host.hasQuery()
        || host.hasFragment())
        return {};
    const QString scheme = host.scheme().toLower();
    if (scheme != u"https" && !(scheme == u"http" && ApplicationInfo::isLoopback(host)))
        return {};
    return UrlBuilder(host).path(u"/batch").url();
}

QByteArray AnalyticsTransport::body(const QString &apiKey, const QList<AnalyticsEvent> &events)
{
    QJsonArray batch;
    for (const AnalyticsEvent &event : events)
        batch.append(event.toJson());
    const QJsonObject object{{QStringLiteral("api_key"), apiKey}, {QStringLiteral("batch"), batch}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QCoro::Task<bool> AnalyticsTransport::send(QUrl url, QString apiKey, QList<AnalyticsEvent> events,
                                           CancellationToken token)
{
    if (url.isEmpty() || events.isEmpty() || token.isCancelled())
        co_return false;
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // The deleter runs on each way out of the coroutine. It defers deletion because the coroutine
    // may resume from within the reply's own finished signal, where deleting the reply at once
    // would be unsafe.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        m_network->post(request, body(apiKey, events)), [](QNetworkReply *r) { r->deleteLater(); });
    // Aborting finishes the reply, so a cancelled send resumes from the co_await instead of
    // waiting for the timeout.
    QObject::connect(token.notifier(), &CancellationNotifier::cancelled, reply.get(), &QNetworkReply::abort);
    QNetworkReply *pending = reply.get();
    co_await pending;
    if (token.isCancelled() || reply->error() != QNetworkReply::NoError)
        co_return false;
    // A missing status attribute converts to 0 and so counts as failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    co_return status >= 200 && status < 300;
}
