#include "voice/SdpExchange.h"

#include "net/ReplyGuard.h"
#include "voice/VoiceLogging.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QStringDecoder>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

namespace SdpExchange {

namespace {

constexpr int exchangeTimeoutMs = 20'000;

class RefusingCookieJar final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

struct DeleteLater
{
    void operator()(QObject *o) const { o->deleteLater(); }
};

} // namespace

std::optional<QUrl> answerUrl(const QString &webrtcUrl, const QString &model)
{
    return answerUrl(webrtcUrl, model, VoiceOfferPolicy::configured());
}

std::optional<QUrl> answerUrl(const QString &webrtcUrl, const QString &model, const VoiceOfferPolicy &policy)
{
    QUrl url(webrtcUrl, QUrl::StrictMode);
    if (!policy.permits(url))
        return std::nullopt;
    // The address's own items stay as they are, in their order; the model goes last.
    QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        query += u'&';
    query += QStringLiteral("model=") + QString::fromLatin1(QUrl::toPercentEncoding(model));
    url.setQuery(query, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

int candidateCount(const QString &sdp)
{
    int count = 0;
    for (const QStringView line : QStringView(sdp).split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(u"a=candidate"))
            ++count;
    return count;
}

QNetworkAccessManager *makeSession(QObject *parent)
{
    auto *session = new QNetworkAccessManager(parent);
    session->setCookieJar(new RefusingCookieJar(session));
    session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return session;
}

QCoro::Task<Result<QString, VoiceConnectError>> exchange(QNetworkAccessManager *session, QUrl url,
                                                         QString ephemeralKey, QString offerSdp,
                                                         CancellationToken token)
{
    return exchange(session, std::move(url), std::move(ephemeralKey), std::move(offerSdp), std::move(token),
                    VoiceOfferPolicy::configured());
}

QCoro::Task<Result<QString, VoiceConnectError>> exchange(QNetworkAccessManager *session, QUrl url,
                                                         QString ephemeralKey, QString offerSdp,
                                                         CancellationToken token, VoiceOfferPolicy policy)
{
    // Checked again here, where the key is put on the wire, so no caller can skip it.
    if (!policy.permits(url))
        co_return VoiceConnectError::badWebrtcUrl();
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + ephemeralKey.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/sdp"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(exchangeTimeoutMs);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(session->post(request, offerSdp.toUtf8()));
    QObject::connect(token.notifier(), &CancellationNotifier::cancelled, reply.get(),
                     [r = reply.get()] { abortUnfinished(r); });
    if (token.isCancelled())
        reply->abort();
    QNetworkReply *pending = reply.get();
    co_await pending;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            co_return VoiceConnectError::network(int(reply->error()), reply->errorString());
        co_return VoiceConnectError::sdpExchangeFailed(-1);
    }
    const int code = status.toInt();
    if (code < 200 || code > 299)
        co_return VoiceConnectError::sdpExchangeFailed(code);
    const QByteArray body = reply->readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString answer = decoder.decode(body);
    if (decoder.hasError() || answer.isEmpty())
        co_return VoiceConnectError::sdpExchangeFailed(0);
    // Here, where the status is still known: a call that goes quiet is read from this line.
    qCInfo(lcVoiceRtc, "sdp answer: status=%d len=%lld candidates=%d", code, qint64(answer.size()),
           candidateCount(answer));
    co_return answer;
}

} // namespace SdpExchange
