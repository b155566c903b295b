#pragma once

#include <QString>
#include <QUrl>

// How one browser authentication session ended, as the sign-in flow receives it.
struct BrowserAuthenticationSessionResult
{
    // notOpened: the desktop found no browser for the page, after the session started.
    enum Kind { callback, failed, canceled, missingCallback, notOpened };

    Kind kind = missingCallback;
    QUrl url;        // for `callback`
    QString message; // for `failed`: the error's description

    bool operator==(const BrowserAuthenticationSessionResult &) const = default;

    static BrowserAuthenticationSessionResult callbackTo(const QUrl &address) { return {callback, address, {}}; }
    static BrowserAuthenticationSessionResult failure(const QString &text) { return {failed, {}, text}; }
};
