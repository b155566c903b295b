/*
 * Keeps the number of active filter groups current for QML. The two sources can be set until
 * componentComplete, which fills in absent ones and connects their change signals to recount.
 */
#include "state/FilterNarrowingCount.h"

#include "core/PropertySetter.h"
#include "preferences/FilterControlRoomDraft.h"

FilterNarrowingCount::FilterNarrowingCount(QObject *parent) : QObject(parent) {}

void FilterNarrowingCount::componentComplete()
{
    // From here on both setters return early, so the connections below cannot be left on a source
    // that was replaced.
    m_started = true;
    if (!m_appState)
        m_appState = &AppState::shared();
    if (!m_browseFilters)
        m_browseFilters = &BrowseFilterState::shared();
    connect(m_appState, &AppState::preferencesChanged, this, &FilterNarrowingCount::recount);
    connect(m_browseFilters, &BrowseFilterState::filtersChanged, this, &FilterNarrowingCount::recount);
    recount();
}

void FilterNarrowingCount::setAppState(AppState *appState)
{
    if (m_started || m_appState == appState)
        return;
    m_appState = appState;
    emit sourcesChanged();
}

void FilterNarrowingCount::setBrowseFilters(BrowseFilterState *browseFilters)
{
    if (m_started || m_browseFilters == browseFilters)
        return;
    m_browseFilters = browseFilters;
    emit sourcesChanged();
}

void FilterNarrowingCount::recount()
{
    // Either QPointer turns null when its object is destroyed; the last count then stays.
    if (!m_appState || !m_browseFilters)
        return;
    const int count = FilterControlRoomDraft::seed(m_appState->preferences(), *m_browseFilters).activeNarrowingCount();
    assignProperty(m_count, count, this, &FilterNarrowingCount::countChanged);
}
