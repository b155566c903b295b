/*
 * Reads the deletion reply in two steps: fromJson() checks only its shape and keeps the status as
 * text, then validatedAcceptance() decides whether that reply counts as an acceptance.
 */
#pragma once

#include "net/APIResponses.h"

#include <optional>

// How the backend took an account-deletion request.
enum class DeletionRequestStatus { Accepted, Completed };

struct DeletionAcceptance
{
    DeletionRequestStatus status = DeletionRequestStatus::Accepted;
    QString deletionId;
    bool manualAppleRevocationRequired = false;
    std::optional<QString> message;
};

// The reply of the account deletion.
struct DeletionResponse
{
    bool success = false;
    std::optional<QString> status;
    std::optional<QString> deletionId;
    std::optional<QString> message;
    std::optional<bool> manualAppleRevocationRequired;

    static std::optional<DeletionResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        // Filled by position, so this order must follow the fields' order; swapping two of the
        // text fields would still compile.
        DeletionResponse d{r.required<bool>(u"success"), r.optional<QString>(u"status"),
                           r.optional<QString>(u"deletionId"), r.optional<QString>(u"message"),
                           r.optional<bool>(u"manualAppleRevocationRequired")};
        return r.ok() ? std::optional(d) : std::nullopt;
    }

    // Accepted only with success, a known status and a non-blank deletion id.
    std::optional<DeletionAcceptance> validatedAcceptance() const
    {
        // The trimmed id is also the one handed on: " d7 " becomes "d7", and an absent or
        // all-blank id ends up empty and is refused.
        const QString id = deletionId.value_or(QString()).trimmed();
        if (!success || !status || id.isEmpty())
            return std::nullopt;
        // Matched exactly, so "Accepted" is refused; past this check, anything but "accepted" can
        // only be "completed".
        if (*status != u"accepted" && *status != u"completed")
            return std::nullopt;
        return DeletionAcceptance{*status == u"accepted" ? DeletionRequestStatus::Accepted
                                                         : DeletionRequestStatus::Completed,
                                  id, manualAppleRevocationRequired.value_or(false), message};
    }
};
