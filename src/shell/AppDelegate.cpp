/*
 * Runs the launch steps, routes incoming addresses, and polls for a visible window so that a
 * readiness marker can be written. Finishing the launch leads to the readiness request, which
 * starts a coroutine that ends when the marker is attempted, a wait returns false or the deadline
 * passes. The functions in m_deps are called without a null check, so the creator must set them
 * all.
 */
#include "shell/AppDelegate.h"

#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "shell/DarkAppearance.h"
#include "shell/ReleaseQualificationReadiness.h"
#include "push/NotificationDelivery.h"
#include "push/PushNotificationsService.h"
#include "settings/UpdateService.h"
#include "core/Clock.h"
#include "core/Logging.h"

#include <QPointer>

#include <cstring>

AppDelegate::AppDelegate(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
}

QList<LaunchStep> AppDelegate::standardLaunchSteps()
{
    return {
        {QStringLiteral("dark-appearance"), false, &DarkAppearance::apply},
        {QStringLiteral("notification-delivery"), true, &NotificationDelivery::install},
        // A first answered apply prompt counts as the first job action.
        {QStringLiteral("first-job-action"), true,
         [] {
             // Not a unique connection: running the steps twice would record each first job action
             // twice.
             QObject::connect(&ApplyConfirmationCoordinator::shared(), &ApplyConfirmationCoordinator::firstJobActionTaken,
                              &AppState::shared(), &AppState::recordFirstJobActionTaken);
         }},
        {QStringLiteral("push-bootstrap"), true, [] { PushNotificationsService::shared().bootstrapOnLaunch(); }},
        // Reads the update feed: never from a unit-test host.
        {QStringLiteral("update-service"), true, [] { UpdateService::shared().startIfSafe(); }},
    };
}

std::optional<QString> AppDelegate::environmentReadinessRequest()
{
    // Held in a variable so that the pointer passed to both calls below stays valid.
    const QByteArray name = ReleaseQualificationReadiness::environmentVariable().toLatin1();
    // A variable that is set but empty still counts as a request.
    if (!qEnvironmentVariableIsSet(name.constData()))
        return std::nullopt;
    return qEnvironmentVariable(name.constData());
}

Clock &AppDelegate::clock() const { return m_deps.clock ? *m_deps.clock : Clock::shared(); }

void AppDelegate::applicationDidFinishLaunching()
{
    LaunchStep::runAll(m_deps.launchSteps, m_deps.isUnitTestHost());
    scheduleReleaseQualificationReadinessIfRequested();
}

void AppDelegate::openURLs(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (url.scheme() != u"pellora" || url.host() != u"auth")
            continue;
        // The waiting sign-in is asked first; only a callback it does not take is rejected. The
        // window comes forward either way.
        if (!m_deps.deliverToWaitingSignIn(url))
            m_deps.rejectExternalCallback(url);
        m_deps.activateOrCreateMainWindow();
    }
}

void AppDelegate::activate() { m_deps.activateOrCreateMainWindow(); }

void AppDelegate::scheduleReleaseQualificationReadinessIfRequested()
{
    if (m_readinessScheduled)
        return;
    // Set before the request is read, so a call that finds no request, or a refused path, also
    // uses up the single chance.
    m_readinessScheduled = true;
    const std::optional<QString> request = m_deps.readinessMarkerRequest();
    if (!request)
        return;
    const auto marker = ReleaseQualificationReadiness::markerPath(*request, m_deps.temporaryDirectory);
    if (!marker) {
        qCWarning(lcApp) << "Readiness marker refused: not a plain path inside the temporary directory";
        return;
    }
    const QString path = *marker;
    m_readinessChecks.start([this, path](CancellationToken token) { return writeReadinessWhenVisible(path, token); });
}

QCoro::Task<> AppDelegate::writeReadinessWhenVisible(QString markerPath, CancellationToken token)
{
    QPointer<AppDelegate> self(this);
    Clock &c = clock();
    // Fixed before the first wait and on the monotonic clock, so wall-clock changes do not move
    // it: a start at 100.0 s gives 115.0 s.
    const double deadline = c.monotonicSeconds() + double(readinessDeadline.count()) / 1000.0;
    auto firstWait = c.sleep(firstReadinessCheck, token);
    bool waited = co_await firstWait;
    // The delegate may be destroyed during a wait, so `self` is tested before any member is used
    // again.
    while (waited && self) {
        if (m_deps.hasVisibleMainWindow()) {
            // Visibility is checked before the deadline, so a wake-up at or past it still gets one
            // last look. A failed write is reported through the signal and not retried; running
            // out of time emits nothing.
            const auto written = ReleaseQualificationReadiness::writeMarker(markerPath, m_deps.processIdentifier,
                                                                            m_deps.temporaryDirectory);
            if (!written.ok())
                qCWarning(lcApp) << "Readiness marker not written:" << std::strerror(written.error().code);
            emit readinessMarkerAttempted(written.ok());
            co_return;
        }
        if (c.monotonicSeconds() >= deadline)
            co_return;
        auto nextWait = c.sleep(readinessCheckInterval, token);
        waited = co_await nextWait;
    }
}
