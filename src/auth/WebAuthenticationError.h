#pragma once

#include <QString>

// The error a web authentication session ends with. The user's own cancellation has the
// session domain and code `canceledLogin`, a browser the desktop could not open the code
// `browserUnavailable`; everything else is a failure to report.
struct WebAuthenticationError
{
    enum Code { canceledLogin = 1, browserUnavailable = 2 };

    QString domain;
    int code = 0;
    QString localizedDescription;

    bool operator==(const WebAuthenticationError &) const = default;

    static QString sessionDomain();
    static WebAuthenticationError canceled();
    static WebAuthenticationError browserNotOpened();
};
