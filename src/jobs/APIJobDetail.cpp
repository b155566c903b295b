/*
 * Builds a full job record from one JSON object through a single reader. The shared fields are
 * decoded first because they hold the one check that can reject the record; the detail-only fields
 * after it are lenient and at worst stay absent or at their default. The description and the
 * analysis are split into two helpers, which fill the same job from the same reader.
 */
#include "jobs/APIJobDetail.h"

#include "net/APIResponses.h"

std::optional<APIJobDetail> APIJobDetail::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    APIJobDetail job;
    if (!job.decodeSharedFields(r))
        return std::nullopt;

    job.externalId = r.lenient<QString>(u"externalId");
    job.jobUrl = r.lenient<QString>(u"jobUrl");
    job.isPm = r.lenient<bool>(u"isPm");
    job.decodeDescriptionMetadata(r);
    job.salaryMin = r.lenient<double>(u"salaryMin");
    job.salaryMax = r.lenient<double>(u"salaryMax");
    job.salaryCurrency = r.lenient<QString>(u"salaryCurrency");
    job.salaryPeriod = r.lenient<QString>(u"salaryPeriod");
    job.decodeStructuredAnalysis(r);
    return job;
}

void APIJobDetail::decodeDescriptionMetadata(Json::ObjectReader &reader)
{
    description = reader.lenient<QString>(u"description");
    descriptionHtml = reader.lenient<QString>(u"descriptionHtml");
    descriptionProvenance = reader.lenient<QString>(u"descriptionProvenance");
    descriptionRevisionCapturedAt = reader.lenient<QString>(u"descriptionRevisionCapturedAt");
    // A flag that is not sent counts as false, so this one is a plain bool while its neighbours
    // keep "not sent" apart from a value.
    descriptionIsCurrentListingFallback = reader.lenient<bool>(u"descriptionIsCurrentListingFallback").value_or(false);
}

void APIJobDetail::decodeStructuredAnalysis(Json::ObjectReader &reader)
{
    structuredSkills = reader.lenient<QStringList>(u"structuredSkills");
    structuredPreferredSkills = reader.lenient<QStringList>(u"structuredPreferredSkills");
    structuredBenefits = reader.lenient<QStringList>(u"structuredBenefits");
    structuredTools = reader.lenient<QStringList>(u"structuredTools");
    structuredSponsorshipInfo = reader.lenient<QString>(u"structuredSponsorshipInfo");
    // Read in two steps, the array and then its elements. Without an array the field stays
    // nullopt, which is distinct from a list that was sent empty.
    if (auto list = reader.lenient<QJsonArray>(u"recommendations"))
        recommendations = Json::decodeLenientList<JobRecommendationPayload>(*list);
    quickWins = reader.lenient<QStringList>(u"quickWins");
}
