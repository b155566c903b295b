/*
 * Holds the list reply; an absent focuses field stays distinct from an empty list, which
 * listSearchFocuses accepts as success.
 */
#pragma once

#include "preferences/SearchFocus.h"

#include <QList>
#include <QJsonObject>
#include <QString>

#include <optional>

// The user's search focuses.
struct SearchFocusListResponse
{
    std::optional<bool> success{};
    std::optional<QList<SearchFocus>> focuses{};
    std::optional<QString> error{};

    static std::optional<SearchFocusListResponse> fromJson(const QJsonObject &object);
};
