#include "ui/CachedImageLoader.h"

#include <QBuffer>
#include <QCoroNetworkReply>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

QNetworkAccessManager &networkAccess()
{
    static thread_local QNetworkAccessManager manager;
    return manager;
}

CachedImageLoader::Fetcher &processFetcher()
{
    static CachedImageLoader::Fetcher fetcher = &CachedImageLoader::fetchImage;
    return fetcher;
}

// The pictures are logos and avatars, drawn a few dozen pixels wide; the server's addresses
// may name a site's full-size artwork. Downloads stop past a few megabytes, and a picture
// is decoded no larger than it can usefully be drawn, so that a list of a few hundred
// companies does not hold gigabytes of pixels.
constexpr qint64 maxPictureBytes = 4 * 1024 * 1024;
constexpr int maxPictureSide = 256;

QImage decodeBounded(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxPictureSide || size.height() > maxPictureSide))
        reader.setScaledSize(size.scaled(maxPictureSide, maxPictureSide, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

CachedImageLoader::CachedImageLoader(QObject *parent)
    : CachedImageLoader(ImageCache::shared(), processFetcher(), parent)
{
}

void CachedImageLoader::setProcessFetcher(Fetcher fetcher)
{
    processFetcher() = fetcher ? std::move(fetcher) : Fetcher(&CachedImageLoader::fetchImage);
}

CachedImageLoader::CachedImageLoader(ImageCache &cache, Fetcher fetcher, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
    , m_fetch(std::move(fetcher))
{
}

void CachedImageLoader::load(const QUrl &url, const QUrl &fallbackUrl)
{
    m_fallbackUrl = fallbackUrl;
    // A cached picture replaces the previous one directly, with no placeholder in between: a
    // recycled list row that now shows another company makes and drops no placeholder.
    if (auto cached = url.isEmpty() ? std::nullopt : m_cache.image(url)) {
        m_task.cancel();
        finish(Phase::Success, *cached);
        return;
    }
    // The placeholder shows at once; the previous load (if any) is cancelled by start().
    finish(Phase::Empty);
    m_task.start([self = QPointer(this), url](CancellationToken token) { return run(self, url, token); });
}

bool CachedImageLoader::answersAtOnce(const QUrl &url) const
{
    return url.isEmpty() || !isFetchable(url) || m_cache.image(url).has_value();
}

void CachedImageLoader::clear()
{
    m_task.cancel();
    finish(Phase::Empty);
}

bool CachedImageLoader::isFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QCoro::Task<> CachedImageLoader::run(QPointer<CachedImageLoader> self, QUrl url, CancellationToken token)
{
    if (url.isEmpty()) {
        self->finish(Phase::Failure, {}, Failure::BadURL);
        co_return;
    }
    // A cached picture was answered by load() before this started.
    const Fetcher fetch = self->m_fetch; // the loader may go away during the fetch
    auto primary = fetch(url, token);
    std::optional<QImage> image = co_await primary;
    if (token.isCancelled() || !self)
        co_return;
    if (image) {
        self->m_cache.setImage(*image, url);
        self->finish(Phase::Success, *image);
        co_return;
    }
    const QUrl fallbackUrl = self->m_fallbackUrl;
    if (!fallbackUrl.isEmpty()) {
        auto fallback = fetch(fallbackUrl, token);
        image = co_await fallback;
        if (token.isCancelled() || !self)
            co_return;
        if (image) {
            self->m_cache.setImage(*image, fallbackUrl);
            self->finish(Phase::Success, *image);
            co_return;
        }
    }
    self->finish(Phase::Failure, {}, Failure::CannotDecodeContentData);
}

QCoro::Task<std::optional<QImage>> CachedImageLoader::fetchImage(QUrl url, CancellationToken token)
{
    if (!isFetchable(url) || token.isCancelled())
        co_return std::nullopt;
    QNetworkRequest request(url);
    request.setTransferTimeout(30'000);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        networkAccess().get(request), [](QNetworkReply *r) { r->deleteLater(); });
    QObject::connect(token.notifier(), &CancellationNotifier::cancelled, reply.get(), &QNetworkReply::abort);
    QNetworkReply *pending = reply.get();
    QObject::connect(pending, &QNetworkReply::downloadProgress, pending, [pending](qint64 received, qint64 total) {
        if (received > maxPictureBytes || total > maxPictureBytes)
            pending->abort();
    });
    co_await pending;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (token.isCancelled() || reply->error() != QNetworkReply::NoError || status != 200)
        co_return std::nullopt;
    // The last read may bring the whole body at once, past the watch above.
    if (reply->bytesAvailable() > maxPictureBytes)
        co_return std::nullopt;
    QImage image = decodeBounded(reply->readAll());
    if (image.isNull())
        co_return std::nullopt;
    co_return image;
}

void CachedImageLoader::finish(Phase phase, const QImage &image, Failure failure)
{
    const bool changed = phase != m_phase;
    m_phase = phase;
    m_image = image;
    m_failure = failure;
    if (changed || phase == Phase::Success)
        emit phaseChanged();
}
