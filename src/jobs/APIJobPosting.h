#pragma once

#include "jobs/APIJobDetailCompany.h"
#include "jobs/APISourceDateMetaBundle.h"
#include "jobs/APISourceReference.h"
#include "jobs/DimensionScore.h"
#include "jobs/SalaryRange.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A listing card of the job feed and of search-focus pages, as the server sends it.
// Only "id" is required; every other field is read leniently, so one odd value never
// costs the job. Dates and vocabulary values stay raw text here; JobPosting reads them.
struct APIJobPosting
{
    qint64 id = 0;
    QString externalId;
    QString title;       // "Untitled role" when not sent; entities decoded
    QString companyName; // "Unknown company" when not sent; entities decoded
    qint64 companyId = 0;
    std::optional<QString> companyDomain;
    std::optional<QString> companyLogoUrl;
    std::optional<QString> location; // entities decoded
    QString jobUrl;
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
    std::optional<bool> isPmRole; // only the exact key "isPM"
    std::optional<bool> isStrategyOpsRole;
    std::optional<bool> isPartnershipRole;
    std::optional<bool> isNew;
    std::optional<QString> sponsorshipStatus;
    std::optional<QString> sponsorshipEvidence;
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
    std::optional<bool> autoApplySupported;
    std::optional<QString> sponsorshipClassifier;
    std::optional<SalaryRange> salaryRange;
    std::optional<APIJobDetailCompany> company;
    std::optional<QString> seniorityLevel;

    static std::optional<APIJobPosting> fromJson(const QJsonObject &object);
};
