#include "profile/ResumePdfDocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QPdfDocument>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QUuid>

#include <atomic>

// One loaded PDF: its bytes, the device the renderer reads them through, and the document
// over that device. The renderer reads the device while it draws a page, on a pool thread,
// so the three are one object that every render job holds: a preview closed, or its resume
// replaced or deleted, mid-render leaves the job's copy whole until the job is done.
struct ResumePdfDocument::LoadedPdf
{
    // Declared in this order so the document is closed before its device goes.
    QBuffer device;
    QPdfDocument document;

    // The document is a QObject of the thread that made it (the GUI thread): the last
    // holder may be a pool thread, which hands the deletion back.
    static std::shared_ptr<LoadedPdf> load(const QByteArray &bytes)
    {
        std::shared_ptr<LoadedPdf> pdf(new LoadedPdf, [](LoadedPdf *dying) {
            QCoreApplication *app = QCoreApplication::instance();
            if (!app || QThread::currentThread() == dying->document.thread())
                delete dying;
            else
                QMetaObject::invokeMethod(app, [dying] { delete dying; }, Qt::QueuedConnection);
        });
        pdf->device.setData(bytes);
        pdf->device.open(QIODevice::ReadOnly);
        pdf->document.load(&pdf->device);
        return pdf;
    }
};

namespace {

using LoadedPdf = ResumePdfDocument::LoadedPdf;

// The documents a view may ask pages of, by key. The provider runs on other threads.
struct Registry
{
    QMutex mutex;
    QHash<QString, std::weak_ptr<LoadedPdf>> documents;

    static Registry &shared()
    {
        static Registry registry;
        return registry;
    }
    std::shared_ptr<LoadedPdf> find(const QString &key)
    {
        QMutexLocker lock(&mutex);
        return documents.value(key).lock();
    }
    void insert(const QString &key, const std::shared_ptr<LoadedPdf> &pdf)
    {
        QMutexLocker lock(&mutex);
        documents.insert(key, pdf);
    }
    void remove(const QString &key)
    {
        QMutexLocker lock(&mutex);
        documents.remove(key);
    }
};

const QString providerName = QStringLiteral("resumepdf");

class PageResponse;

// What a response and its render job share. The engine may delete a response (after a
// cancel) while its job still runs, so the job reaches the response only through here,
// under the lock the response's destructor takes.
struct PageDelivery
{
    QMutex mutex;
    PageResponse *response = nullptr;
    std::atomic<bool> cancelled = false;
};

class PageResponse : public QQuickImageResponse
{
public:
    explicit PageResponse(std::shared_ptr<PageDelivery> delivery) : m_delivery(std::move(delivery))
    {
        m_delivery->response = this;
    }
    ~PageResponse() override
    {
        QMutexLocker lock(&m_delivery->mutex);
        m_delivery->response = nullptr;
    }
    QQuickTextureFactory *textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(m_image); }
    // A page scrolled away or a view gone: a job not yet drawing skips the work.
    void cancel() override { m_delivery->cancelled = true; }
    void deliver(const QImage &image)
    {
        m_image = image;
        emit finished();
    }

private:
    std::shared_ptr<PageDelivery> m_delivery;
    QImage m_image;
};

// Draws one page on a pool thread; always answers, with an empty image when cancelled or
// when the page does not exist, so the engine lets go of the response.
class PageRender : public QRunnable
{
public:
    PageRender(std::shared_ptr<LoadedPdf> pdf, int page, QSize requested, std::shared_ptr<PageDelivery> delivery)
        : m_pdf(std::move(pdf)), m_page(page), m_requested(requested), m_delivery(std::move(delivery))
    {
    }
    void run() override
    {
        const QImage image = m_delivery->cancelled ? QImage() : render();
        QMutexLocker lock(&m_delivery->mutex);
        if (PageResponse *response = m_delivery->response)
            QMetaObject::invokeMethod(response, [response, image] { response->deliver(image); }, Qt::QueuedConnection);
    }

private:
    QImage render() const
    {
        if (!m_pdf || m_page < 0 || m_page >= m_pdf->document.pageCount())
            return {};
        const QSizeF points = m_pdf->document.pagePointSize(m_page);
        const int width = m_requested.width() > 0 ? m_requested.width() : int(points.width());
        if (points.width() <= 0 || width <= 0)
            return {};
        // Bounded: a page is never drawn larger than a wide screen asks for.
        const int bounded = std::min(width, 3000);
        return m_pdf->document.render(m_page, QSize(bounded, int(bounded * points.height() / points.width())));
    }

    std::shared_ptr<LoadedPdf> m_pdf;
    int m_page;
    QSize m_requested;
    std::shared_ptr<PageDelivery> m_delivery;
};

class PageProvider : public QQuickAsyncImageProvider
{
public:
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override
    {
        const QString key = id.section(u'/', 0, 0);
        const int page = id.section(u'/', 1, 1).toInt();
        auto delivery = std::make_shared<PageDelivery>();
        auto *response = new PageResponse(delivery);
        QThreadPool::globalInstance()->start(new PageRender(Registry::shared().find(key), page, requestedSize, delivery));
        return response;
    }
};

} // namespace

ResumePdfDocument::ResumePdfDocument(QObject *parent) : QObject(parent) {}

ResumePdfDocument::~ResumePdfDocument() { Registry::shared().remove(m_key); }

void ResumePdfDocument::componentComplete() { registerProvider(); }

void ResumePdfDocument::registerProvider()
{
    QQmlEngine *engine = qmlEngine(this);
    if (engine && !engine->imageProvider(providerName))
        engine->addImageProvider(providerName, new PageProvider);
}

void ResumePdfDocument::setData(const QByteArray &data)
{
    if (m_data == data && m_pdf)
        return;
    m_data = data;
    // Bindings may hand over the bytes before this object is complete, and the pages
    // ask the engine for the provider as soon as they exist.
    registerProvider();
    Registry::shared().remove(m_key);
    if (m_pdf)
        disconnect(&m_pdf->document, nullptr, this, nullptr);
    m_pdf = LoadedPdf::load(m_data);
    // A document may finish loading later; its pages count from then on.
    connect(&m_pdf->document, &QPdfDocument::statusChanged, this, &ResumePdfDocument::pagesChanged);
    m_key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Registry::shared().insert(m_key, m_pdf);
    emit dataChanged();
    emit pagesChanged();
}

int ResumePdfDocument::pageCount() const
{
    return m_pdf && m_pdf->document.status() == QPdfDocument::Status::Ready ? m_pdf->document.pageCount() : 0;
}

double ResumePdfDocument::pageAspect(int page) const
{
    if (!m_pdf || page < 0 || page >= pageCount())
        return 1.294;
    const QSizeF size = m_pdf->document.pagePointSize(page);
    return size.width() > 0 ? size.height() / size.width() : 1.294;
}
