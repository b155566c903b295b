#pragma once

#include <utility>
#include <variant>

// A value or a typed error: what every fallible operation returns, in place of throwing.
// `E` is the service's own error type, each case carrying its user-facing text.
template<typename T, typename E>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const E &error() const { return std::get<1>(m_state); }

    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    // Maps the value, keeping the error.
    template<typename F>
    auto map(F &&f) const -> Result<decltype(f(std::declval<const T &>())), E>
    {
        if (ok())
            return f(value());
        return error();
    }

private:
    std::variant<T, E> m_state;
};

// Success without a value.
struct Done
{
    bool operator==(const Done &) const = default;
};

template<typename E>
using Outcome = Result<Done, E>;
