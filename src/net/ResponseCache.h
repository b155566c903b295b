#pragma once

#include <QHash>

#include <optional>

// Short-lived copies of decoded answers, each fresh for `ttl` seconds of monotonic time
// after it was stored. Not locked by itself: the client's cache lock guards it.
//
// Every cache carries a generation raised by each whole clearing. A fetch remembers the
// generation it started under and stores its answer only if it is unchanged, so an answer
// requested before an invalidation never refills the cache after it.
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

    // Stores unless the cache was cleared since `startGeneration` was read.
    bool store(const Key &key, Value value, double now, quint64 startGeneration)
    {
        if (startGeneration != m_generation)
            return false;
        m_entries.insert(key, Entry{std::move(value), now});
        return true;
    }

    void remove(const Key &key) { m_entries.remove(key); }

    // Empties the cache and raises its generation (wrapping).
    void clear()
    {
        m_entries.clear();
        ++m_generation;
    }

    // For tests of the wrap-around.
    void setGenerationForTesting(quint64 generation) { m_generation = generation; }

private:
    struct Entry
    {
        Value value;
        double storedAt;
    };

    double m_ttl;
    QHash<Key, Entry> m_entries;
    quint64 m_generation = 0;
};
