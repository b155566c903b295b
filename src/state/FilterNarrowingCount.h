#pragma once

#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// The badge count of the Filters button: how many filter groups of the saved preferences
// and the session browse filters narrow the lists (the filter control room's draft seeded
// from them), kept up to date as either changes. Reads the store and browse filters given
// before it is complete, else the shared ones.
class FilterNarrowingCount : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY sourcesChanged FINAL)
    Q_PROPERTY(BrowseFilterState *browseFilters READ browseFilters WRITE setBrowseFilters NOTIFY sourcesChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    explicit FilterNarrowingCount(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    AppState *appState() const { return m_appState; }
    void setAppState(AppState *appState);
    BrowseFilterState *browseFilters() const { return m_browseFilters; }
    void setBrowseFilters(BrowseFilterState *browseFilters);
    int count() const { return m_count; }

signals:
    void sourcesChanged();
    void countChanged();

private:
    void recount();

    QPointer<AppState> m_appState;
    QPointer<BrowseFilterState> m_browseFilters;
    bool m_started = false;
    int m_count = 0;
};
