#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Turns a job description, plain text or HTML, into the HTML fragment the description view
// shows: plain text becomes paragraphs, lists and links; HTML with little block structure
// gets paragraphs from runs of line breaks, well-known section headings in bold, long
// paragraphs split at sentence ends, and empty paragraphs removed. The fragment is then
// passed through the sanitiser before display. Stateless and pure; any thread.
namespace JobDescriptionFormatter {

QString formatDescription(const QString &text, bool isPlainText);

// Plain text: markup characters escaped, blank-line blocks as paragraphs, bullet lines as
// lists, web addresses as links.
QString convertPlainTextToHTML(const QString &text);
// The web addresses of one escaped line as links.
QString linkifyURLs(const QString &line);

// HTML measurements and rewrites of the normaliser.
int htmlStartTagCount(const QString &html, const QStringList &names);
QString paragraphizeConsecutiveBreakRuns(const QString &html);

// The character-level tag scanner. Positions index user-perceived characters.
using Characters = QStringList;

struct HTMLTag
{
    QString name; // lower-cased
    bool isClosing = false;
    bool isSelfClosing = false;
};

Characters characters(const QString &text);
std::optional<qsizetype> htmlCommentEndIndex(const Characters &chars, qsizetype i);
qsizetype tagEndIndex(const Characters &chars, qsizetype i);
std::optional<HTMLTag> htmlTag(const Characters &chars, qsizetype i, qsizetype tagEnd);
bool isVoidTag(const QString &name);

QString splitLongParagraphElements(const QString &html);
QStringList splitLongParagraph(const QString &text, int limit);

} // namespace JobDescriptionFormatter
