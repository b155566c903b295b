#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppState;
class BrowseFilterState;

Q_MOC_INCLUDE("preferences/BrowseFilterState.h")
Q_MOC_INCLUDE("state/AppState.h")

// What the global filters select, as the filter slide-in lists it: the discovery summary
// of the saved preferences and the session browse filters, kept up to date as either
// changes (a commit in the control room shows at once). Reads the store and browse filters
// given before it is complete, else the shared ones.
class SearchFocusFilterSummary : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY sourcesChanged FINAL)
    Q_PROPERTY(BrowseFilterState *browseFilters READ browseFilters WRITE setBrowseFilters NOTIFY sourcesChanged FINAL)
    Q_PROPERTY(QString roles READ roles NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString location READ location NOTIFY summaryChanged FINAL)
    Q_PROPERTY(QString jobType READ jobType NOTIFY summaryChanged FINAL)
    // The further filters joined by " · ", or "No additional filters".
    Q_PROPERTY(QString more READ more NOTIFY summaryChanged FINAL)

public:
    explicit SearchFocusFilterSummary(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    AppState *appState() const { return m_appState; }
    void setAppState(AppState *appState);
    BrowseFilterState *browseFilters() const { return m_browseFilters; }
    void setBrowseFilters(BrowseFilterState *browseFilters);
    QString roles() const { return m_roles; }
    QString location() const { return m_location; }
    QString jobType() const { return m_jobType; }
    QString more() const { return m_more; }

signals:
    void sourcesChanged();
    void summaryChanged();

private:
    void refresh();

    QPointer<AppState> m_appState;
    QPointer<BrowseFilterState> m_browseFilters;
    bool m_started = false;
    QString m_roles;
    QString m_location;
    QString m_jobType;
    QString m_more;
};
