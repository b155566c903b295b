#pragma once

#include <QByteArrayView>

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut
// sequences. The stream decodes each line on its own, so a line that fails is dropped
// whole rather than patched with replacement characters.
namespace Utf8Validation {

bool isValid(QByteArrayView bytes);

} // namespace Utf8Validation
