/*
 * Sends the resume requests through the caller's APIClient and shapes their replies. Plain JSON
 * calls go through request(), deletions through deletion(), which adds the cache clearing, and
 * file downloads through download(), which sets the size limit. The upload builds its own request,
 * since it carries a body and a progress callback. Code that needs the client again after a
 * co_await holds it in a QPointer, because the client may be destroyed during the wait.
 */
#include "resumes/ResumeEndpoints.h"

#include "resumes/ContentDispositionFileName.h"

#include <QPointer>

namespace ResumeEndpoints {

namespace {

const QString currentResume = QStringLiteral("/api/roleseek/resume");
const QString currentResumeFile = QStringLiteral("/api/roleseek/resume/file");

// Common start of the per-resume paths: id 7 gives "/api/roleseek/resumes/7", to which callers add
// "/file" or "/default".
QString storedResume(qint64 id) { return QStringLiteral("/api/roleseek/resumes/") + QString::number(id); }

// The strings and the token are taken by value so that the coroutine frame owns them; a reference
// to a caller's temporary could dangle once the coroutine suspends.
template<typename T>
QCoro::Task<Result<T, APIError>> request(APIClient &api, QString endpoint, QString method,
                                         std::optional<CancellationToken> cancel = std::nullopt)
{
    APIClient::RequestOptions options;
    options.method = std::move(method);
    options.cancel = std::move(cancel);
    auto call = api.makeRequest<T>(std::move(endpoint), std::move(options));
    co_return co_await call;
}

// A deletion's reply, after which the counts and lists the resume scored are stale.
QCoro::Task<Result<BasicResponse, APIError>> deletion(APIClient &api, QString endpoint,
                                                      std::optional<CancellationToken> cancel = std::nullopt)
{
    QPointer<APIClient> self(&api);
    auto call = request<BasicResponse>(api, std::move(endpoint), QStringLiteral("DELETE"), std::move(cancel));
    auto reply = co_await call;
    if (self && reply.ok())
        self->invalidateCountsCache();
    // The reply is passed on unchanged even if the client is gone; only the cache step depends on
    // it.
    co_return reply;
}

QCoro::Task<Result<APIClient::DataResponse, APIError>> download(APIClient &api, QString endpoint)
{
    APIClient::DataRequestOptions options;
    // 33,554,432 bytes, more than three times the 10 MiB that ResumeFileValidator accepts for an
    // upload.
    options.maxResponseBytes = maxDownloadBytes;
    auto call = api.makeDataRequest(std::move(endpoint), std::move(options));
    co_return co_await call;
}

} // namespace

// Base64 is pure ASCII, so the Latin-1 conversion loses nothing. Every 3 bytes become 4
// characters, with the last group padded: a file of 10,485,760 bytes gives 13,981,016 characters.
QString encodeFile(const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); }

QJsonObject makeResumeUploadBody(const QString &fileName, const QString &fileType, const QString &fileDataBase64,
                                 const std::optional<QString> &label)
{
    QJsonObject body{{QStringLiteral("fileName"), fileName},
                     {QStringLiteral("fileType"), fileType},
                     {QStringLiteral("fileData"), fileDataBase64}};
    if (label)
        body.insert(QStringLiteral("label"), *label);
    return body;
}

QCoro::Task<Result<ResumeUploadResponse, APIError>> uploadResume(APIClient &api, QString fileName, QString fileType,
                                                                 QString fileDataBase64, std::optional<QString> label,
                                                                 UploadProgress progress)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = makeResumeUploadBody(fileName, fileType, fileDataBase64, label);
    options.uploadProgress = std::move(progress);
    // An upload takes long enough for the user to sign out meanwhile (the screen is still
    // fading out when the answer lands). The answer then belongs to a sign-in that is gone:
    // nothing may start scoring or reload the library on it.
    QPointer<APIClient> self(&api);
    // Taken before the request is made: read after the wait, it would already be the new sign-in's
    // generation and the check below would pass.
    const APIClient::Generation generation = api.currentGeneration();
    auto call = api.makeRequest<ResumeUploadResponse>(currentResume, std::move(options));
    auto reply = co_await call;
    if (!self)
        co_return APIError::stale();
    // The new resume is scored against every job: counts and lists read before it are stale.
    if (reply.ok())
        self->invalidateCountsCache();
    // Runs after the clearing, so the cached counts are dropped even when the answer is then
    // reported as stale. An error reply skips this check and is returned as it is.
    if (reply.ok() && !self->isCurrent(generation))
        co_return APIError::stale();
    co_return reply;
}

QCoro::Task<Result<ResumeSummaryResponse, APIError>> getResumeSummary(APIClient &api)
{
    // No coroutine of its own: the caller gets the task of request() and awaits that.
    return request<ResumeSummaryResponse>(api, currentResume, QStringLiteral("GET"));
}

QCoro::Task<Result<QByteArray, APIError>> downloadResumeFile(APIClient &api)
{
    auto call = download(api, currentResumeFile);
    auto reply = co_await call;
    if (!reply.ok())
        co_return reply.error();
    // The body is moved out because the reply is not used again; the headers, and with them the
    // offered name, are dropped.
    co_return std::move(reply).value().body;
}

QCoro::Task<Result<ResumeFile, APIError>> downloadResumeFileWithFilename(APIClient &api)
{
    return downloadResumeFileAt(api, currentResumeFile);
}

QCoro::Task<Result<ResumeFile, APIError>> downloadResumeFileWithFilename(APIClient &api, qint64 id)
{
    return downloadResumeFileAt(api, storedResume(id) + QStringLiteral("/file"));
}

QCoro::Task<Result<ResumeFile, APIError>> downloadResumeFileAt(APIClient &api, QString endpoint)
{
    auto call = download(api, std::move(endpoint));
    auto reply = co_await call;
    if (!reply.ok())
        co_return reply.error();
    // Refers into `reply`, which must stay alive until the ResumeFile is built from it.
    const APIClient::DataResponse &response = reply.value();
    co_return ResumeFile{response.body, ContentDispositionFileName::fromHeader(response.header("Content-Disposition"))};
}

QCoro::Task<Result<BasicResponse, APIError>> deleteResume(APIClient &api) { return deletion(api, currentResume); }

QCoro::Task<Result<ResumeInsightsResponse, APIError>> getResumeInsights(APIClient &api)
{
    return request<ResumeInsightsResponse>(api, QStringLiteral("/api/roleseek/resume/insights"), QStringLiteral("GET"));
}

QCoro::Task<Result<ResumesResponse, APIError>> getResumes(APIClient &api)
{
    return request<ResumesResponse>(api, QStringLiteral("/api/roleseek/resumes"), QStringLiteral("GET"));
}

QCoro::Task<Result<BasicResponse, APIError>> setDefaultResume(APIClient &api, qint64 id)
{
    return request<BasicResponse>(api, storedResume(id) + QStringLiteral("/default"), QStringLiteral("PUT"));
}

QCoro::Task<Result<BasicResponse, APIError>> deleteResumeById(APIClient &api, qint64 id,
                                                              std::optional<CancellationToken> cancel)
{
    // The token travels through deletion() and request() into the client's options; deleteResume
    // passes none.
    return deletion(api, storedResume(id), std::move(cancel));
}

} // namespace ResumeEndpoints
