#pragma once

#include "harness/Await.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

// Requests of `network` still waiting for their answer.
inline int openReplies(const QNetworkAccessManager &network)
{
    int open = 0;
    for (const QNetworkReply *reply : network.findChildren<QNetworkReply *>())
        open += reply->isFinished() ? 0 : 1;
    return open;
}

// Runs the event loop until no request of `network` is on its way and the work its last
// answer set off has run, so that a check that nothing more happened can follow at once.
inline void settleNetwork(const QNetworkAccessManager &network)
{
    for (int quietRounds = 0; quietRounds < 3;) {
        spinUntil([&network] { return openReplies(network) == 0; });
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        quietRounds = openReplies(network) == 0 ? quietRounds + 1 : 0;
    }
}
