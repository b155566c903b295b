#include "ui/CachedImageView.h"

#include <QPainter>

CachedImageView::CachedImageView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_loader(new CachedImageLoader(this))
{
    connect(m_loader, &CachedImageLoader::phaseChanged, this, [this] {
        emit phaseChanged();
        update();
    });
}

void CachedImageView::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    // Loading is bound to the primary address only; a new one supersedes the running load.
    if (isComponentComplete())
        m_loader->load(m_url, m_fallbackUrl);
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
    m_loader->load(m_url, m_fallbackUrl);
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
