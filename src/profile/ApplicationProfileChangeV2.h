#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

#include "profile/ApplyJSONValue.h"

// One changed answer of a synced profile save. Only sent, never read.
struct ApplicationProfileChangeV2
{
    QString key;
    QString state;
    // The answer, any JSON value; missing means no value.
    std::optional<ApplyJSONValue> value;
    QString scope;
    std::optional<QString> scopeValue;

    // "key", "state" and "scope" always; "value" only for the state "answered" (null when
    // there is none); "scopeValue" only for a scope other than "global" ("" when none).
    QJsonObject foundationValue() const;
    bool operator==(const ApplicationProfileChangeV2 &) const = default;
};
