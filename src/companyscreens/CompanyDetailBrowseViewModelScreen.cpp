// What the company detail screen reports and follows: its search, function menu, chart
// and job clicks, and the app-wide browse filters its list obeys.

#include "companyscreens/CompanyDetailBrowseViewModel.h"

#include "analytics/AnalyticsService.h"
#include "core/AppEvents.h"
#include "jobs/JobModality.h"
#include "preferences/BrowseFilterState.h"

// Needs m_deps.browseFilters already filled in. Each filter has its own connection for tracking,
// and a shared one for all four handles the reload.
void CompanyDetailBrowseViewModel::followBrowseFilters()
{
    BrowseFilterState *filters = m_deps.browseFilters;
    connect(filters, &BrowseFilterState::modalityChanged, this, [this, filters] {
        recordFilterChange(QStringLiteral("modality"), {JobModalities::rawValue(filters->modality())});
    });
    connect(filters, &BrowseFilterState::locationFiltersChanged, this, [this, filters] {
        recordFilterChange(QStringLiteral("location"), filters->locationFilterValues());
    });
    connect(filters, &BrowseFilterState::internshipLevelsChanged, this, [this, filters] {
        recordFilterChange(QStringLiteral("internship_level"), filters->internshipLevelValues());
    });
    connect(filters, &BrowseFilterState::workArrangementsChanged, this, [this, filters] {
        recordFilterChange(QStringLiteral("work_arrangement"), filters->workArrangementValues());
    });
    // Connected after the tracking slots, and Qt calls slots in connection order, so a change is
    // recorded before the pane reacts to it. browseFiltersChanged updates the summary texts at
    // once; the list follows after the pause.
    for (auto signal : {&BrowseFilterState::modalityChanged, &BrowseFilterState::locationFiltersChanged,
                        &BrowseFilterState::internshipLevelsChanged, &BrowseFilterState::workArrangementsChanged})
        connect(filters, signal, this, [this] {
            emit browseFiltersChanged();
            scheduleFilterRefresh();
        });
    // This app-wide event only asks for a reload; it is neither tracked nor passed on as
    // browseFiltersChanged.
    connect(&AppEvents::shared(), &AppEvents::pelloraBrowseFiltersDidChange, this, [this] { scheduleFilterRefresh(); });
}

void CompanyDetailBrowseViewModel::recordFilterChange(const QString &type, QStringList values)
{
    // Sorted so that one selection is reported one way: "b" and "a" give "a,b".
    values.sort();
    track(QStringLiteral("company_jobs_filter_changed"),
          {{QStringLiteral("filter_type"), type}, {QStringLiteral("value"), values.join(u',')}});
}

void CompanyDetailBrowseViewModel::track(const QString &event, QVariantMap properties) const
{
    // Added to every event from here, replacing any company_id the caller passed; 0 stands for no
    // company.
    properties.insert(QStringLiteral("company_id"), m_company ? m_company->id : 0);
    AnalyticsService::shared().track(event, properties);
}

// Names that match no function are dropped and repeats merge in the set. An unchanged selection is
// still recorded and reloaded.
void CompanyDetailBrowseViewModel::setSelectedFunctionNames(const QStringList &raw)
{
    QSet<JobFunction> chosen;
    for (const QString &value : raw)
        if (const auto function = JobFunctions::fromRawValue(value))
            chosen.insert(*function);
    QStringList values;
    for (JobFunction function : chosen)
        values << JobFunctions::rawValue(function);
    recordFilterChange(QStringLiteral("job_function"), values);
    // Must be set before the signal, since selectedFunctionNames reads it when QML asks again.
    m_selectedFunctions = chosen;
    emit selectedFunctionsChanged();
    scheduleFilterRefresh();
}

// Keeps the menu order of m_availableFunctions and does not sort, unlike requestedJobFunctions.
QStringList CompanyDetailBrowseViewModel::availableFunctionNames() const
{
    QStringList raw;
    for (JobFunction function : m_availableFunctions)
        raw << JobFunctions::rawValue(function);
    return raw;
}

QString CompanyDetailBrowseViewModel::filterSummary() const
{
    const BrowseFilterState &filters = *m_deps.browseFilters;
    // One arg call fills both places in a single pass, so a "%2" inside the first text would stay
    // as it is.
    return tr("Showing %1 in %2").arg(JobModalities::displayName(filters.modality()), filters.locationDisplaySummary());
}

QString CompanyDetailBrowseViewModel::savedLocationSummary() const
{
    // Reads the preferences anew instead of m_activeChildLocations, so the text matches a changed
    // filter before the reload has run.
    return DiscoveryChildLocations::from(m_deps.preferences(), m_deps.browseFilters->locationFilters())
        .displaySummary()
        .value_or(QString());
}

// Asks for the reload without the typing pause. A blank search is not tracked but still reloads,
// which brings back the unsearched list.
void CompanyDetailBrowseViewModel::submitSearch()
{
    const QString query = m_searchText.trimmed();
    if (!query.isEmpty())
        track(QStringLiteral("search_performed"),
              {{QStringLiteral("query"), query}, {QStringLiteral("surface"), QStringLiteral("company_jobs")}});
    auto task = reload(false);
    Q_UNUSED(task);
}

void CompanyDetailBrowseViewModel::clearSearch()
{
    track(QStringLiteral("search_cleared"), {{QStringLiteral("surface"), QStringLiteral("company_jobs")}});
    // Goes through the view's setter to narrow and reload as typing does. If the text is already
    // empty, the event is tracked but nothing reloads.
    setSearchTextFromView(QString());
}

void CompanyDetailBrowseViewModel::recordJobOpened(qint64 jobId)
{
    track(QStringLiteral("company_job_opened"), {{QStringLiteral("job_id"), jobId}});
}

void CompanyDetailBrowseViewModel::recordChartInteraction(bool opened)
{
    track(QStringLiteral("company_chart_interaction"),
          {{QStringLiteral("event"), opened ? QStringLiteral("open") : QStringLiteral("close")}});
}
