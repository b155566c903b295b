/*
 * Builds the paths and JSON bodies of the job outreach calls and posts them through `postJson`,
 * with the reply type named as its template argument. The four actions on one person of a plan go
 * through `paidAction`, so they share a path shape, a session and the spending flag. Ensuring a
 * person and sending limit feedback post directly, with bodies of their own.
 */
#include "network/OutreachActionEndpoints.h"

#include "core/UrlBuilder.h"
#include "network/JsonPost.h"

namespace OutreachActionEndpoints {

namespace {

QString segment(qint64 id) { return QString::fromLatin1(UrlBuilder::encodeSegment(QString::number(id))); }

// A plain function that returns the task of `postJson`, not a coroutine: the path is built from
// the `action` view before it returns, so the view's text need not outlive the call. Turning it
// into a coroutine that waits first would break that for a view of temporary text.
template<typename T>
QCoro::Task<Result<T, APIError>> paidAction(APIClient &api, qint64 planId, qint64 personId, QStringView action,
                                            QJsonObject body, CancellationToken cancel)
{
    // The connection-action session's longer time-outs leave the service time to research.
    return postJson<T>(api, personActionPath(planId, personId, action), std::move(body), api.connectionActionSession(),
                       std::move(cancel));
}

// The key is written for false as well, so the service gets an explicit no and not a missing
// field.
QJsonObject spendBody(bool confirmSpend) { return QJsonObject{{QStringLiteral("confirmSpendCredits"), confirmSpend}}; }

} // namespace

// Plan 7, person 42 and "draft" give "/api/job-outreach/7/people/42/draft". The ids pass through
// the segment encoder but `action` goes in as it is, so it must already be fit for a path.
QString personActionPath(qint64 planId, qint64 personId, QStringView action)
{
    return QStringLiteral("/api/job-outreach/") + segment(planId) + QStringLiteral("/people/") + segment(personId)
           + u'/' + action.toString();
}

QCoro::Task<Result<EnsureConnectionPersonResponse, APIError>> ensureConnectionOutreachPerson(
    APIClient &api, qint64 jobId, QString sourceTable, qint64 sourceId, CancellationToken cancel)
{
    const QString path = QStringLiteral("/api/job-outreach/jobs/") + segment(jobId) + QStringLiteral("/people/ensure");
    // Both parts are needed to name a contact, since the same id can occur in different stores.
    QJsonObject body{{QStringLiteral("sourceTable"), sourceTable}, {QStringLiteral("sourceId"), sourceId}};
    return postJson<EnsureConnectionPersonResponse>(api, path, std::move(body), nullptr, std::move(cancel));
}

QCoro::Task<Result<ConnectionInfoResponse, APIError>> getConnectionInfo(APIClient &api, qint64 planId,
                                                                        qint64 personId, bool confirmSpend,
                                                                        CancellationToken cancel)
{
    return paidAction<ConnectionInfoResponse>(api, planId, personId, u"info", spendBody(confirmSpend),
                                              std::move(cancel));
}

QCoro::Task<Result<ConnectionAlumniResponse, APIError>> checkConnectionBerkeleyHaasAlumni(
    APIClient &api, qint64 planId, qint64 personId, bool confirmSpend, CancellationToken cancel)
{
    return paidAction<ConnectionAlumniResponse>(api, planId, personId, u"alumni-check", spendBody(confirmSpend),
                                                std::move(cancel));
}

QCoro::Task<Result<ConnectionFindEmailResponse, APIError>> findConnectionEmail(APIClient &api, qint64 planId,
                                                                               qint64 personId, bool confirmSpend,
                                                                               CancellationToken cancel)
{
    return paidAction<ConnectionFindEmailResponse>(api, planId, personId, u"find-email", spendBody(confirmSpend),
                                                   std::move(cancel));
}

QCoro::Task<Result<ConnectionDraftResponse, APIError>> draftConnectionOutreach(APIClient &api, qint64 planId,
                                                                               qint64 personId,
                                                                               bool allowLimitedProfile,
                                                                               bool confirmSpend,
                                                                               CancellationToken cancel)
{
    QJsonObject body = spendBody(confirmSpend);
    // Kept apart from the spending flag in the same body: accepting a limited profile does not
    // confirm spending, nor the other way round.
    body.insert(QStringLiteral("allowLimitedProfile"), allowLimitedProfile);
    return paidAction<ConnectionDraftResponse>(api, planId, personId, u"draft", std::move(body), std::move(cancel));
}

QCoro::Task<Result<ConnectionActionLimitFeedbackResponse, APIError>> submitConnectionActionLimitFeedback(
    APIClient &api, QString actionType, qint64 rating, std::optional<QString> feedback)
{
    QJsonObject body{{QStringLiteral("actionType"), actionType}, {QStringLiteral("rating"), rating}};
    // Missing feedback leaves the key out; a given but empty text is still sent.
    if (feedback)
        body.insert(QStringLiteral("feedback"), *feedback);
    // Uses the same session as the paid actions, but carries no spending flag and passes no
    // cancellation token, so callers have no token to stop it with.
    return postJson<ConnectionActionLimitFeedbackResponse>(api, QStringLiteral("/api/job-outreach/connection-actions/limit-feedback"),
                                                           std::move(body), api.connectionActionSession());
}

} // namespace OutreachActionEndpoints
