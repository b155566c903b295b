#include "harness/TestRegistry.h"
#include "ui/CachedImageView.h"
#include "ui/ImageCache.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The picture of a company row's logo as typing and scrolling give the row other companies:
// a cached picture shows at once, any other address drops the previous picture at once and
// is asked for only after the frame that shows the placeholder, and only the address the
// row holds by then.
class TestCompanyLogos : public QObject
{
    Q_OBJECT

    QList<QUrl> m_asked;

    static QUrl address(const QString &name) { return QUrl(QStringLiteral("https://logos.example/") + name); }

    static QImage solid()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }

    std::unique_ptr<QQuickWindow> shownWindow()
    {
        auto window = std::make_unique<QQuickWindow>();
        window->resize(100, 100);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window;
    }

    static CachedImageView *pictureIn(QQuickWindow &window)
    {
        auto *picture = new CachedImageView(window.contentItem());
        picture->setSize(QSizeF(32, 32));
        return picture;
    }

private slots:
    void init()
    {
        m_asked.clear();
        CachedImageLoader::setProcessFetcher([this](QUrl url, CancellationToken) -> QCoro::Task<std::optional<QImage>> {
            m_asked << url;
            return []() -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; }();
        });
    }

    void cleanup() { CachedImageLoader::setProcessFetcher({}); }

    void asksOnlyForTheLastAddressAfterTheFrame()
    {
        const auto window = shownWindow();
        QVERIFY(window);
        CachedImageView *picture = pictureIn(*window);
        QSignalSpy swapped(window.get(), &QQuickWindow::frameSwapped);
        picture->setUrl(address("first.png"));
        picture->setUrl(address("second.png"));
        QVERIFY(m_asked.isEmpty());
        QCOMPARE(picture->phase(), CachedImageLoader::Phase::Empty);
        QVERIFY(swapped.wait());
        QTRY_COMPARE(m_asked, QList<QUrl>{address("second.png")});
        QTRY_COMPARE(picture->phase(), CachedImageLoader::Phase::Failure);
    }

    void aCachedPictureShowsAtOnce()
    {
        const auto window = shownWindow();
        QVERIFY(window);
        ImageCache::shared().setImage(solid(), address("cached.png"));
        CachedImageView *picture = pictureIn(*window);
        picture->setUrl(address("cached.png"));
        QCOMPARE(picture->phase(), CachedImageLoader::Phase::Success);
        QVERIFY(m_asked.isEmpty());

        // Given an address to fetch, the row drops the previous company's picture at once.
        picture->setUrl(address("uncached.png"));
        QCOMPARE(picture->phase(), CachedImageLoader::Phase::Empty);
        QVERIFY(picture->loader()->image().isNull());
        QTRY_COMPARE(m_asked, QList<QUrl>{address("uncached.png")});
    }

    void withoutAWindowAsksOnceTheEventIsHandled()
    {
        CachedImageView picture;
        picture.setUrl(address("alone.png"));
        QVERIFY(m_asked.isEmpty());
        QTRY_COMPARE(m_asked, QList<QUrl>{address("alone.png")});
    }
};

PELLORA_TEST_MAIN(TestCompanyLogos)
#include "tst_companylogos.moc"
