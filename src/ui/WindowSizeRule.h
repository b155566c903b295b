#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWindow>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

class QScreen;

// The one size rule of every window. A window's content is laid out for a smallest size, and
// the window opens at a size of its own; neither may be more than the screen the window is
// on can show. Where the screen's available area (less the window's frame) is smaller, both
// are cut to it and the content scrolls. The rule follows the window to another screen and
// a screen whose panels change.
//
// Under X11 the window manager tells the frame only once it has framed the shown window, and
// again whenever it changes the frame; Qt reads it then but says nothing. The rule looks at
// the frame on each of the window's exposures, moves, resizes and state changes, and fits the
// window again when the frame is not the one it was fitted with, moving it back inside the
// available area where its frame ran past it.
class WindowSizeRule : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged FINAL)
    // The smallest size the window's content is laid out for.
    Q_PROPERTY(QSize contentMinimumSize READ contentMinimumSize WRITE setContentMinimumSize NOTIFY
                   contentMinimumSizeChanged FINAL)
    // The window's minimum on its screen.
    Q_PROPERTY(QSize minimumSize READ minimumSize NOTIFY minimumSizeChanged FINAL)

public:
    explicit WindowSizeRule(QObject *parent = nullptr);

    // `wanted` cut to `room`, each side on its own; an empty room (no screen known) cuts nothing.
    static QSize fitted(QSize wanted, QSize room);
    // The room for a window's content on a screen whose available area is `available`: that
    // area less the window's frame.
    static QSize room(QSize available, QMargins frame);
    // Where a window's frame `frame` goes to lie inside `available`: where it is, or moved
    // the least; a frame larger than the area keeps to its top left.
    static QPoint inside(QRect frame, QRect available);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    QSize contentMinimumSize() const { return m_contentMinimum; }
    void setContentMinimumSize(QSize size);
    QSize minimumSize() const { return m_minimum; }

    void classBegin() override {}
    void componentComplete() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void windowChanged();
    void contentMinimumSizeChanged();
    void minimumSizeChanged();

private:
    void follow(QScreen *screen);
    void updateMinimum();
    // Cuts the window itself down where it is larger than its screen shows.
    void fitWindow();
    // Fits the window again when its frame is not the one it was last fitted with.
    void fitToChangedFrame();
    // The window of `size`, its frame moved inside the screen's available area.
    void placeInside(QSize size);

    QPointer<QWindow> m_window;
    QPointer<QScreen> m_screen;
    QSize m_contentMinimum{0, 0};
    QSize m_minimum{0, 0};
    bool m_completed = false;
    // The frame the window was last fitted with.
    QMargins m_fittedFrame;
    QMetaObject::Connection m_screenGeometry;
};
