#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A drafted message to a contact: its subject and body, and the service's names for its
// template and channel. Strict: a field of another JSON type fails the reply.
struct OutreachContent
{
    std::optional<QString> subject;
    std::optional<QString> body;
    std::optional<QString> templateName;
    std::optional<QString> channel;

    static std::optional<OutreachContent> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
