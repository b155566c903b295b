#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class QQuickItem;

// Tells once a window shows its first finished frame: a frame swapped after every Loader
// and Image in its scene has stopped loading and no placeholder of content to come (a
// loading skeleton, the account still being resolved) is shown. Used to take the
// screenshot and to measure start-up without a fixed wait.
class FirstFrameWatch : public QObject
{
    Q_OBJECT
public:
    explicit FirstFrameWatch(QQuickWindow *window, QObject *parent = nullptr);

signals:
    void ready();

private slots:
    void checkFrame();
    void requestFrame();

private:
    bool sceneIsLoading(QQuickItem *item);

    QPointer<QQuickWindow> m_window;
    bool m_done = false;
};
