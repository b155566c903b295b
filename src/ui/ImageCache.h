#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QUrl>

#include <optional>

// Decoded remote pictures kept in memory for the process (at most 200), so that rows that
// come and go do not fetch the same logo again. Nothing is written to disk. Thread-safe.
class ImageCache
{
public:
    static constexpr int countLimit = 200;

    ImageCache();
    static ImageCache &shared();

    std::optional<QImage> image(const QUrl &url) const;
    // Replaces any image stored under `url`.
    void setImage(const QImage &image, const QUrl &url);

private:
    mutable QMutex m_mutex;
    QCache<QUrl, QImage> m_cache;
};
