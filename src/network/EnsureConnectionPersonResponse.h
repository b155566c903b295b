#pragma once

#include "network/ConnectionActionContact.h"
#include "network/ConnectionActionStatuses.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The outreach person prepared for a job and a contact: the plan and person ids every
// paid action names in its path, what the service holds to draft with, and the contact as
// it knows it. Strict; "success" false, or true without an id, is a reply, not an error.
struct EnsureConnectionPersonResponse
{
    bool success = false;
    std::optional<qint64> planId;
    std::optional<qint64> personId;
    std::optional<ConnectionActionContact> contact;
    std::optional<bool> hasJobDescription;
    std::optional<bool> hasResume;
    std::optional<bool> hasProfile;
    std::optional<ConnectionActionStatuses> actionStatuses;
    std::optional<QString> error;

    static std::optional<EnsureConnectionPersonResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
