#pragma once

#include "net/BasicResponse.h"

// The outcome of a preference upload as reported to its callers.
struct PreferenceUploadResult
{
    bool success = false;
    std::optional<QString> error;
    std::optional<QString> requestId;

    static PreferenceUploadResult from(const BasicResponse &response, std::optional<QString> requestId)
    {
        return {response.success, response.error, std::move(requestId)};
    }
    bool operator==(const PreferenceUploadResult &) const = default;
};
