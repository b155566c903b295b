// Server timestamps and calendar days. Beyond not crashing: a parsed timestamp formatted
// and parsed again is the same instant, and a calendar day survives becoming noon UTC.
#include "core/DateParsing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const auto instant = DateParsing::parse(text)) {
        const QString formatted = DateParsing::formatTimestamp(*instant);
        const auto again = DateParsing::parse(formatted);
        // Milliseconds are all the format keeps, and all that parse keeps.
        if (!again || *again != *instant)
            std::abort();
    }

    if (const auto day = DateParsing::validatedCalendarDay(text)) {
        const auto noon = DateParsing::calendarDayDate(day);
        if (!noon || DateParsing::calendarDayUTC(*noon) != *day)
            std::abort();
    }
    return 0;
}
