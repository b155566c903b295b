#include "ui/ImageCache.h"

ImageCache::ImageCache()
    : m_cache(countLimit)
{
}

ImageCache &ImageCache::shared()
{
    static ImageCache cache;
    return cache;
}

std::optional<QImage> ImageCache::image(const QUrl &url) const
{
    QMutexLocker lock(&m_mutex);
    if (const QImage *found = m_cache.object(url))
        return *found;
    return std::nullopt;
}

void ImageCache::setImage(const QImage &image, const QUrl &url)
{
    QMutexLocker lock(&m_mutex);
    m_cache.insert(url, new QImage(image), 1); // cost 1 each: the limit counts entries
}
