#pragma once

#include <QString>

#include <optional>

// A job description (HTML or plain text) reduced to readable plain text: for the copied
// posting, the sponsorship evidence search and the "has visible text" test. Tags are
// removed before entities are decoded, so escaped markup and a lone "&lt;" stay text.
// Stateless and pure; callable from any thread.
namespace JobDescriptionTextFormatter {

// The opening tags that mark a text as HTML.
inline constexpr auto htmlTagPattern = u"<(p|div|br|ul|ol|li|strong|em|h[1-6]|table|span|a)\\b";

// Whether `text` holds one of the tags of `htmlTagPattern` (any letter case).
bool looksLikeHTML(const QString &text);

// An absent `isHTML` is treated as false: the text is then HTML only when it looks like it.
QString htmlToPlainText(const QString &text, std::optional<bool> isHTML = std::nullopt);

// Numeric references and a fixed table of named entities, at most three passes, so one
// level of double escaping is undone and a third level is left.
QString decodeEntities(const QString &text);

} // namespace JobDescriptionTextFormatter
