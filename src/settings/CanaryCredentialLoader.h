#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

// Reads the canary feed's bearer token once from the private file that whoever launched a
// canary build named in PELLORA_UPDATE_CANARY_TOKEN_FILE, checks the file and its folder
// strictly (on open descriptors, so the file checked is the file read), and then destroys
// it: overwritten with zeros, synced and truncated. The token lives on only in memory.
// Every failure is the same `unavailable`, carrying neither the path nor any of the token;
// nothing is logged.
class CanaryCredentialLoader
{
public:
    enum class Error { unavailable };

    static inline const QString tokenFileEnvironmentKey = QStringLiteral("PELLORA_UPDATE_CANARY_TOKEN_FILE");
    static constexpr qint64 maximumTokenByteCount = 16384;

    static QString description(Error);

    // The file the environment names; none (with `error` set) on any failure.
    static std::optional<QString> consumeToken(const QProcessEnvironment &environment, uid_t expectedUserID,
                                               Error *error = nullptr);
    // `beforeCleanup` runs once the token is read and valid, before the file is destroyed; a
    // hook that throws still sees the file destroyed, and the call fails.
    static std::optional<QString> consumeToken(const QString &path, uid_t expectedUserID,
                                               const std::function<void()> &beforeCleanup = {},
                                               Error *error = nullptr);

    CanaryCredentialLoader() = delete;
};
