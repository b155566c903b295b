#pragma once

#include <QString>
#include <QStringList>

// A pasted company list cut to what one review may send: at most `maximumCharacters`
// characters as the user sees them (grapheme clusters) and at most `maximumNames` names.
// Names are split at commas, semicolons and line breaks (CRLF once), trimmed and never
// de-duplicated. Text over the character limit is cut at the last separator at or before
// the limit, so no name is ever sent half; a grapheme is never split, even where a
// separator carries a combining mark.
struct BoundedBulkCompanyInput
{
    static constexpr int maximumCharacters = 5000;
    static constexpr int maximumNames = 50;

    QStringList names;
    QString text; // the names joined by line feeds
    bool wasTruncated = false;

    static BoundedBulkCompanyInput from(const QString &pasted);
};
