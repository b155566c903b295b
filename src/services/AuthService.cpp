/*
 * Keeps the sign-in state and moves it between signed out and signed in. Reviewers sign in with
 * email and password, others through a browser round trip whose code is exchanged for tokens; both
 * ways end in adoptAccount, while sign-out and rejected sessions end in applySignedOutState. Since
 * replies can arrive after the state has moved on, the account check, its retries and the browser
 * flow note a revision number before waiting and compare it afterwards. Events and a poll timer
 * bring in changes made by other copies of the application.
 */
#include "services/AuthService.h"

#include "app/AppState.h"
#include "models/AuthResponse.h"
#include "models/PelloraUserResponse.h"
#include "services/APIClient.h"
#include "services/AnalyticsService.h"
#include "services/KeychainService.h"
#include "utilities/AppEvents.h"
#include "utilities/Logging.h"

namespace {

const QString browserProvider = QStringLiteral("browser");
const QString reviewProvider = QStringLiteral("review");

const QString startFailedText = QStringLiteral("Couldn't start secure sign-in. Please try again.");
const QString sessionStartFailedText = QStringLiteral("Couldn't open the secure sign-in window. Please try again.");
const QString sessionFailedText = QStringLiteral("Secure sign-in failed. Please try again.");
const QString invalidCallbackText = QStringLiteral("Invalid auth callback");
const QString noLongerActiveText = QStringLiteral("This sign-in request is no longer active. Please try again.");
const QString notVerifiedText = QStringLiteral("Secure sign-in could not be verified. Please try again.");
const QString notCompletedText = QStringLiteral("Secure sign-in could not be completed. Please try again.");
const QString authenticationFailedText = QStringLiteral("Authentication failed");
const QString expiredText = QStringLiteral("Secure sign-in expired. Please try again.");

// Five minutes in milliseconds, the ceiling for the doubling delay in runAnalyticsIdentityRetry.
constexpr std::chrono::milliseconds maxAnalyticsRetryDelay{300000};

APIUser userOf(const PelloraUser &user) { return APIUser{user.id, user.email, user.name, user.picture}; }

// Folds error kinds into the short reasons used in failure events. Decoding errors and invalid
// responses share one reason, and a kind not listed here counts as a server error.
QString failureReason(const APIError &error)
{
    switch (error.kind()) {
    case APIError::Kind::Unauthorized:
        return QStringLiteral("unauthorized");
    case APIError::Kind::Transport:
        return QStringLiteral("network");
    case APIError::Kind::Maintenance:
        return QStringLiteral("maintenance");
    case APIError::Kind::DecodingError:
    case APIError::Kind::InvalidResponse:
        return QStringLiteral("invalid_response");
    case APIError::Kind::CredentialPersistence:
        return QStringLiteral("credential_persistence");
    case APIError::Kind::PelloraAccess:
        return QStringLiteral("access_denied");
    default:
        return QStringLiteral("server_error");
    }
}

} // namespace

AuthService::AuthService(QObject *parent) : AuthService(Dependencies(), parent) {}

// The argument is moved into m_deps, so everything after that must read m_deps and not the
// parameter. Null dependencies fall back to the shared instances.
AuthService::AuthService(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies)),
      m_api(m_deps.api ? m_deps.api : &APIClient::shared()),
      m_keychain(m_deps.keychain ? m_deps.keychain : &KeychainService::shared()),
      m_browserAuthSession(m_deps.sessionFactory ? m_deps.sessionFactory
                                                 : BrowserAuthenticationSessionCoordinator::defaultSessionFactory())
{
    if (!m_deps.makeDesktopAuthorizationAttempt) {
        // Only the pointer is captured, so an injected clock must live as long as the service. It
        // is the same choice now() makes, so an attempt is created and later checked against one
        // clock.
        const Clock *clock = m_deps.clock ? m_deps.clock : &Clock::shared();
        m_deps.makeDesktopAuthorizationAttempt = [clock] { return DesktopAuthorizationAttempt::generate(*clock); };
    }
    if (!m_deps.trackLaunchForSignedOutStart)
        m_deps.trackLaunchForSignedOutStart = [] { AnalyticsService::shared().trackLaunchForSignedOutStart(); };
    m_desktopAuthorizationExpiry.setSingleShot(true);
    m_analyticsRetryTimer.setSingleShot(true);
    // Comes last because the checks it may start rely on the defaults and timers set above.
    configureInitialAuthenticationState();
}

AuthService::~AuthService()
{
    m_browserAuthSession.cancel();
}

AuthService &AuthService::shared()
{
    // Allocated once and never deleted, so its destructor does not run while other static objects
    // are torn down at exit.
    static AuthService *service = new AuthService();
    return *service;
}

QDateTime AuthService::now() const
{
    return (m_deps.clock ? m_deps.clock : &Clock::shared())->now();
}

// MARK: observable fields

void AuthService::setAuthenticated(bool value)
{
    if (m_isAuthenticated == value)
        return;
    // The field changes before the signal goes out, so a slot that reads it back sees the new
    // value. Setting the same value again emits nothing.
    m_isAuthenticated = value;
    emit isAuthenticatedChanged();
}

void AuthService::setLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    emit isLoadingChanged();
}

void AuthService::setErrorValue(const std::optional<QString> &value)
{
    if (m_error == value)
        return;
    m_error = value;
    emit errorChanged();
}

void AuthService::setError(const QString &text)
{
    setErrorValue(text.isEmpty() ? std::nullopt : std::optional(text));
}

void AuthService::setCurrentUser(const std::optional<APIUser> &user)
{
    // No comparison here: the signal goes out even when the same user is set again.
    m_currentUser = user;
    emit currentUserChanged();
}

void AuthService::setInitialAuthCheckPending(bool value)
{
    if (m_isInitialAuthCheckPending == value)
        return;
    m_isInitialAuthCheckPending = value;
    emit isInitialAuthCheckPendingChanged();
}

void AuthService::trackFailure(const QString &provider, const QString &reason)
{
    AnalyticsService::shared().track(QStringLiteral("auth_sign_in_failed"),
                                     {{QStringLiteral("provider"), provider}, {QStringLiteral("reason"), reason}});
}

// MARK: start-up and account checks

void AuthService::configureInitialAuthenticationState()
{
    // Acts only if the client really has no sign-in left. The tokens are then already gone, so
    // applySignedOutState is told not to clear them.
    connect(&AppEvents::shared(), &AppEvents::pelloraAuthDidInvalidate, this, [this] {
        if (!m_api->isAuthenticated())
            applySignedOutState(false, false);
    });
    connect(&AppEvents::shared(), &AppEvents::pelloraAuthDidChange, this, [this] {
        if (!m_api->isAuthenticated())
            return;
        // The old account's data goes at once, before the request for the new account is sent, so
        // it is not shown during the wait.
        resetForSharedAccountTransition();
        // A QCoro coroutine runs on after its task object is destroyed, so the result can be
        // dropped here.
        auto task = finishSharedAccountTransition();
        Q_UNUSED(task);
    });

    const bool transition = m_api->consumeInitialSharedAccountTransition();
    if (transition)
        resetForSharedAccountTransition();
    setAuthenticated(m_api->isAuthenticated());
    if (m_isAuthenticated) {
        setInitialAuthCheckPending(true);
        // A zero timer waits for the event loop, which lets the code that creates the service
        // connect to its signals before the check begins.
        QTimer::singleShot(0, this, [this, transition] {
            if (transition) {
                auto task = finishSharedAccountTransition();
                Q_UNUSED(task);
            } else {
                auto task = checkAuthStatus();
                Q_UNUSED(task);
            }
        });
    }

    // Lets the client notice a sign-in or sign-out made by another copy of the application;
    // its notifications bring this service along. The keychain answers from memory until the
    // shared sign-in actually moves, so the poll costs no D-Bus round trip.
    m_sharedAuthPoll.setInterval(m_deps.sharedAuthObservationInterval);
    connect(&m_sharedAuthPoll, &QTimer::timeout, this, [this] { m_api->reconcileCachedAuthWithSharedState(); });
    m_sharedAuthPoll.start();
}

// The user and the account id are set before the authenticated signal, so a slot reacting to it
// already finds the account. The optional callback runs right after that signal.
void AuthService::adoptAccount(const APIUser &user, const std::function<void()> &afterAuthenticated)
{
    setCurrentUser(user);
    AppState::shared().setCurrentAuthenticatedAccountId(user.id);
    setAuthenticated(true);
    if (afterAuthenticated)
        afterAuthenticated();
    ++m_invitationExchangeRevision;
    // The pending intent is dropped from memory and from the keychain together, so neither copy
    // outlives the adoption.
    m_signupIntent.reset();
    m_keychain->remove(KeychainService::pendingSignupIntentAccount());
}

void AuthService::finishInitialAuthCheckIfNeeded()
{
    setInitialAuthCheckPending(false);
}

void AuthService::resetAccountBoundServices(bool requiresOwnershipRepair)
{
    if (m_deps.resetResumeScoring)
        m_deps.resetResumeScoring();
    AppState::shared().reset();
    AnalyticsService::shared().reset();
    if (m_deps.clearCrashReporterIdentity)
        m_deps.clearCrashReporterIdentity();
    if (m_deps.clearPushRegistrationState)
        m_deps.clearPushRegistrationState(requiresOwnershipRepair);
}

// Unlike applySignedOutState, this keeps the tokens and the authenticated flag, since the client
// is already signed in to an account. It must be followed by finishSharedAccountTransition, which
// loads that account.
void AuthService::resetForSharedAccountTransition()
{
    setCurrentUser(std::nullopt);
    setLoading(false);
    setErrorValue(std::nullopt);
    m_analyticsRetryTimer.stop();
    ++m_analyticsRetryRevision;
    resetAccountBoundServices(true);
}

QCoro::Task<> AuthService::finishSharedAccountTransition()
{
    QPointer<AuthService> self(this);
    auto check = checkAuthStatus();
    co_await check;
    if (!self || !m_isAuthenticated)
        co_return;
    // Replaces the "restored" identity that checkAuthStatus has just set. If the account could not
    // be loaded there is no user to identify, yet the session revision still moves on.
    if (m_currentUser)
        AnalyticsService::shared().identify(QString::number(m_currentUser->id),
                                            {{QStringLiteral("provider"), QStringLiteral("shared")}});
    ++m_authSessionRevision;
    emit authSessionRevisionChanged();
}

QCoro::Task<> AuthService::checkAuthStatus()
{
    QPointer<AuthService> self(this);
    // The newest check wins. If one check holds 7 and a second takes 8 before the first reply
    // arrives, the first finds 8 and leaves the state alone. A sign-out raises the number too.
    const qint64 revision = ++m_authCheckRevision;
    if (!m_api->isAuthenticated()) {
        applySignedOutState(false, false);
        finishInitialAuthCheckIfNeeded();
        co_return;
    }
    auto request = m_api->getCurrentUser();
    const auto result = co_await request;
    if (!self || m_authCheckRevision != revision)
        co_return;
    if (result.ok()) {
        const PelloraUserResponse &answer = result.value();
        // A reply that arrives without success or without a user is treated like a rejected
        // session: the tokens are cleared as well.
        if (!answer.success || !answer.user) {
            applySignedOutState(true, false);
        } else {
            adoptAccount(userOf(*answer.user));
            AnalyticsService::shared().identify(QString::number(m_currentUser->id),
                                                {{QStringLiteral("provider"), QStringLiteral("restored")}});
        }
        finishInitialAuthCheckIfNeeded();
        co_return;
    }
    if (result.error().is(APIError::Kind::Unauthorized)) {
        applySignedOutState(true, false);
        finishInitialAuthCheckIfNeeded();
        co_return;
    }
    // Offline, maintenance or a server fault: still signed in, account unknown for now.
    setAuthenticated(true);
    setCurrentUser(std::nullopt);
    // The retry carries this check's number, so a later check or a sign-out ends it.
    scheduleAnalyticsIdentityRetry(revision);
}

void AuthService::scheduleAnalyticsIdentityRetry(qint64 revision)
{
    m_analyticsRetryTimer.stop();
    // A fresh number makes an attempt from an earlier schedule stop when its reply arrives,
    // instead of restarting the timer alongside this one.
    const qint64 retry = ++m_analyticsRetryRevision;
    m_analyticsRetryDelay = m_deps.firstAnalyticsIdentityRetryDelay;
    // The same timer object is reused. Without this, each schedule would add one more slot and a
    // single timeout would start several attempts.
    m_analyticsRetryTimer.disconnect(this);
    connect(&m_analyticsRetryTimer, &QTimer::timeout, this, [this, revision, retry] {
        if (retry != m_analyticsRetryRevision)
            return;
        auto task = runAnalyticsIdentityRetry(revision);
        Q_UNUSED(task);
    });
    m_analyticsRetryTimer.start(m_analyticsRetryDelay);
}

// One round of the retry loop. If another is needed it only restarts the timer, whose connection
// from scheduleAnalyticsIdentityRetry is still in place and leads back here.
QCoro::Task<> AuthService::runAnalyticsIdentityRetry(qint64 revision)
{
    QPointer<AuthService> self(this);
    const qint64 retry = m_analyticsRetryRevision;
    auto attempt = attemptAnalyticsIdentityRecovery(revision);
    const bool done = co_await attempt;
    if (!self || done || retry != m_analyticsRetryRevision)
        co_return;
    // 5, 10, 20, … seconds, at most 300, without a limit on the attempts.
    m_analyticsRetryDelay = std::min(m_analyticsRetryDelay * 2, maxAnalyticsRetryDelay);
    m_analyticsRetryTimer.start(m_analyticsRetryDelay);
}

// True means that no further attempt is needed, not that the account was recovered: it also covers
// a sign-out, a newer check and a destroyed service. False asks for another round and is returned
// for errors other than a rejected session.
QCoro::Task<bool> AuthService::attemptAnalyticsIdentityRecovery(qint64 revision)
{
    QPointer<AuthService> self(this);
    if (m_authCheckRevision != revision || AnalyticsService::shared().isIdentified() || !m_api->isAuthenticated())
        co_return true;
    const qint64 retry = m_analyticsRetryRevision;
    auto request = m_api->getCurrentUser();
    const auto result = co_await request;
    if (!self)
        co_return true;
    if (result.ok()) {
        // Checked again because a sign-in, a sign-out or a new check may have happened while the
        // request was under way.
        if (retry != m_analyticsRetryRevision || m_authCheckRevision != revision
            || AnalyticsService::shared().isIdentified())
            co_return true;
        const PelloraUserResponse &answer = result.value();
        if (answer.success && answer.user) {
            adoptAccount(userOf(*answer.user));
            AnalyticsService::shared().identify(QString::number(m_currentUser->id),
                                                {{QStringLiteral("provider"), QStringLiteral("restored")}});
        } else {
            applySignedOutState(true, false);
        }
        finishInitialAuthCheckIfNeeded();
        co_return true;
    }
    if (result.error().is(APIError::Kind::Unauthorized)) {
        // A rejection that belongs to an older check must not sign out an account adopted since.
        if (m_authCheckRevision == revision) {
            applySignedOutState(true, false);
            finishInitialAuthCheckIfNeeded();
        }
        co_return true;
    }
    co_return false;
}

// MARK: sign-out

void AuthService::signOut(bool notificationOwnershipCleanupEstablished)
{
    // Sent first, while the account is still identified; the next call resets analytics.
    AnalyticsService::shared().track(QStringLiteral("auth_sign_out"));
    applySignedOutState(true, notificationOwnershipCleanupEstablished);
}

// The common end of each way out of an account. It also stops work still in progress, so that no
// late reply can bring the old account back.
void AuthService::applySignedOutState(bool resetTokens, bool notificationOwnershipCleanupEstablished)
{
    // Raised before anything else changes, so a pending account check is already outdated when the
    // state below is cleared.
    ++m_authCheckRevision;
    ++m_googleSignInRevision;
    m_browserAuthSession.cancel();
    invalidateDesktopAuthorizationFlow();
    if (resetTokens)
        m_api->clearTokens(false);
    setAuthenticated(false);
    setCurrentUser(std::nullopt);
    setLoading(false);
    setErrorValue(std::nullopt);
    m_analyticsRetryTimer.stop();
    ++m_analyticsRetryRevision;
    if (m_deps.resetResumeScoring)
        m_deps.resetResumeScoring();
    AppState::shared().reset();
    AnalyticsService::shared().reset();
    if (m_deps.clearCrashReporterIdentity)
        m_deps.clearCrashReporterIdentity();
    // Placed after the analytics reset, so that it starts with no account identified.
    if (m_deps.trackLaunchForSignedOutStart)
        m_deps.trackLaunchForSignedOutStart();
    // The meaning is reversed on the way: when the clean-up is already established, the hook gets
    // false, and otherwise true.
    if (m_deps.clearPushRegistrationState)
        m_deps.clearPushRegistrationState(!notificationOwnershipCleanupEstablished);
    finishInitialAuthCheckIfNeeded();
}

// MARK: review sign-in

QCoro::Task<> AuthService::signInWithReview(QString email, QString password)
{
    QPointer<AuthService> self(this);
    const QString trimmed = email.trimmed();
    // Only the email is trimmed. Spaces in the password count and are sent as typed, so a password
    // of blanks passes this test.
    if (trimmed.isEmpty() || password.isEmpty()) {
        setErrorValue(QStringLiteral("Enter email and password"));
        trackFailure(reviewProvider, QStringLiteral("missing_credentials"));
        co_return;
    }
    setLoading(true);
    setErrorValue(std::nullopt);
    AnalyticsService::shared().track(QStringLiteral("auth_sign_in_start"), {{QStringLiteral("provider"), reviewProvider}});
    auto request = m_api->authenticateWithReview(trimmed, password);
    const auto result = co_await request;
    if (!self)
        co_return;
    if (result.ok()) {
        const AuthResponse &answer = result.value();
        // A successful request is not yet a sign-in; the answer must also report success and carry
        // a user. Otherwise the service's own message is shown, or a fixed text if there is none.
        if (answer.success && answer.user) {
            adoptAccount(*answer.user);
            AnalyticsService::shared().identify(QString::number(answer.user->id),
                                                {{QStringLiteral("provider"), reviewProvider}});
            AnalyticsService::shared().track(QStringLiteral("auth_sign_in_success"),
                                             {{QStringLiteral("provider"), reviewProvider}});
        } else {
            setErrorValue(answer.message.value_or(authenticationFailedText));
            trackFailure(reviewProvider, QStringLiteral("authentication_failed"));
        }
    } else if (result.error().is(APIError::Kind::Unauthorized)) {
        setErrorValue(QStringLiteral("Email sign-in is reserved for app reviewers. Please use \"Continue securely in "
                                     "browser\" instead."));
        trackFailure(reviewProvider, QStringLiteral("review_credentials_rejected"));
    } else {
        setErrorValue(result.error().errorDescription());
        trackFailure(reviewProvider, failureReason(result.error()));
    }
    setLoading(false);
}

// MARK: browser sign-in

void AuthService::invalidateDesktopAuthorizationFlow()
{
    // The new number outdates both a running exchange and an expiry timeout of the old flow.
    // Cancelling the token also tells the exchange itself that its answer is no longer wanted.
    ++m_desktopAuthorizationRevision;
    if (m_desktopAuthorizationExchange)
        m_desktopAuthorizationExchange->cancel();
    m_desktopAuthorizationExchange.reset();
    m_desktopAuthorizationExpiry.stop();
    m_activeAttempt.reset();
    m_activeSnapshot.reset();
}

// Ends a flow from within, without cancelling, because its exchange is over or never began. The
// comparison protects a newer flow: when flow 4 ends after flow 6 began, nothing is cleared.
void AuthService::finishDesktopAuthorizationFlow(quint64 revision)
{
    if (revision != m_desktopAuthorizationRevision)
        return;
    ++m_desktopAuthorizationRevision;
    m_desktopAuthorizationExchange.reset();
    m_desktopAuthorizationExpiry.stop();
    m_activeAttempt.reset();
    m_activeSnapshot.reset();
}

// Stores nothing. It reports its own failures, so the caller only has to stop when it gets no
// value.
std::optional<std::pair<DesktopAuthorizationAttempt, QUrl>> AuthService::prepareDesktopAuthorizationAttempt()
{
    auto attempt = m_deps.makeDesktopAuthorizationAttempt();
    if (!attempt.ok()) {
        setLoading(false);
        setErrorValue(startFailedText);
        trackFailure(browserProvider, QStringLiteral("pkce_generation_failed"));
        return std::nullopt;
    }
    const QUrl url = attempt.value().signInURL();
    if (!url.isValid() || url.isEmpty()) {
        setLoading(false);
        setErrorValue(startFailedText);
        trackFailure(browserProvider, QStringLiteral("invalid_sign_in_url"));
        return std::nullopt;
    }
    return std::pair{attempt.value(), url};
}

void AuthService::activateDesktopAuthorizationAttempt(const DesktopAuthorizationAttempt &attempt)
{
    invalidateDesktopAuthorizationFlow();
    m_activeAttempt = attempt;
    // Taken before the browser opens and handed over later with the code, so the exchange knows
    // which shared sign-in state the attempt started from.
    m_activeSnapshot = m_api->sharedAuthPersistenceSnapshot();
    // Read after the invalidation above, which raises the number; an earlier copy would make the
    // expiry below look outdated.
    const quint64 revision = m_desktopAuthorizationRevision;
    const QString state = attempt.state();
    m_desktopAuthorizationExpiry.disconnect(this);
    connect(&m_desktopAuthorizationExpiry, &QTimer::timeout, this,
            [this, revision, state] { onDesktopAuthorizationExpired(revision, state); });
    m_desktopAuthorizationExpiry.start(m_deps.desktopAuthorizationLifetime);
}

void AuthService::onDesktopAuthorizationExpired(quint64 revision, const QString &state)
{
    // The number and the state must both match, so a leftover timeout cannot end a later attempt.
    if (revision != m_desktopAuthorizationRevision || !m_activeAttempt || m_activeAttempt->state() != state)
        return;
    m_browserAuthSession.cancel();
    invalidateDesktopAuthorizationFlow();
    setLoading(false);
    setErrorValue(expiredText);
    trackFailure(browserProvider, QStringLiteral("auth_attempt_expired"));
}

// True means that the browser session started, not that anyone is signed in; the outcome comes
// later through handleSessionResult. A flow still open is dropped first, so there is one at a
// time.
bool AuthService::signInViaBrowser()
{
    m_browserAuthSession.cancel();
    invalidateDesktopAuthorizationFlow();
    const auto prepared = prepareDesktopAuthorizationAttempt();
    if (!prepared)
        return false;
    setLoading(true);
    setErrorValue(std::nullopt);
    AnalyticsService::shared().track(QStringLiteral("auth_sign_in_start"),
                                     {{QStringLiteral("provider"), browserProvider}});
    // Must come before the session starts, because a callback that finds no active attempt is
    // turned away.
    activateDesktopAuthorizationAttempt(prepared->first);
    QPointer<AuthService> self(this);
    const bool started = m_browserAuthSession.start(prepared->second,
                                                   [self](const BrowserAuthenticationSessionResult &result) {
                                                       if (self)
                                                           self->handleSessionResult(result);
                                                   });
    if (started)
        return true;
    invalidateDesktopAuthorizationFlow();
    setLoading(false);
    setErrorValue(sessionStartFailedText);
    trackFailure(browserProvider, QStringLiteral("session_start_failed"));
    return false;
}

void AuthService::handleSessionResult(const BrowserAuthenticationSessionResult &result)
{
    switch (result.kind) {
    case BrowserAuthenticationSessionResult::callback: {
        // The pointer and the address are parameters and not captures: a coroutine copies its
        // parameters into its own frame, while captures would vanish with this temporary lambda at
        // the first wait.
        auto task = [](QPointer<AuthService> self, QUrl url) -> QCoro::Task<> {
            auto handling = self->handleAuthenticationSessionCallback(url);
            co_await handling;
            if (self && self->m_deps.activateMainWindow)
                self->m_deps.activateMainWindow();
        }(QPointer<AuthService>(this), result.url);
        Q_UNUSED(task);
        return;
    }
    case BrowserAuthenticationSessionResult::failed:
        invalidateDesktopAuthorizationFlow();
        setLoading(false);
        setErrorValue(sessionFailedText);
        trackFailure(browserProvider, QStringLiteral("session_failed"));
        return;
    // Cancelling is recorded for analytics but sets no error text, unlike the failures around it.
    case BrowserAuthenticationSessionResult::canceled:
        invalidateDesktopAuthorizationFlow();
        setLoading(false);
        trackFailure(browserProvider, QStringLiteral("canceled"));
        return;
    case BrowserAuthenticationSessionResult::missingCallback:
        invalidateDesktopAuthorizationFlow();
        setLoading(false);
        setErrorValue(invalidCallbackText);
        trackFailure(browserProvider, QStringLiteral("missing_callback"));
        return;
    }
}

QCoro::Task<> AuthService::handleAuthenticationSessionCallback(QUrl url)
{
    const auto callback = BrowserAuthCallback::parse(url);
    if (!callback) {
        invalidateDesktopAuthorizationFlow();
        setLoading(false);
        setErrorValue(invalidCallbackText);
        trackFailure(browserProvider, QStringLiteral("invalid_callback"));
        co_return;
    }
    auto handling = handleDesktopAuthorizationCode(*callback);
    co_await handling;
}

QCoro::Task<> AuthService::handleDesktopAuthorizationCode(BrowserAuthCallback callback)
{
    QPointer<AuthService> self(this);
    // Announces the end of the attempt to the hook and to signal listeners. It runs on failures
    // and for superseded answers too, so listeners must not take it as a successful sign-in.
    const auto finished = [self] {
        if (!self)
            return;
        if (self->m_deps.desktopAuthorizationExchangeDidFinish)
            self->m_deps.desktopAuthorizationExchangeDidFinish();
        emit self->desktopAuthorizationExchangeFinished();
    };
    // The attempt is gone once it has expired, been cancelled or been used, so a second callback
    // ends here.
    if (!m_activeAttempt) {
        setLoading(false);
        setErrorValue(noLongerActiveText);
        trackFailure(browserProvider, QStringLiteral("missing_auth_attempt"));
        finished();
        co_return;
    }
    if (!m_activeSnapshot) {
        invalidateDesktopAuthorizationFlow();
        setLoading(false);
        setErrorValue(noLongerActiveText);
        trackFailure(browserProvider, QStringLiteral("missing_auth_snapshot"));
        finished();
        co_return;
    }
    const quint64 revision = m_desktopAuthorizationRevision;
    // The attempt is used at most once: taken now, and no longer cut off by its timer.
    m_desktopAuthorizationExpiry.stop();
    // Taking the values out empties the members, so the same attempt cannot be exchanged twice
    // even if another callback arrives during the wait.
    const DesktopAuthorizationAttempt attempt = *std::exchange(m_activeAttempt, std::nullopt);
    const SharedAuthPersistenceSnapshot snapshot = *std::exchange(m_activeSnapshot, std::nullopt);

    // The attempt checks the callback against itself and the current time. Without a code, nothing
    // is sent to the service.
    const auto code = attempt.authorizationCode(callback, now());
    if (!code) {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
        setErrorValue(notVerifiedText);
        trackFailure(browserProvider, QStringLiteral("state_mismatch"));
        finished();
        co_return;
    }

    // This local copy stays readable after invalidateDesktopAuthorizationFlow has cancelled and
    // reset the member, which is how the cancel is noticed after the wait.
    const CancellationToken token;
    m_desktopAuthorizationExchange = token;
    auto exchange = m_api->exchangeDesktopAuthorizationCode(*code, attempt.codeVerifier(), snapshot);
    const auto result = co_await exchange;
    if (!self)
        co_return;
    if (token.isCancelled() || revision != m_desktopAuthorizationRevision) {
        // Superseded by a new sign-in, a cancel or a sign-out: the late answer changes nothing.
        finished();
        co_return;
    }
    if (result.ok()) {
        completeDesktopAuthorizationExchange(result.value(), revision);
    } else {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
        setErrorValue(notCompletedText);
        trackFailure(browserProvider, QStringLiteral("code_exchange_failed"));
    }
    finished();
}

void AuthService::completeDesktopAuthorizationExchange(const DesktopAuthorizationCodeExchange &exchange,
                                                       quint64 revision)
{
    if (revision != m_desktopAuthorizationRevision)
        return;
    const AuthResponse &response = exchange.response;
    // Both tokens and the user are required. If one is missing the flow ends here, before any
    // token is installed.
    if (!response.success || !response.token || !response.refreshToken || !response.user) {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
        setErrorValue(authenticationFailedText);
        trackFailure(browserProvider, QStringLiteral("invalid_exchange_response"));
        return;
    }
    // Installing can be refused. It is tried before the account is adopted, so a refusal leaves
    // the authenticated flag and current user untouched.
    if (!m_api->installDesktopAuthorizationTokens(exchange)) {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
        setErrorValue(notCompletedText);
        trackFailure(browserProvider, QStringLiteral("token_install_rejected"));
        return;
    }
    // Outdates an account check that began before this sign-in, whose older answer could otherwise
    // replace the new account or sign it out.
    ++m_authCheckRevision;
    // Loading ends only after the authenticated flag is set, so observers never see a successful
    // sign-in as neither loading nor signed in.
    adoptAccount(*response.user, [this, revision] {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
    });
    finishInitialAuthCheckIfNeeded();
    AnalyticsService::shared().identify(QString::number(response.user->id),
                                        {{QStringLiteral("provider"), browserProvider}});
    AnalyticsService::shared().track(QStringLiteral("auth_sign_in_success"),
                                     {{QStringLiteral("provider"), browserProvider}});
}

void AuthService::cancelBrowserSignIn()
{
    // Read before the invalidation clears both members. A cancel with nothing in progress still
    // resets the loading flag but records no failure.
    const bool inProgress = m_activeAttempt.has_value() || m_desktopAuthorizationExchange.has_value();
    m_browserAuthSession.cancel();
    invalidateDesktopAuthorizationFlow();
    setLoading(false);
    if (inProgress)
        trackFailure(browserProvider, QStringLiteral("canceled"));
}

void AuthService::handleBrowserAuthCallback(const QUrl &)
{
    // Only the session this service started may bring a callback; the address is not read.
    trackFailure(browserProvider, QStringLiteral("external_callback_rejected"));
}
