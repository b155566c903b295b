#pragma once

#include <QString>

#include <optional>

struct DeletionAcceptance;

// The notice that Sign in with Apple must be removed by hand after an account deletion. The
// text waits in user defaults until the root view has shown it and the user dismissed it;
// an empty text means no notice.
namespace PendingAppleRevocationNotice {

inline constexpr int maximumServerMessageLength = 500;

QString storageKey();
QString defaultMessage();

// None unless the deletion requires the manual removal. Then the server's message, trimmed,
// when it is not blank and at most 500 user-perceived characters long; else the default.
std::optional<QString> manualAppleRevocationMessage(const DeletionAcceptance &acceptance);

} // namespace PendingAppleRevocationNotice
