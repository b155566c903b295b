#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <atomic>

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

    // When the finished frame was swapped (StartupTime::now()); 0 before ready().
    qint64 finishedFrameAt() const { return m_finishedFrameAt; }

signals:
    void ready();

private slots:
    void checkFrame();
    void requestFrame();

private:
    bool sceneIsLoading(QQuickItem *item);

    QPointer<QQuickWindow> m_window;
    bool m_done = false;
    // The instant of the last swap, written where the frame is swapped (a threaded render
    // loop swaps on its own thread) and read when the frame is checked, which may come after
    // other work of the main thread.
    std::atomic<qint64> m_lastSwapAt{0};
    qint64 m_finishedFrameAt = 0;
};
