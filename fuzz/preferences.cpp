// The discovery preferences, as stored and as the server exchanges them. Beyond not
// crashing: whatever is read survives encoding and decoding unchanged, and encoding what
// was decoded again gives the same JSON.
#include "fuzz/FuzzInput.h"
#include "preferences/JobPreferences.h"
#include "preferences/PelloraUserPreferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto object = FuzzInput::object(data, size);
    if (!object)
        return 0;

    if (const auto stored = JobPreferences::fromJson(*object)) {
        const QJsonObject encoded = stored->toJson();
        const auto again = JobPreferences::fromJson(encoded);
        FuzzInput::check(again && *again == *stored);
        FuzzInput::check(again->toJson() == encoded);
    }

    if (const auto account = PelloraUserPreferences::fromJson(*object)) {
        const QJsonObject encoded = account->toJson();
        const auto again = PelloraUserPreferences::fromJson(encoded);
        FuzzInput::check(again && again->toJson() == encoded);
    }
    return 0;
}
