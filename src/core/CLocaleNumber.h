#pragma once

#include <QString>

#include <optional>

// Numbers typed or sent as text, read the way the C library reads them in the C locale:
// an optional sign, decimal digits with an optional fraction and exponent, the hexadecimal
// floating-point form, or the words for infinity and not-a-number. The user's own locale
// never applies, so a decimal comma does not read.
namespace CLocaleNumber {

// The whole text as one number; nothing when it is empty, starts with white space or has
// anything left over. The result may be infinite or not a number; callers that need a
// finite value check it.
std::optional<double> read(const QString &text);

} // namespace CLocaleNumber
