#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// How the job's source dated one of its dates: a precision word ("day"), a time-zone name
// and the calendar day ("yyyy-MM-dd"). Only a "day" precision makes the calendar day usable.
struct APISourceDateMeta
{
    QString precision;
    std::optional<QString> timezone;
    std::optional<QString> calendarDay;

    static std::optional<APISourceDateMeta> fromJson(const QJsonObject &object);
    bool operator==(const APISourceDateMeta &) const = default;
};

size_t qHash(const APISourceDateMeta &meta, size_t seed = 0);
