#pragma once

#include "core/SharedTask.h"

#include <QHash>

#include <memory>

// At most one run of an operation per key at a time: the first caller starts it, later
// callers with the same key wait for the same result, and the starter removes the key once
// it has seen the result. Main-thread confined: the lookup and the insertion happen
// without a suspension between them.
template<typename Key, typename T>
class SingleFlight
{
public:
    using Operation = typename SharedTask<T>::Operation;

    QCoro::Task<T> run(Key key, Operation operation)
    {
        if (const auto it = m_table->constFind(key); it != m_table->cend())
            return it->result();
        auto task = SharedTask<T>::start(std::move(operation));
        if (task.isFinished())
            return task.result();
        m_table->insert(key, task);
        return awaitAndRemove(m_table, std::move(key), task);
    }

    bool isRunning(const Key &key) const { return m_table->contains(key); }
    qsizetype size() const { return m_table->size(); }

private:
    using Table = QHash<Key, SharedTask<T>>;

    // The table is shared with the waiting frame, so the owner may go away meanwhile.
    static QCoro::Task<T> awaitAndRemove(std::shared_ptr<Table> table, Key key, SharedTask<T> task)
    {
        auto result = task.result();
        T value = co_await std::move(result);
        table->remove(key);
        co_return value;
    }

    std::shared_ptr<Table> m_table = std::make_shared<Table>();
};
