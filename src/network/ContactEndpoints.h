#pragma once

#include "core/Cancellation.h"
#include "net/APIClient.h"
#include "network/ConnectionsResponse.h"
#include "network/HiringManagerResponse.h"
#include "network/OutreachResponse.h"
#include "network/ReferralDraftResponse.h"

#include <optional>

// The people the user knows at a job's company and the job's hiring manager, and the two
// generated messages (an outreach message from a template, a referral draft). All go
// through the client's one request road; replies come back as decoded, "success" false
// included. `cancel` aborts the request.
namespace ContactEndpoints {

// "/api/roleseek/jobs/<id>/connections" with, in this order, "jobTitle" (a non-empty
// title), "search" (a non-empty search, sent as given: callers trim), "page" (2 and
// beyond) and "perPage" (whenever given), each value percent-encoded.
QString connectionsEndpoint(qint64 jobId, const std::optional<QString> &jobTitle, const QString &search, qint64 page,
                            std::optional<qint64> perPage);

// The first page of a job without a search, asked with a title, is served from the client's
// cache for five minutes (keyed by the job id alone, so another title or page size within
// that time gets the same page); any other call goes to the server. Only a reply that says
// "success" true is kept.
QCoro::Task<Result<ConnectionsResponse, APIError>> getConnectionsAtCompany(
    APIClient &api, qint64 jobId, std::optional<QString> jobTitle, QString search = {}, qint64 page = 1,
    std::optional<qint64> perPage = std::nullopt, CancellationToken cancel = CancellationToken::none());

QCoro::Task<Result<HiringManagerResponse, APIError>> getHiringManager(
    APIClient &api, qint64 jobId, CancellationToken cancel = CancellationToken::none());

// POST "/api/roleseek/outreach/generate". The template travels as "template"; the contact's
// title and profile address only when given (an empty one is sent).
QCoro::Task<Result<OutreachResponse, APIError>> generateOutreach(
    APIClient &api, qint64 jobId, QString contactName, std::optional<QString> contactTitle, QString companyName,
    QString jobTitle, QString templateType, std::optional<QString> contactLinkedinUrl);

// POST "/api/roleseek/jobs/<id>/referral-draft" with "contactId", "sourceTable" and, when
// given, "templateOverride".
QCoro::Task<Result<ReferralDraftResponse, APIError>> generateReferralDraft(
    APIClient &api, qint64 jobId, qint64 contactId, QString sourceTable, std::optional<QString> templateOverride);

} // namespace ContactEndpoints
