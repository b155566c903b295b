#pragma once

#include "core/Result.h"
#include "jobs/JobFeedFilters.h"
#include "jobs/JobsResponse.h"
#include "net/APIError.h"

#include <QCoroTask>

class APIClient;

// A feed page asked for before the list that shows it exists (the first page, as a signed-in
// start chooses the main shell), held per client for that list's first load. The load takes
// it when it asks exactly the same query in the same session, with no feed cache cleared
// since (a triage, a sign-out) and, once it has landed, for as long as a cached page stays
// fresh: one request goes out where there would be two. Whatever is held is let go by the
// first load that asks, matching or not, so no later load meets an old answer, and a failed
// read is that load's own failure, never sent again by itself. Main thread only.
class JobFeedReadAhead
{
public:
    using Answer = Result<JobsResponse, APIError>;

    // Sends the read, unless one for the same query is held already.
    static void start(APIClient &api, const JobFeedFilters &filters);
    // A full load's page: the held read's answer when it is for `filters`, else a read of its own.
    static QCoro::Task<Answer> getJobs(APIClient &api, JobFeedFilters filters);
    // A read is held: on its way or landed, and not yet taken.
    static bool isHeld(APIClient &api);
};
