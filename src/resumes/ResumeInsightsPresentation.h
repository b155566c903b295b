#pragma once

#include "resumes/ResumeInsights.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// How the resume analysis is put into words and colours: score bands, bar fractions, the
// extraction card's summaries and the skill gap bars. A band is the name of a theme
// colour ("success", "warning", "danger", "textSecondary"); screens map it to the colour.
class ResumeInsightsPresentation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Whole scores (average, best, a job's): 70 and up, 50 and up, below.
    Q_INVOKABLE static QString scoreBand(qint64 score);
    // A dimension's score, unrounded: 70 and up, 40 and up, below; not a number is 0.
    Q_INVOKABLE static QString dimensionBand(double score);
    // The share of a bar a dimension fills, 0 to 1 (the score out of 100, kept in bounds).
    Q_INVOKABLE static double dimensionFraction(double score);
    // The number a dimension shows: its score truncated toward zero ("72" for 72.8).
    Q_INVOKABLE static QString dimensionText(double score);
    // The share of a ring a whole score fills, 0 to 1.
    Q_INVOKABLE static double ringFraction(qint64 score);

    // One row per gap, in list order: skill, frequency, countText ("12×"), ratio and band.
    // A full bar is the largest frequency (at least 1), so no bar leaves its track and a
    // list sorted by frequency looks as it would against its first entry.
    static QVariantList skillGapRows(const QList<SkillGap> &gaps);
    static QString skillGapBand(double ratio);

    // Technical, methodologies and soft skills in that order, as sent; tools are apart.
    static QStringList allSkills(const StructuredResume &structured);
    // "Senior (engineering), …" sorted; "Unknown" without any.
    static QString senioritySummary(const std::optional<QMap<QString, QString>> &seniority);
    // The industries as sent, joined; "None detected" without any.
    static QString industriesSummary(const std::optional<QList<QString>> &industries);
    // "degree · field", either alone, or empty.
    static QString educationTitle(const ResumeEducation &education);
    // The card's whole content, for the screen.
    static QVariantMap extraction(const StructuredResume &structured);
    static QVariantMap scoreStats(const ScoreStats &stats);
    static QVariantMap scoredJob(const ScoredJob &job);

    // "Analyzed 3 days ago"; "Analyzed recently" without a time.
    static QString analyzedText(const std::optional<QDateTime> &parsedAt, const QDateTime &now);
    // Spelled-out units: "3 days ago", "in 2 minutes", "1 hour ago".
    static QString spelledOutRelative(const QDateTime &instant, const QDateTime &now);
};
