#pragma once

#include "net/APIClient.h"
#include "net/BasicResponse.h"
#include "resumes/ResumeFile.h"
#include "resumes/ResumeInsightsResponse.h"
#include "resumes/ResumeSummaryResponse.h"
#include "resumes/ResumeUploadResponse.h"
#include "resumes/ResumesResponse.h"

#include <functional>

// The resume endpoints: the current resume ("/api/roleseek/resume": upload, summary,
// file, analysis, deletion) and the library of stored resumes ("/api/roleseek/resumes").
// Replies come back as decoded; a reply with "success" false is the caller's to read.
// The deletions clear the client's counts and lists after any decoded reply, since the
// server may have removed the resume's scores even when it reports a failure.
namespace ResumeEndpoints {

// Downloads are held in memory only; a larger answer is cut off and fails.
constexpr qint64 maxDownloadBytes = 32 * 1024 * 1024;

// How much of an upload has gone out: bytes sent and bytes in all.
using UploadProgress = std::function<void(qint64, qint64)>;

// The file's bytes as the upload carries them: standard Base64 on one line.
QString encodeFile(const QByteArray &bytes);
// "fileName", "fileType", "fileData" as given, and "label" only when one is given (an
// empty label is sent as "").
QJsonObject makeResumeUploadBody(const QString &fileName, const QString &fileType, const QString &fileDataBase64,
                                 const std::optional<QString> &label);

// The file travels as Base64 inside one JSON body on the main session; `progress` hears
// how much of it has been sent.
QCoro::Task<Result<ResumeUploadResponse, APIError>> uploadResume(APIClient &api, QString fileName, QString fileType,
                                                                 QString fileDataBase64, std::optional<QString> label,
                                                                 UploadProgress progress = {});
QCoro::Task<Result<ResumeSummaryResponse, APIError>> getResumeSummary(APIClient &api);
// The current resume's bytes.
QCoro::Task<Result<QByteArray, APIError>> downloadResumeFile(APIClient &api);
// The current resume, or the stored resume `id`, with the name its download offers.
QCoro::Task<Result<ResumeFile, APIError>> downloadResumeFileWithFilename(APIClient &api);
QCoro::Task<Result<ResumeFile, APIError>> downloadResumeFileWithFilename(APIClient &api, qint64 id);
// The worker of both: a GET of `endpoint` whose name comes from "Content-Disposition".
QCoro::Task<Result<ResumeFile, APIError>> downloadResumeFileAt(APIClient &api, QString endpoint);
QCoro::Task<Result<BasicResponse, APIError>> deleteResume(APIClient &api);
QCoro::Task<Result<ResumeInsightsResponse, APIError>> getResumeInsights(APIClient &api);
QCoro::Task<Result<ResumesResponse, APIError>> getResumes(APIClient &api);
QCoro::Task<Result<BasicResponse, APIError>> setDefaultResume(APIClient &api, qint64 id);
// `cancel` aborts the wait for the answer; a server that already has the request may still
// delete the resume.
QCoro::Task<Result<BasicResponse, APIError>> deleteResumeById(APIClient &api, qint64 id,
                                                              std::optional<CancellationToken> cancel = std::nullopt);

} // namespace ResumeEndpoints
