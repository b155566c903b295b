#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The stored sign-in shared by every copy of the application: one secret item holding
// this record as JSON. Every write is a compare-and-swap on its storage revision.
struct PersistedAuthEnvelope
{
    enum class State { Login, Logout };

    int version = 2;
    State state = State::Login;
    QString sessionID;
    std::optional<QString> revisionID;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    std::optional<double> createdAt; // seconds since 1970

    // `revisionID`, or `sessionID` when there is none.
    QString storageRevision() const { return revisionID.value_or(sessionID); }

    QByteArray encode() const;
    // Nothing when the data is not an envelope of version 2.
    static std::optional<PersistedAuthEnvelope> decode(const QByteArray &data);

    bool operator==(const PersistedAuthEnvelope &) const = default;
};
