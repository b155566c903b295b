#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The process-wide events object: in-process notifications between features, as typed
// signals named after the notifications they carry. Features add their signals here.
// Emit and connect on the main thread.
class AppEvents : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static AppEvents &shared();
    static AppEvents *create(class QQmlEngine *, class QJSEngine *);

signals:
    // The sign-in was cleared here or by another copy of the application.
    void pelloraAuthDidInvalidate();
    // Another copy of the application signed in to a different session.
    void pelloraAuthDidChange();
    // A commit of the browse filters that the sidebar counts must follow.
    void pelloraBrowseFiltersDidChange();
    // The saved state or province filters behind the job feed changed.
    void pelloraJobFeedPreferencesDidChange();

    // The app-wide notifications between screens. A payload travels as a dictionary of
    // text keys to integers, Booleans or texts; the job-status and favourite payloads are
    // built and read only through JobStatusEvents and CompanyFavoriteEvents. An empty
    // dictionary stands for a notification without a payload.
    // A job's status changed (optimistic or final); empty: statuses changed in a way the
    // sender cannot pin to one job.
    void pelloraJobStatusDidChange(const QVariantMap &userInfo);
    // "jobId" integer, "jobUrl" text (optional).
    void pelloraNavigateToJob(const QVariantMap &userInfo);
    void pelloraCompanyFavoriteDidChange(const QVariantMap &userInfo);
    // "companyId" integer.
    void pelloraNavigateToCompany(const QVariantMap &userInfo);
    // "action" text: a shortcut fired that triage action.
    void pelloraActionFlash(const QVariantMap &userInfo);
    void pelloraActionReverted(const QVariantMap &userInfo);
    // "action" text, "jobId" integer, "title" text, "previousStatus" text (optional).
    void pelloraActionToast(const QVariantMap &userInfo);
    void pelloraActionConfirmed(const QVariantMap &userInfo);
    void pelloraToastDismiss();
    // "message" text.
    void pelloraInfoToast(const QVariantMap &userInfo);
    // The server accepted (or replaced) the discovery preferences.
    void pelloraDiscoveryPreferencesSaved();
    // A resume-scoring run completed: match data may have changed.
    // "runId" text (empty when the run had none), "resumeId" integer (absent when unknown).
    void pelloraResumeScoringDidComplete(const QVariantMap &userInfo);

private:
    AppEvents() = default;
};
