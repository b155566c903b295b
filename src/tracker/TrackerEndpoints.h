#pragma once

#include "net/APIClient.h"
#include "net/BasicResponse.h"
#include "tracker/TrackerFocusResponse.h"
#include "tracker/TrackerJobDetailResponse.h"
#include "tracker/TrackerJobsResponse.h"
#include "tracker/TrackerMoveStageResponse.h"
#include "tracker/TrackerNoteResponse.h"
#include "tracker/TrackerReminderAction.h"
#include "tracker/TrackerReminderResponse.h"
#include "tracker/TrackerStageFilter.h"
#include "tracker/TrackerSummaryResponse.h"
#include "tracker/TrackerTimelineResponse.h"

#include <QDateTime>

// The tracker endpoints over the shared client, under "/api/roleseek/tracker/". A reply
// whose "success" is false is returned like any other; the callers turn it into a message.
// Every mutation that got a decoded reply, whatever it says, empties the counts caches.
namespace TrackerEndpoints {

struct JobsQuery
{
    TrackerStageFilter stage = TrackerStageFilter::All;
    bool dueOnly = false;
    bool staleOnly = false;
    std::optional<QString> search; // trimmed; a blank search is left out
    QString sort = QStringLiteral("updated_desc");
    int limit = 50;
    int offset = 0;
};

// "stage=…&dueOnly=…&staleOnly=…&sort=…[&search=…]&limit=…&offset=…", values encoded.
QString jobsQueryString(const JobsQuery &query);
// "2025-03-01T14:05:09Z": UTC, whole seconds.
QString timestampText(const QDateTime &instant);

QCoro::Task<Result<TrackerSummaryResponse, APIError>> getTrackerSummary(APIClient &api);
QCoro::Task<Result<TrackerJobsResponse, APIError>> getTrackerJobs(APIClient &api, JobsQuery query);
QCoro::Task<Result<TrackerFocusResponse, APIError>> getTrackerFocus(APIClient &api, int limit = 40);
// A tracked job's availability, display milestones and event log. Reads no cache.
QCoro::Task<Result<TrackerTimelineResponse, APIError>> getTrackerTimeline(APIClient &api, qint64 jobId);
QCoro::Task<Result<TrackerJobDetailResponse, APIError>> getTrackerJobDetail(APIClient &api, qint64 jobId);
// Also drops the job's cached detail.
QCoro::Task<Result<TrackerMoveStageResponse, APIError>> moveTrackerStage(APIClient &api, qint64 jobId,
                                                                         TrackerStageFilter stage,
                                                                         std::optional<QString> discardReason);
QCoro::Task<Result<TrackerNoteResponse, APIError>> createTrackerNote(APIClient &api, qint64 jobId, QString noteText);
QCoro::Task<Result<TrackerNoteResponse, APIError>> updateTrackerNote(APIClient &api, qint64 noteId, QString noteText);
QCoro::Task<Result<BasicResponse, APIError>> deleteTrackerNote(APIClient &api, qint64 noteId);
QCoro::Task<Result<TrackerReminderResponse, APIError>> createTrackerReminder(APIClient &api, qint64 jobId,
                                                                             QDateTime dueAt,
                                                                             std::optional<QString> title);
QCoro::Task<Result<TrackerReminderResponse, APIError>> updateTrackerReminder(APIClient &api, qint64 reminderId,
                                                                             TrackerReminderAction action,
                                                                             std::optional<QDateTime> snoozedUntil);

// Served from the client's cache for two minutes after a fetch.
QCoro::Task<Result<TrackerSummaryResponse, APIError>> getCachedTrackerSummary(APIClient &api);
QCoro::Task<Result<TrackerFocusResponse, APIError>> getCachedTrackerFocus(APIClient &api);

} // namespace TrackerEndpoints
