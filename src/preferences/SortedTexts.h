#pragma once

#include <QSet>
#include <QStringList>

#include <algorithm>

// The text of each of `values` (a server string or a display name), sorted: the one order
// in which a set of filter values is sent, stored and shown.
template<typename T, typename Text>
QStringList sortedTexts(const QSet<T> &values, Text text)
{
    QStringList out;
    out.reserve(values.size());
    for (const T &value : values)
        out.append(text(value));
    std::sort(out.begin(), out.end());
    return out;
}
