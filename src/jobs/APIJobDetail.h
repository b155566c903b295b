#pragma once

#include "jobs/APIJobFields.h"
#include "jobs/JobRecommendationPayload.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The full job of the detail reply: the shared job fields plus the description with its
// provenance and the structured analysis. Unlike the listing card it has no company
// fields of its own (they come in `company`), no salary range (four flat fields with
// fractional bounds instead), and an optional external id and job URL.
struct APIJobDetail : APIJobFields
{
    std::optional<QString> externalId;
    std::optional<QString> jobUrl;
    std::optional<bool> isPm;
    std::optional<QString> description; // kept as sent, entities and all
    std::optional<QString> descriptionHtml;
    std::optional<QString> descriptionProvenance;
    std::optional<QString> descriptionRevisionCapturedAt;
    bool descriptionIsCurrentListingFallback = false;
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
    void decodeStructuredAnalysis(Json::ObjectReader &reader);
};
