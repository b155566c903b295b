#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How the user's network covers the companies and functions they target. The reply must
// be an object; each top-level field is then read on its own and falls back to its
// default when it is missing or malformed, so no field fails the reply. The nested records
// are strict: a malformed one leaves its top-level field at the default (and a malformed
// company among `topNetworkCompanies` is dropped alone).
struct NetworkCoverageResponse
{
    struct FunctionCount
    {
        QString function;
        qint64 count = 0;

        bool operator==(const FunctionCount &) const = default;
        static std::optional<FunctionCount> fromJson(const QJsonObject &object);
    };

    struct Functions
    {
        qint64 inTargetCount = 0;
        qint64 recentInTargetCount = 0;
        QList<FunctionCount> top;

        bool operator==(const Functions &) const = default;
        static std::optional<Functions> fromJson(const QJsonObject &object);
    };

    struct Sample
    {
        QString name;
        std::optional<QString> title;

        bool operator==(const Sample &) const = default;
        static std::optional<Sample> fromJson(const QJsonObject &object);
    };

    struct Company
    {
        QString company;
        qint64 count = 0;
        qint64 recentCount = 0;
        // Function keys in the server's order.
        QStringList topFunctions;
        QList<Sample> samples;

        bool operator==(const Company &) const = default;
        static std::optional<Company> fromJson(const QJsonObject &object);
    };

    struct Companies
    {
        QString denominator;
        qint64 known = 0;
        qint64 total = 0;
        QList<Company> top;

        bool operator==(const Companies &) const = default;
        static std::optional<Companies> fromJson(const QJsonObject &object);
    };

    static constexpr qint64 defaultRecentDays = 90;

    bool active = false;
    qint64 totalConnections = 0;
    std::optional<QString> importedAt;
    std::optional<QString> audience;
    QStringList targetFunctions;
    bool targetSpecified = false;
    qint64 recentDays = defaultRecentDays;
    Functions functions;
    std::optional<Companies> companies;
    QList<Company> topNetworkCompanies;

    bool hasConnections() const { return active && totalConnections > 0; }

    bool operator==(const NetworkCoverageResponse &) const = default;
    static std::optional<NetworkCoverageResponse> fromJson(const QJsonObject &object);
};
