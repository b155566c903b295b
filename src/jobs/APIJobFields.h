#pragma once

#include "jobs/APIJobDetailCompany.h"
#include "jobs/APISourceDateMetaBundle.h"
#include "jobs/APISourceReference.h"
#include "jobs/DimensionScore.h"

#include "core/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fields the listing card and the detail reply send alike, read the same way by both.
// Only "id" is required; every other field is read leniently, so one odd value never
// costs the job. Dates and vocabulary values stay raw text here; JobPosting reads them.
struct APIJobFields
{
    qint64 id = 0;
    QString title; // "Untitled role" when not sent; entities decoded
    std::optional<QString> location; // entities decoded
    std::optional<QString> atsSource;
    std::optional<QString> postedAt;
    std::optional<QString> firstSeenAt;
    std::optional<QString> originalPostedAt;
    std::optional<QString> repostedAt;
    std::optional<QString> displayDate;
    std::optional<QString> displayDateKind;
    std::optional<APISourceDateMetaBundle> sourceDateMeta;
    std::optional<APISourceReference> sourceReference;
    std::optional<QString> jobFunction;
    std::optional<bool> isStrategyOps;
    std::optional<bool> isPartnership;
    std::optional<QString> sponsorshipStatus;
    std::optional<QString> sponsorshipEvidence;
    std::optional<QString> sponsorshipClassifier;
    std::optional<QString> userStatus;
    std::optional<QString> applyStartedAt;
    std::optional<QString> appliedConfirmedAt;
    std::optional<QString> statusUpdatedAt;
    std::optional<qint64> matchScore;
    std::optional<QStringList> matchReasons;
    std::optional<QStringList> missingSkills;
    std::optional<QString> matchLabel;
    std::optional<QList<DimensionScore>> dimensionScores;
    std::optional<QString> matchExplanation;
    std::optional<APIJobDetailCompany> company;
    std::optional<QString> seniorityLevel;

protected:
    // False when the required id is missing; the record is then dropped whole.
    bool decodeSharedFields(Json::ObjectReader &reader);

private:
    void decodeDates(Json::ObjectReader &reader);
    void decodeStatus(Json::ObjectReader &reader);
    void decodeMatch(Json::ObjectReader &reader);
};
