#pragma once

#include "auth/WebAuthenticationError.h"

#include <QUrl>

#include <functional>
#include <optional>

// What the sign-in code needs of a browser-based authentication session, so that tests
// can put a fake in its place. The session ends once, through its completion handler,
// with a callback address or an error.
class BrowserAuthenticationSession
{
public:
    using CompletionHandler =
        std::function<void(const std::optional<QUrl> &callback, const std::optional<WebAuthenticationError> &error)>;

    virtual ~BrowserAuthenticationSession() = default;

    // True when the sign-in page was shown.
    virtual bool start() = 0;
    // Stops waiting; the session ends with the cancellation error.
    virtual void cancel() = 0;
};
