#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>

class APIClient;

// The job details on their way from the server, per client: the reads ahead into its cache
// (the browsing warm-up at sign-in, a folder's first rows, the row after the open one) and the
// detail's own read of the job it opens. Reads ahead run side by side at sign-in; each passes
// over a job another read is already fetching, whose answer lands in the same cache.
class JobDetailReads
{
public:
    // Marks a read of a job's detail as on its way for as long as it lives.
    class Claim
    {
    public:
        Claim(APIClient &api, qint64 jobId);
        ~Claim();
        Claim(const Claim &) = delete;
        Claim &operator=(const Claim &) = delete;

    private:
        QPointer<APIClient> m_api;
        qint64 m_jobId;
    };

    // Whether a read of this job's detail is on its way.
    static bool isReading(APIClient &api, qint64 jobId);
    // Reads the details of the first `limit` of `ids` into the client's cache, one at a time in
    // order, passing over those cached fresh or on their way; failures are dropped.
    static QCoro::Task<> warm(APIClient &api, QList<qint64> ids, int limit);
};
