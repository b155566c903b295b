/*
 * Keeps four display strings in step with the saved preferences and the session's browse filters.
 * The sources can be replaced until componentComplete(), which fills any gap with the shared
 * object, subscribes to both and computes the first summary. After that each change signal
 * recomputes it, and summaryChanged goes out only when one of the strings differs.
 */
#include "mainwindow/SearchFocusFilterSummary.h"

#include "preferences/BrowseFilterState.h"
#include "preferences/FilterControlRoomDraft.h"
#include "state/AppState.h"
#include "state/SettingsDiscoverySummary.h"

SearchFocusFilterSummary::SearchFocusFilterSummary(QObject *parent) : QObject(parent) {}

void SearchFocusFilterSummary::componentComplete()
{
    // Closes both setters: the connections below are made once, so a source swapped in later would
    // not be listened to.
    m_started = true;
    if (!m_appState)
        m_appState = &AppState::shared();
    if (!m_browseFilters)
        m_browseFilters = &BrowseFilterState::shared();
    connect(m_appState, &AppState::preferencesChanged, this, &SearchFocusFilterSummary::refresh);
    connect(m_browseFilters, &BrowseFilterState::filtersChanged, this, &SearchFocusFilterSummary::refresh);
    refresh();
}

void SearchFocusFilterSummary::setAppState(AppState *appState)
{
    if (m_started || m_appState == appState)
        return;
    m_appState = appState;
    emit sourcesChanged();
}

void SearchFocusFilterSummary::setBrowseFilters(BrowseFilterState *browseFilters)
{
    if (m_started || m_browseFilters == browseFilters)
        return;
    m_browseFilters = browseFilters;
    emit sourcesChanged();
}

void SearchFocusFilterSummary::refresh()
{
    // The sources are QPointers, so one destroyed after completion reads as null here and the last
    // strings stay.
    if (!m_appState || !m_browseFilters)
        return;
    const SettingsDiscoverySummary summary(FilterControlRoomDraft::seed(m_appState->preferences(), *m_browseFilters));
    const QString more = summary.moreLine();
    if (m_roles == summary.roles && m_location == summary.location && m_jobType == summary.jobType && m_more == more)
        return;
    m_roles = summary.roles;
    m_location = summary.location;
    m_jobType = summary.jobType;
    m_more = more;
    emit summaryChanged();
}
