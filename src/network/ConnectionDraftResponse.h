#pragma once

#include "network/OutreachContent.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A message the service drafted to a contact. Strict: a draft that is no object fails
// the reply.
struct ConnectionDraftResponse
{
    bool success = false;
    std::optional<QString> status;
    std::optional<OutreachContent> draft;
    std::optional<QString> sendMode;
    // Written without the user's resume or profile.
    std::optional<bool> limitedProfile;
    std::optional<bool> usedContactResearch;
    std::optional<bool> cached;
    std::optional<qint64> creditsUsed;
    std::optional<QString> error;

    static std::optional<ConnectionDraftResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
