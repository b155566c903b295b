/*
 * Decodes one feed page so that damaged parts cost only themselves. Top-level paging fields win
 * over the nested pagination object, which merely fills the gaps, and no path here returns
 * nullopt.
 */
#include "jobs/JobsResponse.h"

#include "net/APIResponses.h"

namespace {

// The nested "pagination" object; a mistyped field discards it as a whole.
struct Pagination
{
    std::optional<qint64> total;
    std::optional<bool> hasMore;

    static std::optional<Pagination> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        Pagination pagination;
        pagination.total = r.optional<qint64>(u"total");
        pagination.hasMore = r.optional<bool>(u"hasMore");
        if (!r.ok())
            return std::nullopt;
        return pagination;
    }
};

} // namespace

std::optional<JobsResponse> JobsResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    JobsResponse page;
    page.success = r.lenient<bool>(u"success");
    page.error = r.lenient<QString>(u"error");
    page.message = r.lenient<QString>(u"message");
    const auto pagination = r.lenient<Pagination>(u"pagination");

    page.hasMore = r.lenient<bool>(u"hasMore");
    // Tests whether a value is present, not whether it is true: a top-level false stays false even
    // if the nested object says true.
    if (!page.hasMore && pagination)
        page.hasMore = pagination->hasMore;

    if (const auto jobs = r.lenient<QJsonArray>(u"jobs")) {
        // Counted before decoding: with 20 entries sent and 3 undecodable, this is 20 while jobs
        // holds 17.
        page.receivedJobCount = jobs->size();
        page.jobs = Json::decodeLenientList<APIJobPosting>(*jobs);
    }

    page.total = r.lenient<qint64>(u"total");
    if (!page.total && pagination)
        page.total = pagination->total;
    return page;
}
