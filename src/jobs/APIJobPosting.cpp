/*
 * Decodes one listing card: the shared fields first, which reject a card without an id, then the
 * card's own fields, all lenient.
 */
#include "jobs/APIJobPosting.h"

#include "net/APIResponses.h"
#include "core/HtmlEntities.h"

std::optional<APIJobPosting> APIJobPosting::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    APIJobPosting job;
    if (!job.decodeSharedFields(r))
        return std::nullopt;

    // A plain string, so a missing id and an empty one look alike here; the detail record keeps
    // them apart.
    job.externalId = r.lenient<QString>(u"externalId").value_or(QString());
    job.companyName =
        decodePelloraHTMLEntities(r.lenient<QString>(u"companyName").value_or(QStringLiteral("Unknown company")));
    // Zero stands for a company id that was not sent.
    job.companyId = r.lenient<qint64>(u"companyId").value_or(0);
    job.companyDomain = r.lenient<QString>(u"companyDomain");
    job.companyLogoUrl = r.lenient<QString>(u"companyLogoUrl");
    job.jobUrl = r.lenient<QString>(u"jobUrl").value_or(QString());
    job.isPmRole = r.lenient<bool>(u"isPM");
    job.isNew = r.lenient<bool>(u"isNew");
    job.autoApplySupported = r.lenient<bool>(u"autoApplySupported");
    job.salaryRange = r.lenient<SalaryRange>(u"salaryRange");
    return job;
}
