#include "ui/WindowSizeRule.h"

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
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window) {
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
    const QSize room = roomOn(m_screen, m_window);
    const QSize size = fitted(m_window->size(), room);
    if (size != m_window->size())
        m_window->resize(size);
}
