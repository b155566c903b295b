#pragma once

#include "auth/PelloraAccessRequestResult.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

// The stateless rules of the controlled rollout: the text shown for each access-gate code,
// which codes end a held signup intent, and the early-access e-mail and reply rules.
namespace AccessGatePolicy {

// The codes after which a held signup intent is discarded.
const QSet<QString> &terminalSignupIntentCodes();
bool shouldDiscardSignupIntent(QStringView code);

// The user-facing text of an access-gate code (compared upper-cased).
QString accessRecoveryCopy(QStringView code);

// A sign-in refusal applies only to the invitation context it was started in: both
// without an intent, or both with the same one.
bool authenticationFailureMatchesCurrentIntent(const std::optional<QString> &boundSignupIntent,
                                               const std::optional<QString> &currentSignupIntent);

// Trimmed and lower-cased.
QString normalizedAccessEmail(QStringView email);
// At most 254 characters after normalising, one "@", no white space, a dot after the "@".
bool isValidAccessEmail(QStringView email);

// "already_requested"/"duplicate" and "pending"/"submitted" (dashes read as underscores,
// any case); nothing for any other status.
std::optional<PelloraAccessRequestResult> accessRequestResult(QStringView status);

} // namespace AccessGatePolicy
