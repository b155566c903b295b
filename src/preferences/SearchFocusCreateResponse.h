/*
 * Holds the create reply with each field optional, so createSearchFocus can tell a missing success
 * flag from a false one.
 */
#pragma once

#include "preferences/SearchFocus.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The answer to creating a search focus.
struct SearchFocusCreateResponse
{
    std::optional<bool> success{};
    std::optional<SearchFocus> focus{};
    std::optional<QString> error{};
    std::optional<QString> message{};

    static std::optional<SearchFocusCreateResponse> fromJson(const QJsonObject &object);
};
