/*
 * Small services for the companies screen: a request draft as a plain map, a search retry, and two
 * analytics reports. The reports change nothing in the view model; the filter report reads the
 * shared browse filters at the moment of the call.
 */
#include "companyscreens/CompaniesViewModel.h"

#include "analytics/AnalyticsService.h"
#include "companies/CompanyRequestDraft.h"
#include "preferences/BrowseFilterState.h"

namespace {

// A set filter as analytics reports it: its raw values in ascending order, joined by ",".
QString joinedValues(QStringList values)
{
    // Sorts its own copy, so the same choice gives the same text in whatever order it was made:
    // "b", "a" becomes "a,b".
    values.sort();
    return values.join(u',');
}

} // namespace

QVariantMap CompaniesViewModel::makeRequestDraft(const QString &initialCompanyName) const
{
    return CompanyRequestDraft::make(initialCompanyName).toVariantMap();
}

void CompaniesViewModel::retrySearch()
{
    // Assigning the text it already holds restarts the search and recomputes the rows.
    setSearchText(m_searchText);
}

void CompaniesViewModel::trackScreenViewed(const QString &mode) const
{
    // Any name that does not resolve to Favorites is reported as the list of all companies.
    const bool favorites = CompanyListModes::fromName(mode) == CompanyListMode::Favorites;
    AnalyticsService::shared().track(
        QStringLiteral("screen_viewed"),
        {{QStringLiteral("screen"), favorites ? QStringLiteral("companies_favorites") : QStringLiteral("companies_all")}});
}

// The filters must already hold the new choice, since the value comes from them and not from the
// caller. An unknown type returns without an event, while an empty selection is still reported,
// with an empty value.
void CompaniesViewModel::trackFilterChange(const QString &filterType) const
{
    const BrowseFilterState &filters = *m_deps.browseFilters;
    QString value;
    if (filterType == u"modality")
        value = filters.modalityValue();
    else if (filterType == u"location")
        value = joinedValues(filters.locationFilterValues());
    else if (filterType == u"internship_level")
        value = joinedValues(filters.internshipLevelValues());
    else if (filterType == u"work_arrangement")
        value = joinedValues(filters.workArrangementValues());
    else
        return;
    AnalyticsService::shared().track(QStringLiteral("filter_changed"), {{QStringLiteral("filter_type"), filterType},
                                                                         {QStringLiteral("surface"), QStringLiteral("companies")},
                                                                         {QStringLiteral("value"), value}});
}
