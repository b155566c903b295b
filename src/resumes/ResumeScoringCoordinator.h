#pragma once

#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Where the analysis of the user's resume against their jobs stands, for the sidebar's
// status card. Screens that show the status register as owners while they are on screen;
// monitoring runs only while at least one owner is visible.
class ResumeScoringCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "idle", "parsing", "queued", "scoring", "partial", "completed" or "failed".
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QVariant estimatedSecondsRemaining READ estimatedSecondsRemaining NOTIFY phaseChanged)
    Q_PROPERTY(bool isMonitoring READ isMonitoring NOTIFY isMonitoringChanged)

public:
    using QObject::QObject;
    static ResumeScoringCoordinator &shared();
    static ResumeScoringCoordinator *create(class QQmlEngine *, class QJSEngine *);

    QString phase() const { return m_phase; }
    QVariant estimatedSecondsRemaining() const { return m_estimatedSecondsRemaining; }
    bool isMonitoring() const { return !m_owners.isEmpty(); }

    void setPhase(const QString &phase, const QVariant &estimatedSecondsRemaining = {});
    // Acknowledges a finished or failed run: back to idle.
    Q_INVOKABLE void dismissStatus();
    // Restores monitoring of a resume that is still being analysed.
    void resumeIfNeeded();
    void ownerDidAppear(const QUuid &owner);
    void ownerDidDisappear(const QUuid &owner);

signals:
    void phaseChanged();
    void isMonitoringChanged();
    void resumeRequested();

private:
    QString m_phase = QStringLiteral("idle");
    QVariant m_estimatedSecondsRemaining;
    QSet<QUuid> m_owners;
};
