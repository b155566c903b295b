/*
 * Reads the reply through one reader and yields nothing if the required industries list was not
 * read cleanly.
 */
#include "companies/SearchIntentResponse.h"

#include "net/APIResponses.h"

std::optional<SearchIntentResponse> SearchIntentResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    SearchIntentResponse reply;
    reply.industries = r.required<QStringList>(u"industries");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
