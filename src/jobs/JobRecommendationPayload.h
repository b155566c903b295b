#pragma once

#include "core/Json.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// One recommendation of a full job's match analysis. Older servers send a bare string
// (kept as `legacyText`); newer ones an object with structured fields. Any other JSON
// value fails, and the job's element-wise list drops it.
struct JobRecommendationPayload
{
    std::optional<QString> legacyText;
    std::optional<QString> dimension;
    std::optional<double> score;
    std::optional<QString> status;
    std::optional<QString> headline;
    std::optional<QStringList> actions;
    std::optional<QString> effort;

    static std::optional<JobRecommendationPayload> fromJsonValue(const QJsonValue &value);

    // The one line to show: the legacy text, else the headline, else the first action,
    // else the dimension; whitespace runs collapsed; nothing when all are blank.
    std::optional<QString> displayText() const;

    bool operator==(const JobRecommendationPayload &) const = default;
};

size_t qHash(const JobRecommendationPayload &payload, size_t seed = 0);

// Lets lists of payloads go through Json::decodeLenientList.
template<>
std::optional<JobRecommendationPayload> Json::fromValue<JobRecommendationPayload>(const QJsonValue &value);
