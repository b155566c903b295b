#include "ui/WindowSizeRule.h"

#include <QEvent>
#include <QScreen>

#include <algorithm>

WindowSizeRule::WindowSizeRule(QObject *parent) : QObject(parent) {}

QSize WindowSizeRule::fitted(QSize wanted, QSize room)
{
    if (room.isEmpty())
        return wanted;
    return {std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height())};
}

QSize WindowSizeRule::room(QSize available, QMargins frame)
{
    if (available.isEmpty())
        return {};
    return {available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom()};
}

QPoint WindowSizeRule::inside(QRect frame, QRect available)
{
    if (available.isEmpty())
        return frame.topLeft();
    const int x = std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1));
    return {x, y};
}

namespace {

QSize roomOn(const QScreen *screen, const QWindow *window)
{
    if (!screen)
        return {};
    return WindowSizeRule::room(screen->availableGeometry().size(), window ? window->frameMargins() : QMargins());
}

} // namespace

void WindowSizeRule::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    if (m_window) {
        disconnect(m_window, nullptr, this, nullptr);
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        // A move onto another screen tells of the screen before the window has its new
        // geometry: the window is fitted once the move is done.
        connect(m_window, &QWindow::screenChanged, this, [this](QScreen *screen) {
            follow(screen);
            QMetaObject::invokeMethod(this, &WindowSizeRule::fitWindow, Qt::QueuedConnection);
        });
        // The frame is known once the window is on the desktop.
        connect(m_window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible)
                fitWindow();
        });
    }
    follow(m_window ? m_window->screen() : nullptr);
    emit windowChanged();
    if (m_completed)
        fitWindow();
}

void WindowSizeRule::setContentMinimumSize(QSize size)
{
    if (m_contentMinimum == size)
        return;
    m_contentMinimum = size;
    emit contentMinimumSizeChanged();
    updateMinimum();
}

void WindowSizeRule::componentComplete()
{
    m_completed = true;
    fitWindow();
}

bool WindowSizeRule::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Expose:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (watched == m_window)
            fitToChangedFrame();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowSizeRule::fitToChangedFrame()
{
    if (m_window && m_window->isVisible() && m_window->frameMargins() != m_fittedFrame)
        fitWindow();
}

void WindowSizeRule::follow(QScreen *screen)
{
    disconnect(m_screenGeometry);
    m_screen = screen;
    if (m_screen)
        m_screenGeometry = connect(m_screen, &QScreen::availableGeometryChanged, this, [this] { fitWindow(); });
    updateMinimum();
}

void WindowSizeRule::updateMinimum()
{
    const QSize room = roomOn(m_screen, m_window);
    const QSize minimum = fitted(m_contentMinimum, room);
    if (minimum == m_minimum)
        return;
    m_minimum = minimum;
    emit minimumSizeChanged();
}

void WindowSizeRule::fitWindow()
{
    updateMinimum();
    if (!m_window || !m_completed)
        return;
    m_fittedFrame = m_window->frameMargins();
    // A maximised or full-screen window is sized by the window manager, to the screen.
    if (m_window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize room = roomOn(m_screen, m_window);
    const QSize size = fitted(m_window->size(), room);
    if (size == m_window->size())
        return;
    if (m_window->isVisible())
        placeInside(size);
    else
        m_window->resize(size);
}

// A window cut down on the desktop keeps its frame's top left where that lies inside the
// available area; one the window manager placed running past the area's foot or side (it
// was framed larger than the area) is moved back in, as the window manager would have
// placed it at its new size.
void WindowSizeRule::placeInside(QSize size)
{
    const QMargins frame = m_window->frameMargins();
    const QRect framed(m_window->frameGeometry().topLeft(), size.grownBy(frame));
    const QPoint topLeft = m_screen ? inside(framed, m_screen->availableGeometry()) : framed.topLeft();
    if (topLeft == framed.topLeft()) {
        m_window->resize(size);
        return;
    }
    m_window->setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), size));
}
