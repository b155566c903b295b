#pragma once

#include "companies/APICompany.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The company list and favourite list replies. Never fails once the body is an object:
// bad fields become defaults, bad companies drop out, a bad list is empty.
struct CompaniesResponse
{
    bool success = false;
    std::optional<qint64> count; // as the service reports it, not the list's length
    QList<APICompany> companies;

    static std::optional<CompaniesResponse> fromJson(const QJsonObject &object);
};
