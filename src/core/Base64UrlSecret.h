#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

// Random secrets of the sign-in flows in base64url form (RFC 4648 §5, without padding):
// the state of an attempt and the PKCE code verifier.
namespace Base64UrlSecret {

// Fills the buffer with secure random bytes; false when the system cannot provide them.
using RandomSource = std::function<bool(std::span<std::byte>)>;

// The kernel's generator (getrandom).
bool systemRandomBytes(std::span<std::byte> buffer);

// Standard Base64 with "+" -> "-", "/" -> "_" and "=" removed.
QString encode(QByteArrayView bytes);

// True when `text` has between `minLength` and `maxLength` characters (inclusive) and
// consists of base64url characters only.
bool isValid(QStringView text, qsizetype minLength, qsizetype maxLength);

// 32 random bytes as a 43-character secret; nothing when the random source fails.
std::optional<QString> random(const RandomSource &source = systemRandomBytes);

// Compares two secrets without an early exit on the first differing character, so that
// the time taken does not tell how much of a guessed state was right.
bool constantTimeEquals(QStringView a, QStringView b);

} // namespace Base64UrlSecret
