#include "core/CLocaleNumber.h"

#include <QByteArray>

#include <cctype>
#include <cstdlib>
#include <locale.h>

namespace {

// The POSIX locale, made once and kept for the life of the process.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

namespace CLocaleNumber {

std::optional<double> read(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    // strtod skips leading white space; the text must start with the number itself.
    if (std::isspace(static_cast<unsigned char>(bytes.front())))
        return std::nullopt;
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

} // namespace CLocaleNumber
