#pragma once

#include <QStringList>
#include <QJsonObject>
#include <QString>

#include <optional>

// A saved free-text description of the work the user wants, matched by the server.
struct SearchFocus
{
    qint64 id{};
    QString name{};
    QString query{};
    QStringList titleExclusions{};
    bool enabled{};
    qint64 displayOrder{};
    qint64 revision{};
    QString status{};
    std::optional<QString> alertsEligibleAfter{};
    std::optional<QString> createdAt{};
    std::optional<QString> updatedAt{};

    static std::optional<SearchFocus> fromJson(const QJsonObject &object);
};
