/*
 * Drives the image loader and its cache and checks which picture, phase and failure come out for
 * given addresses. Loaders from makeLoader use the real fetch against a fake HTTP backend, so
 * their outcome is awaited through the event loop with the QTRY macros. StubbornLoader swaps in
 * coroutines that stay suspended until the test answers them by address; these resume inline, so
 * results are compared right after answer(). Solid colours tell which address a shown picture came
 * from, and init() gives each test a new backend and cache.
 */
#include "harness/TestRegistry.h"
#include "FakeBackend.h"
#include "ui/CachedImageLoader.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <coroutine>

namespace {

using Phase = CachedImageLoader::Phase;
using Failure = CachedImageLoader::Failure;

// One colour all over, so that reading a single pixel in colorOf is enough to recognise the
// picture.
QImage solid(QColor color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// PNG is lossless, so the colour read back after download and decoding equals the one given here
// exactly.
QByteArray png(QColor color)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solid(color).save(&buffer, "PNG");
    return bytes;
}

// A picture that compresses badly, so that its file is about as large as its pixels.
QByteArray noisePng(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // The fixed seed gives the same pixels, and so the same file size, on each run. At 1200 x 1200
    // the pixels take 1200 * 1200 * 4 = 5,760,000 bytes and random data hardly shrinks, which puts
    // the file over 4 MB; 1024 x 512 stays near 2 MB.
    QRandomGenerator noise(7);
    for (int y = 0; y < size.height(); ++y) {
        // A row of a 32-bit format is an array of quint32, one per pixel, so a row can be filled
        // directly instead of through setPixel.
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = noise.generate();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FakeReply pngReply(QColor color, int status = 200)
{
    return FakeReply::raw(status, png(color), "image/png");
}

// A null image gives an invalid QColor, which equals none of the expected colours: a missing
// picture fails the comparison instead of reading a pixel that isn't there.
QColor colorOf(const CachedImageLoader &loader)
{
    return loader.image().isNull() ? QColor() : loader.image().pixelColor(0, 0);
}

// Lets a test decide when a fetch answers, and ignores cancellation on purpose: the loader
// itself must drop the outcome of a superseded load.
class StubbornSource
{
public:
    // Shared between the source's table and the suspended coroutine, so it outlives its removal
    // from the table in answer(). An unset result means that the fetch gave no image.
    struct Pending
    {
        std::optional<QImage> result;
        std::coroutine_handle<> waiter;
    };
    // The awaitable behind a fetch. It reports not ready, so the coroutine suspends and leaves its
    // handle in pending; await_resume then hands over whatever answer() stored before resuming.
    struct Wait
    {
        std::shared_ptr<Pending> pending;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept { pending->waiter = h; }
        std::optional<QImage> await_resume() const { return pending->result; }
    };

    // Enters the address in the table at once, before anything awaits it; the handle follows when
    // the result is awaited. The table holds one entry per address, so a second fetch of the same
    // address would replace the first, which could then no longer be answered.
    Wait fetch(const QUrl &url)
    {
        auto pending = std::make_shared<Pending>();
        m_waiting.insert(url, pending);
        return Wait{pending};
    }
    // Answers the fetch of `url` (a null image: no image); resumes it at once.
    void answer(const QUrl &url, const QImage &image)
    {
        // Taken out before the resume, because the resumed load may call fetch() again for its
        // fallback and change the table. The local pointer keeps the entry alive meanwhile.
        const auto pending = m_waiting.take(url);
        QVERIFY(pending && pending->waiter);
        if (!image.isNull())
            pending->result = image;
        // Runs the waiting load on this stack: when answer() returns, the load has dealt with the
        // result and, if it goes on to a fallback, that address is already waiting.
        pending->waiter.resume();
    }
    bool isWaiting(const QUrl &url) const { return m_waiting.contains(url); }

private:
    QHash<QUrl, std::shared_ptr<Pending>> m_waiting;
};

// The address is taken by value so that the coroutine's frame owns it across the suspension. The
// source is only pointed to and has to outlive the call.
QCoro::Task<std::optional<QImage>> stubbornFetch(QUrl url, StubbornSource *source)
{
    auto fetched = source->fetch(url);
    co_return co_await fetched;
}

// A loader whose fetches wait for its source to answer and ignore cancellation; the loader
// goes before its source.
struct StubbornLoader
{
    // The fetch function captures this to reach source, so the object has to stay where it was
    // built: a copy's loader would still ask the first one's source. The cancellation token is
    // dropped here, which is what makes the fetches ignore cancellation.
    explicit StubbornLoader(ImageCache &cache)
        : loader(cache, [this](QUrl url, CancellationToken) { return stubbornFetch(url, &source); })
    {
    }
    // Declared before loader on purpose: members are destroyed in reverse order, so the loader
    // goes while the source it fetches from still exists.
    StubbornSource source;
    CachedImageLoader loader;
};

} // namespace

class TestCachedImages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeBackend> backend;
    // Loaders hold on to this cache by reference; they are locals of the tests, so they are gone
    // before init() replaces it.
    std::unique_ptr<ImageCache> cache;

    // Loaders made within one test share its cache, which lets a second one stand for another view
    // of the same address.
    std::unique_ptr<CachedImageLoader> makeLoader()
    {
        return std::make_unique<CachedImageLoader>(*cache, &CachedImageLoader::fetchImage);
    }
    int requests(const QString &path) const { return backend->requestCount("GET", path); }

    // Addresses that serve as keys for the cache and the stubborn source; the tests using them
    // make no network request.
    static QUrl logo(const QString &name) { return QUrl(QStringLiteral("https://logos.example/%1.png").arg(name)); }

private slots:
    // Qt Test calls this before each test function and each data row, so request counts start at
    // zero and no picture carries over from an earlier row.
    void init()
    {
        backend = std::make_unique<FakeBackend>();
        QVERIFY(backend->start());
        cache = std::make_unique<ImageCache>();
    }

    void noAddressFailsWithoutARequest()
    {
        auto loader = makeLoader();
        // An empty primary fails within load() itself, and even a usable fallback isn't tried.
        loader->load(QUrl(), backend->url("/fallback.png"));
        QCOMPARE(loader->phase(), Phase::Failure);
        QCOMPARE(loader->failure(), Failure::BadURL);
        // Gives a request started by mistake time to reach the backend before the count is
        // checked.
        QTest::qWait(20);
        QCOMPARE(backend->requestCount(), 0);
    }

    void loadsAndCachesThePrimary()
    {
        backend->on("GET", "/logo.png", pngReply(Qt::red));
        auto first = makeLoader();
        first->load(backend->url("/logo.png"), {});
        // Still empty here because the reply can arrive only once the event loop runs.
        QCOMPARE(first->phase(), Phase::Empty);
        QTRY_COMPARE(first->phase(), Phase::Success);
        QCOMPARE(colorOf(*first), QColor(Qt::red));

        // A second view of the same address is answered from the cache, in the same pass.
        auto second = makeLoader();
        second->load(backend->url("/logo.png"), {});
        // Compared without waiting: a cached picture has to be there when load() returns. The
        // request count staying at 1 confirms where it came from.
        QCOMPARE(second->phase(), Phase::Success);
        QCOMPARE(requests("/logo.png"), 1);
    }

    // A view moving from one cached picture to another (a recycled list row) never passes
    // through the placeholder, and a load still running for it is dropped.
    void cachedPictureReplacesThePreviousOneDirectly()
    {
        StubbornLoader stubborn(*cache);
        StubbornSource &source = stubborn.source;
        CachedImageLoader &loader = stubborn.loader;
        const QUrl pending = logo(QStringLiteral("pending"));
        const QUrl first = logo(QStringLiteral("first"));
        const QUrl second = logo(QStringLiteral("second"));
        cache->setImage(solid(Qt::red), first);
        cache->setImage(solid(Qt::green), second);

        // Nothing is cached for this address, so its fetch stays open while the next load,
        // answered from the cache, supersedes it.
        loader.load(pending, {});
        loader.load(first, {});
        QCOMPARE(loader.phase(), Phase::Success);
        // Set up after the first picture is shown, so it counts the move to the second alone. A
        // pass through the placeholder would add a change and make the count 2.
        QSignalSpy changes(&loader, &CachedImageLoader::phaseChanged);
        loader.load(second, {});
        QCOMPARE(changes.count(), 1);
        QCOMPARE(loader.phase(), Phase::Success);
        QCOMPARE(colorOf(loader), QColor(Qt::green));

        // The dropped load gets a real picture, and it must neither replace the green one nor
        // enter the cache.
        source.answer(pending, solid(Qt::blue));
        QCOMPARE(colorOf(loader), QColor(Qt::green));
        QVERIFY(!cache->image(pending));
    }

    // What the primary answers, and whether the fallback (a red PNG) is then fetched.
    void fallsBackWhenThePrimaryGivesNoImage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fallbackUsed");

        // The error replies with a blue body carry a valid PNG, so it is the status that rejects
        // them. In the HTML row the status and the declared type are fine and decoding is what
        // fails.
        QTest::newRow("404") << 404 << png(Qt::blue) << true;
        QTest::newRow("203 is not 200") << 203 << png(Qt::blue) << true;
        QTest::newRow("500") << 500 << QByteArray() << true;
        QTest::newRow("200 but not an image") << 200 << QByteArray("<html>hi</html>") << true;
        QTest::newRow("200 with an image") << 200 << png(Qt::blue) << false;
    }
    void fallsBackWhenThePrimaryGivesNoImage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fallbackUsed);
        backend->on("GET", "/primary.png", FakeReply::raw(status, body, "image/png"));
        backend->on("GET", "/fallback.png", pngReply(Qt::red));
        const QUrl primary = backend->url("/primary.png");
        const QUrl fallback = backend->url("/fallback.png");

        auto loader = makeLoader();
        loader->load(primary, fallback);
        QTRY_COMPARE(loader->phase(), Phase::Success);
        QCOMPARE(colorOf(*loader), QColor(fallbackUsed ? Qt::red : Qt::blue));
        QCOMPARE(requests("/fallback.png"), fallbackUsed ? 1 : 0);
        // The fallback's image is stored under the fallback's address only.
        QCOMPARE(cache->image(primary).has_value(), !fallbackUsed);
        QCOMPARE(cache->image(fallback).has_value(), fallbackUsed);
    }

    void fallbackIsNeverAnsweredFromTheCache()
    {
        backend->on("GET", "/primary.png", FakeReply::empty(404));
        backend->on("GET", "/fallback.png", pngReply(Qt::red));
        // The first view leaves the fallback's picture in the cache under its own address, yet the
        // second view asks for both addresses again: the counts go 1, then 2.
        for (int view = 1; view <= 2; ++view) {
            auto loader = makeLoader();
            loader->load(backend->url("/primary.png"), backend->url("/fallback.png"));
            QTRY_COMPARE(loader->phase(), Phase::Success);
            QCOMPARE(requests("/primary.png"), view);
            QCOMPARE(requests("/fallback.png"), view);
        }
    }

    void failsWhenNeitherAddressGivesAnImage()
    {
        backend->on("GET", "/primary.png", FakeReply::empty(404));
        backend->on("GET", "/fallback.png", FakeReply::text(200, "nope"));
        auto loader = makeLoader();
        loader->load(backend->url("/primary.png"), backend->url("/fallback.png"));
        QTRY_COMPARE(loader->phase(), Phase::Failure);
        // The failure reported is the undecodable body of the fallback, tried last, after the
        // primary's 404.
        QCOMPARE(loader->failure(), Failure::CannotDecodeContentData);
        QVERIFY(loader->image().isNull());
    }

    // Logos are drawn a few dozen pixels wide, whatever the server's address serves: a large
    // picture is kept at most 256 pixels on its longest side, and a download of many
    // megabytes is not kept at all.
    void largePicturesAreBounded_data()
    {
        QTest::addColumn<QSize>("served");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("small, as served") << QSize(40, 20) << QSize(40, 20);
        // The longest side goes from 1024 to 256, a factor of 4, and the other follows from 512 to
        // 128, keeping the proportions.
        QTest::newRow("wide, scaled down") << QSize(1024, 512) << QSize(256, 128);
        QTest::newRow("over 4 MB, dropped") << QSize(1200, 1200) << QSize(0, 0);
    }
    void largePicturesAreBounded()
    {
        QFETCH(QSize, served);
        QFETCH(QSize, kept);
        backend->on("GET", "/logo.png", FakeReply::raw(200, noisePng(served), "image/png"));
        auto loader = makeLoader();
        loader->load(backend->url("/logo.png"), {});
        // Waits for either outcome, so that an unexpected failure shows at once, and longer than
        // the default since megabytes may have to be transferred and decoded.
        QTRY_VERIFY_WITH_TIMEOUT(loader->phase() != Phase::Empty, 10'000);
        QCOMPARE(loader->phase(), kept.isEmpty() ? Phase::Failure : Phase::Success);
        // A null QImage has size 0 x 0, so the dropped row's expected size also checks that no
        // picture is left.
        QCOMPARE(loader->image().size(), kept);
    }

    // Logos served as SVG (the sample service's are) are drawn, within the same bound.
    void svgLogosAreDrawn_data()
    {
        QTest::addColumn<QSize>("declared");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("a logo's size") << QSize(64, 64) << QSize(64, 64);
        QTest::newRow("artwork, scaled down") << QSize(2000, 1000) << QSize(256, 128);
    }
    void svgLogosAreDrawn()
    {
        QFETCH(QSize, declared);
        QFETCH(QSize, kept);
        // The percent signs in 100% are followed by a quote, not a digit, so arg() leaves them
        // alone and fills in just the width and height.
        const QByteArray svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                                              "<rect width=\"100%\" height=\"100%\" fill=\"#c03\"/></svg>")
                                   .arg(declared.width())
                                   .arg(declared.height())
                                   .toUtf8();
        backend->on("GET", "/logo.svg", FakeReply::raw(200, svg, "image/svg+xml"));
        auto loader = makeLoader();
        loader->load(backend->url("/logo.svg"), {});
        QTRY_VERIFY(loader->phase() != Phase::Empty);
        QCOMPARE(loader->phase(), Phase::Success);
        QCOMPARE(loader->image().size(), kept);
    }

    // At most 200 pictures, and at most 50 MiB of pixels, however large each one is.
    void theCacheIsBoundedByCountAndBytes_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("expectedKept");
        // At 4 bytes a pixel, 200 pictures of 64 x 64 take about 3 MiB, so the count decides. At
        // 256 x 256 they take 200 * 262,144 = 52,428,800 bytes, exactly 50 MiB, and all 200 still
        // fit. At 1024 x 1024 each takes 4 MiB, so the bytes decide and 12 remain.
        QTest::newRow("logos") << 64 << ImageCache::countLimit;
        QTest::newRow("largest kept pictures") << 256 << ImageCache::countLimit;
        QTest::newRow("larger pictures") << 1024 << int(ImageCache::byteLimit / (1024 * 1024 * 4));
    }
    void theCacheIsBoundedByCountAndBytes()
    {
        QFETCH(int, side);
        QFETCH(int, expectedKept);
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::green);
        // The entries share one pixel buffer, as QImage is implicitly shared, so the test itself
        // needs little memory; the cache still has to count the full size for each address.
        for (int i = 0; i < 250; ++i)
            cache->setImage(image, logo(QString::number(i)));
        int kept = 0;
        qsizetype bytes = 0;
        for (int i = 0; i < 250; ++i) {
            if (const auto found = cache->image(logo(QString::number(i)))) {
                ++kept;
                bytes += found->sizeInBytes();
            }
        }
        QCOMPARE(kept, expectedKept);
        QVERIFY(bytes <= ImageCache::byteLimit);
    }

    void onlyHttpAndHttpsAreFetched_data()
    {
        QTest::addColumn<QUrl>("primary");
        QTest::newRow("file") << QUrl("file:///etc/hostname");
        QTest::newRow("qrc") << QUrl("qrc:/qt/qml/Pellora/logo.png");
        QTest::newRow("data") << QUrl("data:image/png;base64,AAAA");
        QTest::newRow("ftp") << QUrl("ftp://127.0.0.1/logo.png");
    }
    void onlyHttpAndHttpsAreFetched()
    {
        QFETCH(QUrl, primary);
        QVERIFY(!CachedImageLoader::isFetchable(primary));
        backend->on("GET", "/fallback.png", pngReply(Qt::red));
        auto loader = makeLoader();
        loader->load(primary, backend->url("/fallback.png"));
        QTRY_COMPARE(loader->phase(), Phase::Success);
        // The one request is the fallback's: an address of another scheme is passed over like a
        // primary that gave no image.
        QCOMPARE(backend->requestCount(), 1);

        auto withoutFallback = makeLoader();
        withoutFallback->load(primary, {});
        QTRY_COMPARE(withoutFallback->phase(), Phase::Failure);
        // With no fallback the refused address ends in the decoding failure, not in BadURL, which
        // the empty address gives.
        QCOMPARE(withoutFallback->failure(), Failure::CannotDecodeContentData);
    }

    void supersededRequestIsAbortedAndNeverShown()
    {
        FakeReply held = pngReply(Qt::red);
        // The backend holds this reply back until releaseGate is called with the same name.
        held.gate = QStringLiteral("old");
        backend->on("GET", "/old.png", held);
        backend->on("GET", "/new.png", pngReply(Qt::green));
        auto loader = makeLoader();
        loader->load(backend->url("/old.png"), backend->url("/old.png"));
        // Makes sure the old request is really under way before it is superseded; otherwise the
        // test could pass without a reply to drop.
        QVERIFY(backend->waitForRequestCount(1));

        loader->load(backend->url("/new.png"), {});
        QCOMPARE(loader->phase(), Phase::Empty);
        QTRY_COMPARE(loader->phase(), Phase::Success);
        QCOMPARE(colorOf(*loader), QColor(Qt::green));

        QSignalSpy changes(loader.get(), &CachedImageLoader::phaseChanged);
        backend->releaseGate(QStringLiteral("old"));
        // Time for the released reply to arrive, if anything still listens for it; the spy,
        // started after the green picture was shown, has to stay at zero.
        QTest::qWait(100);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(colorOf(*loader), QColor(Qt::green));
        QVERIFY(!cache->image(backend->url("/old.png")));
    }

    // A fetch that answers after its load was superseded, even one that ignores the
    // cancellation, writes neither the phase nor the image nor goes on to the fallback.
    void lateAnswerOfASupersededLoadIsDropped()
    {
        StubbornLoader stubborn(*cache);
        StubbornSource &source = stubborn.source;
        CachedImageLoader &loader = stubborn.loader;
        const QUrl oldUrl = logo(QStringLiteral("old"));
        const QUrl oldFallback = logo(QStringLiteral("old-fallback"));
        const QUrl olderUrl = logo(QStringLiteral("older"));
        const QUrl newUrl = logo(QStringLiteral("new"));
        loader.load(oldUrl, oldFallback);
        // Two loads are superseded in a row, and they are answered below in another order than
        // they started: one with a picture, one without. Both ways out of a fetch are covered that
        // way.
        loader.load(olderUrl, {});
        loader.load(newUrl, {});
        QSignalSpy changes(&loader, &CachedImageLoader::phaseChanged);

        source.answer(olderUrl, solid(Qt::red));
        source.answer(oldUrl, QImage()); // no image: an unguarded load would try the fallback
        QVERIFY(!source.isWaiting(oldFallback));
        QCOMPARE(loader.phase(), Phase::Empty);
        QCOMPARE(changes.count(), 0);

        // The current load still completes after the stale answers, so dropping them hasn't
        // disturbed it.
        source.answer(newUrl, solid(Qt::green));
        QCOMPARE(loader.phase(), Phase::Success);
        QCOMPARE(colorOf(loader), QColor(Qt::green));
        QVERIFY(!cache->image(olderUrl) && !cache->image(oldFallback));
    }

    // A view whose two addresses change together (a list row now showing another company)
    // may hand over the new primary before the new fallback: the load falls back to the new
    // company's picture, never to the previous one's.
    void fallbackHandedOverAfterThePrimaryIsTheOneTried()
    {
        StubbornLoader stubborn(*cache);
        const QUrl primary = logo(QStringLiteral("new"));
        stubborn.loader.load(primary, logo(QStringLiteral("old-fallback")));
        // Changes the fallback while the primary's fetch is still open. The load has to look it up
        // when the primary fails, not keep the one passed to load().
        stubborn.loader.setFallbackUrl(logo(QStringLiteral("new-fallback")));

        stubborn.source.answer(primary, QImage());
        QVERIFY(!stubborn.source.isWaiting(logo(QStringLiteral("old-fallback"))));
        QVERIFY(stubborn.source.isWaiting(logo(QStringLiteral("new-fallback"))));
        stubborn.source.answer(logo(QStringLiteral("new-fallback")), solid(Qt::green));
        QCOMPARE(stubborn.loader.phase(), Phase::Success);
        QCOMPARE(colorOf(stubborn.loader), QColor(Qt::green));
    }

    void cacheKeepsAtMostTwoHundredImages()
    {
        // Runs to countLimit inclusive, so one picture more than the limit is stored, each under
        // its own address, and exactly one has to be gone. Which one goes isn't checked.
        for (int i = 0; i <= ImageCache::countLimit; ++i)
            cache->setImage(solid(Qt::red), QUrl(QStringLiteral("https://logos.example/%1.png").arg(i)));
        int kept = 0;
        for (int i = 0; i <= ImageCache::countLimit; ++i)
            kept += cache->image(QUrl(QStringLiteral("https://logos.example/%1.png").arg(i))).has_value();
        QCOMPARE(kept, ImageCache::countLimit);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestCachedImages)
#include "tst_cachedimages.moc"
