/*
 * Counts the running detail reads per client and job, so that a warm-up can pass over a job
 * already being fetched. A Claim holds the count up while it lives.
 */
#include "state/JobDetailReads.h"

#include "jobs/JobEndpoints.h"
#include "net/APIClient.h"

#include <QHash>

#include <memory>

namespace {

// How many reads of each job's detail are on their way.
struct DetailsOnTheirWay
{
    QHash<qint64, int> reads;
};

} // namespace

JobDetailReads::Claim::Claim(APIClient &api, qint64 jobId)
    : m_api(&api)
    , m_jobId(jobId)
{
    ++api.attachment<DetailsOnTheirWay>().reads[jobId];
}

JobDetailReads::Claim::~Claim()
{
    if (!m_api)
        return;
    QHash<qint64, int> &reads = m_api->attachment<DetailsOnTheirWay>().reads;
    const auto held = reads.find(m_jobId);
    // Two claims on one job count 2, 1, 0. At 0 the entry must go, because isReading looks only
    // for the key.
    if (held != reads.end() && --held.value() <= 0)
        reads.erase(held);
}

bool JobDetailReads::isReading(APIClient &api, qint64 jobId)
{
    return api.attachment<DetailsOnTheirWay>().reads.contains(jobId);
}

QCoro::Task<> JobDetailReads::warm(APIClient &api, QList<qint64> ids, int limit)
{
    QPointer<APIClient> client(&api);
    return JobEndpoints::prefetchJobDetails(api, std::move(ids), limit, [client](qint64 id) -> std::shared_ptr<void> {
        // A null result passes over the job; otherwise the returned pointer keeps the Claim alive.
        if (!client || isReading(*client, id))
            return nullptr;
        return std::make_shared<Claim>(*client, id);
    });
}
