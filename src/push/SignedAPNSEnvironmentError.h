#pragma once

#include <QString>

// Why this build cannot say which push environment its device tokens belong to.
struct SignedAPNSEnvironmentError
{
    enum class Kind { MissingEntitlement, UnsupportedEntitlement };

    static SignedAPNSEnvironmentError missingEntitlement() { return {Kind::MissingEntitlement, {}}; }
    static SignedAPNSEnvironmentError unsupportedEntitlement(QString value)
    {
        return {Kind::UnsupportedEntitlement, std::move(value)};
    }

    Kind kind;
    // The lower-cased value of an unsupported entitlement.
    QString value;

    QString description() const;
    bool operator==(const SignedAPNSEnvironmentError &) const = default;
};
