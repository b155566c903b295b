#pragma once

#include <map>
#include <memory>
#include <typeindex>

// Every response cache of one client, guarded as one value by the client's cache lock. Each
// subsystem declares its caches as a Set beside its endpoints (JobCaches, CompanyCaches…)
// and reaches them with `of<Set>()`; the client clears them all at once.
class CacheStorage
{
public:
    // Cache ages, in seconds of monotonic time.
    static constexpr double countsCacheTTL = 120;
    static constexpr double jobDetailCacheTTL = 300;
    static constexpr double jobsFeedCacheTTL = 45;
    static constexpr double companiesListCacheTTL = 60;

    class Set
    {
    public:
        virtual ~Set() = default;
        // Empties the counts and lists that a change of statuses or filters makes stale.
        virtual void resetCounts() = 0;
        // Empties everything.
        virtual void resetAll() = 0;
    };

    // The subsystem's caches, made empty on first use.
    template<typename S>
    S &of()
    {
        auto &slot = m_sets[std::type_index(typeid(S))];
        if (!slot)
            slot = std::make_unique<S>();
        return static_cast<S &>(*slot);
    }

    void resetCountsCaches()
    {
        for (auto &[type, set] : m_sets)
            set->resetCounts();
    }

    void resetAll()
    {
        for (auto &[type, set] : m_sets)
            set->resetAll();
    }

private:
    std::map<std::type_index, std::unique_ptr<Set>> m_sets;
};
