#include "settings/NotificationPermissionCard.h"

#include "settings/DelayedAction.h"
#include "settings/TestPushOutcome.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"
#include "net/APIClient.h"
#include "push/PushEndpoints.h"
#include "push/PushNotificationsService.h"

NotificationPermissionCard::NotificationPermissionCard(QObject *parent)
    : NotificationPermissionCard(Dependencies{}, parent)
{
}

NotificationPermissionCard::NotificationPermissionCard(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_push(m_deps.push),
      m_clock(m_deps.clock ? m_deps.clock : &Clock::shared())
{
    if (!m_deps.sendTestPush)
        m_deps.sendTestPush = [] { return PushEndpoints::sendTestPushNotification(APIClient::shared()); };
    if (!m_deps.track)
        m_deps.track = [](const QString &event, const QVariantMap &properties) {
            AnalyticsService::shared().track(event, properties);
        };
}

QString NotificationPermissionCard::status() const
{
    switch (m_status) {
    case Status::NotDetermined: return QStringLiteral("notDetermined");
    case Status::Denied: return QStringLiteral("denied");
    case Status::Authorized: return QStringLiteral("authorized");
    case Status::Provisional: return QStringLiteral("provisional");
    case Status::Ephemeral: return QStringLiteral("ephemeral");
    }
    return QStringLiteral("authorized");
}

QString NotificationPermissionCard::pillText() const
{
    switch (m_status) {
    // Linux asks nobody: the desktop either has a notification server or not, and even
    // with one it shows no job alert, so the pill says what the desktop could do.
    case Status::NotDetermined: return QStringLiteral("Not checked");
    case Status::Denied: return QStringLiteral("Unavailable");
    case Status::Provisional: return QStringLiteral("Quiet");
    case Status::Authorized:
    case Status::Ephemeral: break;
    }
    return QStringLiteral("Available");
}

bool NotificationPermissionCard::isAllowed() const
{
    return m_status != Status::NotDetermined && m_status != Status::Denied;
}

void NotificationPermissionCard::appear()
{
    if (m_shown)
        return;
    m_shown = true;
    // The shared service is made when the card is first shown, not with the screen.
    if (!m_push && !m_deps.push)
        m_push = &PushNotificationsService::shared();
    if (!m_message.isEmpty())
        DelayedAction::start(m_clearTask, *m_clock, messageLifetime, this, [this] { clearMessage(); });
    refreshStatus(this);
}

// A message the user has seen goes with the screen: shown again, the card starts without it,
// where it would read as the answer to a new request. One that comes in while the card is
// hidden waits for the next appearance.
void NotificationPermissionCard::disappear()
{
    m_shown = false;
    m_clearTask.cancel();
    if (!m_message.isEmpty())
        clearMessage();
}

QCoro::Task<> NotificationPermissionCard::refreshStatus(QPointer<NotificationPermissionCard> self)
{
    if (!self || !self->m_push)
        co_return;
    auto read = self->m_push->refreshAuthorizationStatus();
    const Status status = co_await read;
    if (!self || !self->m_shown)
        co_return;
    self->m_status = status;
    emit self->changed();
}

void NotificationPermissionCard::requestPermission()
{
    if (!m_shown || m_isRequesting || isAllowed() || !m_push)
        return;
    m_isRequesting = true;
    emit changed();
    runPermissionRequest(this);
}

// Linux asks nobody for permission: notifications are allowed while a notification server
// answers, so the button looks again and, when one answers, readies delivery for the account.
QCoro::Task<> NotificationPermissionCard::runPermissionRequest(QPointer<NotificationPermissionCard> self)
{
    const quint64 account = self->m_accountsLeft;
    QPointer<PushNotificationsService> push = self->m_push;
    auto request = push->requestPermission();
    const bool granted = co_await request;
    if (!self || !push)
        co_return;
    self->m_deps.track(QStringLiteral("notifications_toggled"),
                       {{QStringLiteral("enabled"), granted}, {QStringLiteral("source"), QStringLiteral("settings")}});
    auto read = push->refreshAuthorizationStatus();
    const Status status = co_await read;
    if (!self || !push)
        co_return;
    if (granted && status == Status::Authorized) {
        auto ready = push->ensureReadyAfterSignIn();
        co_await ready;
        if (!self)
            co_return;
    }
    self->m_status = status;
    self->m_isRequesting = false;
    if (self->m_accountsLeft != account) {
        emit self->changed();
        co_return;
    }
    self->showMessage(granted ? enabledMessage() : unavailableMessage(), !granted);
}

void NotificationPermissionCard::sendTestPush()
{
    if (!m_shown || !canSendTestPush())
        return;
    m_isSendingTestPush = true;
    emit changed();
    runTestPush(this);
}

// An answer for an account that has left is dropped: the next account would read it as its
// own (the settings window's card is kept across a sign-out).
QCoro::Task<> NotificationPermissionCard::runTestPush(QPointer<NotificationPermissionCard> self)
{
    const quint64 account = self->m_accountsLeft;
    // The backend should know this installation's token before it is asked to push.
    if (QPointer<PushNotificationsService> push = self->m_push) {
        auto registration = push->attemptRegisterIfPossible(true, true);
        co_await registration;
        if (!self || self->m_accountsLeft != account)
            co_return;
    }
    auto request = self->m_deps.sendTestPush();
    const Result<TestPushResponse, APIError> answer = co_await request;
    if (!self || self->m_accountsLeft != account)
        co_return;
    const TestPushOutcome::Message message =
        answer.ok() ? TestPushOutcome::describe(answer.value()) : TestPushOutcome::failure();
    self->m_isSendingTestPush = false;
    self->showMessage(message.text, message.isError);
}

void NotificationPermissionCard::setSignedIn(bool signedIn)
{
    if (m_signedIn == signedIn)
        return;
    m_signedIn = signedIn;
    if (!signedIn)
        forgetAccount();
    emit changed();
}

// Heard while hidden too: a result kept for the next showing was the account's that left.
void NotificationPermissionCard::forgetAccount()
{
    ++m_accountsLeft;
    m_isSendingTestPush = false;
    m_clearTask.cancel();
    m_message.clear();
    m_isError = false;
}

void NotificationPermissionCard::showMessage(const QString &text, bool isError)
{
    const bool restart = text != m_message;
    m_message = text;
    m_isError = isError;
    emit changed();
    // A hidden card keeps no timer; the next appearance starts it.
    if (restart && m_shown)
        DelayedAction::start(m_clearTask, *m_clock, messageLifetime, this, [this] { clearMessage(); });
}

void NotificationPermissionCard::clearMessage()
{
    m_message.clear();
    m_isError = false;
    emit changed();
}
