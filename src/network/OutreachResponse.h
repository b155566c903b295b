#pragma once

#include "network/OutreachContent.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The reply of a generated outreach message. Strict; "success" false is a reply, not an error.
struct OutreachResponse
{
    bool success = false;
    std::optional<OutreachContent> outreach;
    std::optional<QString> error;

    static std::optional<OutreachResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
