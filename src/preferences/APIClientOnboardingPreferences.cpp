/*
 * Sends the preferences as a PUT and, once the reply has succeeded, drops the cached counts and
 * returns the result with its request id.
 */
#include "net/APIClient.h"

#include "net/BasicResponse.h"

#include <QPointer>

// The onboarding upload of the full preferences; the body is the revision-checked save's.

QCoro::Task<Result<PreferenceUploadResult, APIError>> APIClient::updatePreferencesWithMetadata(
    JobPreferences preferences, std::optional<QString> onboardingSessionId)
{
    RequestOptions options;
    options.method = QStringLiteral("PUT");
    options.body = makePreferencesUpdateBody(preferences);
    if (onboardingSessionId && !onboardingSessionId->trimmed().isEmpty())
        options.additionalHeaders.append({"X-Pellora-Onboarding-Session-Id", onboardingSessionId->toUtf8()});

    // The client can be destroyed while the request is awaited, so no member may be touched
    // afterwards before this pointer is checked.
    QPointer<APIClient> self(this);
    auto requestTask = makeRequestWithMetadata<BasicResponse>(QStringLiteral("/api/roleseek/preferences"), options);
    auto reply = co_await requestTask;
    if (!self)
        co_return APIError::stale();
    if (!reply.ok())
        co_return reply.error();
    // Reached only on success; a failed save keeps the cached counts.
    self->invalidateCountsCache();
    co_return PreferenceUploadResult::from(reply.value().value, reply.value().requestId);
}
