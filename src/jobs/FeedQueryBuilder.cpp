/*
 * Turns feed and company filters into query items and into cache keys. The query side drops values
 * outside the known vocabulary and percent-encodes free text; the key side normalises the raw
 * filter values by case, blanks and order, so that equal selections tend to share an entry. Both
 * sides take sponsorship through effectiveSponsorship and the text lists through
 * normalizeCommaList. The count endpoint reuses the feed's query items and strips those that do
 * not affect a count, so a change to jobsQueryItems reaches it too.
 */
#include "jobs/FeedQueryBuilder.h"

#include "jobs/JobFeedQueryPolicy.h"
#include "jobs/JobFunction.h"
#include "jobs/QueryValueVocabulary.h"
#include "core/UrlBuilder.h"

namespace FeedQueryBuilder {

namespace {

// The value goes in as it is, so the caller must have encoded it or know that it needs no
// encoding.
QString item(QStringView name, const QString &encodedValue) { return name.toString() + u'=' + encodedValue; }

// The fallback replaces only an absent value. A value that is present but blank becomes an empty
// string, not the fallback.
QString lowerTrimmed(const std::optional<QString> &value, const QString &fallback = {})
{
    return value.value_or(fallback).trimmed().toLower();
}

QStringList normalizedPieces(const std::optional<QString> &list)
{
    // The empty case is handled apart because splitting an empty string yields one empty piece,
    // not an empty list.
    const QString normalized = normalizeCommaList(list);
    return normalized.isEmpty() ? QStringList() : normalized.split(u',');
}

// Trimmed, lower-cased and sorted, repeats kept: the key form of levels and ranges.
QString sortedKeyList(const std::optional<QStringList> &values)
{
    QStringList pieces;
    for (const QString &value : values.value_or(QStringList()))
        pieces.append(value.trimmed().toLower());
    // Sorting makes the order of selection irrelevant, so levels picked as b, a and as a, b give
    // the same key.
    pieces.sort();
    return pieces.join(u',');
}

// Leaves the parameter out when no value is left, for instance after the vocabulary has dropped
// them all, instead of sending an empty one.
void appendList(QStringList &items, QStringView name, const QStringList &values)
{
    if (!values.isEmpty())
        items.append(item(name, encodedList(values)));
}

// Each value is tested and sent as given, without trimming; one the vocabulary does not know is
// silently left out. Region is tested against the same vocabulary as the location.
void appendLocationItems(QStringList &items, const JobFeedFilters &f)
{
    if (f.locationFilter && QueryValueVocabulary::isLocation(*f.locationFilter))
        items.append(item(u"locationFilter", encodedValue(*f.locationFilter)));
    if (f.region && QueryValueVocabulary::isLocation(*f.region))
        items.append(item(u"region", encodedValue(*f.region)));
    if (f.jobModality && QueryValueVocabulary::isModality(*f.jobModality))
        items.append(item(u"jobModality", encodedValue(*f.jobModality)));
}

// Filters come in two shapes: string lists go straight to the vocabulary, comma-separated text is
// first split by normalizedPieces. Either way an empty result adds no parameter.
void appendDiscoveryFilters(QStringList &items, const JobFeedFilters &f)
{
    items.append(sponsorshipQueryItems(f.sponsorship, f.status));
    appendLocationItems(items, f);
    items.append(roleFilterQueryItems(f.jobFunctions));
    appendList(items, u"internshipLevels", QueryValueVocabulary::internshipLevels(f.internshipLevels.value_or(QStringList())));
    appendList(items, u"workArrangements", QueryValueVocabulary::workArrangements(normalizedPieces(f.workArrangements)));
    appendList(items, u"experienceRanges", QueryValueVocabulary::experienceRanges(f.experienceRanges.value_or(QStringList())));
    appendList(items, u"usStates", QueryValueVocabulary::usStates(normalizedPieces(f.usState)));
    appendList(items, u"caProvinces", QueryValueVocabulary::caProvinces(normalizedPieces(f.caProvinces)));
}

// Keeps three cases apart: no list gives "saved", a list with no canonical role gives "all_roles",
// and any other gives "fn:" plus the roles. The first two must differ because roleFilterQueryItems
// sends no parameter for one and an empty one for the other.
QString roleKeySegment(const std::optional<QStringList> &jobFunctions)
{
    if (!jobFunctions)
        return QStringLiteral("saved");
    const QStringList canonical = JobFunctions::canonicalList(*jobFunctions);
    return canonical.isEmpty() ? QStringLiteral("all_roles") : QStringLiteral("fn:") + canonical.join(u',');
}

} // namespace

QString encodedValue(const QString &value) { return QString::fromLatin1(UrlBuilder::encodeQueryComponent(value)); }

// Values are encoded one by one before joining, so the separating commas stay literal.
QString encodedList(const QStringList &values)
{
    QStringList encoded;
    for (const QString &value : values)
        encoded.append(encodedValue(value));
    return encoded.join(u',');
}

// Gives one spelling for lists that mean the same: " TX, ca,,tx" becomes "ca,tx", as the empty
// piece and the repeated "tx" are skipped and the rest is sorted. An absent or blank list gives an
// empty string.
QString normalizeCommaList(const std::optional<QString> &list)
{
    QStringList pieces;
    for (const QString &part : list.value_or(QString()).split(u',')) {
        const QString piece = part.trimmed().toLower();
        if (!piece.isEmpty() && !pieces.contains(piece))
            pieces.append(piece);
    }
    pieces.sort();
    return pieces.join(u',');
}

// A search of nothing but blanks counts as none. Letter case is kept here, whereas the cache key
// lowers it.
std::optional<QString> encodedSearch(const std::optional<QString> &search)
{
    const QString trimmed = search.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return encodedValue(trimmed);
}

SponsorshipFilterMode effectiveSponsorship(SponsorshipFilterMode mode, const std::optional<QString> &status)
{
    // An absent status never equals "new", so it also yields All. The comparison is
    // case-sensitive.
    return status == QStringLiteral("new") ? mode : SponsorshipFilterMode::All;
}

QStringList sponsorshipQueryItems(SponsorshipFilterMode mode, const std::optional<QString> &status)
{
    const auto value = SponsorshipFilterModes::apiValue(effectiveSponsorship(mode, status));
    return value ? QStringList{item(u"sponsorship", *value)} : QStringList();
}

// An absent list adds nothing, but a list that is set always adds jobFunction, even with an empty
// value, so the request can tell "not specified" from "no particular role".
QStringList roleFilterQueryItems(const std::optional<QStringList> &jobFunctions)
{
    if (!jobFunctions)
        return {};
    return {item(u"jobFunction", encodedList(JobFunctions::canonicalList(*jobFunctions)))};
}

QStringList jobsQueryItems(const JobFeedFilters &f)
{
    QStringList items{QStringLiteral("countMode=separate_v1")};
    // The status alone decides whether the discovery filters are sent; when it excludes them,
    // values set in those fields are ignored.
    if (JobFeedQueryPolicy::includesDiscoveryFilters(f.status))
        appendDiscoveryFilters(items, f);
    // Status and sort are added without encoding, which relies on the vocabulary check just
    // before.
    if (f.status && QueryValueVocabulary::isStatus(*f.status))
        items.append(item(u"status", *f.status));
    if (f.sort && QueryValueVocabulary::isSort(*f.sort))
        items.append(item(u"sort", *f.sort));
    if (f.companyId)
        items.append(item(u"companyId", QString::number(*f.companyId)));
    if (const auto search = encodedSearch(f.search))
        items.append(item(u"search", *search));
    if (f.favoriteCompaniesOnly)
        items.append(QStringLiteral("favoriteCompaniesOnly=true"));
    items.append(item(u"limit", QString::number(f.limit)));
    items.append(item(u"offset", QString::number(f.offset)));
    return items;
}

// The filters are taken by value, so the changes below do not touch the caller's copy. A status
// with no API value gives an error instead of a path.
Result<QString, APIError> jobsCountEndpoint(JobStatusFilter status, JobFeedFilters filters)
{
    const auto apiValue = JobStatusFilters::apiValue(status);
    if (!apiValue)
        return APIError::invalidResponse();
    // Must be set before jobsQueryItems runs, since the status decides there whether sponsorship
    // and the discovery filters are included.
    filters.status = apiValue;
    filters.sort.reset();
    filters.limit = 1;
    filters.offset = 0;
    QStringList kept;
    // The feed's items always contain countMode, limit and offset, so they are removed by name
    // here. The "=" in each prefix keeps the match to the whole name. A new paging or ordering
    // item in jobsQueryItems would need a test here as well, or it would end up in the count
    // request.
    for (const QString &entry : jobsQueryItems(filters)) {
        if (!entry.startsWith(u"countMode=") && !entry.startsWith(u"sort=") && !entry.startsWith(u"limit=")
            && !entry.startsWith(u"offset="))
            kept.append(entry);
    }
    return QStringLiteral("/api/roleseek/jobs/count?") + kept.join(u'&');
}

QStringList companyDiscoveryQueryItems(const CompanyDiscoveryFilters &f)
{
    QStringList items;
    // A throwaway feed filter that only carries the three location fields, so that companies go
    // through the same vocabulary checks as jobs.
    JobFeedFilters location;
    location.locationFilter = f.locationFilter;
    location.region = f.region;
    location.jobModality = f.jobModality;
    appendLocationItems(items, location);
    appendList(items, u"internshipLevels", QueryValueVocabulary::internshipLevels(f.internshipLevels.value_or(QStringList())));
    appendList(items, u"workArrangements", QueryValueVocabulary::workArrangements(normalizedPieces(f.workArrangements)));
    appendList(items, u"usStates", QueryValueVocabulary::usStates(normalizedPieces(f.usState)));
    appendList(items, u"caProvinces", QueryValueVocabulary::caProvinces(normalizedPieces(f.caProvinces)));
    return items;
}

// Limit and offset are part of the key, so each page of a feed has its own entry. For a workflow
// folder the discovery filters are replaced by constants, so changing them does not split its
// cache. This has to agree with what jobsQueryItems sends: a filter that is sent but missing from
// the key would let two different requests share one entry.
QString jobsFeedCacheKey(const JobFeedFilters &f)
{
    const bool workflow = JobFeedQueryPolicy::isWorkflowFolder(f.status);
    // Uses the effective mode, so outside the "new" status the chosen sponsorship makes no
    // difference to the key.
    const QString mode = SponsorshipFilterModes::rawValue(effectiveSponsorship(f.sponsorship, f.status));
    const QString workflowText = QStringLiteral("workflow");
    // Defaults make an absent value and its explicit form equal: no sort and "newest" both give
    // "so:newest". Changing a label, a default or the order changes the resulting keys, so entries
    // stored under the earlier text are no longer found.
    const QStringList segments{
        QStringLiteral("v4:sp:") + mode,
        QStringLiteral("l:") + (workflow ? workflowText : f.locationFilter.value_or(QString()).toLower()),
        QStringLiteral("r:") + (workflow ? QString() : lowerTrimmed(f.region)),
        QStringLiteral("m:") + (workflow ? workflowText : lowerTrimmed(f.jobModality, QStringLiteral("all"))),
        QStringLiteral("role:") + (workflow ? workflowText : roleKeySegment(f.jobFunctions)),
        QStringLiteral("il:") + (workflow ? QString() : sortedKeyList(f.internshipLevels)),
        QStringLiteral("wa:") + (workflow ? QString() : normalizeCommaList(f.workArrangements)),
        QStringLiteral("er:") + (workflow ? QString() : sortedKeyList(f.experienceRanges)),
        QStringLiteral("st:") + lowerTrimmed(f.status, QStringLiteral("all")),
        QStringLiteral("so:") + lowerTrimmed(f.sort, QStringLiteral("newest")),
        QStringLiteral("c:") + (f.companyId ? QString::number(*f.companyId) : QStringLiteral("-")),
        QStringLiteral("q:") + lowerTrimmed(f.search),
        QStringLiteral("fav:") + (f.favoriteCompaniesOnly ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("usStates:") + (workflow ? QString() : normalizeCommaList(f.usState)),
        QStringLiteral("caProvinces:") + (workflow ? QString() : normalizeCommaList(f.caProvinces)),
        QStringLiteral("li:") + QString::number(f.limit),
        QStringLiteral("o:") + QString::number(f.offset),
    };
    return segments.join(u'|');
}

// The first three segments carry no label and are told apart by position alone, so their order
// must stay. With nothing set the key is "all|all||wa:|usStates:|caProvinces:".
QString companiesCountCacheKey(const std::optional<QString> &locationFilter, const std::optional<QString> &jobModality,
                               const std::optional<QString> &region, const std::optional<QString> &workArrangements,
                               const std::optional<QString> &usState, const std::optional<QString> &caProvinces)
{
    return QStringList{lowerTrimmed(locationFilter, QStringLiteral("all")),
                       lowerTrimmed(jobModality, QStringLiteral("all")),
                       lowerTrimmed(region),
                       QStringLiteral("wa:") + normalizeCommaList(workArrangements),
                       QStringLiteral("usStates:") + normalizeCommaList(usState),
                       QStringLiteral("caProvinces:") + normalizeCommaList(caProvinces)}
        .join(u'|');
}

QString companiesListCacheKey(const CompanyDiscoveryFilters &f)
{
    // Sorts a copy, so the order of selection does not matter; unlike in the feed key, the levels
    // are neither trimmed nor lower-cased.
    QStringList levels = f.internshipLevels.value_or(QStringList());
    levels.sort();
    // Extends the count key. The "|il:" part is added even without levels, so a list key never
    // equals the count key for the same filters.
    return companiesCountCacheKey(f.locationFilter, f.jobModality, f.region, f.workArrangements, f.usState,
                                  f.caProvinces)
        + QStringLiteral("|il:") + levels.join(u',');
}

} // namespace FeedQueryBuilder
