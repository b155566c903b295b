#include "jobs/APIJobDetail.h"

#include "net/APIResponses.h"
#include "core/HtmlEntities.h"

std::optional<APIJobDetail> APIJobDetail::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    APIJobDetail job;
    job.id = r.required<qint64>(u"id");
    if (!r.ok())
        return std::nullopt;

    job.externalId = r.lenient<QString>(u"externalId");
    job.title = decodePelloraHTMLEntities(r.lenient<QString>(u"title").value_or(QStringLiteral("Untitled role")));
    if (auto location = r.lenient<QString>(u"location"))
        job.location = decodePelloraHTMLEntities(*location);
    job.jobUrl = r.lenient<QString>(u"jobUrl");
    job.decodeDescriptionMetadata(r);
    job.jobFunction = r.lenient<QString>(u"jobFunction");
    job.isPm = r.lenient<bool>(u"isPm");
    job.isStrategyOps = r.lenient<bool>(u"isStrategyOps");
    job.isPartnership = r.lenient<bool>(u"isPartnership");
    job.atsSource = r.lenient<QString>(u"atsSource");
    job.postedAt = r.lenient<QString>(u"postedAt");
    job.firstSeenAt = r.lenient<QString>(u"firstSeenAt");
    job.originalPostedAt = r.lenient<QString>(u"originalPostedAt");
    job.repostedAt = r.lenient<QString>(u"repostedAt");
    job.displayDate = r.lenient<QString>(u"displayDate");
    job.displayDateKind = r.lenient<QString>(u"displayDateKind");
    job.sourceDateMeta = r.lenient<APISourceDateMetaBundle>(u"sourceDateMeta");
    job.sourceReference = r.lenient<APISourceReference>(u"sourceReference");
    job.sponsorshipStatus = r.lenient<QString>(u"sponsorshipStatus");
    job.sponsorshipEvidence = r.lenient<QString>(u"sponsorshipEvidence");
    job.sponsorshipClassifier = r.lenient<QString>(u"sponsorshipClassifier");
    job.userStatus = r.lenient<QString>(u"userStatus");
    job.applyStartedAt = r.lenient<QString>(u"applyStartedAt");
    job.appliedConfirmedAt = r.lenient<QString>(u"appliedConfirmedAt");
    job.statusUpdatedAt = r.lenient<QString>(u"statusUpdatedAt");
    job.matchScore = r.lenient<qint64>(u"matchScore");
    job.matchReasons = r.lenient<QStringList>(u"matchReasons");
    job.missingSkills = r.lenient<QStringList>(u"missingSkills");
    job.matchLabel = r.lenient<QString>(u"matchLabel");
    job.dimensionScores = r.lenient<QList<DimensionScore>>(u"dimensionScores");
    job.matchExplanation = r.lenient<QString>(u"matchExplanation");
    job.company = r.lenient<APIJobDetailCompany>(u"company");
    job.seniorityLevel = r.lenient<QString>(u"seniorityLevel");
    job.salaryMin = r.lenient<double>(u"salaryMin");
    job.salaryMax = r.lenient<double>(u"salaryMax");
    job.salaryCurrency = r.lenient<QString>(u"salaryCurrency");
    job.salaryPeriod = r.lenient<QString>(u"salaryPeriod");
    job.structuredSkills = r.lenient<QStringList>(u"structuredSkills");
    job.structuredPreferredSkills = r.lenient<QStringList>(u"structuredPreferredSkills");
    job.structuredBenefits = r.lenient<QStringList>(u"structuredBenefits");
    job.structuredTools = r.lenient<QStringList>(u"structuredTools");
    job.structuredSponsorshipInfo = r.lenient<QString>(u"structuredSponsorshipInfo");
    if (auto recommendations = r.lenient<QJsonArray>(u"recommendations"))
        job.recommendations = Json::decodeLenientList<JobRecommendationPayload>(*recommendations);
    job.quickWins = r.lenient<QStringList>(u"quickWins");
    return job;
}

void APIJobDetail::decodeDescriptionMetadata(Json::ObjectReader &reader)
{
    description = reader.lenient<QString>(u"description");
    descriptionHtml = reader.lenient<QString>(u"descriptionHtml");
    descriptionProvenance = reader.lenient<QString>(u"descriptionProvenance");
    descriptionRevisionCapturedAt = reader.lenient<QString>(u"descriptionRevisionCapturedAt");
    descriptionIsCurrentListingFallback = reader.lenient<bool>(u"descriptionIsCurrentListingFallback").value_or(false);
}
