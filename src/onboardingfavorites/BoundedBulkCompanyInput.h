#pragma once

#include <QString>
#include <QStringList>

// A pasted company list cut to what one review may send: its first `maximumCharacters`
// characters as the user sees them (grapheme clusters; a name cut there is sent as cut)
// and at most `maximumNames` names. Names are split at commas, semicolons and line breaks
// (CRLF once), trimmed and never de-duplicated; a comma that carries a combining mark is
// text, not a separator.
struct BoundedBulkCompanyInput
{
    static constexpr int maximumCharacters = 5000;
    static constexpr int maximumNames = 50;

    QStringList names;
    QString text; // the names joined by line feeds
    bool wasTruncated = false;

    static BoundedBulkCompanyInput from(const QString &pasted);

    struct Cut
    {
        QString text;
        bool wasCut = false;
    };
    // The first `characters` grapheme clusters of `text`. The work is bounded first: a
    // paste of megabytes costs one cut of a prefix, never a cluster table of the whole.
    static Cut firstCharacters(const QString &text, int characters);
};
