#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A saved free-text description of the work the user wants, matched by the server.
struct SearchFocus
{
    // How far the server has prepared the focus for matching. A status the client does not
    // know reads as Unknown and never fails the focus.
    enum class Status { Pending, Ready, Failed, Unknown };

    qint64 id{};
    QString name{};
    QString query{};
    QStringList titleExclusions{};
    bool enabled = true;
    qint64 displayOrder{};
    qint64 revision{};
    Status status = Status::Unknown;
    std::optional<QString> alertsEligibleAfter{};
    std::optional<QString> createdAt{};
    std::optional<QString> updatedAt{};

    // "pending", "ready", "failed", "unknown"; nothing for any other text.
    static std::optional<Status> statusFromRawValue(const QString &raw);
    static QString rawValue(Status status);

    static std::optional<SearchFocus> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    bool operator==(const SearchFocus &) const = default;
};
