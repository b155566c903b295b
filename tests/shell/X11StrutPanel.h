#pragma once

#include <QString>

#include <cstdint>

struct xcb_connection_t;

// A desktop's panel along the top of the X screen, as a taskbar is: a dock window that
// reserves its height of the screen (_NET_WM_STRUT_PARTIAL), so that the window manager
// takes it out of the work area it announces (_NET_WORKAREA). Lives as long as the object.
class X11StrutPanel
{
public:
    // A panel `height` device pixels tall across the whole width of the application's X
    // screen; nothing when the application is not on X11 (error() says why).
    explicit X11StrutPanel(int height);
    ~X11StrutPanel();
    X11StrutPanel(const X11StrutPanel &) = delete;
    X11StrutPanel &operator=(const X11StrutPanel &) = delete;

    bool isShown() const { return m_window != 0; }
    QString error() const { return m_error; }

    // Whether a window manager runs on the application's X screen (it names its own window
    // on the root window, _NET_SUPPORTING_WM_CHECK).
    static bool windowManagerRuns();

private:
    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_window = 0;
    QString m_error;
};
