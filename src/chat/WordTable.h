#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

// A closed list of words: each case with its text, matched exactly (case-sensitive,
// untrimmed) both ways.
namespace WordTable {

template<typename E, size_t N>
using Words = std::array<std::pair<E, const char16_t *>, N>;

template<typename E, size_t N>
QString word(const Words<E, N> &words, E value)
{
    for (const auto &[entry, text] : words) {
        if (entry == value)
            return QString::fromUtf16(text);
    }
    return {};
}

template<typename E, size_t N>
std::optional<E> entry(const Words<E, N> &words, QStringView text)
{
    for (const auto &[value, spelled] : words) {
        if (text == QStringView(spelled))
            return value;
    }
    return std::nullopt;
}

} // namespace WordTable
