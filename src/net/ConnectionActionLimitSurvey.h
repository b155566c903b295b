/*
 * Carries the survey's texts and rating scale between JSON and memory, reading through the
 * server-key reader and writing camelCase keys that the same reader accepts again.
 */
#pragma once

#include "net/APIResponses.h"

#include <optional>

// The rating survey offered when the monthly connection-action quota is used up.
struct ConnectionActionLimitSurvey
{
    std::optional<QString> title;
    std::optional<QString> prompt;
    std::optional<int> scaleMin;
    std::optional<int> scaleMax;

    bool operator==(const ConnectionActionLimitSurvey &) const = default;

    static std::optional<ConnectionActionLimitSurvey> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        ConnectionActionLimitSurvey s{r.optional<QString>(u"title"), r.optional<QString>(u"prompt"),
                                      r.optional<int>(u"scaleMin"), r.optional<int>(u"scaleMax")};
        // One failed field read discards the whole survey, not just that field.
        return r.ok() ? std::optional(s) : std::nullopt;
    }

    // Under the same camelCase keys; absent fields left out.
    QJsonObject toJson() const
    {
        QJsonObject out;
        // Each test asks whether a value is present, not what it is, so an empty title or a
        // scaleMin of 0 is still written.
        if (title)
            out.insert(QStringLiteral("title"), *title);
        if (prompt)
            out.insert(QStringLiteral("prompt"), *prompt);
        if (scaleMin)
            out.insert(QStringLiteral("scaleMin"), *scaleMin);
        if (scaleMax)
            out.insert(QStringLiteral("scaleMax"), *scaleMax);
        return out;
    }
};
