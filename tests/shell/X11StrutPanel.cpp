/*
 * Puts a dock window on the X server over the application's own xcb connection and tells the
 * window manager how much of the top edge it takes. The constructor describes the window fully
 * before mapping it, and the destructor removes it over the same connection, so a panel must go
 * before the QGuiApplication does. The check for a window manager needs no panel.
 */
#include "X11StrutPanel.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

namespace {

xcb_connection_t *applicationConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_screen_t *firstScreen(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create a name it does not know yet, so no atom comes back only when
    // the request fails.
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

template<std::size_t n>
void setCardinals(xcb_connection_t *connection, xcb_window_t window, const char *name,
                  const std::array<uint32_t, n> &values)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, name), XCB_ATOM_CARDINAL, 32,
                        uint32_t(n), values.data());
}

} // namespace

X11StrutPanel::X11StrutPanel(int height) : m_connection(applicationConnection())
{
    if (!m_connection) {
        m_error = QStringLiteral("the application is not on X11");
        return;
    }
    xcb_screen_t *screen = firstScreen(m_connection);
    const uint32_t width = screen->width_in_pixels;
    m_window = xcb_generate_id(m_connection);
    // Sizes travel as 16-bit numbers and X refuses a zero one, so `height` must lie between 1 and
    // 65535.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, uint16_t(width),
                      uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const xcb_atom_t dock = atom(m_connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom(m_connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom, then the start and end of each edge's stretch.
    const uint32_t top = uint32_t(height);
    // The end of a stretch is inclusive: on a screen 1920 wide, a panel of 32 reserves 32 at the
    // top from 0 to 1919.
    setCardinals(m_connection, m_window, "_NET_WM_STRUT_PARTIAL",
                 std::array<uint32_t, 12>{0, 0, top, 0, 0, 0, 0, 0, 0, width - 1, 0, 0});
    // The older form without stretches, for window managers that do not read the partial one.
    setCardinals(m_connection, m_window, "_NET_WM_STRUT", std::array<uint32_t, 4>{0, 0, top, 0});
    xcb_map_window(m_connection, m_window);
    // xcb buffers requests, so without the flush the panel might not appear until something else
    // sends them.
    xcb_flush(m_connection);
}

X11StrutPanel::~X11StrutPanel()
{
    // Without X11 no window was made, and the connection is null too.
    if (!m_window)
        return;
    xcb_destroy_window(m_connection, m_window);
    xcb_flush(m_connection);
}

bool X11StrutPanel::windowManagerRuns()
{
    xcb_connection_t *connection = applicationConnection();
    if (!connection)
        return false;
    const auto cookie = xcb_get_property(connection, 0, firstScreen(connection)->root,
                                         atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    // A property that is not set still gets a reply, with no type and no value, so the type and
    // the 4 bytes of one window id are checked.
    const bool runs = reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return runs;
}
