/*
 * Carries a test push report between JSON and a struct of optional fields, using the same keys
 * both ways, so that an absent field stays distinct from a false or zero one.
 */
#pragma once

#include "net/APIResponses.h"

#include <optional>

// The backend's report of a test push; returned as it came.
struct TestPushResponse
{
    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<QString> error;
    std::optional<int> sent;
    std::optional<int> failed;
    std::optional<QString> platform;
    std::optional<int> tokenCount;

    static std::optional<TestPushResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        TestPushResponse t{r.optional<bool>(u"success"), r.optional<QString>(u"message"),
                           r.optional<QString>(u"error"),  r.optional<int>(u"sent"),
                           r.optional<int>(u"failed"),     r.optional<QString>(u"platform"),
                           r.optional<int>(u"tokenCount")};
        // The reader is asked for its verdict only after the fields have been read. A failed read
        // drops the whole report instead of returning part of it.
        return r.ok() ? std::optional(t) : std::nullopt;
    }

    // Field names as keys; absent fields are left out.
    QJsonObject toJson() const
    {
        QJsonObject object;
        const auto put = [&object](const char *key, const auto &value) {
            // Tests presence, not the value: `sent` holding 0 is written as 0, and `success`
            // holding false as false.
            if (value)
                object.insert(QLatin1String(key), *value);
        };
        put("success", success);
        put("message", message);
        put("error", error);
        put("sent", sent);
        put("failed", failed);
        put("platform", platform);
        put("tokenCount", tokenCount);
        return object;
    }
};
