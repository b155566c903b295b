/*
 * Decodes the coverage reply with two degrees of tolerance. The nested records use `required` and
 * `optional` and fail as a whole, while the outermost `fromJson` uses lenient reads that turn such
 * a failure into a default. A nested failure therefore travels upwards until it meets a top-level
 * field and stops there.
 */
#include "network/NetworkCoverageResponse.h"

#include "net/APIResponses.h"

using Coverage = NetworkCoverageResponse;

std::optional<Coverage::FunctionCount> Coverage::FunctionCount::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    FunctionCount out{r.required<QString>(u"function"), r.required<qint64>(u"count")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

// One entry of "top" without its "count" fails the list, then this record, and the top-level
// `functions` ends up with zero counts and an empty list.
std::optional<Coverage::Functions> Coverage::Functions::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    Functions out{r.required<qint64>(u"inTargetCount"), r.required<qint64>(u"recentInTargetCount"),
                  r.required<QList<FunctionCount>>(u"top")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

// A person without a title is accepted; one without a name fails the sample and with it the
// company that holds it.
std::optional<Coverage::Sample> Coverage::Sample::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    Sample out{r.required<QString>(u"name"), r.optional<QString>(u"title")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

// Serves two lists with different outcomes: a malformed company inside `companies` costs that
// whole record, but one inside `topNetworkCompanies` costs only itself.
std::optional<Coverage::Company> Coverage::Company::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    Company out{r.required<QString>(u"company"), r.required<qint64>(u"count"), r.required<qint64>(u"recentCount"),
                r.required<QStringList>(u"topFunctions"), r.required<QList<Sample>>(u"samples")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

std::optional<Coverage::Companies> Coverage::Companies::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    Companies out{r.required<QString>(u"denominator"), r.required<qint64>(u"known"), r.required<qint64>(u"total"),
                  r.required<QList<Company>>(u"top")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

// Returns a value for every object, even an empty one, which reads as inactive with no connections
// and so fails `hasConnections`.
std::optional<Coverage> Coverage::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    Coverage out;
    out.active = r.lenient<bool>(u"active").value_or(false);
    out.totalConnections = r.lenient<qint64>(u"totalConnections").value_or(0);
    out.importedAt = r.lenient<QString>(u"importedAt");
    out.audience = r.lenient<QString>(u"audience");
    out.targetFunctions = r.lenient<QStringList>(u"targetFunctions").value_or(QStringList());
    out.targetSpecified = r.lenient<bool>(u"targetSpecified").value_or(false);
    out.recentDays = r.lenient<qint64>(u"recentDays").value_or(defaultRecentDays);
    out.functions = r.lenient<Functions>(u"functions").value_or(Functions{});
    // Stays optional, unlike `functions`, so that readers can tell missing company figures from a
    // count of zero.
    out.companies = r.lenient<Companies>(u"companies");
    out.topNetworkCompanies = r.lenientList<Company>(u"topNetworkCompanies");
    return out;
}
