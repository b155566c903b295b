#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The sign-in page's return address, "pellora://auth/callback?code=…&state=…", read
// strictly: anything but exactly this shape with two well-formed secrets is no callback.
// Whether the state belongs to the pending attempt is the attempt's decision.
struct BrowserAuthCallback
{
    QString code;
    QString state;

    bool operator==(const BrowserAuthCallback &) const = default;

    static std::optional<BrowserAuthCallback> parse(const QUrl &url);
};
