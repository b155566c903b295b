#pragma once

#include "jobs/APIJobDetailCompany.h"
#include "jobs/APISourceDateMetaBundle.h"
#include "jobs/APISourceReference.h"
#include "jobs/DimensionScore.h"
#include "jobs/JobRecommendationPayload.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The full job of the detail reply. Unlike the listing card it has no company fields of
// its own (they come in `company`), no salary range (four flat fields with fractional
// bounds instead), optional external id and job URL, and the description with its
// provenance. Only "id" is required.
struct APIJobDetail
{
    qint64 id = 0;
    std::optional<QString> externalId;
    QString title; // "Untitled role" when not sent; entities decoded
    std::optional<QString> location; // entities decoded
    std::optional<QString> jobUrl;
    std::optional<QString> description; // kept as sent, entities and all
    std::optional<QString> descriptionHtml;
    std::optional<QString> descriptionProvenance;
    std::optional<QString> descriptionRevisionCapturedAt;
    bool descriptionIsCurrentListingFallback = false;
    std::optional<QString> jobFunction;
    std::optional<bool> isPm;
    std::optional<bool> isStrategyOps;
    std::optional<bool> isPartnership;
    std::optional<QString> atsSource;
    std::optional<QString> postedAt;
    std::optional<QString> firstSeenAt;
    std::optional<QString> originalPostedAt;
    std::optional<QString> repostedAt;
    std::optional<QString> displayDate;
    std::optional<QString> displayDateKind;
    std::optional<APISourceDateMetaBundle> sourceDateMeta;
    std::optional<APISourceReference> sourceReference;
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
    std::optional<double> salaryMin;
    std::optional<double> salaryMax;
    std::optional<QString> salaryCurrency;
    std::optional<QString> salaryPeriod;
    std::optional<QStringList> structuredSkills;
    std::optional<QStringList> structuredPreferredSkills;
    std::optional<QStringList> structuredBenefits;
    std::optional<QStringList> structuredTools;
    std::optional<QString> structuredSponsorshipInfo;
    // Decoded element by element: a malformed recommendation drops out alone.
    std::optional<QList<JobRecommendationPayload>> recommendations;
    std::optional<QStringList> quickWins;

    static std::optional<APIJobDetail> fromJson(const QJsonObject &object);

private:
    void decodeDescriptionMetadata(Json::ObjectReader &reader);
};
