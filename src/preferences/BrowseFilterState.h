#pragma once

#include "jobs/InternshipLevel.h"
#include "jobs/JobModality.h"
#include "preferences/JobPreferences.h"
#include "jobs/JobWorkArrangement.h"
#include "jobs/LocationRegion.h"
#include "jobs/NewJobsFilterSnapshot.h"
#include "jobs/SponsorshipFilterMode.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The session-wide browse filters every feed, count, company and search-focus request
// takes its filters from. Modality, regions and internship levels mirror the saved
// preferences and are re-seeded whenever the preferences change; work arrangements and
// the sponsorship mode live only for the session. Field writes only notify observers;
// a commit raises `filterGeneration`, which the feed compares to know it must reload.
// Main thread only.
class BrowseFilterState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // QML sees the filters by their server strings.
    Q_PROPERTY(QString modality READ modalityValue WRITE setModalityValue NOTIFY modalityChanged FINAL)
    Q_PROPERTY(QStringList locationFilters READ locationFilterValues WRITE setLocationFilterValues NOTIFY locationFiltersChanged FINAL)
    Q_PROPERTY(QStringList internshipLevels READ internshipLevelValues WRITE setInternshipLevelValues NOTIFY internshipLevelsChanged FINAL)
    Q_PROPERTY(QStringList workArrangements READ workArrangementValues WRITE setWorkArrangementValues NOTIFY workArrangementsChanged FINAL)
    Q_PROPERTY(QString sponsorshipFilter READ sponsorshipFilterValue WRITE setSponsorshipFilterValue NOTIFY sponsorshipFilterChanged FINAL)
    Q_PROPERTY(quint64 filterGeneration READ filterGeneration NOTIFY filterGenerationChanged FINAL)
    Q_PROPERTY(bool hasNonDefaultFilters READ hasNonDefaultFilters NOTIFY filtersChanged FINAL)
    Q_PROPERTY(QString locationString READ locationString NOTIFY locationFiltersChanged FINAL)
    Q_PROPERTY(QString locationDisplaySummary READ locationDisplaySummary NOTIFY locationFiltersChanged FINAL)
    Q_PROPERTY(QString workArrangementDisplaySummary READ workArrangementDisplaySummary NOTIFY workArrangementsChanged FINAL)

public:
    using PreferencesSource = std::function<JobPreferences()>;

    // Seeds itself from `preferences` without committing or announcing anything.
    explicit BrowseFilterState(PreferencesSource preferences, QObject *parent = nullptr);

    static BrowseFilterState &shared();
    static BrowseFilterState *create(class QQmlEngine *, class QJSEngine *);
    // Where the shared instance reads the store's current preferences (reset and
    // seeding at creation); until the store installs its own, the defaults.
    void setPreferencesSource(PreferencesSource preferences);

    JobModality modality() const { return m_modality; }
    const LocationRegionSet &locationFilters() const { return m_locationFilters; }
    const QSet<InternshipLevel> &internshipLevels() const { return m_internshipLevels; }
    const QSet<JobWorkArrangement> &workArrangements() const { return m_workArrangements; }
    SponsorshipFilterMode sponsorshipFilter() const { return m_sponsorshipFilter; }
    quint64 filterGeneration() const { return m_filterGeneration; }

    // Plain writes: they notify when the value differs and never commit.
    void assignModality(JobModality modality);
    void setLocationFilters(const LocationRegionSet &regions);
    void setInternshipLevels(const QSet<InternshipLevel> &levels);
    void setWorkArrangements(const QSet<JobWorkArrangement> &arrangements);
    void setSponsorshipFilter(SponsorshipFilterMode mode);

    void seedFromPreferences(const JobPreferences &preferences, bool resetSessionOnlyFilters, bool commitChange);
    // Changes the modality and keeps the internship levels consistent with it; no commit.
    void setModality(JobModality modality);
    Q_INVOKABLE void commitFilterChange(bool notifySidebarCounts);
    Q_INVOKABLE void selectAllInternshipLevels();
    Q_INVOKABLE void resetToDefaults();

    // The preferences with the saved filters of this state written into them.
    JobPreferences preferenceSnapshot(const JobPreferences &applyingTo) const;
    NewJobsFilterSnapshot newJobsFilterSnapshot(const JobPreferences &preferences) const;

    bool hasNonDefaultFilters() const;
    std::optional<QStringList> internshipLevelsAPIValue() const;
    std::optional<QString> workArrangementsAPIValue() const;
    QString locationString() const;
    QString locationDisplaySummary() const;
    QString workArrangementDisplaySummary() const;

    // The internship levels that preferences stand for.
    static QSet<InternshipLevel> internshipLevelsFrom(const JobPreferences &preferences);

    QString modalityValue() const;
    void setModalityValue(const QString &modality);
    QStringList locationFilterValues() const;
    void setLocationFilterValues(const QStringList &regions);
    QStringList internshipLevelValues() const;
    void setInternshipLevelValues(const QStringList &levels);
    QStringList workArrangementValues() const;
    void setWorkArrangementValues(const QStringList &arrangements);
    QString sponsorshipFilterValue() const;
    void setSponsorshipFilterValue(const QString &mode);
    // The modality change with its level rule, by server string.
    Q_INVOKABLE void selectModality(const QString &modality);

signals:
    void modalityChanged();
    void locationFiltersChanged();
    void internshipLevelsChanged();
    void workArrangementsChanged();
    void sponsorshipFilterChanged();
    void filterGenerationChanged();
    // Any of the five filters changed.
    void filtersChanged();

private:
    struct Seed
    {
        JobModality modality;
        LocationRegionSet regions;
        QSet<InternshipLevel> levels;
        QSet<QString> usStates;
        QSet<QString> caProvinces;
    };
    static Seed seedOf(const JobPreferences &preferences);
    void writeSeed(const Seed &seed);
    void clearSessionOnlyFilters();
    void raiseGeneration();
    void announceSeedChange(bool seedsChanged);

    PreferencesSource m_preferences;
    JobModality m_modality = JobModality::FullTime;
    LocationRegionSet m_locationFilters;
    QSet<InternshipLevel> m_internshipLevels;
    QSet<JobWorkArrangement> m_workArrangements;
    SponsorshipFilterMode m_sponsorshipFilter = SponsorshipFilterMode::All;
    quint64 m_filterGeneration = 0;
    QSet<QString> m_seededUSStateFilters;
    QSet<QString> m_seededCAProvinceFilters;
};
