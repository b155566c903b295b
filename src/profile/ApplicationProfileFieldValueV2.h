#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

#include "profile/ApplyJSONValue.h"

// The stored answer of one synced profile field, and the draft the editor changes: its
// state ("answered" carries a value), the value, and where the answer applies.
struct ApplicationProfileFieldValueV2
{
    QString state;
    // A JSON null in the reply means no value, not a null answer.
    std::optional<ApplyJSONValue> value;
    QString sensitivity;
    std::optional<QString> source;
    // "global" applies everywhere; otherwise `scopeValue` names the provider or company.
    QString scope;
    std::optional<QString> scopeValue;
    std::optional<QString> confirmedAt;

    // A field with neither a draft nor a stored answer.
    static ApplicationProfileFieldValueV2 unanswered();

    static std::optional<ApplicationProfileFieldValueV2> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const ApplicationProfileFieldValueV2 &) const = default;
};
