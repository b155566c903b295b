#pragma once

#include "settings/UpdateDeployment.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

// Which feed is in force. The raw values are the build's feed-mode entry; no other text is a mode.
enum class UpdateFeedMode { production, canaryBaseline };

// The validated update feed of this build: the production feed (one public file on the
// content-delivery host) or a canary run's feed (a folder of the canary storage account, read
// with a short-lived bearer token). Built once, from the two entries the build compiles in;
// a missing or failing entry gives none, and the application then runs without an updater.
// It also decides which download (enclosure) addresses an offer may name, where a redirect
// of the feed request may go, and which authorisation headers a request carries.
// An immutable value: any thread.
class UpdateFeedConfiguration
{
public:
    using Headers = QMap<QByteArray, QByteArray>;

    static constexpr int maximumRunIdentifierLength = 128;

    static std::optional<UpdateFeedMode> modeFromRawValue(const QString &raw);
    static QString rawValue(UpdateFeedMode mode);
    // The prefix of every canary run folder, without its final slash.
    static QString canaryContainerPath() { return QStringLiteral("/update-canary/runs"); }
    // The Linux package a canary run publishes; the one file a canary offer may name.
    static QString canaryPackageFileName() { return QStringLiteral("pellora.deb"); }

    // From the mode's raw value and the feed address, as the build holds them.
    static std::optional<UpdateFeedConfiguration> fromEntries(const QString &modeEntry, const QString &feedEntry,
                                                              const UpdateDeployment &deployment);
    // From the entries compiled into this build (ApplicationInfo).
    static std::optional<UpdateFeedConfiguration> fromApplicationInfo();

    UpdateFeedMode mode() const { return m_mode; }
    QUrl feedURL() const { return m_feedURL; }
    // Canary mode only: "/update-canary/runs/<run id>", no trailing slash.
    std::optional<QString> canaryRunDirectory() const { return m_canaryRunDirectory; }
    const UpdateDeployment &deployment() const { return m_deployment; }
    bool isCanaryBaseline() const { return m_mode == UpdateFeedMode::canaryBaseline; }
    bool shouldDownloadReleaseNotes() const { return m_mode == UpdateFeedMode::production; }

    // None in production, and in canary mode without a token; else exactly "Authorization",
    // "x-ms-version" and "x-ms-date", stamped with `requestDate`.
    std::optional<Headers> authorizationHeaders(const std::optional<QString> &canaryToken,
                                                const QDateTime &requestDate) const;
    bool allowsEnclosureURL(const std::optional<QUrl> &url) const;
    // A redirect of the feed request stays on the feed's own host and port, at a safe address:
    // so whatever the request carries never reaches another host.
    bool allowsFeedRedirect(const QUrl &target) const;

    // "Thu, 05 Mar 2026 14:07:09 GMT": the storage service's date format, always in UTC.
    static QString azureRequestDateHeader(const QDateTime &date);
    // An address as a feed names it; none when it does not parse or its path holds a percent
    // escape (QUrl would decode some escapes as it parses, hiding them from the checks).
    static std::optional<QUrl> addressFromText(const QString &text);

private:
    UpdateFeedConfiguration(UpdateFeedMode mode, QUrl feedURL, std::optional<QString> runDirectory,
                            UpdateDeployment deployment);

    static bool hasSafeHTTPSAuthority(const QUrl &url, const UpdateDeployment &deployment);
    static bool isLoopbackFeedAddress(const QUrl &url, const UpdateDeployment &deployment);
    static bool hasAllowedPort(const QUrl &url, const UpdateDeployment &deployment);
    static std::optional<QString> canaryRunDirectory(const QString &feedPath);
    static bool isSafeRunIdentifierByte(char byte);

    UpdateFeedMode m_mode;
    QUrl m_feedURL;
    std::optional<QString> m_canaryRunDirectory;
    UpdateDeployment m_deployment;
};
