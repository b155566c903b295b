#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A company as the natural-language company filter reads it: the fields it tests, and its
// texts folded once (lower case, separators as spaces, NFC) so that typing folds nothing
// but the query. Made by NaturalLanguageFilterEngine::subject.
struct CompanyFilterSubject
{
    qint64 id = 0;
    QString name; // as the server gave it, for the order of ties
    QString industry;
    QMap<QString, qint64> functionCounts;
    qint64 mbaInternships = 0;
    qint64 totalJobCount = 0;

    // For naming a company outright: the fully normalised name, and the domain without
    // its ".com", ".io" or ".ai".
    QString explicitName;
    QString explicitDomain;
    // Fully normalised aliases, none empty.
    QStringList aliases;
    // The lighter folding the score compares: the name, its words and initials, the domain.
    QString scoredName;
    QStringList nameWords;
    QString initials;
    QString scoredDomain;
    // Lengths in user-perceived characters, for the fuzzy match.
    qsizetype nameLength = 0;
    QList<qsizetype> nameWordLengths;
};
