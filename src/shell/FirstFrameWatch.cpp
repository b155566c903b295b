#include "shell/FirstFrameWatch.h"

#include "shell/StartupTime.h"

#include <QMetaProperty>
#include <QQuickItem>

namespace {

// Loader.Loading and Image.Loading share this value.
constexpr int loadingStatus = 2;

// The item's "status" property when it is a Loader or an Image; invalid otherwise.
QMetaProperty loadStatus(const QQuickItem *item)
{
    if (!item->inherits("QQuickLoader") && !item->inherits("QQuickImageBase"))
        return {};
    const QMetaObject *type = item->metaObject();
    return type->property(type->indexOfProperty("status"));
}

// A shown placeholder of content still on its way: a loading skeleton, or the screen that
// waits for the signed-in account (until it gives up and shows its failure). A signed-in
// start is finished once the feed's first page stands where these stood.
bool standsInForContent(const QQuickItem *item)
{
    const QByteArray type(item->metaObject()->className());
    if (type.startsWith("SkeletonBlock"))
        return true;
    return type.startsWith("ResolvingAccountView") && !item->property("showsFailure").toBool();
}

// The screen the window's content view has just switched to (ContentView's layer named
// "route_<name>"), still hidden: it fades in from nothing, so the frame of the switch itself
// shows none of it.
bool isComingIn(const QQuickItem *item)
{
    return item->objectName().startsWith(QLatin1String("route_")) && item->property("current").toBool();
}

} // namespace

FirstFrameWatch::FirstFrameWatch(QQuickWindow *window, QObject *parent)
    : QObject(parent), m_window(window)
{
    // The instant is taken where the frame is swapped; the check is queued, since a threaded
    // render loop swaps frames off the main thread.
    connect(window, &QQuickWindow::frameSwapped, this, [this] { m_lastSwapAt = StartupTime::now(); }, Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, &FirstFrameWatch::checkFrame, Qt::QueuedConnection);
    window->update();
}

void FirstFrameWatch::checkFrame()
{
    if (m_done || !m_window)
        return;
    const qint64 swappedAt = m_lastSwapAt;
    StartupTime::mark("frame", swappedAt);
    if (sceneIsLoading(m_window->contentItem()))
        return;
    m_done = true;
    m_finishedFrameAt = swappedAt;
    disconnect(m_window, nullptr, this, nullptr);
    emit ready();
}

void FirstFrameWatch::requestFrame()
{
    // The finished load changes the scene; the frame that shows it is the one to wait for.
    if (m_window)
        m_window->update();
}

bool FirstFrameWatch::sceneIsLoading(QQuickItem *item)
{
    if (!item)
        return false;
    bool loading = false;
    if (const QMetaProperty status = loadStatus(item); status.isValid() && status.read(item).toInt() == loadingStatus) {
        const int slot = metaObject()->indexOfSlot("requestFrame()");
        connect(item, status.notifySignal(), this, metaObject()->method(slot), Qt::UniqueConnection);
        loading = true;
    }
    if (item->isVisible() ? standsInForContent(item) : isComingIn(item)) {
        connect(item, &QQuickItem::visibleChanged, this, &FirstFrameWatch::requestFrame, Qt::UniqueConnection);
        loading = true;
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        loading = sceneIsLoading(child) || loading;
    return loading;
}
