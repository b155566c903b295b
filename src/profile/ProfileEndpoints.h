#pragma once

#include "net/APIClient.h"
#include "net/BasicResponse.h"
#include "profile/ApplicationEducationV2.h"
#include "profile/ApplicationProfileChangeV2.h"
#include "profile/ApplicationProfileResponse.h"
#include "profile/ApplicationProfileSchemaV2Response.h"
#include "profile/ApplicationProfileUpdateV2Response.h"
#include "profile/ApplicationProfileV2Response.h"

// The application profile endpoints: the fixed profile read and written whole
// ("/api/roleseek/profile"), and the synced profile whose schema, answers and changes
// travel separately ("/api/roleseek/application-profile"). Replies come back as decoded;
// a synced save against an older revision fails as the server's 409.
namespace ProfileEndpoints {

QCoro::Task<Result<ApplicationProfileResponse, APIError>> getApplicationProfile(APIClient &api);
// Sends every scalar field (missing ones as null) and the education rows when present.
QCoro::Task<Result<BasicResponse, APIError>> updateApplicationProfile(APIClient &api, ApplicationProfile profile);

QCoro::Task<Result<ApplicationProfileSchemaV2Response, APIError>> getApplicationProfileSchemaV2(APIClient &api);
// Always with the sensitive answers: the editor shows them. The reply lives in memory only.
// A cancelled read is aborted and ends as a cancelled transport error.
QCoro::Task<Result<ApplicationProfileV2Response, APIError>> getApplicationProfileV2(
    APIClient &api, std::optional<CancellationToken> cancel = std::nullopt);

struct ProfileUpdateV2
{
    qint64 expectedRevision = 0;
    QList<ApplicationProfileChangeV2> changes;
    std::optional<QList<ApplicationEducationV2>> education;
    std::optional<bool> sensitiveStorageConsent;
    std::optional<bool> confirmProfile;
};
// "expectedRevision", "source" and "changes" always; the others only when given.
QJsonObject makeApplicationProfileV2Body(const ProfileUpdateV2 &update);
QCoro::Task<Result<ApplicationProfileUpdateV2Response, APIError>> updateApplicationProfileV2(APIClient &api,
                                                                                            ProfileUpdateV2 update);

} // namespace ProfileEndpoints
