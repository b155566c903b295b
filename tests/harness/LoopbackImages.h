#pragma once

#include "ui/CachedImageLoader.h"

#include <QHostAddress>

// Keeps the pictures that screens load (company logos on a public favicon service) off
// the network: only loopback addresses are fetched, everything else fails at once, as an
// unreachable host would.
namespace LoopbackImages {

inline void install()
{
    CachedImageLoader::setProcessFetcher([](QUrl url, CancellationToken token) -> QCoro::Task<std::optional<QImage>> {
        const QString host = url.host();
        const bool loopback = host == u"localhost" || QHostAddress(host).isLoopback();
        if (!loopback)
            return []() -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; }();
        return CachedImageLoader::fetchImage(url, token);
    });
}

} // namespace LoopbackImages
