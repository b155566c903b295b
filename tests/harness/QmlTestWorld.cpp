/*
 * Gives QML tests a working application around a fake HTTP backend, with in-memory settings and
 * keychain and a clock that moves only when told. start() opens the backend and goes through
 * resetAuthService(), which builds the client and the service; resetShell() then builds the store
 * and its companions over them, and the make methods add single screens on top. Requests pass
 * through one network manager that reports each reply into m_openReplies, the set settle() waits
 * on. resetAuthService() tears the shell down, so a test that needs the store calls resetShell()
 * after it. Objects given to QML are marked as owned by C++, because this class decides when they
 * die.
 */
#include "harness/QmlTestWorld.h"

#include <QAccessible>

#include "harness/AnalyticsCapture.h"
#include "harness/KeyStroke.h"
#include "harness/PlayedUpdateEngine.h"

#include "auth/AccessFailureSource.h"
#include "auth/AuthService.h"
#include "core/LinkGate.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "net/APIClient.h"
#include "net/KeychainService.h"
#include "net/KeychainStore.h"
#include "auth/PendingAppleRevocationMessage.h"
#include "core/AppStateKeys.h"
#include "jobs/JobStatusEvents.h"
#include "preferences/BrowseFilterState.h"
#include "shell/AccountCatchUp.h"
#include "sidebar/SidebarViewModel.h"
#include "analytics/InternalDiagnosticsService.h"
#include "companyscreens/CompaniesViewModel.h"
#include "companyscreens/CompanyDetailBrowseViewModel.h"
#include "onboardingfavorites/FavoriteCompaniesStepViewModel.h"
#include "state/AppState.h"
#include "ui/ResourceRevealCoordination.h"
#include "jobs/JobAction.h"
#include "jobs/JobEndpoints.h"
#include "mainwindow/MainViewModel.h"
#include "feed/JobListController.h"
#include "jobdetail/JobDetailScreen.h"
#include "profile/ApplicationAgentProfileViewModel.h"
#include "profile/ProfileViewModel.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "settings/UpdateDeployment.h"
#include "settings/UpdateOffer.h"
#include "settings/UpdateService.h"
#include "state/ActionToastCoordinator.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "tracker/TrackerDetailController.h"
#include "tracker/TrackerListController.h"
#include "description/JobDistributionViewModel.h"
#include "description/JobShareViewModel.h"
#include "jobs/APIJobDetail.h"
#include "jobs/JobSharingEndpoints.h"

#include <QJsonDocument>

#include "shell/OnboardingWizardViewModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QTest>

#include <functional>

namespace {

// Tells the world of every request the client starts, so that it knows which are open.
class ObservedNetworkAccess final : public QNetworkAccessManager
{
public:
    // The callback must hold a function: createRequest() calls it unchecked, and an empty
    // std::function would throw there.
    explicit ObservedNetworkAccess(std::function<void(QNetworkReply *)> started) : m_started(std::move(started)) {}

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *body) override
    {
        // The base class makes the real reply first, since the callback needs its address. The
        // callback runs before the code that sent the request has the reply in hand, so it may
        // note and connect the reply but must not delete it.
        QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, body);
        m_started(reply);
        return reply;
    }

private:
    std::function<void(QNetworkReply *)> m_started;
};

} // namespace

// The lambda merely stores `this` here; it first runs when a request starts, which is after
// construction. The client and the service are not made yet: they come with start(), so methods
// that use them have to wait for it.
QmlTestWorld::QmlTestWorld(QObject *parent)
    : QObject(parent)
    , m_network(std::make_unique<ObservedNetworkAccess>([this](QNetworkReply *reply) { followReply(reply); }))
    , m_defaults(UserDefaults::inMemory())
    , m_clock(std::make_unique<ManualClock>())
{
}

// Keeps a reply in m_openReplies from its start to its end, which is what lets settle() know that
// something is still on its way.
void QmlTestWorld::followReply(QNetworkReply *reply)
{
    m_openReplies.insert(reply);
    // The pointer serves as a key only and is not dereferenced, so this also works from
    // destroyed(), when the object is no longer a whole reply.
    const auto close = [this, reply] { m_openReplies.remove(reply); };
    connect(reply, &QNetworkReply::finished, this, close);
    // A reply deleted before it finished never emits finished(); without this second connection
    // its entry would stay and settle() would run into its timeout. After a normal end both
    // signals arrive, and the second removal finds nothing to do.
    connect(reply, &QObject::destroyed, this, close);
}

// The service is a child of this object, but Qt deletes children only after the members are gone,
// and the client and clock it uses are members. It is therefore deleted by hand, after the sidebar
// and the shell. The link opener is process-wide and captures `this`, so it is taken out as well.
QmlTestWorld::~QmlTestWorld()
{
    m_sidebar.reset();
    dropShell();
    delete m_auth;
    LinkGate::setOpener({});
}

bool QmlTestWorld::start()
{
    // The backend has to be up before resetAuthService() reads its address for the client. On
    // failure nothing else has been set up, and the opener and analytics are left alone.
    if (!m_backend.start())
        return false;
    // Links are recorded instead of opened. Returning true tells the gate that the link was dealt
    // with, so the code under test goes on as after a successful opening.
    LinkGate::setOpener([this](const QUrl &url) {
        m_opened.append(url);
        emit openedUrlCountChanged();
        return true;
    });
    m_analytics = std::make_unique<AnalyticsCapture>();
    resetAuthService();
    return true;
}

QObject *QmlTestWorld::authService() const
{
    return m_auth;
}

QObject *QmlTestWorld::appState() const { return m_store.get(); }
QObject *QmlTestWorld::accountCatchUp() const { return m_catchUp.get(); }
QObject *QmlTestWorld::revocationNotice() const { return m_revocationNotice.get(); }

// Deletes users before the things they use, as the objects hold raw pointers to one another. It
// can run on an empty world: resetting an empty pointer does nothing, and a wizard that was
// already deleted elsewhere has left a null QPointer. The sidebar, the company screens and the
// browse filters are not part of the shell and stay.
void QmlTestWorld::dropShell()
{
    // The wizards, the main window, the job list and the job detail first: they hold the
    // store and the coordinators.
    for (const QPointer<QObject> &wizard : std::as_const(m_wizards))
        delete wizard.data();
    m_wizards.clear();
    // Each screen goes before its own prompt coordinator, the main window before the coordinators,
    // update service and settings it was given.
    m_jobDetail.reset();
    m_detailPrompts.reset();
    m_jobList.reset();
    m_listPrompts.reset();
    m_mainShell.reset();
    m_toasts.reset();
    m_prompts.reset();
    m_scoring.reset();
    m_updates.reset();
    m_mainShellDefaults.reset();
    // The catch-up next: it reads the store while it winds down.
    m_catchUp.reset();
    m_store.reset();
    // AppState::shared() outlives this world, so an assistant switched on there would still be on
    // in the next test. The flag limits the undoing to a world that switched it on.
    if (m_sharedVoiceGateOpened) {
        AppState::shared().setVoiceJobAssistantEnabled(false);
        m_sharedVoiceGateOpened = false;
    }
    m_revocationNotice.reset();
    // Last, because the store and the revocation notice were both made over these settings.
    m_shellDefaults.reset();
}

// Gives the next test a new client, keychain and service on the same backend, network manager and
// clock. Calling it again is the way to start over; the returned service replaces the earlier one,
// which is deleted.
QObject *QmlTestWorld::resetAuthService()
{
    // The shell's objects belong to the service and client they were made over.
    dropShell();
    // Sent while the old service still lives: bindings that read the store now get null, and one
    // that also reads authService() in passing does not meet a deleted object.
    emit shellChanged();
    // Replies still on their way reach the retired client, never a deleted one.
    delete m_auth;
    // Retired clients are kept until this world ends. That also covers lambdas elsewhere that
    // captured the bare client pointer. On the first call there is no client to retire.
    if (m_client)
        m_retiredClients.push_back(std::move(m_client));
    // A reply an earlier test left held is no business of the next one's settle().
    m_openReplies.clear();
    // Routes and recorded requests both go, so requestCount() and lastRequestBody() speak only of
    // what happened since this reset, and a route set earlier must be set again.
    m_backend.clearRoutes();
    m_backend.clearRequests();
    // A new in-memory store each time, so tokens saved by an earlier test are not found by the
    // next service.
    m_keychain = KeychainService::hermetic(std::make_shared<InMemoryKeychainStore>(), UserDefaults::inMemory(m_network.get()));
    APIClient::TestConfiguration configuration;
    configuration.session = m_network.get();
    configuration.baseURL = m_backend.url().toString();
    configuration.keychainService = m_keychain;
    configuration.authStateDefaults = m_defaults.get();
    m_client = std::make_unique<APIClient>(configuration);
    // What the shared client reports to the shared store goes to this world's store.
    connect(m_client.get(), &APIClient::maintenanceObserved, this,
            [this](const MaintenanceNotice &notice, const QDateTime &observedAt) {
                // The store is looked up when the signal comes, not when it is connected: at this
                // point there is none, resetShell() makes it later and dropShell() may take it
                // away again.
                if (m_store)
                    m_store->enterMaintenance(notice, observedAt);
            });
    connect(m_client.get(), &APIClient::maintenanceEnded, this, [this] {
        if (m_store)
            m_store->clearMaintenanceNotice();
    });

    AuthService::Dependencies deps;
    deps.api = m_client.get();
    deps.keychain = m_keychain.get();
    deps.clock = m_clock.get();
    deps.googleSignInBaseURL = m_backend.url();
    // These hooks lead to parts that this world does not run, so they do nothing. The two hooks
    // below that concern the store do reach it, again looking it up at the time of the call.
    deps.resetResumeScoring = [] {};
    deps.clearPushRegistrationState = [](bool) {};
    deps.clearCrashReporterIdentity = [] {};
    deps.trackLaunchForSignedOutStart = [] {};
    deps.activateMainWindow = [] {};
    deps.registerAuthenticatedAccount = [this](qint64 accountId) {
        if (m_store)
            m_store->registerAuthenticatedAccount(accountId);
    };
    deps.resetApplicationState = [this] {
        if (m_store)
            m_store->reset();
    };
    m_auth = new AuthService(deps, this);
    QQmlEngine::setObjectOwnership(m_auth, QQmlEngine::CppOwnership);
    // Cleared after the new service has been built, so that events recorded during the teardown or
    // the building do not show up in trackedEvents().
    if (m_analytics)
        m_analytics->events.clear();
    m_opened.clear();
    emit openedUrlCountChanged();
    // Sent at the very end, when m_auth points to the finished service and the events and opened
    // links of before are cleared, so handlers see the new state as a whole.
    emit authServiceChanged();
    return m_auth;
}

// Builds the store as if an earlier launch had left `stored` behind. The keys read are onboarded,
// featureTutorialCompleted, completionBridgePending and revocationMessage; others are ignored. A
// missing key stays unset, which is not the same as false: {onboarded: false} writes a value, {}
// writes none. Needs start() first, since the service and client are dereferenced.
void QmlTestWorld::resetShell(const QVariantMap &stored)
{
    dropShell();
    m_shellDefaults.reset(UserDefaults::inMemory());
    // The values are written before the store and the notice are made, so whatever these read
    // while starting is already there.
    if (stored.contains(QStringLiteral("onboarded")))
        m_shellDefaults->setValue(AppStateKeys::isOnboarded(), stored.value(QStringLiteral("onboarded")).toBool());
    if (stored.contains(QStringLiteral("featureTutorialCompleted"))) {
        m_shellDefaults->setValue(AppStateKeys::featureTutorialCompleted(),
                                  stored.value(QStringLiteral("featureTutorialCompleted")).toBool());
    }
    if (stored.contains(QStringLiteral("completionBridgePending"))) {
        m_shellDefaults->setValue(AppStateKeys::onboardingCompletionBridgePending(),
                                  stored.value(QStringLiteral("completionBridgePending")).toBool());
    }
    if (stored.contains(QStringLiteral("revocationMessage"))) {
        m_shellDefaults->setValue(PendingAppleRevocationMessage::storageKey,
                                  stored.value(QStringLiteral("revocationMessage")).toString());
    }

    AppState::Dependencies storeDeps;
    storeDeps.userDefaults = m_shellDefaults.get();
    storeDeps.apiClient = m_client.get();
    storeDeps.clock = m_clock.get();
    // A plain pointer is enough: resetAuthService() drops the store before it retires the client,
    // and a retired client lives on.
    APIClient *client = m_client.get();
    storeDeps.completionAuthValidator = [client] { return client->isAuthenticated(); };
    m_store = std::make_unique<AppState>(storeDeps);

    m_catchUp = std::make_unique<AccountCatchUp>(AccountCatchUp::Dependencies::over(*m_auth, *m_store, *m_client),
                                                 *m_clock);
    m_catchUp->followInputs(*m_auth, *m_store);
    m_revocationNotice = std::make_unique<PendingAppleRevocationMessage>(*m_shellDefaults);
    for (QObject *object : {static_cast<QObject *>(m_store.get()), static_cast<QObject *>(m_catchUp.get()),
                            static_cast<QObject *>(m_revocationNotice.get())}) {
        // None of these objects has a QObject parent, and QML takes over a parentless object that
        // an invokable method returns. Its garbage collector could then delete what a unique_ptr
        // here still owns. The make methods mark their objects for the same reason.
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    }
    emit shellChanged();
}

// Starts the sign-in and returns before the answer is in; follow it with settle() before checking
// the result. The route is set first so that the request finds it, and it stays for later sign-ins
// until resetAuthService() clears the routes.
void QmlTestWorld::signIn(int accountId)
{
    const QJsonObject user{{"id", accountId}, {"email", "maya.chen@example.com"}, {"name", "Maya Chen"}};
    m_backend.on("POST", "/api/auth/mobile",
                 FakeReply::json(200, QJsonObject{{"success", true},
                                                  {"token", "world-access-token"},
                                                  {"refreshToken", "world-refresh-token"},
                                                  {"user", user}}));
    auto task = m_auth->signInWithReview(QStringLiteral("maya.chen@example.com"), QStringLiteral("password"));
    Q_UNUSED(task); // the service follows it to its end
}

// A null object or one that is not a window gets no key at all and reports nothing, so a wrong
// argument shows only in the missing effect.
void QmlTestWorld::keyClickIn(QObject *window, int key, int modifiers)
{
    if (auto *target = qobject_cast<QWindow *>(window))
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

// With answeredBetween, settle() is handed to the stroke as its step in between, so requests set
// off so far can be answered. Its result is dropped: a timeout there does not stop the stroke.
void QmlTestWorld::strikeIn(QObject *window, const QString &stroke, bool answeredBetween)
{
    auto *target = qobject_cast<QWindow *>(window);
    if (!target)
        return;
    if (answeredBetween)
        KeyStroke::named(stroke).strike(target, [this] { settle(); });
    else
        KeyStroke::named(stroke).strike(target);
}

void QmlTestWorld::advanceClock(double seconds)
{
    m_clock->advance(std::chrono::milliseconds(qint64(seconds * 1000)));
}

// Returns false when replies are still open after the timeout, for instance one held at a gate
// that was never released. The timeout counts for each wait anew, so a chain of requests can take
// longer in total than timeoutMs.
bool QmlTestWorld::settle(int timeoutMs)
{
    // Three rounds in a row with nothing open: the posted continuations of the last answer
    // (and any request they start) have run.
    for (int quietRounds = 0; quietRounds < 3;) {
        if (!QTest::qWaitFor([this] { return m_openReplies.isEmpty(); }, timeoutMs))
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // A request started by the events just run sets the count back to zero. Say an answer
        // triggers a second request: round one ends at 0, the second answer is awaited, and three
        // quiet rounds must then follow, 1, 2, 3, before the loop ends.
        quietRounds = m_openReplies.isEmpty() ? quietRounds + 1 : 0;
    }
    return true;
}

void QmlTestWorld::reply(const QString &method, const QString &path, int status, const QVariantMap &body)
{
    m_backend.on(method, path, FakeReply::json(status, QJsonObject::fromVariantMap(body)));
}

// Like reply(), but the answer waits until release() is called with the same gate, which lets a
// test look at the loading state. Calling settle() before the release runs into its timeout once
// the request is sent.
void QmlTestWorld::replyHeld(const QString &method, const QString &path, int status, const QVariantMap &body,
                             const QString &gate)
{
    // A gate released by an earlier test stays open in the shared backend: closed again, so
    // that this reply is held.
    m_backend.closeGate(gate);
    m_backend.on(method, path, FakeReply::json(status, QJsonObject::fromVariantMap(body)).heldUntil(gate));
}

// Opening the gate only lets the answer go; it still has to travel through the event loop, so call
// settle() before checking its effect.
void QmlTestWorld::release(const QString &gate)
{
    m_backend.releaseGate(gate);
}

int QmlTestWorld::requestCount(const QString &method, const QString &path) const
{
    return m_backend.requestCount(method, path);
}

// Gives an empty map when no such request was made, which looks the same as a request with an
// empty body; requestCount() tells the two apart.
QVariantMap QmlTestWorld::lastRequestBody(const QString &method, const QString &path) const
{
    const auto requests = m_backend.requests(method, path);
    return requests.isEmpty() ? QVariantMap() : requests.last().jsonObject().toVariantMap();
}

// Presents the failure to the service directly, without a request, so no route is needed and
// requestCount() does not change.
void QmlTestWorld::failInvitation(const QString &code)
{
    m_auth->presentAccessFailure(code, AccessFailureSource::invitationExchange);
}

QObject *QmlTestWorld::makeSidebarViewModel()
{
    // The old sidebar goes before m_sidebarReveal is replaced below, because its callback holds a
    // bare pointer to that object.
    m_sidebar.reset();
    // Gives the client tokens without a sign-in, so a screen can be tested without a route for
    // signing in. The other make methods for screens over the client do the same.
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    // Made once and then shared by the sidebar, the company screens, the job list and the
    // distribution, so a filter set through one is seen by the others. resetAuthService() does not
    // replace it.
    if (!m_sidebarBrowseFilters)
        m_sidebarBrowseFilters = std::make_unique<BrowseFilterState>([] { return JobPreferences(); });
    // makeJobListController() takes this object over if it exists. Make the sidebar first and the
    // job list after it, so that both arrive at the same coordination.
    m_sidebarReveal = std::make_unique<ResourceRevealCoordination>(std::chrono::milliseconds(100),
                                                                   std::chrono::seconds(5), *m_clock);
    SidebarViewModel::Dependencies deps;
    deps.apiClient = m_client.get();
    // Asks for the store on each call, so the sidebar follows a store made or dropped after it,
    // and falls back to default preferences while there is none.
    deps.preferences = [this] { return m_store ? m_store->preferences() : JobPreferences(); };
    deps.browseFilters = m_sidebarBrowseFilters.get();
    ResourceRevealCoordination *reveal = m_sidebarReveal.get();
    deps.arriveAtCountReveal = [reveal](ResourceRevealRequestID id) { return reveal->arrive(id, ResourceRevealKind::Count); };
    deps.schedulesBackgroundCountRetries = true;
    deps.clock = m_clock.get();
    m_sidebar = std::make_unique<SidebarViewModel>(std::move(deps));
    QQmlEngine::setObjectOwnership(m_sidebar.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(m_sidebarBrowseFilters.get(), QQmlEngine::CppOwnership);
    return m_sidebar.get();
}

QObject *QmlTestWorld::makeCompaniesViewModel(const QString &mode)
{
    // Goes first because it holds a bare pointer to the diagnostics service, which is replaced
    // further down.
    m_companies.reset();
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    if (!m_sidebarBrowseFilters)
        m_sidebarBrowseFilters = std::make_unique<BrowseFilterState>([] { return JobPreferences(); });
    m_companyDiagnostics = std::make_unique<InternalDiagnosticsService>(m_clock.get());
    CompaniesViewModel::Dependencies deps;
    deps.apiClient = m_client.get();
    deps.browseFilters = m_sidebarBrowseFilters.get();
    deps.preferences = [] { return JobPreferences(); };
    deps.diagnostics = m_companyDiagnostics.get();
    deps.clock = m_clock.get();
    deps.recordCompanyStarred = [] {};
    deps.personalBoost = [](qint64) { return 0.0; };
    m_companies = std::make_unique<CompaniesViewModel>(std::move(deps), CompanyListModes::fromName(mode));
    QQmlEngine::setObjectOwnership(m_companies.get(), QQmlEngine::CppOwnership);
    return m_companies.get();
}

// Returns null when the map does not decode as a company. The earlier detail object is already
// gone by then, so a pointer to it must not be used after this call, whatever it returns.
QObject *QmlTestWorld::makeCompanyDetailViewModel(const QVariantMap &company)
{
    m_companyDetail.reset();
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    if (!m_sidebarBrowseFilters)
        m_sidebarBrowseFilters = std::make_unique<BrowseFilterState>([] { return JobPreferences(); });
    const auto wire = APICompany::fromJson(QJsonObject::fromVariantMap(company));
    if (!wire)
        return nullptr;
    CompanyDetailBrowseViewModel::Dependencies deps;
    deps.apiClient = m_client.get();
    deps.browseFilters = m_sidebarBrowseFilters.get();
    deps.preferences = [] { return JobPreferences(); };
    deps.clock = m_clock.get();
    deps.recordCompanyStarred = [] {};
    m_companyDetail = std::make_unique<CompanyDetailBrowseViewModel>(CompanyListItem(*wire), std::move(deps));
    QQmlEngine::setObjectOwnership(m_companyDetail.get(), QQmlEngine::CppOwnership);
    return m_companyDetail.get();
}

QObject *QmlTestWorld::sidebarBrowseFilters() const
{
    return m_sidebarBrowseFilters.get();
}

// Answers by the status in the query, looked up as each request arrives. With {"new": 12},
// status=new gives a total of 12 and a status not in the map gives 0, since an invalid QVariant
// converts to zero. An empty gate means the answer is not held. The handler keeps copies of both
// arguments, so it outlives this call.
void QmlTestWorld::replyFolderCounts(const QVariantMap &countsByStatus, const QString &gate)
{
    m_backend.on("GET", "/api/roleseek/jobs/count", [countsByStatus, gate](const RecordedRequest &request) {
        const QString status = request.queryValue(QStringLiteral("status"));
        const FakeReply reply = FakeReply::json(
            200, QJsonObject{{"success", true}, {"total", countsByStatus.value(status).toLongLong()}});
        return gate.isEmpty() ? reply : reply.heldUntil(gate);
    });
}

// Tells the sidebar of a move between folders without any request, as if another part of the
// application had made it. Each call makes its own operation ID, so two calls for one job are two
// operations. Without a sidebar nothing happens.
void QmlTestWorld::registerSidebarTriage(int jobId, const QString &from, const QString &to)
{
    if (!m_sidebar)
        return;
    m_sidebar->registerTriage(JobStatusEvents::makeOperationID(), jobId, JobUserStatuses::fromRawValue(from), true,
                              JobUserStatuses::fromRawValue(to), true);
}

QObject *QmlTestWorld::makeMainViewModel(bool withUpdater)
{
    // Must come first: the window holds bare pointers to the settings, coordinators and update
    // service that are replaced one by one below. The store is passed on as it stands, so call
    // resetShell() beforehand.
    m_mainShell.reset();
    m_mainShellDefaults.reset(UserDefaults::inMemory());
    APIClient *client = m_client.get();
    ApplyConfirmationCoordinator::Dependencies prompts;
    prompts.apiClient = client;
    prompts.userDefaults = m_mainShellDefaults.get();
    prompts.appState = m_store.get();
    prompts.clock = m_clock.get();
    m_prompts = std::make_unique<ApplyConfirmationCoordinator>(prompts);
    ActionToastCoordinator::Dependencies toasts;
    toasts.undoRequest = [client](qint64 jobId, JobAction action) {
        return JobEndpoints::updateJobStatus(*client, jobId, action);
    };
    toasts.sessionGeneration = [client] { return client->currentGeneration().value; };
    toasts.clock = m_clock.get();
    m_toasts = std::make_unique<ActionToastCoordinator>(toasts);
    m_scoring = std::make_unique<ResumeScoringCoordinator>();
    m_updateChoices.clear();
    // With the updater, a configured service runs over PlayedUpdateEngine, whose checks only call
    // the driver, so the engine fetches nothing from the feed address. Without it, a service with
    // no dependencies fills the place.
    if (withUpdater) {
        UpdateService::Dependencies updates;
        updates.configuration = [] {
            return UpdateFeedConfiguration::fromEntries(QStringLiteral("production"),
                                                        QStringLiteral("https://downloads.pellora.app/appcast.xml"),
                                                        UpdateDeployment::released());
        };
        updates.canaryToken = [] { return std::optional<QString>(); };
        updates.makeEngine = [this](PelloraUpdateDriver &driver, PelloraUpdaterDelegate &) {
            auto made = std::make_unique<PlayedUpdateEngine>(driver);
            // The service takes ownership of the engine; this pointer only remembers it, so that
            // offerUpdate() can reach the driver behind it.
            m_updateEngine = made.get();
            return made;
        };
        updates.isToastSurfaceAvailable = [] { return true; };
        // offerUpdate() offers build 6, which is newer than this 5. Change one with the other in
        // mind, or the offer would no longer be an update.
        updates.installedBuild = [] { return std::optional<QString>(QStringLiteral("5")); };
        updates.clock = m_clock.get();
        m_updates = std::make_unique<UpdateService>(std::move(updates));
        m_updates->startIfSafe();
    } else {
        m_updates = std::make_unique<UpdateService>();
    }

    MainViewModel::Dependencies dependencies;
    dependencies.apiClient = client;
    dependencies.appState = m_store.get();
    dependencies.applyConfirmation = m_prompts.get();
    dependencies.actionToast = m_toasts.get();
    dependencies.scoring = m_scoring.get();
    dependencies.updates = m_updates.get();
    dependencies.defaults = m_mainShellDefaults.get();
    dependencies.clock = m_clock.get();
    dependencies.isUnitTestHost = true;
    m_mainShell = std::make_unique<MainViewModel>(dependencies);
    QQmlEngine::setObjectOwnership(m_mainShell.get(), QQmlEngine::CppOwnership);
    return m_mainShell.get();
}

// Sets both this world's store and the process-wide one, so readers of either see the same value.
// Call it after resetShell(), which makes a new store and switches the shared one off again.
void QmlTestWorld::setJobVoiceAssistantEnabled(bool enabled)
{
    if (m_store)
        m_store->setVoiceJobAssistantEnabled(enabled);
    AppState::shared().setVoiceJobAssistantEnabled(enabled);
    m_sharedVoiceGateOpened = enabled;
}

// Plays an update found by the engine. It does nothing unless makeMainViewModel() was called with
// the updater.
void QmlTestWorld::offerUpdate(const QString &version, bool informationOnly)
{
    if (!m_updateEngine)
        return;
    UpdateOffer offer;
    offer.buildVersion = QStringLiteral("6");
    offer.displayVersion = version;
    offer.isInformationOnly = informationOnly;
    // The callback runs when the user's choice is made, which may be long after this call returns,
    // and adds one word to m_updateChoices. Whatever is neither install nor skip is noted as
    // dismiss.
    m_updateEngine->driver.showUpdateFound(offer, UpdateStage::notDownloaded, [this](UpdateChoice choice) {
        m_updateChoices.append(choice == UpdateChoice::install ? QStringLiteral("install")
                               : choice == UpdateChoice::skip  ? QStringLiteral("skip")
                                                               : QStringLiteral("dismiss"));
    });
}

QVariantList QmlTestWorld::trackedEvents(const QString &name) const
{
    QVariantList properties;
    if (m_analytics)
        for (const AnalyticsCapture::Event &event : m_analytics->eventsNamed(name))
            properties.append(event.properties);
    return properties;
}

// The shell must be the object makeMainViewModel() returned; anything else is ignored. Queueing
// and presenting are separate steps in the coordinator, so both are called. The job's ID doubles
// as the prompt's ID, so two prompts for one job share it.
void QmlTestWorld::presentApplyPrompt(QObject *shell, int jobId, const QString &title, const QString &company,
                                      int matchScore)
{
    auto *model = qobject_cast<MainViewModel *>(shell);
    if (!model)
        return;
    ApplyConfirmationCoordinator::Prompt prompt;
    prompt.id = jobId;
    prompt.jobId = jobId;
    prompt.jobTitle = title;
    prompt.companyName = company;
    prompt.timeAgo = QStringLiteral("2h ago");
    prompt.matchScore = matchScore;
    model->applyConfirmationObject()->enqueuePrompt(prompt);
    model->applyConfirmationObject()->presentNextPromptIfNeeded();
}

void QmlTestWorld::presentActionToast(QObject *shell, int jobId, const QString &action, const QString &title)
{
    auto *model = qobject_cast<MainViewModel *>(shell);
    // An action name that does not parse leaves this empty, and no toast appears. The same happens
    // when the shell is not a main view model.
    const std::optional<JobAction> parsed = JobActions::fromRawValue(action);
    if (model && parsed)
        model->actionToastObject()->present(jobId, *parsed, title, std::nullopt);
}

// Takes its store and settings from resetShell(), unlike the main window, which gets settings of
// its own. The list also has a prompt coordinator of its own, separate from the window's.
QObject *QmlTestWorld::makeJobListController(QObject *sidebar)
{
    m_jobList.reset();
    m_listPrompts.reset();
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    if (!m_sidebarBrowseFilters)
        m_sidebarBrowseFilters = std::make_unique<BrowseFilterState>([] { return JobPreferences(); });
    if (!m_sidebarReveal)
        m_sidebarReveal = std::make_unique<ResourceRevealCoordination>(std::chrono::milliseconds(100),
                                                                       std::chrono::seconds(5), *m_clock);
    ApplyConfirmationCoordinator::Dependencies prompts;
    prompts.apiClient = m_client.get();
    prompts.userDefaults = m_shellDefaults.get();
    prompts.appState = m_store.get();
    prompts.clock = m_clock.get();
    m_listPrompts = std::make_unique<ApplyConfirmationCoordinator>(prompts);
    JobFeedViewModel::Dependencies dependencies;
    dependencies.apiClient = m_client.get();
    dependencies.appState = m_store.get();
    dependencies.applyConfirmation = m_listPrompts.get();
    dependencies.browseFilters = m_sidebarBrowseFilters.get();
    dependencies.clock = m_clock.get();
    ResourceRevealCoordination *reveal = m_sidebarReveal.get();
    dependencies.arriveAtReveal = [reveal](ResourceRevealRequestID id, ResourceRevealKind kind) {
        return reveal->arrive(id, kind);
    };
    auto controller = std::make_unique<JobListController>(dependencies);
    // A null or foreign object casts to null, and the controller then works without a sidebar.
    controller->setSidebar(qobject_cast<SidebarViewModel *>(sidebar));
    QQmlEngine::setObjectOwnership(controller.get(), QQmlEngine::CppOwnership);
    // Ownership is marked object by object, so marking the controller does not cover the feed that
    // QML reaches through it.
    QQmlEngine::setObjectOwnership(controller->feed(), QQmlEngine::CppOwnership);
    m_jobList = std::move(controller);
    return m_jobList.get();
}

// Serves a small job board that remembers: lists, counts and actions work on the same IDs, so a
// job moved by an action shows up in later pages and counts. IDs in refusedIds can be listed but
// not moved. The state is shared with the route handlers, which keep it alive after this call
// returns.
void QmlTestWorld::serveJobBoard(const QVariantMap &idsByStatus, const QVariantList &refusedIds)
{
    m_jobBoard = std::make_shared<QHash<QString, QList<qint64>>>();
    for (auto it = idsByStatus.begin(); it != idsByStatus.end(); ++it) {
        QList<qint64> ids;
        for (const QVariant &id : it.value().toList())
            ids.append(id.toLongLong());
        m_jobBoard->insert(it.key(), ids);
    }
    QSet<qint64> refused;
    for (const QVariant &id : refusedIds)
        refused.insert(id.toLongLong());
    const auto board = m_jobBoard;
    // Derives a card from the ID alone: job 7 is "Role 7" at "Company 2" with company_id 3, as 7 %
    // 5 is 2. Jobs whose IDs differ by a multiple of five share a company. The status is left out
    // for new jobs.
    const auto card = [](qint64 id, const QString &status) {
        QJsonObject job{{"id", id}, {"title", QStringLiteral("Role %1").arg(id)},
                        {"company_name", QStringLiteral("Company %1").arg(id % 5)}, {"company_id", id % 5 + 1},
                        {"job_url", QStringLiteral("https://jobs.example.com/%1").arg(id)},
                        {"first_seen_at", "2026-01-01T10:00:00Z"}, {"match_score", 60}};
        if (status != u"new")
            job.insert("user_status", status);
        return job;
    };
    m_backend.on("GET", "/api/roleseek/jobs", [board, card](const RecordedRequest &request) {
        const QString status = request.queryValue(QStringLiteral("status"));
        const QList<qint64> ids = board->value(status);
        // A missing or unreadable limit converts to 0 and is raised to 1, so such a request gets a
        // single card; a negative offset becomes 0.
        const int limit = std::max(1, request.queryValue(QStringLiteral("limit")).toInt());
        const int offset = std::max(0, request.queryValue(QStringLiteral("offset")).toInt());
        QJsonArray page;
        for (qint64 id : ids.mid(offset, limit))
            page.append(card(id, status));
        // The total counts the whole status, not the page. With five jobs and a limit of 2, offset
        // 2 gives two cards and has_more true (4 < 5); offset 4 gives one card and has_more false
        // (6 < 5 fails).
        return FakeReply::json(200, QJsonObject{{"success", true}, {"jobs", page}, {"total", ids.size()},
                                                {"has_more", offset + limit < ids.size()}});
    });
    m_backend.on("GET", "/api/roleseek/jobs/count", [board](const RecordedRequest &request) {
        return FakeReply::json(200, QJsonObject{{"success", true},
                                                {"total", board->value(request.queryValue(QStringLiteral("status"))).size()}});
    });
    // Being static, the pattern can be used by the handler without a capture and still exists when
    // requests come in after this method has returned.
    static const QRegularExpression actionPath(QStringLiteral("^/api/roleseek/jobs/(\\d+)/action$"));
    m_backend.onRegex("POST", actionPath, [board, refused](const RecordedRequest &request) {
        const qint64 id = actionPath.match(request.path).captured(1).toLongLong();
        // The refusal is an HTTP 200 whose body says success false, so it tests how the body is
        // read, not the handling of HTTP errors. The board stays as it was.
        if (refused.contains(id))
            return FakeReply::json(200, QJsonObject{{"success", false}});
        const QString action = request.json().object().value("action").toString();
        // Any action other than the three named here lands in check_later.
        const QString target = action == u"confirm_applied" ? QStringLiteral("applied_confirmed")
            : action == u"undo"                             ? QStringLiteral("new")
            : action == u"not_interested"                   ? QStringLiteral("not_interested")
                                                            : QStringLiteral("check_later");
        // The ID is removed from each list before it is added, so a job is never in two folders.
        // With new = [1, 2, 3], confirming 2 leaves new = [1, 3] and applied_confirmed = [2];
        // undoing it gives new = [2, 1, 3], because a moved job goes to the front.
        for (auto it = board->begin(); it != board->end(); ++it)
            it.value().removeAll(id);
        (*board)[target].prepend(id);
        return FakeReply::json(200, QJsonObject{{"success", true}, {"status", target}});
    });
}

// Replaces the earlier screen, which goes before its prompt coordinator because it points to it.
// Needs resetShell() for the store and the settings.
QObject *QmlTestWorld::makeJobDetailScreen()
{
    m_jobDetail.reset();
    m_detailPrompts.reset();
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    ApplyConfirmationCoordinator::Dependencies prompts;
    prompts.apiClient = m_client.get();
    prompts.userDefaults = m_shellDefaults.get();
    prompts.appState = m_store.get();
    prompts.clock = m_clock.get();
    m_detailPrompts = std::make_unique<ApplyConfirmationCoordinator>(prompts);
    JobDetailScreen::Dependencies dependencies;
    dependencies.viewModel.apiClient = m_client.get();
    dependencies.viewModel.applyConfirmation = m_detailPrompts.get();
    dependencies.viewModel.appState = m_store.get();
    dependencies.viewModel.clock = m_clock.get();
    dependencies.clock = m_clock.get();
    // A fixed answer, so the screen does not depend on the motion setting of the machine that runs
    // the test.
    dependencies.reducesMotion = [] { return false; };
    auto screen = std::make_unique<JobDetailScreen>(dependencies);
    QQmlEngine::setObjectOwnership(screen.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(screen->viewModel(), QQmlEngine::CppOwnership);
    m_jobDetail = std::move(screen);
    return m_jobDetail.get();
}

QObject *QmlTestWorld::makeTrackerListController(const QString &stage)
{
    // Tracker controllers are children of this world, not members, so the earlier one is found by
    // its type. Only direct children are searched, which leaves objects under another owner alone.
    qDeleteAll(findChildren<TrackerListController *>(Qt::FindDirectChildrenOnly));
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    TrackerListController::Dependencies deps;
    deps.apiClient = m_client.get();
    deps.clock = m_clock.get();
    // Does nothing, so no prefetch requests turn up in requestCount() or ask for routes that the
    // test did not set.
    deps.prefetchDetails = [](APIClient &, QList<qint64>, int) {};
    // Its own notifier: a pane of an earlier test never reloads it.
    auto *changes = new TrackerChangeNotifier;
    deps.changes = changes;
    auto *controller = new TrackerListController(std::move(deps), this);
    // The notifier now dies with its controller. Qt deletes children after the controller's own
    // destructor has run, so it is still there while the controller winds down.
    changes->setParent(controller);
    controller->setStage(stage);
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

QObject *QmlTestWorld::makeProfileViewModel()
{
    // The library before the coordinator it reports to.
    qDeleteAll(findChildren<ProfileViewModel *>(Qt::FindDirectChildrenOnly));
    // The main window's coordinator in m_scoring has no parent, so this search does not find it.
    // Both deletions must precede the new settings below, since the old coordinator points to the
    // old ones.
    qDeleteAll(findChildren<ResumeScoringCoordinator *>(Qt::FindDirectChildrenOnly));
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    m_profileDefaults.reset(UserDefaults::inMemory());
    ResumeScoringCoordinator::Dependencies scoring;
    scoring.userDefaults = m_profileDefaults.get();
    ProfileViewModel::Dependencies deps;
    deps.api = m_client.get();
    deps.scoring = new ResumeScoringCoordinator(std::move(scoring), this);
    auto *model = new ProfileViewModel(deps, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

// The model lives as long as the given owner, not until the next call as with the other profile
// model. Pass a real owner: QML is told not to delete the model, and this world keeps no pointer
// to it.
QObject *QmlTestWorld::makeApplicationAgentProfileViewModel(QObject *owner)
{
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    auto *model = new ApplicationAgentProfileViewModel(ApplicationAgentProfileViewModel::Dependencies{m_client.get()}, owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

QObject *QmlTestWorld::makeTrackerDetailController(int jobId)
{
    qDeleteAll(findChildren<TrackerDetailController *>(Qt::FindDirectChildrenOnly));
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    TrackerDetailController::Dependencies deps;
    deps.apiClient = m_client.get();
    deps.clock = m_clock.get();
    deps.prefetchDetails = [](APIClient &, QList<qint64>, int) {};
    deps.recordFirstTrackedJobOpened = [] {};
    auto *changes = new TrackerChangeNotifier;
    deps.changes = changes;
    auto *controller = new TrackerDetailController(std::move(deps), this);
    changes->setParent(controller);
    // Set once the controller has its dependencies and the notifier its parent, since choosing a
    // job may start work that uses them.
    controller->setJobId(jobId);
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

// Values come fully decoded, so %2C reads as a comma. A key that occurs twice keeps its last
// value: tag=a&tag=b gives b. No request and a request without a query both give an empty map.
QVariantMap QmlTestWorld::lastRequestQuery(const QString &method, const QString &path) const
{
    const auto requests = m_backend.requests(method, path);
    QVariantMap out;
    if (requests.isEmpty())
        return out;
    for (const auto &[key, value] : requests.last().query.queryItems(QUrl::FullyDecoded))
        out.insert(key, value);
    return out;
}

QObject *QmlTestWorld::makeJobShareViewModel(const QVariantMap &job)
{
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    // Points the sharing requests of this client at the fake backend. A new client from
    // resetAuthService() does not carry this over, which is why it is set on each call.
    JobSharingEndpoints::setJobSharingEndpointForTesting(*m_client, m_backend.url("/api/sharing/native-links"));
    // The map goes through JSON text so that the job is read by the same decoder as a server's
    // answer. Unlike a company that does not decode, a bad job here ends the process through
    // qFatal.
    auto detail = Json::decode<APIJobDetail>(QJsonDocument(QJsonObject::fromVariantMap(job)).toJson());
    if (!detail)
        qFatal("makeJobShareViewModel: the job does not decode");
    auto *share = new JobShareViewModel(JobPosting(detail.value(), m_clock->now()), *m_client, *m_clock, this);
    QQmlEngine::setObjectOwnership(share, QQmlEngine::CppOwnership);
    return share;
}

QObject *QmlTestWorld::makeJobDistributionViewModel()
{
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    if (!m_sidebarBrowseFilters)
        m_sidebarBrowseFilters = std::make_unique<BrowseFilterState>([] { return JobPreferences(); });
    auto *model = new JobDistributionViewModel(*m_client, *m_sidebarBrowseFilters, this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

QObject *QmlTestWorld::makeOnboardingWizard()
{
    m_client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
    OnboardingWizardViewModel::Dependencies deps;
    deps.store = m_store.get();
    deps.api = m_client.get();
    deps.clock = m_clock.get();
    deps.isUnitTestHost = true;
    auto *wizard = new OnboardingWizardViewModel(deps, this);
    QQmlEngine::setObjectOwnership(wizard, QQmlEngine::CppOwnership);
    // The wizard is a child of this world, but it points to the store, which may go much earlier.
    // This entry lets dropShell() delete it before the store.
    m_wizards.append(wizard);
    return wizard;
}

// Returns the role as a number, to be compared with the QAccessible roles, and the name. A null
// item, or one without an accessible interface, gives an empty map.
QVariantMap QmlTestWorld::accessibleNode(QQuickItem *item) const
{
    // Qt's controls fill in their roles and names only while a reader runs: one runs while
    // the node is read.
    const bool readerRan = QAccessible::isActive();
    QAccessible::setActive(true);
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    const QVariantMap read = node ? QVariantMap{{QStringLiteral("role"), int(node->role())},
                                                {QStringLiteral("name"), node->text(QAccessible::Name)}}
                                  : QVariantMap{};
    // Put back only after role and name have been copied out, and to what it was before, so a test
    // that turned accessibility on itself keeps it on.
    QAccessible::setActive(readerRan);
    return read;
}

void QmlTestWorld::accessiblePress(QQuickItem *item) const
{
    const bool readerRan = QAccessible::isActive();
    QAccessible::setActive(true);
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    // An item without an accessible interface or without actions is passed over silently, so check
    // the effect of the press, not just that the call returned.
    if (QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr)
        actions->doAction(QAccessibleActionInterface::pressAction());
    QAccessible::setActive(readerRan);
}

// Lists the parents from the nearest up to the root, without the item itself. The walk ends at the
// first node that has no parent; a null item gives an empty list.
QVariantList QmlTestWorld::accessibleAncestry(QQuickItem *item) const
{
    QVariantList ancestry;
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    for (QAccessibleInterface *at = node ? node->parent() : nullptr; at; at = at->parent())
        ancestry.append(QVariantMap{{QStringLiteral("role"), int(at->role())},
                                    {QStringLiteral("name"), at->text(QAccessible::Name)}});
    return ancestry;
}
