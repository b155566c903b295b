/*
 * Turns a recommendation of either JSON shape into one payload and picks the text to show for it.
 * A string fills only the legacy text and an object only the structured fields, so displayText can
 * try them in one fixed order without knowing which shape arrived.
 */
#include "jobs/JobRecommendationPayload.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"

std::optional<JobRecommendationPayload> JobRecommendationPayload::fromJsonValue(const QJsonValue &value)
{
    JobRecommendationPayload payload;
    if (value.isString()) {
        payload.legacyText = value.toString();
        return payload;
    }
    if (!value.isObject())
        return std::nullopt;
    auto r = APIResponses::reader(value.toObject());
    payload.dimension = r.lenient<QString>(u"dimension");
    payload.score = r.lenient<double>(u"score");
    payload.status = r.lenient<QString>(u"status");
    payload.headline = r.lenient<QString>(u"headline");
    payload.actions = r.lenient<QStringList>(u"actions");
    payload.effort = r.lenient<QString>(u"effort");
    // Returned whatever the reads found, so a payload may hold no text at all; displayText then
    // gives nothing.
    return payload;
}

std::optional<QString> JobRecommendationPayload::displayText() const
{
    // Blank text becomes nothing, so the next candidate is tried; " Add\n SQL " becomes "Add SQL".
    const auto collapsed = [](const std::optional<QString> &text) -> std::optional<QString> {
        if (!text)
            return std::nullopt;
        QString simplified = text->simplified();
        if (simplified.isEmpty())
            return std::nullopt;
        return simplified;
    };
    if (auto text = collapsed(legacyText))
        return text;
    if (auto text = collapsed(headline))
        return text;
    // Blank actions are skipped: from " " and "Add metrics" the second is taken.
    for (const QString &action : actions.value_or(QStringList())) {
        if (auto text = collapsed(action))
            return text;
    }
    return collapsed(dimension);
}

size_t qHash(const JobRecommendationPayload &payload, size_t seed)
{
    // Covers every field that equality compares; a field added to the struct belongs here too.
    return (FieldHasher(seed) << payload.legacyText << payload.dimension << payload.score << payload.status
                              << payload.headline << payload.actions << payload.effort)
        .result();
}

template<>
std::optional<JobRecommendationPayload> Json::fromValue<JobRecommendationPayload>(const QJsonValue &value)
{
    return JobRecommendationPayload::fromJsonValue(value);
}
