#pragma once

#include <QString>

// Why an update check, or an offer, went no further. `description` is the plain sentence the
// "Update failed" alert shows; none of them carries an address, a header or a token.
struct UpdateError
{
    QString domain;
    int code = 0;
    QString description;

    bool operator==(const UpdateError &) const = default;

    // The offer's download address is not one the feed may point to.
    static UpdateError refusedEnclosure();
    static UpdateError feedUnreachable();
    static UpdateError feedStatus(int httpStatus);
    static UpdateError feedTooLarge();
    static UpdateError feedMalformed();
    static UpdateError feedRedirectRefused();
    static UpdateError feedTimedOut();
    // Not a failure: the feed holds nothing newer (handed to the "no update" step).
    static UpdateError noUpdate();
};
