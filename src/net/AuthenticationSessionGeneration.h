#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// Changes whenever the sign-in is set, cleared or replaced by another account; work
// started under an older generation belongs to a session that no longer exists.
struct AuthenticationSessionGeneration
{
    quint64 value = 0;

    bool operator==(const AuthenticationSessionGeneration &) const = default;
};

inline size_t qHash(const AuthenticationSessionGeneration &g, size_t seed = 0) noexcept
{
    return qHash(g.value, seed);
}
