#pragma once

#include "state/AppState.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The completion bridge between onboarding and the rest of the application: what its
// readiness and first-match panels show, read from the application store on every read
// (it loads nothing and keeps no copy), and its two ways on, "Start browsing" and "Take
// tour", each one call of the store, which clears the bridge so the root route moves on.
//
// It records one showing each time the screen comes on screen (`shown` turning true), and
// acts only while shown and while the bridge is still pending: a second press during the
// fade that follows the first, or a press after the route moved on, does nothing.
class OnboardingCompletionBridgeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(AppState *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged FINAL)
    Q_PROPERTY(bool hasPreviewJob READ hasPreviewJob NOTIFY changed FINAL)
    // {id, title, companyName, logoUrl, location, functionName, matchBadge}; empty when
    // there is no job to preview.
    Q_PROPERTY(QVariantMap previewJob READ previewJob NOTIFY changed FINAL)
    Q_PROPERTY(int previewJobCount READ previewJobCount NOTIFY changed FINAL)
    Q_PROPERTY(QString liveJobsDetail READ liveJobsDetail NOTIFY changed FINAL)
    Q_PROPERTY(QString resumeReadinessDetail READ resumeReadinessDetail NOTIFY changed FINAL)
    Q_PROPERTY(QString alertsDetail READ alertsDetail NOTIFY changed FINAL)
    // The onboarding sent an alert choice: only then does the alerts row show its check.
    Q_PROPERTY(bool alertsChosen READ alertsChosen NOTIFY changed FINAL)

public:
    explicit OnboardingCompletionBridgeViewModel(QObject *parent = nullptr);

    AppState *store() const { return m_store; }
    void setStore(AppState *store);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    bool hasPreviewJob() const;
    QVariantMap previewJob() const;
    int previewJobCount() const;
    QString liveJobsDetail() const;
    QString resumeReadinessDetail() const;
    QString alertsDetail() const;
    bool alertsChosen() const;

    // "Start browsing": the tour counts as done and the main shell follows.
    Q_INVOKABLE void startBrowsing();
    // "Take tour": the first-run tour follows.
    Q_INVOKABLE void takeTour();

signals:
    void storeChanged();
    void shownChanged();
    void changed();

private:
    bool canLeave() const;
    void trackShowing();

    QPointer<AppState> m_store;
    QList<QMetaObject::Connection> m_storeConnections;
    bool m_shown = false;
};
