/*
 * Runs the sign-in state of the application: the start-up check, three ways to sign in, sign-out,
 * and the invitations that open the access gate. Each longer operation takes a number from a
 * revision counter before it waits and compares it afterwards, so an answer that was overtaken
 * changes nothing. Successful sign-ins meet in adoptAccount, and losses of the sign-in in
 * applySignedOutState. Sign-ins unlock the keyring before a page opens or a password is sent, and
 * store tokens against a snapshot taken earlier. State is published through setters that notify
 * the interface.
 */
#include "auth/AuthService.h"

#include "auth/AuthEndpoints.h"
#include "auth/SignInAuthSupport.h"

#include "auth/AuthResponse.h"
#include "net/PelloraAccessCode.h"
#include "auth/PelloraEarlyAccessResponse.h"
#include "auth/PelloraInvitationExchangeResponse.h"
#include "auth/PelloraInvitationLink.h"
#include "auth/PelloraUserResponse.h"
#include "auth/PendingSignupIntent.h"
#include "net/APIClient.h"
#include "auth/AccessGatePolicy.h"
#include "analytics/AnalyticsService.h"
#include "auth/AuthAnalytics.h"
#include "auth/CrashReporterIdentity.h"
#include "net/KeychainService.h"
#include "auth/WebAuthenticationErrorDisposition.h"
#include "core/AppEvents.h"
#include "core/DateParsing.h"
#include "core/Logging.h"
#include "core/PropertySetter.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

const QString browserProvider = QStringLiteral("browser");
const QString reviewProvider = QStringLiteral("review");
const QString googleProvider = QStringLiteral("google");

const QString startFailedText = QStringLiteral("Couldn't start secure sign-in. Please try again.");
const QString sessionStartFailedText = QStringLiteral("Couldn't open the secure sign-in window. Please try again.");
const QString sessionFailedText = QStringLiteral("Secure sign-in failed. Please try again.");
const QString invalidCallbackText = QStringLiteral("Invalid auth callback");
const QString noLongerActiveText = QStringLiteral("This sign-in request is no longer active. Please try again.");
const QString notVerifiedText = QStringLiteral("Secure sign-in could not be verified. Please try again.");
const QString notCompletedText = QStringLiteral("Secure sign-in could not be completed. Please try again.");
const QString authenticationFailedText = QStringLiteral("Authentication failed");
const QString expiredText = QStringLiteral("Secure sign-in expired. Please try again.");
const QString keyringLockedText = QStringLiteral("Unlock your keyring to stay signed in.");

const QString googleStartFailedText = QStringLiteral("Could not start Google sign-in. Please try again.");
const QString googleSessionStartFailedText = QStringLiteral("Could not open Google sign-in. Please try again.");
const QString missingTokenText = QStringLiteral("Failed to get authentication token");
const QString googleCallbackErrorText = QStringLiteral("Google sign-in could not be completed. Please try again.");
const QString googleExpiredText = QStringLiteral("Google sign-in expired. Please try again.");
const QString credentialPersistenceText = QStringLiteral("Couldn't securely save your sign-in. Please try again.");
const QString intentNotSavedText =
    QStringLiteral("Keep Pellora open while you finish sign-in; this invite could not be saved securely.");

// Five minutes, the ceiling for the doubling delay between account checks.
constexpr std::chrono::milliseconds maxAnalyticsRetryDelay{300000};

APIUser userOf(const PelloraUser &user) { return APIUser{user.id, user.email, user.name, user.picture}; }

// A signup intent or invitation of accepted length, trimmed; nothing otherwise.
std::optional<QString> acceptedSecret(const QString &text)
{
    // Trimmed before the length is judged, so a line break pasted along with a code does not count
    // towards it.
    const QString trimmed = text.trimmed();
    return PendingSignupIntent::hasAcceptedLength(trimmed) ? std::optional(trimmed) : std::nullopt;
}

} // namespace

AuthService::AuthService(QObject *parent) : AuthService(Dependencies(), parent) {}

// The initialisers after m_deps read from it, so it has to be declared before them in the class. A
// dependency left empty falls back to the shared instance or default.
AuthService::AuthService(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies)),
      m_api(m_deps.api ? m_deps.api : &APIClient::shared()),
      m_keychain(m_deps.keychain ? m_deps.keychain : &KeychainService::shared()),
      m_clock(m_deps.clock ? m_deps.clock : &Clock::shared()),
      m_browserAuthSession(m_deps.sessionFactory ? m_deps.sessionFactory
                                                 : BrowserAuthenticationSessionCoordinator::defaultSessionFactory())
{
    // The browser coordinator got its own factory above; the Google sign-in calls
    // m_deps.sessionFactory directly and needs the default here as well.
    if (!m_deps.sessionFactory)
        m_deps.sessionFactory = BrowserAuthenticationSessionCoordinator::defaultSessionFactory();
    if (!m_deps.makeDesktopAuthorizationAttempt) {
        // The closure holds the clock alone, not `this`, so it does not depend on the service.
        const Clock *clock = m_clock;
        m_deps.makeDesktopAuthorizationAttempt = [clock] { return DesktopAuthorizationAttempt::generate(*clock); };
    }
    if (m_deps.googleSignInBaseURL.isEmpty())
        m_deps.googleSignInBaseURL = DesktopAuthorizationAttempt::defaultServiceOrigin();
    if (!m_deps.clearCrashReporterIdentity)
        m_deps.clearCrashReporterIdentity = [] { CrashReporterIdentity::clear(); };
    if (!m_deps.trackLaunchForSignedOutStart)
        m_deps.trackLaunchForSignedOutStart = [] { AnalyticsService::shared().trackLaunchForSignedOutStart(); };
    // Comes after the defaults are filled in: a start with a switched account resets the account's
    // services at once, and that calls clearCrashReporterIdentity without checking that it is set.
    configureInitialAuthenticationState();
    m_keychain->onChange(this, [this] { followKeyringStanding(); });
    // The handler above hears of later changes only, so a keyring that is already silent has to be
    // looked at once by hand.
    followKeyringStanding();
}

AuthService::~AuthService()
{
    m_browserAuthSession.cancel();
    // Raised before the session is cancelled, so that a report of the cancellation finds its
    // number outdated. The waiting caller is then resumed, or its coroutine would stay suspended
    // for good.
    ++m_googleSignInRevision;
    releaseGoogleSession(true);
    resumeGoogleSignInCaller();
}

QDateTime AuthService::now() const
{
    return m_clock->now();
}

QUrl AuthService::earlyAccessURL()
{
    return QUrl(QStringLiteral("https://pellora.app/early-access"));
}

// MARK: observable fields

void AuthService::setAuthenticated(bool value)
{
    // Told before the change goes out, so the screen that follows it finds the notice.
    if (value && !m_keychain->keepsSignInAfterQuit() && !std::exchange(m_noKeyringNoticeGiven, true))
        showKeyringNotice(noKeyringNoticeTitleText(), noKeyringNoticeText());
    assignProperty(m_isAuthenticated, value, this, &AuthService::isAuthenticatedChanged);
}

// One notice is held at a time, and a new one replaces the old. Title and text are both set before
// the signal, so listeners do not see a mixed pair.
void AuthService::showKeyringNotice(const QString &title, const QString &text)
{
    if (m_noKeyringNotice == text && m_noKeyringNoticeTitle == title)
        return;
    m_noKeyringNoticeTitle = title;
    m_noKeyringNotice = text;
    emit noKeyringNoticeChanged();
}

// The keyring's calls have deadlines; one it missed leaves the user signed out at the start, or
// a sign-in or sign-out not yet saved. Either is told while it stands, and the notice goes
// again, unread, once the keyring answers and has taken every change: the sign-in it holds is
// then taken up, as a change of the stored sign-in.
void AuthService::followKeyringStanding()
{
    const KeychainStore::Standing standing = m_keychain->standing();
    // Silence alone is no reason for a notice: with a sign-in that was read and nothing unsaved,
    // the user loses nothing. It is told when the stored sign-in was never read or a change still
    // waits to be saved.
    if (!standing.answering && (!standing.read || standing.unsaved)) {
        if (m_silentKeyringNoticeShown)
            return; // told once while it stands, even once read
        showKeyringNotice(silentKeyringTitle(), standing.read ? unsavedSignInText() : silentKeyringAtStartText());
        m_silentKeyringNoticeShown = true;
        return;
    }
    // The flag is reset as soon as the keyring is well again, even if another notice has taken the
    // place of this one, so the next silence is told anew. The title comparison then keeps a
    // different notice from being erased. If the user has already dismissed it, the title is empty
    // and no signal goes out.
    if (standing.answering && !standing.unsaved && std::exchange(m_silentKeyringNoticeShown, false)
        && m_noKeyringNoticeTitle == silentKeyringTitle()) {
        m_noKeyringNotice.clear();
        m_noKeyringNoticeTitle.clear();
        emit noKeyringNoticeChanged();
    }
}

QString AuthService::noKeyringNoticeTitleText() { return QStringLiteral("No Keyring Within Reach"); }

QString AuthService::silentKeyringTitle() { return QStringLiteral("Keyring Not Answering"); }

QString AuthService::silentKeyringAtStartText()
{
    return QStringLiteral("The keyring on this computer isn't answering, so Pellora couldn't read your saved sign-in "
                          "and started signed out. If the keyring answers while Pellora runs, Pellora takes up the "
                          "saved sign-in then.");
}

QString AuthService::unsavedSignInText()
{
    return QStringLiteral("The keyring on this computer isn't answering, so Pellora couldn't save the latest change to "
                          "your sign-in. Pellora saves it as soon as the keyring answers; if you quit before that, "
                          "the next start may not know of it.");
}

QString AuthService::noKeyringNoticeText()
{
    return QStringLiteral("Pellora can't reach a keyring on this computer, so it can keep your sign-in only until you quit. "
                          "The next time Pellora starts, it will ask you to sign in again.\n\nTo stay signed in, "
                          "install a keyring such as GNOME Keyring (the gnome-keyring package), then start "
                          "Pellora again.");
}

// Leaves both "already told" flags alone, so a dismissed notice does not return for the same
// cause.
void AuthService::acknowledgeNoKeyringNotice()
{
    if (m_noKeyringNotice.isEmpty())
        return;
    m_noKeyringNotice.clear();
    m_noKeyringNoticeTitle.clear();
    emit noKeyringNoticeChanged();
}

void AuthService::setLoading(bool value)
{
    assignProperty(m_isLoading, value, this, &AuthService::isLoadingChanged);
}

void AuthService::setErrorValue(const std::optional<QString> &value)
{
    assignProperty(m_error, value, this, &AuthService::errorChanged);
}

// An empty text means no error, so callers can clear the error with an empty string.
void AuthService::setError(const QString &text)
{
    setErrorValue(text.isEmpty() ? std::nullopt : std::optional(text));
}

// Signals on each call, also when the same user is set again, unlike a setter that compares first.
void AuthService::setCurrentUser(const std::optional<APIUser> &user)
{
    m_currentUser = user;
    emit currentUserChanged();
}

void AuthService::setInitialAuthCheckPending(bool value)
{
    assignProperty(m_isInitialAuthCheckPending, value, this, &AuthService::isInitialAuthCheckPendingChanged);
}

void AuthService::setInvitationState(const PelloraInvitationState &state)
{
    assignProperty(m_invitationState, state, this, &AuthService::invitationStateChanged);
}

QString AuthService::invitationStateName() const
{
    switch (m_invitationState.kind) {
    case PelloraInvitationState::idle:
        return QStringLiteral("idle");
    case PelloraInvitationState::exchanging:
        return QStringLiteral("exchanging");
    case PelloraInvitationState::ready:
        return QStringLiteral("ready");
    case PelloraInvitationState::failed:
        return QStringLiteral("failed");
    }
    // Reached only by a value outside the enumerators; the function still has to return a name.
    return QStringLiteral("idle");
}

void AuthService::setShouldPresentInvite(bool value)
{
    assignProperty(m_shouldPresentInvite, value, this, &AuthService::shouldPresentInviteChanged);
}

void AuthService::setSignupIntent(const std::optional<QString> &intent)
{
    assignProperty(m_signupIntent, intent, this, &AuthService::signupIntentChanged);
}

// Counts requests to show the access sheet. The flag for showing it may already be true, and then
// this number is what tells the interface that something new arrived.
void AuthService::bumpInvitePresentation()
{
    ++m_invitePresentationRevision;
    emit invitePresentationRevisionChanged();
}

// MARK: start-up and account checks

void AuthService::configureInitialAuthenticationState()
{
    // Restored before the account is checked, so an invitation from an earlier run is in place
    // whichever way the check ends.
    restorePendingSignupIntent(now());

    // The client has already dropped its tokens when this arrives, so they are not cleared again.
    // If it is authenticated once more by now, the message is out of date and ignored.
    connect(&AppEvents::shared(), &AppEvents::pelloraAuthDidInvalidate, this, [this] {
        if (!m_api->isAuthenticated())
            applySignedOutState(false, false);
    });
    // The sign-in was replaced by another one. The old account's data goes first, so that it is
    // not shown while the server is asked who the new account is.
    connect(&AppEvents::shared(), &AppEvents::pelloraAuthDidChange, this, [this] {
        if (!m_api->isAuthenticated())
            return;
        resetForSharedAccountTransition();
        auto task = finishSharedAccountTransition();
        Q_UNUSED(task);
    });

    // Tells whether the client found a changed account before this service existed to hear of it.
    // The reset then runs here, and the rest follows with the deferred check below.
    const bool transition = m_api->consumeInitialSharedAccountTransition();
    if (transition)
        resetForSharedAccountTransition();
    setAuthenticated(m_api->isAuthenticated());
    if (m_isAuthenticated) {
        // Set before the check is queued, so an invitation link that arrives in between is kept
        // for later instead of being handled against an unsettled state.
        setInitialAuthCheckPending(true);
        // Runs on the next turn of the event loop, after the constructor has returned and its
        // owner has had a chance to connect to the signals.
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
    m_sharedAuthPollTask.start([this](CancellationToken token) { return pollSharedAuth(token); });
}

QCoro::Task<> AuthService::pollSharedAuth(CancellationToken token)
{
    // Everything the loop needs is copied out of the service first. After a pause it touches no
    // member, so it needs no guard against the service having been destroyed; the token ends it.
    Clock *clock = m_clock;
    APIClient *api = m_api;
    const auto interval = m_deps.sharedAuthObservationInterval;
    while (!token.isCancelled()) {
        auto pause = clock->sleep(interval, token);
        if (!co_await pause || token.isCancelled())
            co_return;
        api->reconcileCachedAuthWithSharedState();
    }
}

// The common end of a successful sign-in or account check. The order matters to listeners: the
// account is registered, then the user is set, then the authenticated flag, so whoever reacts to
// the flag finds the user in place. `afterAuthenticated` runs after those signals and before the
// invitation is removed. Settling the start-up check is left to the callers.
void AuthService::adoptAccount(const APIUser &user, const std::function<void()> &afterAuthenticated)
{
    // Registered first: whoever hears of the new user (the main window's route among them)
    // finds the store already knowing the account.
    if (m_deps.registerAuthenticatedAccount)
        m_deps.registerAuthenticatedAccount(user.id);
    setCurrentUser(user);
    setAuthenticated(true);
    if (afterAuthenticated)
        afterAuthenticated();
    // A completed sign-in uses up the invitation: an exchange still on its way is stale.
    ++m_invitationExchangeRevision;
    setSignupIntent(std::nullopt);
    m_keychain->remove(PendingSignupIntent::storageAccount);
    setInvitationState({});
    setShouldPresentInvite(false);
}

void AuthService::finishInitialAuthCheckIfNeeded()
{
    if (!m_isInitialAuthCheckPending)
        return;
    setInitialAuthCheckPending(false);
    // Taken out before the test below, so a link that arrived during the check is dropped when the
    // user turns out to be signed in. The pending flag is already down at this point; otherwise
    // the replay would put the link off again.
    const std::optional<QUrl> deferred = std::exchange(m_pendingInvitationURL, std::nullopt);
    if (!deferred || m_isAuthenticated)
        return;
    // Replayed on its own turn, after whatever settled the check has finished.
    QTimer::singleShot(0, this, [this, url = *deferred] {
        auto task = handleInvitationURL(url);
        Q_UNUSED(task);
    });
}

// Empties what belongs to one account in the other services. `requiresOwnershipRepair` is passed
// through to the push registration unchanged.
void AuthService::resetAccountBoundServices(bool requiresOwnershipRepair)
{
    if (m_deps.resetResumeScoring)
        m_deps.resetResumeScoring();
    if (m_deps.resetApplicationState)
        m_deps.resetApplicationState();
    AnalyticsService::shared().reset();
    m_deps.clearCrashReporterIdentity();
    if (m_deps.clearPushRegistrationState)
        m_deps.clearPushRegistrationState(requiresOwnershipRepair);
}

// Leaves the authenticated flag as it is, since another sign-in is already in place, and forgets
// the rest. It has to be followed by finishSharedAccountTransition, which finds out the new user.
// A retry still running for the old account is stopped.
void AuthService::resetForSharedAccountTransition()
{
    setCurrentUser(std::nullopt);
    setLoading(false);
    setErrorValue(std::nullopt);
    m_analyticsIdentityRetryTask.cancel();
    resetAccountBoundServices(true);
}

QCoro::Task<> AuthService::finishSharedAccountTransition()
{
    QPointer<AuthService> self(this);
    auto check = checkAuthStatus();
    co_await check;
    // The check may have ended in a sign-out, and then there is no new session to announce.
    if (!self || !m_isAuthenticated)
        co_return;
    // After an offline check the user is still unknown and cannot be identified yet. The session
    // revision is raised all the same, because the sign-in did change.
    if (m_currentUser)
        AuthAnalytics::identify(*m_currentUser, QStringLiteral("shared"));
    ++m_authSessionRevision;
    emit authSessionRevisionChanged();
}

// Asks the server who the stored sign-in belongs to. A refusal or a reply without a user signs
// out; other errors keep the sign-in and start the retry.
QCoro::Task<> AuthService::checkAuthStatus()
{
    QPointer<AuthService> self(this);
    // Makes earlier checks outdated. If check 4 still waits when check 5 starts, the answer to 4
    // finds 5 here and is dropped.
    const qint64 revision = ++m_authCheckRevision;
    if (!m_api->isAuthenticated()) {
        applySignedOutState(false, false);
        finishInitialAuthCheckIfNeeded();
        co_return;
    }
    auto request = AuthEndpoints::getCurrentUser(*m_api);
    const auto result = co_await request;
    if (!self || m_authCheckRevision != revision)
        co_return;
    if (result.ok()) {
        const PelloraUserResponse &answer = result.value();
        if (!answer.success || !answer.user) {
            applySignedOutState(true, false);
        } else {
            adoptAccount(userOf(*answer.user));
            if (m_currentUser)
                AuthAnalytics::identifyRestoredSession(*m_currentUser);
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
    // The start-up check stays pending on this path, and with it a link that was put off. The
    // retry settles both once the server gives a definite answer.
    scheduleAnalyticsIdentityRetry(revision);
}

void AuthService::scheduleAnalyticsIdentityRetry(qint64 revision)
{
    m_analyticsIdentityRetryTask.start(
        [this, revision](CancellationToken token) { return runAnalyticsIdentityRetry(revision, token); });
}

QCoro::Task<> AuthService::runAnalyticsIdentityRetry(qint64 revision, CancellationToken token)
{
    QPointer<AuthService> self(this);
    Clock *clock = m_clock;
    // 5, 10, 20, … seconds, at most 300, without a limit on the attempts.
    std::chrono::milliseconds delay = m_deps.firstAnalyticsIdentityRetryDelay;
    while (!token.isCancelled()) {
        auto pause = clock->sleep(delay, token);
        if (!co_await pause || !self || token.isCancelled())
            co_return;
        auto attempt = attemptAnalyticsIdentityRecovery(revision, token);
        const bool done = co_await attempt;
        // The service has to be tested first: once it is gone, no other result of the attempt
        // matters.
        if (!self || done || token.isCancelled())
            co_return;
        delay = std::min(delay * 2, maxAnalyticsRetryDelay);
    }
}

// Returns true when the retry should stop, whether it succeeded, was overtaken or led to a
// sign-out, and false when another attempt is worthwhile.
QCoro::Task<bool> AuthService::attemptAnalyticsIdentityRecovery(qint64 revision, CancellationToken token)
{
    QPointer<AuthService> self(this);
    // Another check, an identification made elsewhere or a sign-out has overtaken this retry, so
    // the server need not be asked.
    if (m_authCheckRevision != revision || AnalyticsService::shared().isIdentified() || !m_api->isAuthenticated())
        co_return true;
    auto request = AuthEndpoints::getCurrentUser(*m_api);
    const auto result = co_await request;
    if (!self || token.isCancelled())
        co_return true;
    if (result.ok()) {
        // Looked at again because the same things can happen during the request; without this an
        // old answer could overwrite a newer account.
        if (m_authCheckRevision != revision || AnalyticsService::shared().isIdentified())
            co_return true;
        const PelloraUserResponse &answer = result.value();
        if (answer.success && answer.user) {
            adoptAccount(userOf(*answer.user));
            AuthAnalytics::identifyRestoredSession(*m_currentUser);
        } else {
            applySignedOutState(true, false);
        }
        finishInitialAuthCheckIfNeeded();
        co_return true;
    }
    if (result.error().is(APIError::Kind::Unauthorized)) {
        // A 401 for an outdated check may concern tokens that were replaced since, so it must not
        // sign out the present account. The retry stops either way.
        if (m_authCheckRevision == revision) {
            applySignedOutState(true, false);
            finishInitialAuthCheckIfNeeded();
        }
        co_return true;
    }
    // No answer about the account, as with a failed connection: the loop waits longer and asks
    // again.
    co_return false;
}

// MARK: sign-out

void AuthService::signOut(bool notificationOwnershipCleanupEstablished)
{
    // Tracked before the analytics service is reset below, so the event is recorded ahead of the
    // reset.
    AnalyticsService::shared().track(QStringLiteral("auth_sign_out"));
    applySignedOutState(true, notificationOwnershipCleanupEstablished);
}

// The single way into the signed-out state. It ends sign-ins in progress before the tokens go, so
// none of them can complete into the new state. `resetTokens` is false where the client has no
// sign-in any more. The second flag says that push ownership has been dealt with, so its negation
// is passed on as the need for a repair.
void AuthService::applySignedOutState(bool resetTokens, bool notificationOwnershipCleanupEstablished)
{
    // An account check still waiting for its answer must not bring the old user back.
    ++m_authCheckRevision;
    // A Google sign-in in flight finds its revision stale; its caller returns.
    ++m_googleSignInRevision;
    // Comes after the revision was raised: the cancelled session may still report its end, and
    // that report is then ignored.
    releaseGoogleSession(true);
    resumeGoogleSignInCaller();
    m_browserAuthSession.cancel();
    invalidateDesktopAuthorizationFlow();
    if (resetTokens)
        m_api->clearTokens(false);
    setAuthenticated(false);
    setCurrentUser(std::nullopt);
    setLoading(false);
    setErrorValue(std::nullopt);
    m_analyticsIdentityRetryTask.cancel();
    if (m_deps.resetResumeScoring)
        m_deps.resetResumeScoring();
    if (m_deps.resetApplicationState)
        m_deps.resetApplicationState();
    // Reset first and the signed-out launch tracked afterwards, so that the launch does not belong
    // to the account that just left.
    AnalyticsService::shared().reset();
    m_deps.clearCrashReporterIdentity();
    if (m_deps.trackLaunchForSignedOutStart)
        m_deps.trackLaunchForSignedOutStart();
    if (m_deps.clearPushRegistrationState)
        m_deps.clearPushRegistrationState(!notificationOwnershipCleanupEstablished);
    // Last, because it replays a link that was put off only if the authenticated flag is already
    // false.
    finishInitialAuthCheckIfNeeded();
}

// MARK: review sign-in

QCoro::Task<> AuthService::signInWithReview(QString email, QString password)
{
    QPointer<AuthService> self(this);
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty() || password.isEmpty()) {
        setErrorValue(QStringLiteral("Enter email and password"));
        AuthAnalytics::trackFailure(reviewProvider, QStringLiteral("missing_credentials"));
        co_return;
    }
    setLoading(true);
    setErrorValue(std::nullopt);
    AuthAnalytics::trackStart(reviewProvider);
    // As every sign-in does, before the server is asked: the tokens it answers with are kept
    // only where the keyring can take them, and the unlocked keyring may hold a sign-in.
    const bool wasLocked = m_keychain->signInStorageIsLocked();
    auto ready = keyringReadyForSignIn();
    const bool unlocked = co_await ready;
    if (!self)
        co_return;
    if (!unlocked) {
        reportLockedKeyring(reviewProvider);
        co_return;
    }
    // The stored sign-in replaces the one that was asked for, and the password is not sent.
    if (wasLocked && tookUpStoredSignIn())
        co_return;
    auto request = AuthEndpoints::authenticateWithReview(*m_api, trimmed, password);
    const auto result = co_await request;
    if (!self)
        co_return;
    if (result.ok()) {
        const AuthResponse &answer = result.value();
        if (answer.success && answer.user) {
            adoptAccount(*answer.user);
            AuthAnalytics::identify(*answer.user, reviewProvider);
            AnalyticsService::shared().track(QStringLiteral("auth_sign_in_success"),
                                             {{QStringLiteral("provider"), reviewProvider}});
        } else {
            setErrorValue(answer.message.value_or(authenticationFailedText));
            AuthAnalytics::trackFailure(reviewProvider, QStringLiteral("authentication_failed"));
        }
    } else if (result.error().is(APIError::Kind::Unauthorized)) {
        setErrorValue(QStringLiteral("Email sign-in is reserved for app reviewers. Please use \"Continue securely in "
                                     "browser\" instead."));
        AuthAnalytics::trackFailure(reviewProvider, QStringLiteral("review_credentials_rejected"));
    } else {
        setErrorValue(result.error().errorDescription());
        AuthAnalytics::trackFailure(reviewProvider, result.error());
    }
    setLoading(false);
}

// MARK: a locked keyring

QCoro::Task<bool> AuthService::keyringReadyForSignIn()
{
    if (!m_keychain->signInStorageIsLocked())
        co_return true;
    auto unlocking = m_keychain->unlockSignInStorage();
    const int status = co_await unlocking;
    co_return status == KeychainStatus::success;
}

// True means that the caller has to stop: the client is signed in and the waiting state has been
// ended here.
bool AuthService::tookUpStoredSignIn()
{
    // The unlocked keyring may hold the sign-in of an earlier run, which the client takes up;
    // the handler of that change checks the account. There is nothing left to sign in to.
    m_api->reconcileCachedAuthWithSharedState();
    if (!m_api->isAuthenticated())
        return false;
    setLoading(false);
    return true;
}

// Ends the waiting state too, so a caller that reports this can simply return.
void AuthService::reportLockedKeyring(const QString &provider)
{
    setLoading(false);
    setErrorValue(keyringLockedText);
    AuthAnalytics::trackFailure(provider, QStringLiteral("keychain_locked"));
}

// MARK: browser sign-in

void AuthService::invalidateDesktopAuthorizationFlow()
{
    ++m_desktopAuthorizationRevision;
    if (m_desktopAuthorizationExchange)
        m_desktopAuthorizationExchange->cancel();
    m_desktopAuthorizationExchange.reset();
    m_desktopAuthorizationExpiryTask.cancel();
    m_activeAttempt.reset();
    m_activeSnapshot.reset();
}

// Ends a browser sign-in from within. An outdated revision means that a newer flow owns the
// fields, and those must not be emptied. Unlike invalidation it leaves the exchange token
// uncancelled, as the exchange has already answered or was not begun.
void AuthService::finishDesktopAuthorizationFlow(quint64 revision)
{
    if (revision != m_desktopAuthorizationRevision)
        return;
    ++m_desktopAuthorizationRevision;
    m_desktopAuthorizationExchange.reset();
    m_desktopAuthorizationExpiryTask.cancel();
    m_activeAttempt.reset();
    m_activeSnapshot.reset();
}

// Gives the attempt together with the address to open, or nothing after it has reported the
// failure itself, so callers just return.
std::optional<std::pair<DesktopAuthorizationAttempt, QUrl>> AuthService::prepareDesktopAuthorizationAttempt()
{
    auto attempt = m_deps.makeDesktopAuthorizationAttempt();
    if (!attempt.ok()) {
        setLoading(false);
        setErrorValue(startFailedText);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("pkce_generation_failed"));
        return std::nullopt;
    }
    const QUrl url = attempt.value().signInURL();
    if (!url.isValid() || url.isEmpty()) {
        setLoading(false);
        setErrorValue(startFailedText);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("invalid_sign_in_url"));
        return std::nullopt;
    }
    return std::pair{attempt.value(), url};
}

void AuthService::activateDesktopAuthorizationAttempt(const DesktopAuthorizationAttempt &attempt)
{
    // Comes first because it raises the revision and empties the fields set next. With the
    // revision at 4, it becomes 5, and 5 is what the expiry timer remembers.
    invalidateDesktopAuthorizationFlow();
    m_activeAttempt = attempt;
    // Taken before the page opens. The tokens are installed against this state, so a sign-in made
    // elsewhere while the user is in the browser is not silently overwritten.
    m_activeSnapshot = m_api->sharedAuthPersistenceSnapshot();
    const quint64 revision = m_desktopAuthorizationRevision;
    const QString state = attempt.state();
    m_desktopAuthorizationExpiryTask.start([this, revision, state](CancellationToken token) {
        return runDesktopAuthorizationExpiry(revision, state, token);
    });
}

QCoro::Task<> AuthService::runDesktopAuthorizationExpiry(quint64 revision, QString state, CancellationToken token)
{
    QPointer<AuthService> self(this);
    auto pause = m_clock->sleep(DesktopAuthorizationAttempt::lifetime, token);
    // The pause fails when the flow was ended in the meantime; there is nothing left to expire
    // then.
    if (!co_await pause || !self || token.isCancelled())
        co_return;
    onDesktopAuthorizationExpired(revision, state);
}

void AuthService::onDesktopAuthorizationExpired(quint64 revision, const QString &state)
{
    // The attempt is taken away as soon as its callback arrives, so an exchange in progress does
    // not expire here. The state comparison ties the timer to the very attempt it was started for.
    if (revision != m_desktopAuthorizationRevision || !m_activeAttempt || m_activeAttempt->state() != state)
        return;
    m_browserAuthSession.cancel();
    invalidateDesktopAuthorizationFlow();
    setLoading(false);
    setErrorValue(expiredText);
    AuthAnalytics::trackFailure(browserProvider, QStringLiteral("auth_attempt_expired"));
}

// Replaces a browser sign-in that is still waiting. True means that the sign-in is under way,
// which includes waiting for the keyring; a page that fails to open after that is reported through
// the error text and not through this result.
bool AuthService::signInViaBrowser()
{
    m_browserAuthSession.cancel();
    invalidateDesktopAuthorizationFlow();
    const auto prepared = prepareDesktopAuthorizationAttempt();
    if (!prepared)
        return false;
    endGoogleSignInForBrowserSignIn();
    setLoading(true);
    setErrorValue(std::nullopt);
    AuthAnalytics::trackStart(browserProvider);
    if (!m_keychain->signInStorageIsLocked())
        return openBrowserSignIn(prepared->first, prepared->second);
    // The revision passed here is the one from the invalidation above. Pressing the button again
    // during the unlock prompt raises it, and the first request then opens no page.
    auto task = openBrowserSignInOnceUnlocked(prepared->first, prepared->second, m_desktopAuthorizationRevision);
    Q_UNUSED(task); // runs to its end on its own
    return true;
}

QCoro::Task<> AuthService::openBrowserSignInOnceUnlocked(DesktopAuthorizationAttempt attempt, QUrl url,
                                                         quint64 revision)
{
    QPointer<AuthService> self(this);
    // Asked before the page opens: a refusal then leaves no unused session on the server, and
    // the attempt's snapshot sees the sign-in the keyring holds.
    auto unlocking = m_keychain->unlockSignInStorage();
    const int status = co_await unlocking;
    // Cancelled, replaced or signed out while the desktop asked.
    if (!self || revision != m_desktopAuthorizationRevision)
        co_return;
    if (status != KeychainStatus::success)
        reportLockedKeyring(browserProvider);
    else if (!tookUpStoredSignIn())
        openBrowserSignIn(attempt, url);
}

// Expects an open keyring. The attempt is activated before the session starts, so a result that
// arrives early finds the attempt in place.
bool AuthService::openBrowserSignIn(const DesktopAuthorizationAttempt &attempt, const QUrl &url)
{
    activateDesktopAuthorizationAttempt(attempt);
    QPointer<AuthService> self(this);
    // The session can outlast the service, so the callback holds a guarded pointer instead of
    // `this`.
    const bool started = m_browserAuthSession.start(url, [self](const BrowserAuthenticationSessionResult &result) {
        if (self)
            self->handleSessionResult(result);
    });
    if (started)
        return true;
    reportBrowserSignInNotOpened();
    return false;
}

void AuthService::reportBrowserSignInNotOpened()
{
    invalidateDesktopAuthorizationFlow();
    setLoading(false);
    setErrorValue(sessionStartFailedText);
    AuthAnalytics::trackFailure(browserProvider, QStringLiteral("session_start_failed"));
}

// Turns the end of the page into state. Only a callback goes on to the server; the other results
// end the flow at once.
void AuthService::handleSessionResult(const BrowserAuthenticationSessionResult &result)
{
    switch (result.kind) {
    case BrowserAuthenticationSessionResult::callback: {
        // The values are passed as parameters and not captured: parameters are copied into the
        // coroutine's frame, while captures would go with this temporary lambda at the first
        // suspension.
        auto task = [](QPointer<AuthService> self, QUrl url) -> QCoro::Task<> {
            auto handling = self->handleAuthenticationSessionCallback(url);
            co_await handling;
            // The window comes forward once the callback has been dealt with, also after a
            // failure, since the user then has an error to read.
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
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("session_failed"));
        return;
    // A user who closed the page knows it, so no error is shown.
    case BrowserAuthenticationSessionResult::canceled:
        invalidateDesktopAuthorizationFlow();
        setLoading(false);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("canceled"));
        return;
    case BrowserAuthenticationSessionResult::missingCallback:
        invalidateDesktopAuthorizationFlow();
        setLoading(false);
        setErrorValue(invalidCallbackText);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("missing_callback"));
        return;
    case BrowserAuthenticationSessionResult::notOpened:
        // The page did not open after all: as if the session had not started.
        reportBrowserSignInNotOpened();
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
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("invalid_callback"));
        co_return;
    }
    auto handling = handleDesktopAuthorizationCode(*callback);
    co_await handling;
}

// Verifies the callback against the waiting attempt, exchanges the code and passes the reply on.
// `finished` is called on each way out on which the service still exists.
QCoro::Task<> AuthService::handleDesktopAuthorizationCode(BrowserAuthCallback callback)
{
    QPointer<AuthService> self(this);
    const auto finished = [self] {
        if (!self)
            return;
        if (self->m_deps.desktopAuthorizationExchangeDidFinish)
            self->m_deps.desktopAuthorizationExchangeDidFinish();
    };
    // The attempt has expired, was cancelled or was used by an earlier callback.
    if (!m_activeAttempt) {
        setLoading(false);
        setErrorValue(noLongerActiveText);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("missing_auth_attempt"));
        finished();
        co_return;
    }
    if (!m_activeSnapshot) {
        invalidateDesktopAuthorizationFlow();
        setLoading(false);
        setErrorValue(noLongerActiveText);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("missing_auth_snapshot"));
        finished();
        co_return;
    }
    // Taken before the server is asked; the steps that follow compare against it to learn whether
    // they still own the flow.
    const quint64 revision = m_desktopAuthorizationRevision;
    // The attempt is used at most once: taken now, and no longer cut off by its timer.
    m_desktopAuthorizationExpiryTask.cancel();
    // Moved out of the members, so a second callback for the same page finds no attempt and is
    // turned away above. From here the local copies serve the exchange.
    const DesktopAuthorizationAttempt attempt = *std::exchange(m_activeAttempt, std::nullopt);
    const SharedAuthPersistenceSnapshot snapshot = *std::exchange(m_activeSnapshot, std::nullopt);

    // The attempt compares the callback with its own values at the present time. Without a code
    // from it, nothing is sent to the server.
    const auto code = attempt.authorizationCode(callback, now());
    if (!code) {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
        setErrorValue(notVerifiedText);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("state_mismatch"));
        finished();
        co_return;
    }

    const CancellationToken token;
    // The member shares the token with this coroutine, so invalidation can cancel it. It also
    // marks the sign-in as running for cancelBrowserSignIn, now that the attempt has been taken.
    m_desktopAuthorizationExchange = token;
    // The verifier proves that the code is redeemed by the application that opened the page, as
    // PKCE requires.
    auto exchange = AuthEndpoints::exchangeDesktopAuthorizationCode(*m_api, *code, attempt.codeVerifier(), snapshot);
    const auto result = co_await exchange;
    if (!self)
        co_return;
    if (token.isCancelled() || revision != m_desktopAuthorizationRevision) {
        // Superseded by a new sign-in, a cancel or a sign-out: the late answer changes nothing.
        finished();
        co_return;
    }
    if (result.ok()) {
        auto completing = completeDesktopAuthorizationExchange(result.value(), revision);
        co_await completing;
        if (!self)
            co_return;
    } else {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
        setErrorValue(notCompletedText);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("code_exchange_failed"));
    }
    finished();
}

// The exchange is passed by value and lives in this coroutine's frame, so the reference to its
// response stays valid across the keyring prompt.
QCoro::Task<> AuthService::completeDesktopAuthorizationExchange(DesktopAuthorizationCodeExchange exchange,
                                                                quint64 revision)
{
    QPointer<AuthService> self(this);
    if (revision != m_desktopAuthorizationRevision)
        co_return;
    const AuthResponse &response = exchange.response;
    // The user is required as well as both tokens, since adopting the account needs it. Checked
    // before the keyring prompt, so nobody is asked to unlock it for a useless reply.
    if (!response.success || !response.token || !response.refreshToken || !response.user) {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
        setErrorValue(authenticationFailedText);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("invalid_exchange_response"));
        co_return;
    }
    // The keyring was open when the page was, but it may have locked while the user was in the
    // browser.
    auto ready = keyringReadyForSignIn();
    const bool unlocked = co_await ready;
    // The flow may have been cancelled during the prompt. The tokens of the reply are then dropped
    // without being stored.
    if (!self || revision != m_desktopAuthorizationRevision)
        co_return;
    if (!unlocked) {
        finishDesktopAuthorizationFlow(revision);
        reportLockedKeyring(browserProvider);
        co_return;
    }
    installDesktopAuthorization(exchange, revision);
}

void AuthService::installDesktopAuthorization(const DesktopAuthorizationCodeExchange &exchange, quint64 revision)
{
    const AuthResponse &response = exchange.response;
    // The client refuses when its sign-in has moved on since the page opened, and the account is
    // then left as it was.
    if (!AuthEndpoints::installDesktopAuthorizationTokens(*m_api, exchange)) {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
        setErrorValue(notCompletedText);
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("token_install_rejected"));
        return;
    }
    // Outdates account checks begun earlier, so that an answer about the former sign-in cannot
    // replace the user adopted next.
    ++m_authCheckRevision;
    // The flow ends and the waiting state goes as soon as the authenticated flag is out, still
    // inside adoptAccount.
    adoptAccount(*response.user, [this, revision] {
        finishDesktopAuthorizationFlow(revision);
        setLoading(false);
    });
    finishInitialAuthCheckIfNeeded();
    AuthAnalytics::identify(*response.user, browserProvider);
    AnalyticsService::shared().track(QStringLiteral("auth_sign_in_success"),
                                     {{QStringLiteral("provider"), browserProvider}});
}

void AuthService::cancelBrowserSignIn()
{
    // Read before the fields are emptied. Either the page is still open or the code is being
    // exchanged; with neither, nothing was cancelled and none is tracked.
    const bool inProgress = m_activeAttempt.has_value() || m_desktopAuthorizationExchange.has_value();
    m_browserAuthSession.cancel();
    invalidateDesktopAuthorizationFlow();
    setLoading(false);
    if (inProgress)
        AuthAnalytics::trackFailure(browserProvider, QStringLiteral("canceled"));
}

void AuthService::handleBrowserAuthCallback(const QUrl &)
{
    // Only the session this service started may bring a callback; the address is not read.
    AuthAnalytics::trackFailure(browserProvider, QStringLiteral("external_callback_rejected"));
}

// MARK: Google sign-in

void AuthService::startDeveloperSignIn(const QString &email, const QString &password)
{
    // Tested here as well as wherever the form is offered, so a direct call on another build or
    // setup does nothing.
    if (!SignInAuthSupport::offersDeveloperSignIn())
        return;
    auto task = signInWithReview(email, password);
    Q_UNUSED(task); // runs to its end on its own
}

void AuthService::startGoogleSignIn()
{
    auto task = signInWithGoogle();
    Q_UNUSED(task); // runs to its end on its own
}

// Runs one Google sign-in from the unlock prompt to its end, and completes only when that end is
// reached by whatever path. It refuses to start while another operation shows the waiting state.
QCoro::Task<> AuthService::signInWithGoogle()
{
    if (m_isLoading)
        co_return;
    QPointer<AuthService> self(this);
    setLoading(true);
    setErrorValue(std::nullopt);

    // The attempt keeps the signup intent held now. A reply is later compared with the intent of
    // that moment, so a change of invitation during the sign-in is noticed.
    const auto attempt = GoogleSignInAttempt::begin(m_signupIntent, *m_clock);
    const qint64 signInRevision = ++m_googleSignInRevision;
    AuthAnalytics::trackStart(googleProvider);
    const QUrl address = attempt.startURL(m_deps.googleSignInBaseURL);
    if (!address.isValid()) {
        setLoading(false);
        setErrorValue(googleStartFailedText);
        co_return;
    }

    // The caller waits here until the sign-in ends; the continuation is released after.
    struct DeleteLater
    {
        // The coroutine can be resumed from inside the continuation's own resume(). Deleting the
        // object right there would destroy it during its call, so the event loop does it later.
        void operator()(QObject *o) const { o->deleteLater(); }
    };
    std::unique_ptr<SignInContinuation, DeleteLater> continuation(new SignInContinuation);
    // An observing pointer; the coroutine owns the object. Stored before the first wait, so that a
    // cancel during the keyring prompt already finds somebody to resume.
    m_googleSignInContinuation = continuation.get();
    // Asked before the page opens, as for the browser sign-in.
    auto ready = keyringReadyForSignIn();
    const bool unlocked = co_await ready;
    // Cancelled, replaced or signed out while the desktop asked: whoever ended it resumed us.
    if (!self || signInRevision != m_googleSignInRevision)
        co_return;
    if (!unlocked)
        reportLockedKeyring(googleProvider);
    // This branch resumes the continuation before wait() is called below, and so does a session
    // that fails to start. An early resume therefore has to be remembered by the continuation.
    if (!unlocked || tookUpStoredSignIn())
        finishGoogleSignIn(signInRevision);
    else
        startGoogleSession(attempt, address, signInRevision);
    auto ended = continuation->wait();
    co_await ended;
}

// Opens the page and hands its end to onGoogleSessionEnded, together with the numbers and the
// snapshot that belong to this run. They are taken after the keyring prompt, so a sign-in found
// there is part of the snapshot.
void AuthService::startGoogleSession(const GoogleSignInAttempt &attempt, const QUrl &address, qint64 signInRevision)
{
    QPointer<AuthService> self(this);
    const GoogleSignInRun run{attempt, m_authCheckRevision, signInRevision, m_api->sharedAuthPersistenceSnapshot()};
    m_googleAuthSession = m_deps.sessionFactory(
        address, QStringLiteral("pellora"),
        [self, run](const std::optional<QUrl> &callback, const std::optional<WebAuthenticationError> &error) {
            // Sessions may end on any thread; the service decides on the main thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, run, callback, error] {
                    if (self)
                        self->onGoogleSessionEnded(run, callback, error);
                },
                Qt::QueuedConnection);
        });
    if (!m_googleAuthSession || !m_googleAuthSession->start()) {
        setErrorValue(googleSessionStartFailedText);
        AuthAnalytics::trackFailure(googleProvider, QStringLiteral("session_start_failed"));
        // Raises the revision, so a late report from the failed session is ignored, and releases
        // the caller.
        finishGoogleSignIn(signInRevision);
        return;
    }
    // The service's page brings no state of ours back, so any "pellora://" address is taken
    // while the session waits: the wait is kept as short as the browser sign-in's.
    m_googleSignInExpiryTask.start([this, signInRevision](CancellationToken token) {
        return runGoogleSignInExpiry(signInRevision, token);
    });
}

QCoro::Task<> AuthService::runGoogleSignInExpiry(qint64 revision, CancellationToken token)
{
    QPointer<AuthService> self(this);
    auto pause = m_clock->sleep(GoogleSignInAttempt::lifetime, token);
    // Releasing the session cancels this pause, so a sign-in that ended in time gets no expiry.
    if (!co_await pause || !self || token.isCancelled())
        co_return;
    onGoogleSignInExpired(revision);
}

void AuthService::onGoogleSignInExpired(qint64 revision)
{
    if (revision != m_googleSignInRevision)
        return;
    // The session stops waiting: a return of the page after this is refused like any other
    // address opened from outside. Its caller returns.
    ++m_googleSignInRevision;
    releaseGoogleSession(true);
    resumeGoogleSignInCaller();
    setLoading(false);
    setErrorValue(googleExpiredText);
    AuthAnalytics::trackFailure(googleProvider, QStringLiteral("auth_attempt_expired"));
}

void AuthService::onGoogleSessionEnded(const GoogleSignInRun &run, const std::optional<QUrl> &callback,
                                       const std::optional<WebAuthenticationError> &error)
{
    // Covers a run that was cancelled, expired or replaced. If the page was opened as run 7 and a
    // cancel raised the number to 8, the report of 7 stops here.
    if (run.signInRevision != m_googleSignInRevision)
        return;
    // The page returned in time: trading its token is not cut off by the wait's limit.
    m_googleSignInExpiryTask.cancel();
    auto task = completeGoogleSession(run, callback, error);
    Q_UNUSED(task);
}

QCoro::Task<> AuthService::completeGoogleSession(GoogleSignInRun run, std::optional<QUrl> callback,
                                                 std::optional<WebAuthenticationError> error)
{
    QPointer<AuthService> self(this);
    auto handling = handleGoogleCallback(callback, error, run);
    co_await handling;
    // Reached for success and failure alike, so the waiting state ends in one place. For a run
    // overtaken during the handling, finishGoogleSignIn does nothing.
    if (self)
        finishGoogleSignIn(run.signInRevision);
}

// Sorts the end of the page into an error, a refusal by the access gate, or a token to trade. It
// sets the error texts but leaves the waiting state to its caller.
QCoro::Task<> AuthService::handleGoogleCallback(std::optional<QUrl> callback,
                                                std::optional<WebAuthenticationError> error, GoogleSignInRun run)
{
    if (run.signInRevision != m_googleSignInRevision)
        co_return;
    // An error takes precedence over a callback. A cancellation by the user is tracked but shows
    // no text.
    if (error) {
        const auto disposition = WebAuthenticationErrorDisposition::classify(*error);
        if (disposition.kind == WebAuthenticationErrorDisposition::canceled) {
            AuthAnalytics::trackFailure(googleProvider, QStringLiteral("canceled"));
        } else if (disposition.kind == WebAuthenticationErrorDisposition::notOpened) {
            // The page did not open after all: as if the session had not started.
            setErrorValue(googleSessionStartFailedText);
            AuthAnalytics::trackFailure(googleProvider, QStringLiteral("session_start_failed"));
        } else {
            setErrorValue(disposition.message);
            AuthAnalytics::trackFailure(googleProvider, QStringLiteral("session_failed"));
        }
        co_return;
    }
    // A session that ended with neither an address nor an error is handled like an address without
    // a token.
    const GoogleAuthCallback read = callback ? run.attempt.readCallback(*callback, now())
                                             : GoogleAuthCallback{GoogleAuthCallback::missingToken, {}};
    switch (read.kind) {
    case GoogleAuthCallback::token: {
        auto authentication = authenticateGoogleToken(read.value, run);
        co_await authentication;
        co_return;
    }
    case GoogleAuthCallback::accessFailure:
        // The intent bound at the start goes along, so a refusal that concerns another invitation
        // than the present one is not shown.
        presentAccessFailure(read.value, AccessFailureSource::authentication, run.attempt.boundSignupIntent());
        co_return;
    case GoogleAuthCallback::callbackError:
        setErrorValue(googleCallbackErrorText);
        AuthAnalytics::trackFailure(googleProvider, QStringLiteral("oauth_callback_error"));
        co_return;
    case GoogleAuthCallback::unverified:
        // The page came back too late for this attempt.
        setErrorValue(notVerifiedText);
        AuthAnalytics::trackFailure(googleProvider, QStringLiteral("state_mismatch"));
        co_return;
    case GoogleAuthCallback::missingToken:
        setErrorValue(missingTokenText);
        AuthAnalytics::trackFailure(googleProvider, QStringLiteral("missing_token"));
        co_return;
    }
}

// Three things have to be unchanged since the page opened: the account check number, the number of
// this sign-in and the signup intent. A sign-out raises the first two; replacing the invitation
// changes the third.
bool AuthService::isCurrentGoogleSignIn(const GoogleSignInRun &run) const
{
    return run.authRevision == m_authCheckRevision && run.signInRevision == m_googleSignInRevision
           && AccessGatePolicy::authenticationFailureMatchesCurrentIntent(run.attempt.boundSignupIntent(),
                                                                          m_signupIntent);
}

QCoro::Task<> AuthService::authenticateGoogleToken(QString token, GoogleSignInRun run)
{
    QPointer<AuthService> self(this);
    // The service stores the tokens itself, against the snapshot taken at the start.
    auto request = AuthEndpoints::authenticateWithGoogle(*m_api, token, false);
    const auto result = co_await request;
    // A sign-in, check, cancel, sign-out or change of invitation meanwhile: drop silently.
    if (!self || !isCurrentGoogleSignIn(run))
        co_return;
    if (!result.ok()) {
        // An access refusal has been tracked on its way to the sheet, so the general failure is
        // tracked only when the error was of another kind.
        if (!handleAuthenticationAPIError(result.error(), run.attempt.boundSignupIntent()))
            AuthAnalytics::trackFailure(googleProvider, result.error());
        co_return;
    }
    const AuthResponse &response = result.value();
    if (!response.success || !response.user || !response.token || !response.refreshToken) {
        setErrorValue(response.message.value_or(authenticationFailedText));
        AuthAnalytics::trackFailure(googleProvider, QStringLiteral("authentication_failed"));
        co_return;
    }
    // The keyring may have locked while the page was open or the token was being traded, and the
    // state is tested once more after the prompt.
    auto ready = keyringReadyForSignIn();
    const bool unlocked = co_await ready;
    if (!self || !isCurrentGoogleSignIn(run))
        co_return;
    if (!unlocked) {
        reportLockedKeyring(googleProvider);
        co_return;
    }
    installGoogleSignIn(response, run);
}

void AuthService::installGoogleSignIn(const AuthResponse &response, const GoogleSignInRun &run)
{
    // From here isCurrentGoogleSignIn is false for this run, so its test has to come before.
    // Ending the run still works, because finishGoogleSignIn compares the sign-in number alone.
    ++m_authCheckRevision;
    // Stored against the snapshot from before the page opened. A refusal adopts no account.
    if (!m_api->setTokens(*response.token, *response.refreshToken, true, run.persistenceSnapshot)) {
        setErrorValue(credentialPersistenceText);
        AuthAnalytics::trackFailure(googleProvider, QStringLiteral("credential_persistence_failed"));
        return;
    }
    adoptAccount(*response.user);
    finishInitialAuthCheckIfNeeded();
    AuthAnalytics::identify(*response.user, googleProvider);
    AnalyticsService::shared().track(QStringLiteral("auth_sign_in_success"),
                                     {{QStringLiteral("provider"), googleProvider}});
}

void AuthService::finishGoogleSignIn(qint64 revision)
{
    // Whoever raised the number has already released the session and the caller. Going on would
    // end the waiting state of a newer sign-in.
    if (revision != m_googleSignInRevision)
        return;
    ++m_googleSignInRevision;
    releaseGoogleSession(false); // it has ended already
    // Before the caller is resumed, so that code waiting for the sign-in finds the waiting state
    // over.
    setLoading(false);
    resumeGoogleSignInCaller();
}

void AuthService::releaseGoogleSession(bool cancel)
{
    m_googleSignInExpiryTask.cancel();
    // The member is emptied before cancel() is called, so a call that comes back in here finds no
    // session and does not cancel twice.
    if (auto session = std::exchange(m_googleAuthSession, nullptr); session && cancel)
        session->cancel();
}

void AuthService::resumeGoogleSignInCaller()
{
    if (SignInContinuation *continuation = m_googleSignInContinuation)
        continuation->resume();
    m_googleSignInContinuation.clear();
}

void AuthService::endGoogleSignInForBrowserSignIn()
{
    // Only one sign-in page waits for its return at a time, so the browser sign-in's page
    // replaces a waiting Google one. The Google sign-in ends here, before its session
    // reports the cancellation, so that its ending leaves the browser sign-in's waiting
    // state alone; its caller returns.
    if (!m_googleAuthSession && !m_googleSignInContinuation)
        return;
    ++m_googleSignInRevision;
    releaseGoogleSession(true);
    resumeGoogleSignInCaller();
}

void AuthService::cancelActiveSignIn()
{
    // Noted before the release empties it. A Google sign-in that had not yet opened a page ends
    // without being tracked as cancelled.
    const bool heldGoogleSession = m_googleAuthSession != nullptr;
    cancelBrowserSignIn();
    ++m_googleSignInRevision;
    releaseGoogleSession(true);
    resumeGoogleSignInCaller();
    setLoading(false);
    if (heldGoogleSession)
        AuthAnalytics::trackFailure(googleProvider, QStringLiteral("canceled"));
}

// MARK: invitations and the access gate

QCoro::Task<bool> AuthService::handleInvitationURL(QUrl url)
{
    const auto link = PelloraInvitationLink::parse(url);
    if (!link)
        co_return false;
    if (m_isInitialAuthCheckPending) {
        // Replayed once the start-up check has settled.
        m_pendingInvitationURL = url;
        co_return true;
    }
    if (m_isAuthenticated)
        co_return false;
    bumpInvitePresentation();
    setShouldPresentInvite(true);
    if (link->signupIntent) {
        // A link that carries the intent itself needs no exchange. An exchange still running for
        // an earlier link is outdated, so that its answer cannot replace this intent.
        ++m_invitationExchangeRevision;
        acceptSignupIntent(*link->signupIntent, std::nullopt);
        co_return true;
    }
    // A parsed link without an intent has to carry an invitation, as the value is read without a
    // test. An intent already held is kept until the exchange succeeds.
    auto exchange = exchangeInvitation(*link->invitation, false);
    co_await exchange;
    co_return true;
}

QCoro::Task<> AuthService::exchangeInvitation(QString invitation, bool replacingCurrentIntent)
{
    QPointer<AuthService> self(this);
    if (replacingCurrentIntent) {
        // Also hides the sheet, which is why it is shown again on the next line. It has to run
        // before the revision is taken: from 4 it goes to 5, and this exchange then owns 6.
        clearInvitation();
        setShouldPresentInvite(true);
    }
    const qint64 revision = ++m_invitationExchangeRevision;
    const auto token = acceptedSecret(invitation);
    if (!token) {
        // A code that is empty or of a length not accepted fails like one the server refused,
        // without a request.
        presentAccessFailure(QStringLiteral("INVITATION_INVALID"), AccessFailureSource::invitationExchange);
        co_return;
    }
    setInvitationState({PelloraInvitationState::exchanging, {}, {}});
    auto request = AuthEndpoints::exchangePelloraInvitation(*m_api, *token);
    const auto result = co_await request;
    // Cleared, replaced or used up by a sign-in meanwhile: the answer is stale.
    if (!self || revision != m_invitationExchangeRevision)
        co_return;
    if (result.ok()) {
        acceptSignupIntent(result.value().signupIntent, DateParsing::parse(result.value().expiresAt));
        co_return;
    }
    const APIError &error = result.error();
    // The server's own code is used for a refusal by the access gate. Other errors say nothing
    // about the invitation and are shown as a check that could not be made.
    presentAccessFailure(error.is(APIError::Kind::PelloraAccess) ? error.serverCode().value_or(QString())
                                                                  : QStringLiteral("ACCESS_CHECK_UNAVAILABLE"),
                         AccessFailureSource::invitationExchange);
}

void AuthService::startInvitationExchange(const QString &invitation)
{
    // Links cannot reach this application from the browser here, so people paste the whole
    // invitation link into the access sheet: such a link is taken as if it had been opened
    // (its token is exchanged, or its signup intent held); anything else is a code.
    const QUrl link(invitation.trimmed(), QUrl::StrictMode);
    if (PelloraInvitationLink::parse(link)) {
        auto task = handleInvitationURL(link);
        Q_UNUSED(task); // runs to its end on its own
        return;
    }
    auto task = exchangeInvitation(invitation, true);
    Q_UNUSED(task); // runs to its end on its own
}

// Holds the intent for the next sign-in and saves it for a later run. A text of a length not
// accepted goes the way of an invalid invitation and leaves an intent already held untouched.
void AuthService::acceptSignupIntent(const QString &intent, const std::optional<QDateTime> &expiresAt)
{
    const auto value = acceptedSecret(intent);
    if (!value) {
        presentAccessFailure(QStringLiteral("INVITATION_INVALID"), AccessFailureSource::invitationExchange);
        return;
    }
    setSignupIntent(*value);
    // A missing expiry is replaced by the fallback lifetime counted from now, so that a saved
    // intent always has an end.
    const QDateTime expiry = expiresAt.value_or(now().addSecs(PendingSignupIntent::fallbackLifetime.count()));
    const auto stored = PendingSignupIntent::encoded(*value, expiry);
    const bool saved = stored && m_keychain->save(*stored, PendingSignupIntent::storageAccount);
    setInvitationState({PelloraInvitationState::ready, {}, {}});
    // Held in memory either way, so a sign-in in this run still carries it.
    setErrorValue(saved ? std::nullopt : std::optional(intentNotSavedText));
}

void AuthService::restorePendingSignupIntent(const QDateTime &now)
{
    const auto stored = m_keychain->load(PendingSignupIntent::storageAccount);
    if (!stored)
        return;
    if (const auto intent = PendingSignupIntent::restored(*stored, now)) {
        setSignupIntent(*intent);
        setInvitationState({PelloraInvitationState::ready, {}, {}});
        return;
    }
    // Unreadable, expired or of a length never accepted.
    m_keychain->remove(PendingSignupIntent::storageAccount);
}

void AuthService::clearInvitation()
{
    // An exchange still under way belongs to the invitation being removed, and its answer must not
    // restore it.
    ++m_invitationExchangeRevision;
    setSignupIntent(std::nullopt);
    m_keychain->remove(PendingSignupIntent::storageAccount);
    setInvitationState({});
    setShouldPresentInvite(false);
}

void AuthService::openInvitationEntry()
{
    // Also wipes an earlier failure from the sheet: it opens ready when an intent is held and
    // empty otherwise.
    setInvitationState({m_signupIntent ? PelloraInvitationState::ready : PelloraInvitationState::idle, {}, {}});
    setShouldPresentInvite(true);
}

// Decides what a refusal does to the invitation and the sheet. It is tracked first, so refusals
// that the tests below keep from the user are still counted.
void AuthService::presentAccessFailure(const QString &code, AccessFailureSource source,
                                       const std::optional<QString> &boundSignupIntent)
{
    const QString normalized = PelloraAccessCode::normalized(code);
    const QString text = AccessGatePolicy::accessRecoveryCopy(normalized);
    AuthAnalytics::trackAccessFailure(normalized, source);
    // A failed exchange concerns the new code only. With an intent in hand the user can still sign
    // in, so no error is shown.
    if (source == AccessFailureSource::invitationExchange && m_signupIntent) {
        // The intent already held stays good.
        setInvitationState({PelloraInvitationState::ready, {}, {}});
        setErrorValue(std::nullopt);
        return;
    }
    if (source == AccessFailureSource::authentication
        && !AccessGatePolicy::authenticationFailureMatchesCurrentIntent(boundSignupIntent, m_signupIntent))
        return; // a refusal of another invitation context than the one held now
    // Some codes mean that the intent itself is of no more use. It goes from memory and from the
    // keyring, or the next sign-in would meet the same refusal.
    if (AccessGatePolicy::shouldDiscardSignupIntent(normalized)) {
        setSignupIntent(std::nullopt);
        m_keychain->remove(PendingSignupIntent::storageAccount);
    }
    setInvitationState(PelloraInvitationState::failure(normalized, text));
    // Tells the interface of the failure even if the sheet is already open, where setting the flag
    // to true again is no change.
    bumpInvitePresentation();
    setShouldPresentInvite(true);
    setErrorValue(text);
}

// True when the error was a refusal by the access gate and has been handled here. A refusal
// without a code is passed on as an empty one.
bool AuthService::presentAccessFailureIfNeeded(const APIError &error, AccessFailureSource source,
                                               const std::optional<QString> &boundSignupIntent)
{
    if (!error.is(APIError::Kind::PelloraAccess))
        return false;
    presentAccessFailure(error.serverCode().value_or(QString()), source, boundSignupIntent);
    return true;
}

// The result tells the caller whether tracking is already done: true for an access refusal, false
// when only the error text was set.
bool AuthService::handleAuthenticationAPIError(const APIError &error, const std::optional<QString> &boundSignupIntent)
{
    if (presentAccessFailureIfNeeded(error, AccessFailureSource::authentication, boundSignupIntent))
        return true;
    setErrorValue(error.errorDescription());
    return false;
}

// Checks the address locally before asking the server. The outcome is a result or an error; the
// service's own error text is not touched, so the sheet can show it where it belongs.
QCoro::Task<Result<PelloraAccessRequestResult, APIError>> AuthService::requestAccess(QString email)
{
    const QString address = AccessGatePolicy::normalizedAccessEmail(email);
    if (!AccessGatePolicy::isValidAccessEmail(address))
        co_return APIError::pelloraAccess(QStringLiteral("VALIDATION_ERROR"),
                                          QStringLiteral("Enter a valid email address."), 400);
    auto request = AuthEndpoints::requestPelloraEarlyAccess(*m_api, address);
    const auto result = co_await request;
    if (!result.ok()) {
        const APIError &error = result.error();
        // Having asked before is a good outcome for the user, so this refusal becomes a result.
        if (error.is(APIError::Kind::PelloraAccess) && error.serverCode() == QStringLiteral("ALREADY_REQUESTED"))
            co_return PelloraAccessRequestResult::alreadyRequested;
        co_return error;
    }
    if (result.value().success) {
        // A success whose status is not known must not be shown as accepted. It falls through to
        // the same error as a service that cannot be reached.
        if (const auto outcome = AccessGatePolicy::accessRequestResult(result.value().status))
            co_return *outcome;
    }
    const QString unavailable = QStringLiteral("ACCESS_CHECK_UNAVAILABLE");
    co_return APIError::pelloraAccess(unavailable, AccessGatePolicy::accessRecoveryCopy(unavailable), 503);
}

bool AuthService::startAccessRequest(const QString &email)
{
    // One request at a time. The coroutine starts on the call and sets the flag before its first
    // suspension, so a second click right after this one already finds it set.
    if (m_isRequestingAccess)
        return false;
    auto task = runAccessRequest(email);
    Q_UNUSED(task); // runs to its end on its own
    return true;
}

QCoro::Task<> AuthService::runAccessRequest(QString email)
{
    QPointer<AuthService> self(this);
    m_isRequestingAccess = true;
    emit isRequestingAccessChanged();
    auto request = requestAccess(email);
    const auto result = co_await request;
    if (!self)
        co_return;
    // Lowered before the outcome is announced, so a listener that reacts to the outcome can start
    // another request.
    m_isRequestingAccess = false;
    emit isRequestingAccessChanged();
    // Stands for each error. A result replaces it with "alreadyRequested" or, for the remaining
    // results, "submitted".
    QString outcome = QStringLiteral("failed");
    if (result.ok())
        outcome = result.value() == PelloraAccessRequestResult::alreadyRequested ? QStringLiteral("alreadyRequested")
                                                                                 : QStringLiteral("submitted");
    emit accessRequestFinished(outcome);
}
