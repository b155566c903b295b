#pragma once

#include "network/APIHiringManager.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A job's hiring manager as the screens hold it: the wire record with its creation time read.
struct HiringManager
{
    qint64 id = 0;
    QString name;
    std::optional<QString> title;
    std::optional<QString> linkedinUrl;
    std::optional<QString> email;
    std::optional<QString> emailConfidence;
    std::optional<QString> linkedinPostUrl;
    std::optional<QString> outreachStatus;
    // None when the server sent none or no ISO-8601 date-time (a bare day included).
    std::optional<QDateTime> createdAt;

    static HiringManager fromWire(const APIHiringManager &wire);

    bool operator==(const HiringManager &) const = default;
};

size_t qHash(const HiringManager &manager, size_t seed = 0);
