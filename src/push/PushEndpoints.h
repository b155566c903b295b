#pragma once

#include "push/InstallationRegistrationContext.h"
#include "push/InstallationRevocationProof.h"
#include "push/RevocationProofResult.h"
#include "push/TestPushResponse.h"
#include "net/APIClient.h"

// Device-token registration, revocation proofs and the test notification.
namespace PushEndpoints {

// A 2xx reply with "success" false fails with the server's error.
QCoro::Task<Outcome<APIError>> registerDeviceToken(APIClient &api, QString token, InstallationRegistrationContext context);
QCoro::Task<RevocationProofResult> submitRevocationProof(APIClient &api, InstallationRevocationProof proof);
QCoro::Task<Result<TestPushResponse, APIError>> sendTestPushNotification(APIClient &api);

} // namespace PushEndpoints
