#pragma once

#include <QJsonObject>

#include <optional>

// The answer to a favourite toggle: the state the service holds afterwards, when it says.
struct CompanyFavoriteResponse
{
    bool success = false;
    std::optional<bool> isFavorite;

    static std::optional<CompanyFavoriteResponse> fromJson(const QJsonObject &object);
};
