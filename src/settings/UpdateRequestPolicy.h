#pragma once

#include "settings/UpdateError.h"
#include "settings/UpdateFeedConfiguration.h"

#include <QDateTime>
#include <QNetworkRequest>

#include <functional>
#include <optional>

// The feed configuration with the canary token read at the updater's creation: which headers
// the feed request carries (stamped afresh at each check), whether an offer's download
// address may be used, and the headers a download request may carry, so that the token
// never travels to an address the configuration does not allow. An immutable value.
class UpdateRequestPolicy
{
public:
    using DateSource = std::function<QDateTime()>;

    UpdateRequestPolicy(UpdateFeedConfiguration configuration, std::optional<QString> canaryToken,
                        DateSource requestDate = {});

    const UpdateFeedConfiguration &configuration() const { return m_configuration; }
    bool shouldDownloadReleaseNotes() const { return m_configuration.shouldDownloadReleaseNotes(); }

    std::optional<UpdateFeedConfiguration::Headers> feedAuthorizationHeaders() const;
    // None when the address is allowed; else the error that refuses the offer.
    std::optional<UpdateError> validateEnclosureURL(const std::optional<QUrl> &url) const;
    // Sets the three canary headers on a download request to an allowed address; removes them
    // in every other case, whatever the request carried before.
    void authorizeUpdateRequest(QNetworkRequest &request, const std::optional<QUrl> &enclosureURL) const;

private:
    UpdateFeedConfiguration m_configuration;
    std::optional<QString> m_canaryToken;
    DateSource m_requestDate;
};
