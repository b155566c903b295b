#pragma once

#include "ui/CachedImageLoader.h"

#include <QQuickPaintedItem>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Draws a remote picture loaded through CachedImageLoader, scaled to fit (or fill) the item.
// Draws nothing until the image has loaded; CachedAsyncImage puts its placeholder over it.
// A picture in the cache shows at once; one to fetch is asked for once the frame that shows
// the placeholder is on screen (with no window drawing, once the current event is handled),
// so that the requests of a screenful of list rows given new addresses (typing, a fast
// scroll) never delay that frame, and a row passed over before then asks for nothing.
class CachedImageView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged FINAL)
    Q_PROPERTY(QUrl fallbackUrl READ fallbackUrl WRITE setFallbackUrl NOTIFY fallbackUrlChanged FINAL)
    Q_PROPERTY(CachedImageLoader::Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged FINAL)
public:
    explicit CachedImageView(QQuickItem *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QUrl fallbackUrl() const { return m_fallbackUrl; }
    void setFallbackUrl(const QUrl &url);
    CachedImageLoader::Phase phase() const { return m_loader->phase(); }
    // Fill the item, cropping the overflow, instead of fitting inside it.
    bool fill() const { return m_fill; }
    void setFill(bool fill);

    CachedImageLoader *loader() const { return m_loader; }
    void paint(QPainter *painter) override;

signals:
    void urlChanged();
    void fallbackUrlChanged();
    void phaseChanged();
    void fillChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void startLoad();
    void deferLoad();
    void runDeferredLoad();
    void cancelDeferredLoad();
    bool loadDeferred() const { return bool(m_loadAfterFrame) || m_deferredLoad.isActive(); }

    CachedImageLoader *m_loader;
    QTimer m_deferredLoad;
    QMetaObject::Connection m_loadAfterFrame;
    QUrl m_url;
    QUrl m_fallbackUrl;
    bool m_fill = false;
};
