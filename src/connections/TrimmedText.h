#pragma once

#include <QString>

#include <optional>

// The outreach screens judge server texts after trimming white space and line breaks at
// both ends: a text of spaces counts as none.
namespace TrimmedText {

std::optional<QString> nonEmpty(const std::optional<QString> &text);
std::optional<QString> nonEmpty(const QString &text);

} // namespace TrimmedText
