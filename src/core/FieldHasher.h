#pragma once

#include <QHashFunctions>

#include <optional>

// Feeds record fields, in declaration order, into one hash. An optional adds a presence
// marker before its value, so an absent field never hashes like a present default.
class FieldHasher
{
public:
    explicit FieldHasher(size_t seed) : m_hash(seed) {}

    template<typename T>
    FieldHasher &operator<<(const T &value)
    {
        using ::qHash;
        m_hash ^= qHash(value, 0) + 0x9e3779b9 + (m_hash << 6) + (m_hash >> 2);
        return *this;
    }

    template<typename T>
    FieldHasher &operator<<(const std::optional<T> &value)
    {
        *this << value.has_value();
        if (value)
            *this << *value;
        return *this;
    }

    size_t result() const { return m_hash; }

private:
    size_t m_hash;
};
