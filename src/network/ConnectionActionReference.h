#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One source of a brief or an alumni answer, as sent. Equal when all four fields are; two
// references may share an `id` and still differ in their description.
struct ConnectionActionReference
{
    std::optional<QString> title;
    std::optional<QString> url;
    std::optional<QString> hostname;
    std::optional<QString> description;

    // The url, title and hostname that are present, in that order, joined by "|" (an empty
    // text keeps its place): "https://a.example/x|a.example"; empty when all three are absent.
    QString id() const;

    bool operator==(const ConnectionActionReference &) const = default;
    static std::optional<ConnectionActionReference> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};

size_t qHash(const ConnectionActionReference &value, size_t seed = 0);
