#pragma once

#include "core/Cancellation.h"
#include "ui/ImageCache.h"
#include "core/TaskHandle.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Loads one remote picture for a view: from the shared image cache, else from the primary
// address, else from the fallback address. Only http and https addresses are fetched, and
// only a 200 answer whose body decodes as an image counts. Each load() supersedes the one
// before: a superseded load is aborted and never sets the phase or the image.
class CachedImageLoader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by CachedImageView")
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
public:
    enum class Phase { Empty, Success, Failure };
    Q_ENUM(Phase)
    // Why a load failed, in the terms of the platform's URL loading errors.
    enum class Failure { None, BadURL, CannotDecodeContentData };
    Q_ENUM(Failure)

    using Fetcher = std::function<QCoro::Task<std::optional<QImage>>(QUrl, CancellationToken)>;

    explicit CachedImageLoader(QObject *parent = nullptr);
    // For tests: another cache or another way to fetch.
    CachedImageLoader(ImageCache &cache, Fetcher fetcher, QObject *parent = nullptr);

    // How loaders made by QML fetch; tests keep them on loopback. An empty fetcher restores
    // the network.
    static void setProcessFetcher(Fetcher fetcher);

    void load(const QUrl &url, const QUrl &fallbackUrl);
    // Whether load(url) would answer at once: the picture is in the cache, or the address
    // is one that is never fetched.
    bool answersAtOnce(const QUrl &url) const;
    // Drops the running load and the picture shown: the placeholder shows, nothing is
    // fetched until the next load().
    void clear();
    // The second address of the running load, read when the primary has given nothing. A
    // view whose primary and fallback change together (a list row now showing another
    // company) may hand over its new primary first; the load then still tries the new
    // company's fallback, never the previous one's. It starts no load by itself.
    void setFallbackUrl(const QUrl &fallbackUrl) { m_fallbackUrl = fallbackUrl; }

    Phase phase() const { return m_phase; }
    Failure failure() const { return m_failure; }
    QImage image() const { return m_image; }

    static bool isFetchable(const QUrl &url);
    // GET with the shared network access manager; none for errors, non-200 answers and
    // bodies that are not images.
    static QCoro::Task<std::optional<QImage>> fetchImage(QUrl url, CancellationToken token);

signals:
    void phaseChanged();

private:
    static QCoro::Task<> run(QPointer<CachedImageLoader> self, QUrl url, CancellationToken token);
    void finish(Phase phase, const QImage &image = {}, Failure failure = Failure::None);

    ImageCache &m_cache;
    Fetcher m_fetch;
    TaskHandle m_task;
    Phase m_phase = Phase::Empty;
    Failure m_failure = Failure::None;
    QImage m_image;
    QUrl m_fallbackUrl;
};
