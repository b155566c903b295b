/*
 * Answers requests from the test's responder, then from FixtureReply, and otherwise from the real
 * network.
 */
#include "net/FixtureNetworkAccessManager.h"

#include "net/FixtureReply.h"

namespace {
FixtureNetworkAccessManager::Responder &responder()
{
    // One responder shared by every manager in the process, created on first use.
    static FixtureNetworkAccessManager::Responder r;
    return r;
}
} // namespace

FixtureNetworkAccessManager::FixtureNetworkAccessManager(QObject *parent) : QNetworkAccessManager(parent) {}

void FixtureNetworkAccessManager::setResponder(Responder r) { responder() = std::move(r); }

QNetworkReply *FixtureNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                          QIODevice *outgoingData)
{
    // An unset std::function tests false; calling it would throw std::bad_function_call.
    if (const Responder &r = responder()) {
        if (QNetworkReply *reply = r(op, request, outgoingData, this))
            return reply;
    }
    if (FixtureReply::handles(request))
        return new FixtureReply(op, request, this);
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
}
