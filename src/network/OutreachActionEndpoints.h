#pragma once

#include "core/Cancellation.h"
#include "net/APIClient.h"
#include "network/ConnectionActionLimitFeedbackResponse.h"
#include "network/ConnectionAlumniResponse.h"
#include "network/ConnectionDraftResponse.h"
#include "network/ConnectionFindEmailResponse.h"
#include "network/ConnectionInfoResponse.h"
#include "network/EnsureConnectionPersonResponse.h"

#include <optional>

// The per-contact outreach actions. The ensure call prepares the outreach person of a job
// and a contact; the four paid actions (brief, alumni check, e-mail lookup, draft) name
// that person by its plan and person ids and travel on the client's connection-action
// session; a rating of the actions answers a refusal for the monthly allowance. Each is
// one POST through the client's request road, sent once (a retry is a new request with a
// new id). A refusal for the allowance fails as APIError's monthly-limit case; a reply
// with "success" false comes back as decoded. `cancel` aborts the request.
namespace OutreachActionEndpoints {

// "/api/job-outreach/<plan>/people/<person>/" followed by `action` ("info", "alumni-check",
// "find-email", "draft").
QString personActionPath(qint64 planId, qint64 personId, QStringView action);

// POST "/api/job-outreach/jobs/<job>/people/ensure" with exactly "sourceTable" and
// "sourceId" (a number), on the main session.
QCoro::Task<Result<EnsureConnectionPersonResponse, APIError>> ensureConnectionOutreachPerson(
    APIClient &api, qint64 jobId, QString sourceTable, qint64 sourceId,
    CancellationToken cancel = CancellationToken::none());

// Bodies: exactly "confirmSpendCredits" (and "allowLimitedProfile" for the draft).
QCoro::Task<Result<ConnectionInfoResponse, APIError>> getConnectionInfo(
    APIClient &api, qint64 planId, qint64 personId, bool confirmSpend = true,
    CancellationToken cancel = CancellationToken::none());
QCoro::Task<Result<ConnectionAlumniResponse, APIError>> checkConnectionBerkeleyHaasAlumni(
    APIClient &api, qint64 planId, qint64 personId, bool confirmSpend = true,
    CancellationToken cancel = CancellationToken::none());
QCoro::Task<Result<ConnectionFindEmailResponse, APIError>> findConnectionEmail(
    APIClient &api, qint64 planId, qint64 personId, bool confirmSpend = true,
    CancellationToken cancel = CancellationToken::none());
QCoro::Task<Result<ConnectionDraftResponse, APIError>> draftConnectionOutreach(
    APIClient &api, qint64 planId, qint64 personId, bool allowLimitedProfile, bool confirmSpend = true,
    CancellationToken cancel = CancellationToken::none());

// POST "/api/job-outreach/connection-actions/limit-feedback" with "actionType", "rating"
// and, when given (even empty), "feedback", all as given: the caller trims and bounds.
QCoro::Task<Result<ConnectionActionLimitFeedbackResponse, APIError>> submitConnectionActionLimitFeedback(
    APIClient &api, QString actionType, qint64 rating, std::optional<QString> feedback);

} // namespace OutreachActionEndpoints
