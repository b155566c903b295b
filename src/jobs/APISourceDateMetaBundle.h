#pragma once

#include "jobs/APISourceDateMeta.h"

#include <QJsonObject>

#include <optional>

// The source's evidence for the first posting date and for a repost; a side that fails
// to decode is simply absent.
struct APISourceDateMetaBundle
{
    std::optional<APISourceDateMeta> original;
    std::optional<APISourceDateMeta> repost;

    static std::optional<APISourceDateMetaBundle> fromJson(const QJsonObject &object);
    bool operator==(const APISourceDateMetaBundle &) const = default;
};

size_t qHash(const APISourceDateMetaBundle &bundle, size_t seed = 0);
