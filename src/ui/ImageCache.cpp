/*
 * Guards a cost-limited QCache of pictures with one mutex.
 */
#include "ui/ImageCache.h"

#include <algorithm>

ImageCache::ImageCache()
    : m_cache(byteLimit)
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
    // Copied while locked: another thread's insert may delete the cached object.
    if (const QImage *found = m_cache.object(url))
        return *found;
    return std::nullopt;
}

void ImageCache::setImage(const QImage &image, const QUrl &url)
{
    QMutexLocker lock(&m_mutex);
    // The floor is 262144 bytes, charged even for a 4096-byte logo.
    m_cache.insert(url, new QImage(image), std::max(image.sizeInBytes(), byteLimit / countLimit));
}
