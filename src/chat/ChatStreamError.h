#pragma once

#include "net/APIError.h"

#include <QNetworkReply>

// Why a turn's stream ended before its natural end: a transport failure (the
// QNetworkReply::NetworkError in `error`, our own time-outs as TimeoutError), a sign-in
// that changed under the turn (stale), an address that could not be formed, or an answer
// that was not HTTP. `responseStarted` tells whether the response head had arrived.
struct ChatStreamError
{
    APIError error;
    bool responseStarted = false;

    static ChatStreamError stale(bool responseStarted) { return {APIError::stale(), responseStarted}; }
};
