#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QUrl>

#include <optional>

// Decoded remote pictures kept in memory for the process (at most 200, and at most 50 MiB
// of pixels), so that rows that come and go do not fetch the same logo again. Each entry
// costs at least a 200th of the byte budget, so that both limits hold with one cost.
// Nothing is written to disk. Thread-safe.
class ImageCache
{
public:
    static constexpr int countLimit = 200;
    static constexpr qsizetype byteLimit = 50 * 1024 * 1024;

    ImageCache();
    static ImageCache &shared();

    std::optional<QImage> image(const QUrl &url) const;
    // Replaces any image stored under `url`.
    void setImage(const QImage &image, const QUrl &url);

private:
    mutable QMutex m_mutex;
    QCache<QUrl, QImage> m_cache;
};
