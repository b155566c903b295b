#pragma once

#include <QJsonObject>
#include <QStringList>

#include <optional>

// The industries the service reads into a search text.
struct SearchIntentResponse
{
    QStringList industries;

    static std::optional<SearchIntentResponse> fromJson(const QJsonObject &object);
};
