#pragma once

#include "settings/UpdateError.h"
#include "settings/UpdateOffer.h"
#include "settings/UpdateRequestPolicy.h"

#include <QNetworkRequest>

#include <functional>
#include <optional>

class UpdateEngine;

// The update engine's delegate: where the feed is, the headers each check carries (a fresh
// date stamp each time), whether an offer's download address is allowed, and the headers a
// download request may carry. It is made only with a request policy.
class PelloraUpdaterDelegate
{
public:
    explicit PelloraUpdaterDelegate(UpdateRequestPolicy policy) : m_policy(std::move(policy)) {}

    // Called after every update cycle, with or without an error.
    std::function<void()> onUpdateCycleFinished;

    const UpdateRequestPolicy &requestPolicy() const { return m_policy; }

    QString feedURLString() const { return m_policy.configuration().feedURL().toString(QUrl::FullyEncoded); }
    // Before each check: the check always may start.
    bool updaterMayCheck(UpdateEngine &engine) const;
    // None lets the offer through; the error refuses it.
    std::optional<UpdateError> mayProceedWithOffer(const UpdateOffer &offer) const
    {
        return m_policy.validateEnclosureURL(offer.enclosureURL);
    }
    bool shouldDownloadReleaseNotes() const { return m_policy.shouldDownloadReleaseNotes(); }
    void willSendDownloadRequest(QNetworkRequest &request, const UpdateOffer &offer) const
    {
        m_policy.authorizeUpdateRequest(request, offer.enclosureURL);
    }
    void didFinishUpdateCycle() const
    {
        if (onUpdateCycleFinished)
            onUpdateCycleFinished();
    }

private:
    UpdateRequestPolicy m_policy;
};
