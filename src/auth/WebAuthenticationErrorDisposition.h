#pragma once

#include "auth/WebAuthenticationError.h"

#include <QString>

// Tells a user's cancellation and a browser that never opened apart from a real failure of
// a web authentication session.
struct WebAuthenticationErrorDisposition
{
    enum Kind { failed, canceled, notOpened };

    Kind kind = failed;
    QString message; // the error's description, for `failed`

    bool operator==(const WebAuthenticationErrorDisposition &) const = default;

    static WebAuthenticationErrorDisposition classify(const WebAuthenticationError &error);
};
