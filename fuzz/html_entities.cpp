// The HTML entity decoders of job titles, company names and locations. Beyond not
// crashing: decoding never lengthens the text, and text without '&' comes back as it was.
#include "core/HtmlEntities.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString wire = decodePelloraHTMLEntities(text);
    const QString loose = decodeLooseHTMLEntities(text);
    if (wire.size() > text.size() || loose.size() > text.size())
        std::abort();
    if (!text.contains(u'&') && (wire != text || loose != text))
        std::abort();
    return 0;
}
