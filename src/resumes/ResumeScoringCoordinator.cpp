#include "resumes/ResumeScoringCoordinator.h"

#include <QQmlEngine>

ResumeScoringCoordinator &ResumeScoringCoordinator::shared()
{
    static auto *coordinator = new ResumeScoringCoordinator;
    return *coordinator;
}

ResumeScoringCoordinator *ResumeScoringCoordinator::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void ResumeScoringCoordinator::setPhase(const QString &phase, const QVariant &estimatedSecondsRemaining)
{
    if (m_phase == phase && m_estimatedSecondsRemaining == estimatedSecondsRemaining)
        return;
    m_phase = phase;
    m_estimatedSecondsRemaining = estimatedSecondsRemaining;
    emit phaseChanged();
}

void ResumeScoringCoordinator::dismissStatus()
{
    setPhase(QStringLiteral("idle"));
}

void ResumeScoringCoordinator::resumeIfNeeded()
{
    emit resumeRequested();
}

void ResumeScoringCoordinator::ownerDidAppear(const QUuid &owner)
{
    const bool wasMonitoring = isMonitoring();
    m_owners.insert(owner);
    if (!wasMonitoring)
        emit isMonitoringChanged();
}

void ResumeScoringCoordinator::ownerDidDisappear(const QUuid &owner)
{
    if (m_owners.remove(owner) && m_owners.isEmpty())
        emit isMonitoringChanged();
}
