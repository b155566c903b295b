#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A reference number of the posting at its source ("Req" and its value); it tells apart
// postings that share a title when `disambiguatesTitle` is set.
struct APISourceReference
{
    QString label;
    QString value;
    bool disambiguatesTitle = false;

    static std::optional<APISourceReference> fromJson(const QJsonObject &object);
    bool operator==(const APISourceReference &) const = default;
};

size_t qHash(const APISourceReference &reference, size_t seed = 0);
