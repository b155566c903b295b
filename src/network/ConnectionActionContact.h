#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The contact as the outreach service knows it. Its source id is text here, although the
// ensure request sends it as a number: a number in it fails the reply.
struct ConnectionActionContact
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> title;
    std::optional<QString> companyName;
    std::optional<QString> linkedinUrl;
    std::optional<QString> email;
    std::optional<QString> source;
    std::optional<QString> sourceId;

    bool operator==(const ConnectionActionContact &) const = default;
    static std::optional<ConnectionActionContact> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};

size_t qHash(const ConnectionActionContact &value, size_t seed = 0);
