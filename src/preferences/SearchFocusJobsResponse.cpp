/*
 * Decodes a page of focus jobs and answers its paging questions. The page itself is read leniently
 * and always yields a value, while the nested pagination object is strict and drops out whole if
 * one field is mistyped. The three page accessors then fall back field by field to the top-level
 * counters.
 */
#include "preferences/SearchFocusJobsResponse.h"

#include "net/APIResponses.h"

#include <QJsonArray>

std::optional<SearchFocusJobsResponse::Pagination> SearchFocusJobsResponse::Pagination::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    Pagination pagination;
    pagination.total = r.optional<qint64>(u"total");
    pagination.totalIsLowerBound = r.optional<bool>(u"totalIsLowerBound");
    pagination.limit = r.optional<qint64>(u"limit");
    pagination.offset = r.optional<qint64>(u"offset");
    pagination.hasMore = r.optional<bool>(u"hasMore");
    if (!r.ok())
        return std::nullopt;
    return pagination;
}

std::optional<SearchFocusJobsResponse> SearchFocusJobsResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SearchFocusJobsResponse page;
    page.success = r.lenient<bool>(u"success");
    page.total = r.lenient<qint64>(u"total");
    page.totalIsLowerBound = r.lenient<bool>(u"totalIsLowerBound");
    page.hasMore = r.lenient<bool>(u"hasMore");
    page.pagination = r.lenient<Pagination>(u"pagination");
    page.error = r.lenient<QString>(u"error");
    page.message = r.lenient<QString>(u"message");
    if (const auto jobs = r.lenient<QJsonArray>(u"jobs")) {
        // Counted before decoding. If 20 rows arrive and 2 do not decode, this is 20 while jobs
        // holds 18, so the next offset still lines up with the server's rows.
        page.receivedJobCount = jobs->size();
        page.jobs = Json::decodeLenientList<APIJobPosting>(*jobs);
    }
    return page;
}

std::optional<qint64> SearchFocusJobsResponse::pageTotal() const
{
    // A pagination object without a total does not hide the top-level one. The result is empty
    // only when both are missing, which means unknown and not zero.
    if (pagination && pagination->total)
        return pagination->total;
    return total;
}

bool SearchFocusJobsResponse::pageTotalIsLowerBound() const
{
    if (pagination && pagination->totalIsLowerBound)
        return *pagination->totalIsLowerBound;
    return totalIsLowerBound.value_or(false);
}

bool SearchFocusJobsResponse::pageHasMore() const
{
    if (pagination && pagination->hasMore)
        return *pagination->hasMore;
    return hasMore.value_or(false);
}
