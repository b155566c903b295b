#pragma once

#include "jobs/JobSharingLink.h"
#include "net/APIClient.h"

// Job share links: their own session without cookies, cache or redirects, and a reply limit.
namespace JobSharingEndpoints {

bool jobSharingEnabled();
bool jobSharingEnabled(const QString &baseURL);
// Whether share links can be made through this client: its base address is the service's own,
// or a test endpoint stands in for it.
bool jobSharingAvailable(APIClient &api);
QCoro::Task<Result<JobSharingLink, APIError>> createJobShareLink(APIClient &api, qint64 jobId, QString operationKey);
// Points share links at a loopback server whose origin is the client's base URL.
void setJobSharingEndpointForTesting(APIClient &api, const QUrl &endpoint);

} // namespace JobSharingEndpoints
