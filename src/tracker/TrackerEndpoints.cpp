/*
 * Builds the tracker's request paths and bodies, awaits them on the shared client and hands each
 * result back unchanged, errors included. Calls that change data also pass their reply through
 * afterMutation, so later cached reads do not show the old state. The two getCached functions go
 * through throughCache, which keeps one answer per slot of TrackerCaches inside the client's cache
 * storage. Code that touches the client after an await does so through a QPointer, since the
 * client may be destroyed while the reply is pending.
 */
#include "tracker/TrackerEndpoints.h"

#include "core/UrlBuilder.h"
#include "jobs/JobEndpoints.h"
#include "tracker/TrackerCaches.h"

#include <QPointer>

#include <type_traits>

namespace TrackerEndpoints {

namespace {

// Ends in a slash, so the parts appended to it must not start with one.
const QString trackerRoot = QStringLiteral("/api/roleseek/tracker/");

// Joins the parts of a path about one job: 42 and "timeline" give
// "/api/roleseek/tracker/jobs/42/timeline".
QString trackerJobPath(qint64 jobId, QStringView leaf)
{
    return trackerRoot + QStringLiteral("jobs/") + QString::number(jobId) + u'/' + leaf.toString();
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(UrlBuilder::encodeQueryComponent(value));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Trimmed; nothing when only blanks remain.
std::optional<QString> trimmedText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// Request options for a call that changes data. An empty object counts as no body and leaves
// options.body as it was, which is how the DELETE call goes out.
APIClient::RequestOptions sending(const QString &method, const QJsonObject &body = {})
{
    APIClient::RequestOptions options;
    options.method = method;
    if (!body.isEmpty())
        options.body = body;
    return options;
}

// After any decoded reply of a mutation: the counts and the tracker's own caches are stale.
template<typename T>
void afterMutation(const QPointer<APIClient> &api, const Result<T, APIError> &reply)
{
    // The pointer is null once the client is gone, and then there is no cache left to empty. A
    // failed request leaves the caches alone.
    if (api && reply.ok())
        api->invalidateCountsCache();
}

// A fresh answer from `slot`, else `fetch`'s, stored unless a mutation emptied the slot
// while it was asked for: an answer from before a mutation never refills it after.
template <typename Response>
QCoro::Task<Result<Response, APIError>> throughCache(APIClient &api, ResponseCache<int, Response> TrackerCaches::*slot,
                                                     std::type_identity_t<QCoro::Task<Result<Response, APIError>> (*)(APIClient &)> fetch)
{
    // Comes before the lookup, so that the slot is read in the state the reconciliation leaves
    // behind.
    api.reconcileCachedAuthWithSharedState();
    const double now = api.cacheNow();
    quint64 generation = 0;
    std::optional<Response> fresh;
    // The generation and the cached answer are read in one visit to the cache, before the request
    // starts. Read after the await, the generation would already include a mutation made
    // meanwhile, and the outdated reply would be stored as current.
    api.withCache([&](CacheStorage &cache) {
        auto &cached = cache.of<TrackerCaches>().*slot;
        generation = cached.generation();
        // Each slot holds a single answer, under the fixed key 0; the store below must use the
        // same key.
        fresh = cached.fresh(0, now);
    });
    if (fresh)
        co_return *fresh;
    // Taken before the await, because the reference alone cannot tell whether the client still
    // exists afterwards.
    QPointer<APIClient> self(&api);
    auto replyTask = fetch(api);
    auto reply = co_await replyTask;
    if (self && reply.ok()) {
        // The clock is read again, so the answer's age counts from its arrival and not from the
        // start of the request.
        const double storedAt = self->cacheNow();
        self->withCache([&](CacheStorage &cache) {
            (cache.of<TrackerCaches>().*slot).store(0, reply.value(), storedAt, generation);
        });
    }
    co_return reply;
}

} // namespace

// Parameters keep a fixed order, and both flags are sent even when false. A default query ends in
// "limit=50&offset=0", with no search part.
QString jobsQueryString(const JobsQuery &query)
{
    QStringList items{QStringLiteral("stage=") + TrackerStageFilters::apiValue(query.stage),
                      QStringLiteral("dueOnly=") + boolText(query.dueOnly),
                      QStringLiteral("staleOnly=") + boolText(query.staleOnly),
                      // Encoded, so an odd sort word can never add parameters of its own.
                      QStringLiteral("sort=") + encoded(query.sort)};
    // Trimming happens before encoding, so outer blanks are dropped while blanks inside the search
    // text are kept and encoded.
    if (const auto search = trimmedText(query.search))
        items.append(QStringLiteral("search=") + encoded(*search));
    items.append(QStringLiteral("limit=") + QString::number(query.limit));
    items.append(QStringLiteral("offset=") + QString::number(query.offset));
    return items.join(u'&');
}

QString timestampText(const QDateTime &instant)
{
    // The Z in the format is a quoted literal, not a computed zone, so the conversion to UTC must
    // come first: 15:05:09 at +01:00 becomes 14:05:09Z. Fractions of a second are cut off, and an
    // invalid date gives an empty string.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QCoro::Task<Result<TrackerSummaryResponse, APIError>> getTrackerSummary(APIClient &api)
{
    auto replyTask = api.makeRequest<TrackerSummaryResponse>(trackerRoot + QStringLiteral("summary"));
    auto reply = co_await replyTask;
    co_return reply;
}

// The query is taken by value so that the coroutine owns its copy and the caller's object may go
// away.
QCoro::Task<Result<TrackerJobsResponse, APIError>> getTrackerJobs(APIClient &api, JobsQuery query)
{
    auto replyTask = api.makeRequest<TrackerJobsResponse>(trackerRoot + QStringLiteral("jobs?") + jobsQueryString(query));
    auto reply = co_await replyTask;
    co_return reply;
}

QCoro::Task<Result<TrackerFocusResponse, APIError>> getTrackerFocus(APIClient &api, int limit)
{
    auto replyTask =
        api.makeRequest<TrackerFocusResponse>(trackerRoot + QStringLiteral("focus?limit=") + QString::number(limit));
    auto reply = co_await replyTask;
    co_return reply;
}

QCoro::Task<Result<TrackerTimelineResponse, APIError>> getTrackerTimeline(APIClient &api, qint64 jobId)
{
    auto replyTask = api.makeRequest<TrackerTimelineResponse>(trackerJobPath(jobId, u"timeline"));
    auto reply = co_await replyTask;
    co_return reply;
}

QCoro::Task<Result<TrackerJobDetailResponse, APIError>> getTrackerJobDetail(APIClient &api, qint64 jobId)
{
    auto replyTask = api.makeRequest<TrackerJobDetailResponse>(trackerJobPath(jobId, u"detail"));
    auto reply = co_await replyTask;
    co_return reply;
}

// Moves a job to another stage. The discard reason is sent trimmed, and is left out when absent or
// blank, whichever stage is chosen.
QCoro::Task<Result<TrackerMoveStageResponse, APIError>> moveTrackerStage(APIClient &api, qint64 jobId,
                                                                         TrackerStageFilter stage,
                                                                         std::optional<QString> discardReason)
{
    QPointer<APIClient> self(&api);
    QJsonObject body{{QStringLiteral("stage"), TrackerStageFilters::apiValue(stage)}};
    if (const auto reason = trimmedText(discardReason))
        body.insert(QStringLiteral("discardReason"), *reason);
    auto replyTask =
        api.makeRequest<TrackerMoveStageResponse>(trackerJobPath(jobId, u"stage"), sending(QStringLiteral("POST"), body));
    auto reply = co_await replyTask;
    // The job's own detail is dropped here because afterMutation is not told which job changed.
    // Both steps depend on a decoded reply and a living client.
    if (self && reply.ok())
        JobEndpoints::invalidateCachedJobDetail(*self, jobId);
    afterMutation(self, reply);
    co_return reply;
}

// The note text goes out exactly as given: unlike a discard reason or a reminder title, it is
// neither trimmed nor left out when blank.
QCoro::Task<Result<TrackerNoteResponse, APIError>> createTrackerNote(APIClient &api, qint64 jobId, QString noteText)
{
    QPointer<APIClient> self(&api);
    const QJsonObject body{{QStringLiteral("noteText"), noteText}};
    auto replyTask =
        api.makeRequest<TrackerNoteResponse>(trackerJobPath(jobId, u"note"), sending(QStringLiteral("POST"), body));
    auto reply = co_await replyTask;
    afterMutation(self, reply);
    co_return reply;
}

// Addressed by the note's own id, under "notes/", and not by the job it belongs to.
QCoro::Task<Result<TrackerNoteResponse, APIError>> updateTrackerNote(APIClient &api, qint64 noteId, QString noteText)
{
    QPointer<APIClient> self(&api);
    const QJsonObject body{{QStringLiteral("noteText"), noteText}};
    auto replyTask = api.makeRequest<TrackerNoteResponse>(trackerRoot + QStringLiteral("notes/") + QString::number(noteId),
                                                          sending(QStringLiteral("PATCH"), body));
    auto reply = co_await replyTask;
    afterMutation(self, reply);
    co_return reply;
}

QCoro::Task<Result<BasicResponse, APIError>> deleteTrackerNote(APIClient &api, qint64 noteId)
{
    QPointer<APIClient> self(&api);
    auto replyTask = api.makeRequest<BasicResponse>(trackerRoot + QStringLiteral("notes/") + QString::number(noteId),
                                                    sending(QStringLiteral("DELETE")));
    auto reply = co_await replyTask;
    afterMutation(self, reply);
    co_return reply;
}

// The due time is converted to UTC text, so the caller may pass it in any time zone. A blank title
// is left out of the body.
QCoro::Task<Result<TrackerReminderResponse, APIError>> createTrackerReminder(APIClient &api, qint64 jobId,
                                                                             QDateTime dueAt,
                                                                             std::optional<QString> title)
{
    QPointer<APIClient> self(&api);
    QJsonObject body{{QStringLiteral("dueAt"), timestampText(dueAt)}};
    if (const auto trimmed = trimmedText(title))
        body.insert(QStringLiteral("title"), *trimmed);
    auto replyTask = api.makeRequest<TrackerReminderResponse>(trackerJobPath(jobId, u"reminders"),
                                                              sending(QStringLiteral("POST"), body));
    auto reply = co_await replyTask;
    afterMutation(self, reply);
    co_return reply;
}

QCoro::Task<Result<TrackerReminderResponse, APIError>> updateTrackerReminder(APIClient &api, qint64 reminderId,
                                                                             TrackerReminderAction action,
                                                                             std::optional<QDateTime> snoozedUntil)
{
    QPointer<APIClient> self(&api);
    QJsonObject body{{QStringLiteral("action"), TrackerReminderActions::rawValue(action)}};
    // Sent whenever a time is given, whatever the action; matching the two is up to the caller.
    if (snoozedUntil)
        body.insert(QStringLiteral("snoozedUntil"), timestampText(*snoozedUntil));
    auto replyTask = api.makeRequest<TrackerReminderResponse>(
        trackerRoot + QStringLiteral("reminders/") + QString::number(reminderId), sending(QStringLiteral("PATCH"), body));
    auto reply = co_await replyTask;
    afterMutation(self, reply);
    co_return reply;
}

QCoro::Task<Result<TrackerSummaryResponse, APIError>> getCachedTrackerSummary(APIClient &api)
{
    // The slot fixes the response type, and the lambda captures nothing, so it converts to the
    // plain function pointer throughCache expects.
    return throughCache(api, &TrackerCaches::summaryCache, [](APIClient &client) { return getTrackerSummary(client); });
}

QCoro::Task<Result<TrackerFocusResponse, APIError>> getCachedTrackerFocus(APIClient &api)
{
    // The limit is fixed at 40 because the slot has no key for it: answers for different limits
    // would replace one another.
    return throughCache(api, &TrackerCaches::focusCache, [](APIClient &client) { return getTrackerFocus(client, 40); });
}

} // namespace TrackerEndpoints
