#pragma once

#include <QUrl>

#include <functional>

// The one way the application opens an outside address in the desktop. Only http and
// https with a host and without user name or password pass, and mailto: addresses (a new
// e-mail, for sharing); anything else is refused.
class LinkGate
{
public:
    static bool isAllowed(const QUrl &url);

    // Opens `url` with the system handler when allowed; returns whether it was opened.
    static bool open(const QUrl &url);

    // Replaces the system handler (tests, UI-test host). Pass {} to restore it.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpener(Opener opener);
};
