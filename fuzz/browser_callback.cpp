// The browser sign-in callback address. Beyond not crashing: whatever is accepted carries
// two 43-character secrets, and the canonical address built from them reads back the same.
#include "auth/BrowserAuthCallback.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto callback = BrowserAuthCallback::parse(QUrl(text));
    if (!callback)
        return 0;
    if (callback->code.size() != 43 || callback->state.size() != 43)
        std::abort();
    const QUrl canonical(QStringLiteral("pellora://auth/callback?code=%1&state=%2").arg(callback->code, callback->state));
    if (BrowserAuthCallback::parse(canonical) != callback)
        std::abort();
    return 0;
}
