/*
 * Builds the app's form of a connection from the wire record, settling the defaults there so that
 * later readers need not repeat them. The display text is worked out from the stored day at each
 * call, and the hash covers the same fields as the equality.
 */
#include "network/Connection.h"

#include "core/FieldHasher.h"

#include <QDate>
#include <QLocale>

Connection Connection::fromWire(const APIConnection &wire)
{
    // A missing status is treated as "never_contacted"; a word that maps to no known status ends
    // at the same value through the second fallback below.
    const auto status = EngagementStatuses::fromRawValue(wire.engagementStatus.value_or(QStringLiteral("never_contacted")));
    // The two fallbacks for a missing source table differ: wire id 42 without one gives the row id
    // "unknown-42" but the source table "contacts". A score of 0 that was sent stays 0, since 50
    // stands in only for an absent one.
    return Connection{
        wire.sourceTable.value_or(QStringLiteral("unknown")) + u'-' + QString::number(wire.id),
        wire.id,
        wire.name,
        wire.title,
        wire.currentCompany ? wire.currentCompany : wire.company,
        wire.linkedinUrl,
        wire.email,
        status.value_or(EngagementStatus::NeverContacted),
        wire.relevanceScore.value_or(50),
        wire.relationshipType,
        wire.sourceTable.value_or(QStringLiteral("contacts")),
        wire.connectedOn,
    };
}

std::optional<QString> Connection::connectedDisplay() const
{
    // The emptiness test relies on the first half of the condition, as reading through an empty
    // optional is undefined.
    if (!connectedOn || connectedOn->isEmpty())
        return std::nullopt;
    // A day names no instant, so no time zone can move it into another month.
    const QDate day = QDate::fromString(connectedOn->left(10), QStringLiteral("yyyy-MM-dd"));
    // Rejects text of the right shape that names no real day, such as "2021-02-30".
    if (!day.isValid())
        return std::nullopt;
    // Fixed to English so the month matches the English word before it whatever the system's
    // language; being static, it is built once, on the first call.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("Connected ") + english.toString(day, QStringLiteral("MMM yyyy"));
}

size_t qHash(const Connection &c, size_t seed)
{
    FieldHasher h(seed);
    // Each field that the defaulted equality compares goes in, the status by its raw value. A
    // field added to the struct should join here too, or connections differing only in it will
    // collide.
    h << c.id << c.contactId << c.name << c.title << c.company << c.linkedinUrl << c.email
      << EngagementStatuses::rawValue(c.engagementStatus) << c.relevanceScore << c.relationshipType << c.sourceTable
      << c.connectedOn;
    return h.result();
}
