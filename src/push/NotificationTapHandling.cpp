/*
 * Brings the application forward, has the payload routed to an intent, and turns that intent into
 * staged navigation and, for real destinations, an analytics event. Nothing is opened here: the
 * destination is handed to the application state.
 */
#include "push/NotificationTapHandling.h"

#include "push/PushNotificationRouting.h"
#include "state/AppState.h"
#include "state/PendingNavigation.h"
#include "analytics/AnalyticsService.h"

#include <QGuiApplication>
#include <QWindow>

namespace NotificationTapHandling {

namespace {

const QString kEvent = QStringLiteral("app_opened_from_push");

QVariantMap properties(const QString &type, const QString &target)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("target"), target}};
}

// A missing id becomes an invalid variant, so the property key is still present in the event.
QVariant optionalId(const std::optional<qint64> &id)
{
    return id ? QVariant(*id) : QVariant();
}

} // namespace

void handle(const QVariantMap &userInfo, AppState &state, AnalyticsService &analytics,
            const std::function<void()> &activate)
{
    if (activate)
        activate();
    const RoutedIntent intent = PushNotificationRouting::route(userInfo);
    // Keeps the payload's own spelling for analytics. Routing lowers the case only for its
    // comparison, so "Job_Summary" is routed as job_summary but reported as written.
    const QString type =
        PushNotificationRouting::stringValue(userInfo.value(QStringLiteral("type"))).value_or(QStringLiteral("unknown"));

    switch (intent.kind) {
    case RoutedIntent::Kind::Job: {
        // The id can be dereferenced because route() builds a job intent only from a parsed jobId;
        // the same holds for a company and its companyId.
        state.stagePendingNavigation(PendingNavigation::job(*intent.id, intent.jobUrl));
        auto props = properties(type, QStringLiteral("job"));
        props.insert(QStringLiteral("job_id"), *intent.id);
        analytics.track(kEvent, props);
        break;
    }
    case RoutedIntent::Kind::Company: {
        state.stagePendingNavigation(PendingNavigation::company(*intent.id));
        auto props = properties(type, QStringLiteral("company"));
        props.insert(QStringLiteral("company_id"), *intent.id);
        analytics.track(kEvent, props);
        break;
    }
    case RoutedIntent::Kind::SecurityCode: {
        // The job id is optional for this kind. With jobId 42 the job is staged and the target is
        // "job"; without one the inbox is staged and the target is "jobs_inbox".
        const bool hasJob = intent.id.has_value();
        state.stagePendingNavigation(hasJob ? PendingNavigation::job(*intent.id) : PendingNavigation::jobsInbox(),
                                     securityCodeToast);
        auto props = properties(QStringLiteral("security_code_required"),
                                hasJob ? QStringLiteral("job") : QStringLiteral("jobs_inbox"));
        props.insert(QStringLiteral("job_id"), optionalId(intent.id));
        analytics.track(kEvent, props);
        break;
    }
    case RoutedIntent::Kind::JobsInbox:
        state.stagePendingNavigation(PendingNavigation::jobsInbox());
        analytics.track(kEvent, properties(type, QStringLiteral("jobs_inbox")));
        break;
    case RoutedIntent::Kind::TestPushOnly:
        // Stages a message only; no analytics event is sent for a test.
        state.stagePendingNavigation(PendingNavigation::infoMessage(testPushMessage));
        break;
    case RoutedIntent::Kind::None:
        break;
    }
}

void activateApplication()
{
    // Hidden windows are skipped, and with none visible nothing happens. raise() changes the
    // stacking order, while requestActivate() asks for keyboard focus, which the window system may
    // refuse.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible()) {
            window->raise();
            window->requestActivate();
            return;
        }
    }
}

} // namespace NotificationTapHandling
