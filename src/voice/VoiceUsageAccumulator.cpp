/*
 * Reads token counts from a response's usage object, which may spell its keys in snake or camel
 * case and hold a count at the top level or in a nested details object. For each counter absorb
 * picks one raw value, converts it with intValue and merges it by maximum. Absorbing an object
 * twice, or several in another order, therefore ends in the same counters.
 */
#include "voice/VoiceUsageAccumulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The value of the first key present (presence decides, even when it does not convert),
// first among the top-level keys, then in the details object.
std::optional<QJsonValue> firstPresent(const QJsonObject &usage, const char *snake, const char *camel,
                                       const std::optional<QJsonObject> &details, const char *detailSnake,
                                       const char *detailCamel)
{
    for (const char *key : {snake, camel})
        if (usage.contains(QLatin1String(key)))
            return usage.value(QLatin1String(key));
    if (details)
        for (const char *key : {detailSnake, detailCamel})
            if (details->contains(QLatin1String(key)))
                return details->value(QLatin1String(key));
    return std::nullopt;
}

std::optional<QJsonObject> details(const QJsonObject &usage, const char *snake, const char *camel)
{
    // The snake key wins by presence alone: if it holds something other than an object, the camel
    // key is not tried and there are no details.
    const QLatin1String key(usage.contains(QLatin1String(snake)) ? snake : camel);
    if (!usage.contains(key) || !usage.value(key).isObject())
        return std::nullopt;
    return usage.value(key).toObject();
}

void keepLargest(std::optional<qint64> &counter, const std::optional<QJsonValue> &raw)
{
    if (!raw)
        return;
    const auto value = VoiceUsageAccumulator::intValue(*raw);
    if (!value || *value < 0)
        return;
    // An unset counter starts from 0, so a reported 0 makes it known. With 50 held, a later 30
    // leaves 50.
    counter = std::max(counter.value_or(0), *value);
}

} // namespace

std::optional<qint64> VoiceUsageAccumulator::intValue(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = std::trunc(value.toDouble());
        // As a double the largest qint64 rounds up to 2^63, one too many, hence >= above; the
        // lower limit is exact and allowed. Casting a number outside the range would be undefined.
        if (!std::isfinite(d) || d < double(std::numeric_limits<qint64>::min())
            || d >= double(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(d);
    }
    if (value.isString()) {
        const QString text = value.toString();
        const QStringView digits = (text.startsWith(u'+') || text.startsWith(u'-')) ? QStringView(text).mid(1) : QStringView(text);
        if (digits.isEmpty())
            return std::nullopt;
        // Checked by hand because toLongLong also accepts surrounding spaces: " 12" and "12.5"
        // both give nothing.
        for (QChar c : digits)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        bool ok = false;
        const qint64 parsed = text.toLongLong(&ok);
        // Text made of digits alone can still exceed 64 bits.
        if (!ok)
            return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

void VoiceUsageAccumulator::absorb(const QJsonObject &usage)
{
    const auto input = details(usage, "input_token_details", "inputTokenDetails");
    const auto output = details(usage, "output_token_details", "outputTokenDetails");
    keepLargest(inputAudioTokens, firstPresent(usage, "input_audio_tokens", "inputAudioTokens", input, "audio_tokens", "audioTokens"));
    keepLargest(outputAudioTokens, firstPresent(usage, "output_audio_tokens", "outputAudioTokens", output, "audio_tokens", "audioTokens"));
    keepLargest(cachedInputTokens, firstPresent(usage, "cached_input_tokens", "cachedInputTokens", input, "cached_tokens", "cachedTokens"));
    keepLargest(textInputTokens, firstPresent(usage, "text_input_tokens", "textInputTokens", input, "text_tokens", "textTokens"));
    keepLargest(textOutputTokens, firstPresent(usage, "text_output_tokens", "textOutputTokens", output, "text_tokens", "textTokens"));
}
