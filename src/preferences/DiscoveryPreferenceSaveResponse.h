#pragma once

#include "preferences/JobPreferences.h"
#include "core/Json.h"
#include "core/Result.h"

#include <QJsonObject>

#include <optional>

// The reply of a discovery-preference save: the server's flag, the preferences it now
// holds (with their revision) and its message.
struct DiscoveryPreferenceSaveResponse
{
    bool success = false;
    JobPreferences authoritativePreferences;
    std::optional<QString> message;

    // The preferences come from "authoritativePreferences", else "preferences", else the
    // "authoritativeSnapshot" object; a top-level revision wins over the snapshot's, and a
    // revision below 1 is stored as 0.
    static Result<DiscoveryPreferenceSaveResponse, Json::DecodeError> decode(const QJsonObject &object);
};

// A save the server refused because the preferences changed elsewhere; carries the
// preferences the server holds.
struct DiscoveryPreferenceConflict
{
    QString message;
    JobPreferences authoritativePreferences;
};
