#pragma once

#include <QString>

// The invitation state the access sheet shows.
struct PelloraInvitationState
{
    enum Kind {
        idle,       // no invitation in progress
        exchanging, // an invitation is being traded for a signup intent
        ready,      // a signup intent is held; the next sign-in uses it
        failed,     // the last invitation step or sign-in was refused
    };

    Kind kind = idle;
    QString code;    // for `failed`: the normalised access-gate code
    QString message; // for `failed`: its text

    bool operator==(const PelloraInvitationState &) const = default;

    static PelloraInvitationState failure(const QString &code, const QString &message)
    {
        return {failed, code, message};
    }
};
