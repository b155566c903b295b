#include "state/JobDetailReads.h"

#include "jobs/JobEndpoints.h"
#include "net/APIClient.h"

#include <QHash>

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
    if (held != reads.end() && --held.value() <= 0)
        reads.erase(held);
}

bool JobDetailReads::isReading(APIClient &api, qint64 jobId)
{
    return api.attachment<DetailsOnTheirWay>().reads.contains(jobId);
}

QCoro::Task<> JobDetailReads::warm(APIClient &api, QList<qint64> ids, int limit)
{
    QPointer<APIClient> self(&api);
    if (limit <= 0)
        co_return;
    for (const qint64 id : ids.mid(0, limit)) {
        if (!self)
            co_return;
        if (isReading(*self, id) || JobEndpoints::cachedJobDetailForDisplay(*self, id))
            continue;
        const Claim claim(*self, id);
        auto read = JobEndpoints::getJob(*self, id);
        co_await read;
    }
}
