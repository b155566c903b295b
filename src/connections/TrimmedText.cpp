/*
 * Trims a text and gives none when nothing is left; the optional form hands a present text to the
 * plain one.
 */
#include "connections/TrimmedText.h"

namespace TrimmedText {

std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    return text ? nonEmpty(*text) : std::nullopt;
}

std::optional<QString> nonEmpty(const QString &text)
{
    QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(std::move(trimmed));
}

} // namespace TrimmedText
