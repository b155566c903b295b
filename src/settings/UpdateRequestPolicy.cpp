/*
 * Joins the feed configuration to the canary token: the configuration judges addresses and
 * composes headers, and this class supplies the token and the date and applies the result to
 * requests.
 */
#include "settings/UpdateRequestPolicy.h"

// An empty date source is replaced by the current UTC time, so m_requestDate can be called without
// a test.
UpdateRequestPolicy::UpdateRequestPolicy(UpdateFeedConfiguration configuration, std::optional<QString> canaryToken,
                                         DateSource requestDate)
    : m_configuration(std::move(configuration)), m_canaryToken(std::move(canaryToken)),
      m_requestDate(requestDate ? std::move(requestDate) : DateSource([] { return QDateTime::currentDateTimeUtc(); }))
{
}

std::optional<UpdateFeedConfiguration::Headers> UpdateRequestPolicy::feedAuthorizationHeaders() const
{
    return m_configuration.authorizationHeaders(m_canaryToken, m_requestDate());
}

std::optional<UpdateError> UpdateRequestPolicy::validateEnclosureURL(const std::optional<QUrl> &url) const
{
    if (m_configuration.allowsEnclosureURL(url))
        return std::nullopt;
    return UpdateError::refusedEnclosure();
}

void UpdateRequestPolicy::authorizeUpdateRequest(QNetworkRequest &request, const std::optional<QUrl> &enclosureURL) const
{
    // Headers need canary mode, an allowed address and a token; if one is lacking, the code goes
    // on to the removal below, which also clears values left from an earlier use of the request.
    const std::optional<UpdateFeedConfiguration::Headers> headers =
        m_configuration.isCanaryBaseline() && m_configuration.allowsEnclosureURL(enclosureURL)
        ? feedAuthorizationHeaders()
        : std::nullopt;
    if (headers) {
        for (auto it = headers->cbegin(); it != headers->cend(); ++it)
            request.setRawHeader(it.key(), it.value());
        return;
    }
    // An empty value makes QNetworkRequest drop the header.
    for (const char *name : {"Authorization", "x-ms-version", "x-ms-date"})
        request.setRawHeader(name, QByteArray());
}
