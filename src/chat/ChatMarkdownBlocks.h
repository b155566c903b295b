#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The line classifiers of the reply block grammar, each given a trimmed line (blanks, tabs
// and other horizontal spaces removed at both ends). Pure; any thread.
namespace ChatMarkdownBlocks {

// Blanks, tabs and other horizontal space separators removed at both ends.
QString trimmedLine(QStringView line);

// The opening run of three or more backticks or tildes; anything after it is ignored.
std::optional<QString> fenceMarker(const QString &trimmed);
// Only the fence's own character, at least as many as opened it, and nothing else.
bool isClosingFence(const QString &trimmed, const QString &openFence);
// Three or more of one of "-", "*", "_", blanks between allowed (tabs are not).
bool isThematicBreak(const QString &trimmed);

struct Heading
{
    int level = 3;
    QString text;
    bool operator==(const Heading &) const = default;
};
// One to six "#" and a blank; the level folded into 3 to 5; closing hashes stay text.
std::optional<Heading> parseHeading(const QString &trimmed);

bool isBlockquote(const QString &line);
// One ">" and then one blank removed, at most.
QString stripBlockquoteMarker(const QString &line);

// "- ", "* " or "+ " and the text after it.
std::optional<QString> bulletItemContent(const QString &trimmed);
// Any Unicode numbers, "." or ")", a blank, and the text after it; the number is not kept.
std::optional<QString> orderedItemContent(const QString &trimmed);

} // namespace ChatMarkdownBlocks
