/*
 * Hands QML and C++ the same process-wide object, whose single flag goes from false to true once
 * and is never set back.
 */
#include "ui/PelloraOrbPulseSession.h"

#include <QQmlEngine>

PelloraOrbPulseSession &PelloraOrbPulseSession::shared()
{
    static auto *session = new PelloraOrbPulseSession;
    return *session;
}

PelloraOrbPulseSession *PelloraOrbPulseSession::create(QQmlEngine *, QJSEngine *)
{
    // Without C++ ownership the engine could delete the shared object and leave shared() dangling.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

bool PelloraOrbPulseSession::claimArrivalPulse()
{
    if (m_played)
        return false;
    m_played = true;
    emit hasPlayedArrivalPulseChanged();
    return true;
}
