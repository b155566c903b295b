#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An e-mail lookup's reply in its first form. No call returns it; the outreach actions
// read ConnectionFindEmailResponse.
struct FindEmailResponse
{
    bool success = false;
    std::optional<QString> email;
    std::optional<QString> source;
    std::optional<double> confidence;
    std::optional<QString> error;

    static std::optional<FindEmailResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
