#include "profile/ResumePdfDocument.h"

#include <QBuffer>
#include <QHash>
#include <QMutex>
#include <QPdfDocument>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QRunnable>
#include <QThreadPool>
#include <QUuid>

namespace {

// The documents a view may ask pages of, by key. The provider runs on other threads.
struct Registry
{
    QMutex mutex;
    QHash<QString, std::weak_ptr<QPdfDocument>> documents;

    static Registry &shared()
    {
        static Registry registry;
        return registry;
    }
    std::shared_ptr<QPdfDocument> find(const QString &key)
    {
        QMutexLocker lock(&mutex);
        return documents.value(key).lock();
    }
};

const QString providerName = QStringLiteral("resumepdf");

class PageResponse : public QQuickImageResponse, public QRunnable
{
public:
    PageResponse(std::shared_ptr<QPdfDocument> document, int page, QSize requested)
        : m_document(std::move(document)), m_page(page), m_requested(requested)
    {
        setAutoDelete(false);
    }
    QQuickTextureFactory *textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(m_image); }
    void run() override
    {
        if (m_document && m_page >= 0 && m_page < m_document->pageCount()) {
            const QSizeF points = m_document->pagePointSize(m_page);
            const int width = m_requested.width() > 0 ? m_requested.width() : int(points.width());
            if (points.width() > 0 && width > 0) {
                // Bounded: a page is never drawn larger than a wide screen asks for.
                const int bounded = std::min(width, 3000);
                m_image = m_document->render(m_page, QSize(bounded, int(bounded * points.height() / points.width())));
            }
        }
        emit finished();
    }

private:
    std::shared_ptr<QPdfDocument> m_document;
    int m_page;
    QSize m_requested;
    QImage m_image;
};

class PageProvider : public QQuickAsyncImageProvider
{
public:
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override
    {
        const QString key = id.section(u'/', 0, 0);
        const int page = id.section(u'/', 1, 1).toInt();
        auto *response = new PageResponse(Registry::shared().find(key), page, requestedSize);
        QThreadPool::globalInstance()->start(response);
        return response;
    }
};

} // namespace

ResumePdfDocument::ResumePdfDocument(QObject *parent) : QObject(parent) {}

ResumePdfDocument::~ResumePdfDocument()
{
    QMutexLocker lock(&Registry::shared().mutex);
    Registry::shared().documents.remove(m_key);
}

void ResumePdfDocument::componentComplete() { registerProvider(); }

void ResumePdfDocument::registerProvider()
{
    QQmlEngine *engine = qmlEngine(this);
    if (engine && !engine->imageProvider(providerName))
        engine->addImageProvider(providerName, new PageProvider);
}

void ResumePdfDocument::setData(const QByteArray &data)
{
    if (m_data == data && m_document)
        return;
    m_data = data;
    // Bindings may hand over the bytes before this object is complete, and the pages
    // ask the engine for the provider as soon as they exist.
    registerProvider();
    {
        QMutexLocker lock(&Registry::shared().mutex);
        Registry::shared().documents.remove(m_key);
    }
    auto document = std::make_shared<QPdfDocument>();
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(m_data);
    m_buffer->open(QIODevice::ReadOnly);
    // A document may finish loading later; its pages count from then on.
    connect(document.get(), &QPdfDocument::statusChanged, this, &ResumePdfDocument::pagesChanged);
    document->load(m_buffer.get());
    m_document = document;
    m_key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QMutexLocker lock(&Registry::shared().mutex);
        Registry::shared().documents.insert(m_key, document);
    }
    emit dataChanged();
    emit pagesChanged();
}

int ResumePdfDocument::pageCount() const
{
    return m_document && m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
}

double ResumePdfDocument::pageAspect(int page) const
{
    if (!m_document || page < 0 || page >= pageCount())
        return 1.294;
    const QSizeF size = m_document->pagePointSize(page);
    return size.width() > 0 ? size.height() / size.width() : 1.294;
}
