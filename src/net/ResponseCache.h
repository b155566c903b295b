#pragma once

#include <QHash>

#include <optional>

// Short-lived copies of decoded answers, each fresh for `ttl` seconds of monotonic time
// after it was stored. Not locked by itself: the client's cache lock guards it.
//
// Every cache carries a generation raised by each clearing and each removal. A fetch
// remembers the generation it started under and stores its answer only if the cache was not
// cleared, nor its key removed, since then: an answer requested before an invalidation never
// refills the cache after it.
template<typename Key, typename Value>
class ResponseCache
{
public:
    explicit ResponseCache(double ttlSeconds) : m_ttl(ttlSeconds) {}

    double ttl() const { return m_ttl; }
    quint64 generation() const { return m_generation; }

    // The entry when it is younger than the time-to-live; a stale entry stays in place.
    std::optional<Value> fresh(const Key &key, double now) const
    {
        const auto it = m_entries.constFind(key);
        if (it == m_entries.cend() || now - it->storedAt >= m_ttl)
            return std::nullopt;
        return it->value;
    }

    bool contains(const Key &key) const { return m_entries.contains(key); }
    qsizetype size() const { return m_entries.size(); }

    // Stores unless the cache was cleared, or this key removed, since `startGeneration` was
    // read.
    bool store(const Key &key, Value value, double now, quint64 startGeneration)
    {
        // A generation above the current one was read before the counter wrapped.
        if (startGeneration < m_clearedAt || startGeneration > m_generation
            || startGeneration < m_removedAt.value(key, 0))
            return false;
        m_entries.insert(key, Entry{std::move(value), now});
        return true;
    }

    // Drops one entry, and the answers to fetches of it already under way.
    void remove(const Key &key)
    {
        m_entries.remove(key);
        if (++m_generation == 0)
            clear();
        else
            m_removedAt.insert(key, m_generation);
    }

    // Empties the cache and raises its generation (wrapping).
    void clear()
    {
        m_entries.clear();
        m_removedAt.clear();
        m_clearedAt = ++m_generation;
    }

    // For tests of the wrap-around: as if the cache had just been cleared at `generation`.
    void setGenerationForTesting(quint64 generation)
    {
        m_removedAt.clear();
        m_generation = m_clearedAt = generation;
    }

private:
    struct Entry
    {
        Value value;
        double storedAt;
    };

    double m_ttl;
    QHash<Key, Entry> m_entries;
    // The generation each key was last removed at, since the last clearing.
    QHash<Key, quint64> m_removedAt;
    quint64 m_generation = 0;
    quint64 m_clearedAt = 0;
};
