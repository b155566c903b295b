#include "core/HtmlEntities.h"

#include <array>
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

// Whether the entity starts at one of the text's "&"s; cheaper than a general search, as
// text holds few of them.
bool holds(const QString &text, QLatin1StringView entity)
{
    for (qsizetype at = text.indexOf(u'&'); at >= 0; at = text.indexOf(u'&', at + 1)) {
        if (QStringView(text).sliced(at).startsWith(entity))
            return true;
    }
    return false;
}

template<std::size_t N>
QString decodeTwice(const QString &text, const std::array<Entity, N> &entityTable)
{
    // Every entity starts with "&": text without one is returned as it is, without a copy.
    if (!text.contains(u'&'))
        return text;
    QString out = text;
    for (int pass = 0; pass < 2 && out.contains(u'&'); ++pass) {
        // A replacement builds a matcher: worth it only for the entities the text holds.
        for (const auto &[entity, replacement] : entityTable) {
            if (holds(out, entity))
                out.replace(entity, replacement, Qt::CaseSensitive);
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
