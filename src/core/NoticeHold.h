#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// Holds an object's notices while one input makes a run of changes to it: the object counts
// the holds in `depth` and, as the last one ends, tells what it held back (`release`), so that
// its views read it once instead of at each step. Nothing is told once the object is gone.
class NoticeHold
{
public:
    NoticeHold(QObject *owner, int &depth, std::function<void()> release)
        : m_owner(owner)
        , m_depth(&depth)
        , m_release(std::move(release))
    {
        ++*m_depth;
    }

    ~NoticeHold()
    {
        if (!m_owner || --*m_depth > 0)
            return;
        m_release();
    }

    NoticeHold(const NoticeHold &) = delete;
    NoticeHold &operator=(const NoticeHold &) = delete;

private:
    QPointer<QObject> m_owner;
    int *m_depth;
    std::function<void()> m_release;
};
