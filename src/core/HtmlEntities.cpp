#include "core/HtmlEntities.h"

#include <array>
#include <bitset>
#include <utility>

namespace {

using Entity = std::pair<QLatin1StringView, QLatin1StringView>;

constexpr std::array<Entity, 6> pelloraEntities{{
    {QLatin1StringView("&nbsp;"), QLatin1StringView(" ")},
    {QLatin1StringView("&amp;"), QLatin1StringView("&")},
    {QLatin1StringView("&quot;"), QLatin1StringView("\"")},
    {QLatin1StringView("&#39;"), QLatin1StringView("'")},
    {QLatin1StringView("&lt;"), QLatin1StringView("<")},
    {QLatin1StringView("&gt;"), QLatin1StringView(">")},
}};

constexpr std::array<Entity, 7> looseEntities{{
    {QLatin1StringView("&nbsp;"), QLatin1StringView(" ")},
    {QLatin1StringView("&amp;"), QLatin1StringView("&")},
    {QLatin1StringView("&quot;"), QLatin1StringView("\"")},
    {QLatin1StringView("&#39;"), QLatin1StringView("'")},
    {QLatin1StringView("&apos;"), QLatin1StringView("'")},
    {QLatin1StringView("&lt;"), QLatin1StringView("<")},
    {QLatin1StringView("&gt;"), QLatin1StringView(">")},
}};

// Which entities of the table start at one of the text's "&"s: one scan for all of them,
// as text holds few "&"s.
template<std::size_t N>
std::bitset<N> entitiesHeld(QStringView text, const std::array<Entity, N> &entityTable)
{
    std::bitset<N> held;
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at + 1)) {
        const QStringView rest = text.sliced(at);
        for (std::size_t k = 0; k < N; ++k)
            held[k] = held[k] || rest.startsWith(entityTable[k].first);
    }
    return held;
}

template<std::size_t N>
QString decodeTwice(const QString &text, const std::array<Entity, N> &entityTable)
{
    // Every entity starts with "&": text without one is returned as it is, without a copy.
    if (!text.contains(u'&'))
        return text;
    QString out = text;
    for (int pass = 0; pass < 2; ++pass) {
        // A replacement builds a matcher: made only for the entities the text holds. One
        // replacement can make another entity ("&amp;lt;"), so the text is looked at again.
        std::bitset<N> held = entitiesHeld(QStringView(out), entityTable);
        for (std::size_t k = 0; k < N && held.any(); ++k) {
            if (!held[k])
                continue;
            out.replace(entityTable[k].first, entityTable[k].second, Qt::CaseSensitive);
            held = entitiesHeld(QStringView(out), entityTable);
        }
    }
    return out;
}

} // namespace

QString decodePelloraHTMLEntities(const QString &text)
{
    return decodeTwice(text, pelloraEntities);
}

QString decodeLooseHTMLEntities(const QString &text)
{
    return decodeTwice(text, looseEntities);
}
