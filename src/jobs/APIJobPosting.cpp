#include "jobs/APIJobPosting.h"

#include "net/APIResponses.h"
#include "core/HtmlEntities.h"

std::optional<APIJobPosting> APIJobPosting::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    APIJobPosting job;
    job.id = r.required<qint64>(u"id");
    if (!r.ok())
        return std::nullopt;

    job.externalId = r.lenient<QString>(u"externalId").value_or(QString());
    job.title = decodePelloraHTMLEntities(r.lenient<QString>(u"title").value_or(QStringLiteral("Untitled role")));
    job.companyName =
        decodePelloraHTMLEntities(r.lenient<QString>(u"companyName").value_or(QStringLiteral("Unknown company")));
    job.companyId = r.lenient<qint64>(u"companyId").value_or(0);
    job.companyDomain = r.lenient<QString>(u"companyDomain");
    job.companyLogoUrl = r.lenient<QString>(u"companyLogoUrl");
    if (auto location = r.lenient<QString>(u"location"))
        job.location = decodePelloraHTMLEntities(*location);
    job.jobUrl = r.lenient<QString>(u"jobUrl").value_or(QString());
    job.atsSource = r.lenient<QString>(u"atsSource");
    job.postedAt = r.lenient<QString>(u"postedAt");
    job.firstSeenAt = r.lenient<QString>(u"firstSeenAt");
    job.originalPostedAt = r.lenient<QString>(u"originalPostedAt");
    job.repostedAt = r.lenient<QString>(u"repostedAt");
    job.displayDate = r.lenient<QString>(u"displayDate");
    job.displayDateKind = r.lenient<QString>(u"displayDateKind");
    job.sourceDateMeta = r.lenient<APISourceDateMetaBundle>(u"sourceDateMeta");
    job.sourceReference = r.lenient<APISourceReference>(u"sourceReference");
    job.jobFunction = r.lenient<QString>(u"jobFunction");
    job.isPmRole = r.lenient<bool>(u"isPM");
    job.isStrategyOpsRole = r.lenient<bool>(u"isStrategyOps");
    job.isPartnershipRole = r.lenient<bool>(u"isPartnership");
    job.isNew = r.lenient<bool>(u"isNew");
    job.sponsorshipStatus = r.lenient<QString>(u"sponsorshipStatus");
    job.sponsorshipEvidence = r.lenient<QString>(u"sponsorshipEvidence");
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
    job.autoApplySupported = r.lenient<bool>(u"autoApplySupported");
    job.sponsorshipClassifier = r.lenient<QString>(u"sponsorshipClassifier");
    job.salaryRange = r.lenient<SalaryRange>(u"salaryRange");
    job.company = r.lenient<APIJobDetailCompany>(u"company");
    job.seniorityLevel = r.lenient<QString>(u"seniorityLevel");
    return job;
}
