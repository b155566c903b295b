#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One scored dimension of the match between the user's resume and a job.
struct DimensionScore
{
    QString dimension;
    double score = 0;
    double weight = 0;
    std::optional<QString> details;
    std::optional<double> weightedScore; // anything but a number reads as absent

    static std::optional<DimensionScore> fromJson(const QJsonObject &object);

    // The compact row name ("Skills" for "Required Skills Match"); unknown dimensions as sent.
    QString shortLabel() const;

    bool operator==(const DimensionScore &) const = default;
};

size_t qHash(const DimensionScore &score, size_t seed = 0);
