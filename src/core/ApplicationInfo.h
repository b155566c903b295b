#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The build's application information: what the platform's information dictionary
// holds elsewhere. Values come from CMake; the API base URL may be overridden by
// tooling with --api-base-url, in developer builds and for loopback addresses only.
class ApplicationInfo
{
public:
    static QUrl apiBaseUrl();
    static QString bundleIdentifier();
    // The installed desktop entry's id, without ".desktop": windows and notifications name it.
    static QString desktopEntryId();
    static QString version();
    static QString build();
    // The service's support mailbox ("name@host"), set per deployment.
    static QString supportMailbox();
    // The update feed's mode ("production", "canary-baseline") and address, as compiled in;
    // empty when the build has no updater. Validated by UpdateFeedConfiguration.
    static QString updateFeedMode();
    static QString updateFeedURL();

    // Reads --api-base-url from the command line. Returns false with a reason when the
    // argument is present but not honoured.
    static bool applyCommandLine(const QStringList &arguments, QString *error = nullptr);

    // True for http(s) URLs whose host is a loopback address.
    static bool isLoopback(const QUrl &url);

private:
    static QUrl &overrideUrl();
};
