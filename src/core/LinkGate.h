#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class Clock;

// The one way the application opens an outside address in the desktop. Only http and
// https with a host and without user name or password pass; anything else (mailto:,
// javascript:, file:, data:, custom schemes, relative addresses) is refused, since every
// address a server sends may be hostile. A new e-mail is opened only through
// `openMailDraft`, which builds the draft itself from a subject and a body.
class LinkGate
{
public:
    static bool isAllowed(const QUrl &url);
    // The same for an address as a server sends it, read strictly: whether a control
    // offering it would open anything (one that could only be refused is not offered).
    static bool allowsAddress(const QString &address);

    // Opens `url` with the desktop's opener (xdg-open) when allowed; returns whether it was
    // handed over. A refused address is told to the user through the app-wide information
    // toast, and so is one the opener then fails to open (it finds no browser), unless
    // `notOpened` is given: that is called instead, on the main thread. An opener that has not
    // finished within ten seconds (it hangs, or runs the browser itself) is told by the toast.
    using NotOpened = std::function<void()>;
    static bool open(const QUrl &url, NotOpened notOpened = {});
    // Tells the user that `address` was not opened, as `open` tells an address it refuses:
    // for a caller whose own rule refused it first (a profile page not on the network's
    // domain). Nothing is told for an empty address.
    static void refuse(const QString &address);
    // What those toasts say.
    static QString refusedMessage();
    static QString notOpenedMessage();
    static QString stalledMessage();

    // "mailto:?subject=…&body=…": no recipient, no other header, both values
    // percent-encoded, so nothing in them can add a header such as attach= or cc=.
    static QUrl mailDraft(const QString &subject, const QString &body);
    // Opens a new e-mail in the mail client, built as `mailDraft` builds it.
    static bool openMailDraft(const QString &subject, const QString &body);

    // The same draft addressed to one plain address ("name@host"): anything else in the
    // recipient (a second address, a query, spaces, angle brackets) makes it an invalid
    // URL, and the opener below refuses it.
    static QUrl mailDraftTo(const QString &recipient, const QString &subject, const QString &body);
    static bool openMailDraftTo(const QString &recipient, const QString &subject, const QString &body);

    // Replaces the desktop's opener (tests, UI-test host). Pass {} to restore it.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpener(Opener opener);
    // The clock the opener's time limit runs on (tests); null restores the shared one.
    static void setClock(Clock *clock);

private:
    static bool hand(const QUrl &url, NotOpened notOpened);
    static bool runDesktopOpener(const QUrl &url, NotOpened notOpened);
    static void tellRefused(const QUrl &url);
};
