#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The four paid outreach actions on one person, in the order the buttons show them.
enum class ConnectionActionKind { Info, Email, Alumni, Draft };

namespace ConnectionActionKinds {

// "info", "email", "alumni", "draft".
QString rawValue(ConnectionActionKind kind);
// Exactly one of the four words; anything else is none.
std::optional<ConnectionActionKind> fromRawValue(const QString &raw);
// The name the limit survey reports when the refusal names none: "info", "find_email",
// "alumni_check", "outreach_draft", and "unknown" without a kind.
QString actionType(std::optional<ConnectionActionKind> kind);
// How long a run may take, its preparation included, before it is given up.
std::chrono::seconds timeLimit(ConnectionActionKind kind);
QString timeoutText(ConnectionActionKind kind);
// The progress line of a run ("Finding email...").
QString progressText(ConnectionActionKind kind);

} // namespace ConnectionActionKinds
