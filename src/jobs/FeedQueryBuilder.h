#pragma once

#include "jobs/JobStatusFilter.h"
#include "jobs/SponsorshipFilterMode.h"
#include "net/APIError.h"
#include "jobs/CompanyDiscoveryFilters.h"
#include "jobs/JobFeedFilters.h"
#include "core/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

// Turns feed, count and company filters into query items ("name=value", joined with "&"
// by the caller) and into the keys the client caches replies under. Pure functions.
//
// Every value is percent-encoded and checked against its vocabulary, so nothing read from
// preferences or a server reply can add a parameter or change the path; comma lists keep
// their commas literal, as the server splits on them.
namespace FeedQueryBuilder {

// A percent-encoded query value.
QString encodedValue(const QString &value);
// Each item encoded, joined with a literal ",".
QString encodedList(const QStringList &values);
// Split at ",", trimmed, lower-cased, empties and repeats dropped, sorted; "" for none.
QString normalizeCommaList(const std::optional<QString> &list);
// The trimmed search text, encoded; nothing when blank.
std::optional<QString> encodedSearch(const std::optional<QString> &search);

// The mode for status "new", else All.
SponsorshipFilterMode effectiveSponsorship(SponsorshipFilterMode mode, const std::optional<QString> &status);
QStringList sponsorshipQueryItems(SponsorshipFilterMode mode, const std::optional<QString> &status);
// None for no list; "jobFunction=" (all roles) when the canonical list is empty.
QStringList roleFilterQueryItems(const std::optional<QStringList> &jobFunctions);

QStringList jobsQueryItems(const JobFeedFilters &filters);
// "/api/roleseek/jobs/count?..."; InvalidResponse for the All folder, which has no count.
Result<QString, APIError> jobsCountEndpoint(JobStatusFilter status, JobFeedFilters filters);
QStringList companyDiscoveryQueryItems(const CompanyDiscoveryFilters &filters);

QString jobsFeedCacheKey(const JobFeedFilters &filters);
// Note the order: location, modality, region.
QString companiesCountCacheKey(const std::optional<QString> &locationFilter, const std::optional<QString> &jobModality,
                               const std::optional<QString> &region, const std::optional<QString> &workArrangements,
                               const std::optional<QString> &usState, const std::optional<QString> &caProvinces);
// The count key followed by "|il:" and the sorted internship levels.
QString companiesListCacheKey(const CompanyDiscoveryFilters &filters);

} // namespace FeedQueryBuilder
