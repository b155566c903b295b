#pragma once

#include <QString>

// What the Google start page's return address says, once it has been checked against the
// pending Google sign-in (GoogleSignInAttempt::readCallback).
struct GoogleAuthCallback
{
    enum Kind {
        token,         // a short-lived service token to trade for the session's tokens
        accessFailure, // an access-gate code (value: the code as received)
        callbackError, // any other error reported by the page
        missingToken,  // neither an error nor a token
        unverified,    // the attempt is too old to take it: refused
    };

    Kind kind = missingToken;
    QString value;

    bool operator==(const GoogleAuthCallback &) const = default;
};
