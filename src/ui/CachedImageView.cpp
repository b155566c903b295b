#include "ui/CachedImageView.h"

#include <QPainter>
#include <QQuickWindow>

CachedImageView::CachedImageView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_loader(new CachedImageLoader(this))
{
    connect(m_loader, &CachedImageLoader::phaseChanged, this, [this] {
        emit phaseChanged();
        update();
    });
    m_deferredLoad.setSingleShot(true);
    m_deferredLoad.setInterval(0);
    connect(&m_deferredLoad, &QTimer::timeout, this, &CachedImageView::runDeferredLoad);
}

void CachedImageView::startLoad()
{
    if (m_loader->answersAtOnce(m_url)) {
        cancelDeferredLoad();
        m_loader->load(m_url, m_fallbackUrl);
        return;
    }
    // The previous address's picture or load never outlives the address.
    m_loader->clear();
    deferLoad();
}

void CachedImageView::deferLoad()
{
    if (loadDeferred())
        return;
    QQuickWindow *shownIn = window();
    if (!shownIn || !shownIn->isExposed()) {
        m_deferredLoad.start();
        return;
    }
    // Queued: the swap may be signalled from the render thread, and the request goes out
    // after the frame's work on this one. Marking the item dirty makes sure a frame comes.
    m_loadAfterFrame = connect(shownIn, &QQuickWindow::frameSwapped, this, &CachedImageView::runDeferredLoad,
                               Qt::QueuedConnection);
    update();
}

void CachedImageView::runDeferredLoad()
{
    cancelDeferredLoad();
    m_loader->load(m_url, m_fallbackUrl);
}

void CachedImageView::cancelDeferredLoad()
{
    disconnect(m_loadAfterFrame);
    m_loadAfterFrame = {};
    m_deferredLoad.stop();
}

void CachedImageView::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    // A load waiting for the frames of a window it has left waits for the new one's.
    if (change == ItemSceneChange && loadDeferred()) {
        cancelDeferredLoad();
        deferLoad();
    }
}

void CachedImageView::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    // Loading is bound to the primary address only; a new one supersedes the running load.
    if (isComponentComplete())
        startLoad();
}

void CachedImageView::setFallbackUrl(const QUrl &url)
{
    if (url == m_fallbackUrl)
        return;
    m_fallbackUrl = url;
    // No new load (a change of the fallback alone never restarts one), but a load under way
    // tries this address once its primary has given nothing.
    m_loader->setFallbackUrl(url);
    emit fallbackUrlChanged();
}

void CachedImageView::setFill(bool fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    emit fillChanged();
    update();
}

void CachedImageView::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    startLoad();
}

void CachedImageView::paint(QPainter *painter)
{
    const QImage image = m_loader->image();
    if (image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF bounds(width(), height());
    const QSizeF scaled = image.size().toSizeF().scaled(
        bounds, m_fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target((bounds.width() - scaled.width()) / 2, (bounds.height() - scaled.height()) / 2,
                        scaled.width(), scaled.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(QRectF(QPointF(0, 0), bounds));
    painter->drawImage(target, image);
}
