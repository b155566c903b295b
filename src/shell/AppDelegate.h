#pragma once

#include "shell/LaunchStep.h"
#include "core/Cancellation.h"
#include "core/TaskHandle.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class Clock;

// The second half of start-up and the application's answers to the desktop: once the event
// loop has started it makes the application dark, starts the services that wait for a
// running application, and, when release qualification asks for it, writes the readiness
// marker once the main window is on screen. It also takes the "pellora://auth" addresses
// handed to the running instance. Main thread.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    struct Dependencies
    {
        // Run in order when launching has finished; a service joins with one entry.
        QList<LaunchStep> launchSteps;
        std::function<bool()> isUnitTestHost;
        std::function<bool()> hasVisibleMainWindow;
        // Brings the main window forward, or opens one when none exists.
        std::function<void()> activateOrCreateMainWindow;
        // The sign-in in progress takes its own callback; true when it did.
        std::function<bool(const QUrl &)> deliverToWaitingSignIn;
        // A callback nobody waits for: recorded as rejected, never signed in with.
        std::function<void(const QUrl &)> rejectExternalCallback;
        // The marker path release qualification asked for, none when it did not ask.
        std::function<std::optional<QString>()> readinessMarkerRequest;
        QString temporaryDirectory;
        qint32 processIdentifier = 0;
        Clock *clock = nullptr;
    };

    static constexpr std::chrono::milliseconds firstReadinessCheck{1000};
    static constexpr std::chrono::milliseconds readinessCheckInterval{250};
    static constexpr std::chrono::milliseconds readinessDeadline{15000};

    explicit AppDelegate(Dependencies dependencies, QObject *parent = nullptr);

    // The dark appearance first; the services that start with a running application join here.
    static QList<LaunchStep> standardLaunchSteps();
    // The readiness request of the process environment.
    static std::optional<QString> environmentReadinessRequest();

    void applicationDidFinishLaunching();
    // Sign-in callbacks ("pellora" scheme, host "auth"); every other address is ignored.
    void openURLs(const QList<QUrl> &urls);
    // A second launch asked for the application.
    void activate();

    // Checks for the main window from one second on, every quarter second, for 15 seconds,
    // and writes the marker at the first check that finds it visible. Once per process.
    void scheduleReleaseQualificationReadinessIfRequested();

signals:
    // The one attempt at the marker was made; `written` tells whether it succeeded.
    void readinessMarkerAttempted(bool written);

private:
    QCoro::Task<> writeReadinessWhenVisible(QString markerPath, CancellationToken token);
    Clock &clock() const;

    Dependencies m_deps;
    bool m_readinessScheduled = false;
    TaskHandle m_readinessChecks;
};
