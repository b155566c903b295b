#pragma once

#include "jobs/APIJobPosting.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A page of new jobs matching a set of search focuses. Read leniently throughout: a field
// that is missing or of the wrong type is absent, a job that does not decode drops out, and
// only a body that is not a JSON object fails.
struct SearchFocusJobsResponse
{
    // The counters as the server nests them; a mistyped field discards the whole object.
    struct Pagination
    {
        std::optional<qint64> total{};
        std::optional<bool> totalIsLowerBound{};
        std::optional<qint64> limit{};
        std::optional<qint64> offset{};
        std::optional<bool> hasMore{};

        static std::optional<Pagination> fromJson(const QJsonObject &object);
        bool operator==(const Pagination &) const = default;
    };

    std::optional<bool> success{};
    std::optional<QList<APIJobPosting>> jobs{}; // absent when "jobs" is missing or no list
    std::optional<qint64> total{};
    std::optional<bool> totalIsLowerBound{};
    std::optional<bool> hasMore{};
    std::optional<Pagination> pagination{};
    std::optional<QString> error{};
    std::optional<QString> message{};
    // How many job elements the server sent, undecodable ones included: paging advances by
    // the server's rows, not by the rows that survived decoding. Never on the wire.
    qint64 receivedJobCount = 0;

    // The counters the workspace reads: the pagination object's field when it has one,
    // else the top-level field; the flags read false when both are missing.
    std::optional<qint64> pageTotal() const;
    bool pageTotalIsLowerBound() const;
    bool pageHasMore() const;

    static std::optional<SearchFocusJobsResponse> fromJson(const QJsonObject &object);
};
