#pragma once

#include <QQuickItem>

#include "FakeBackend.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <vector>

class APIClient;
class AccountCatchUp;
class AnalyticsCapture;
class PlayedUpdateEngine;
class BrowseFilterState;
class ResourceRevealCoordination;
class SidebarViewModel;
class ActionToastCoordinator;
class ApplyConfirmationCoordinator;
class MainViewModel;
class ResumeScoringCoordinator;
class UpdateService;
class AppState;
class CompaniesViewModel;
class FavoriteCompaniesStepViewModel;
class CompanyDetailBrowseViewModel;
class InternalDiagnosticsService;
class AuthService;
class PendingAppleRevocationMessage;
class InMemoryKeychainStore;
class KeychainService;
class ManualClock;
class QNetworkReply;
class UserDefaults;

// The real services the screens bind to, built over the loopback fake backend for the
// Qt Quick tests; QML scripts the backend's replies and reads what was sent through it.
// Each test asks for a fresh authentication service (and, for the root view, a fresh
// application store, account catch-up and revocation notice over it), so no state crosses
// from one test to the next. Time is a manual clock the tests move.
class QmlTestWorld : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *authService READ authService NOTIFY authServiceChanged)
    Q_PROPERTY(int openedUrlCount READ openedUrlCount NOTIFY openedUrlCountChanged)
    Q_PROPERTY(QObject *appState READ appState NOTIFY shellChanged)
    Q_PROPERTY(QObject *accountCatchUp READ accountCatchUp NOTIFY shellChanged)
    Q_PROPERTY(QObject *revocationNotice READ revocationNotice NOTIFY shellChanged)

public:
    explicit QmlTestWorld(QObject *parent = nullptr);
    ~QmlTestWorld() override;

    bool start();

    QObject *authService() const;
    int openedUrlCount() const { return int(m_opened.size()); }
    // The address the link gate opened last; empty when none was.
    Q_INVOKABLE QString lastOpenedUrl() const { return m_opened.isEmpty() ? QString() : m_opened.constLast().toString(); }
    QObject *appState() const;
    QObject *accountCatchUp() const;
    QObject *revocationNotice() const;

    // A new service on an empty keychain, with no routes and no recorded requests.
    Q_INVOKABLE QObject *resetAuthService();
    // A new store, catch-up and revocation notice over the current service and client, on
    // settings that hold only `stored`, as an earlier run would have left them: "onboarded",
    // "featureTutorialCompleted" and "completionBridgePending" (bools), "revocationMessage"
    // (the stored notice).
    Q_INVOKABLE void resetShell(const QVariantMap &stored);
    // Signs the service in by e-mail as account `accountId` (the sign-in reply is scripted).
    Q_INVOKABLE void signIn(int accountId);
    Q_INVOKABLE void advanceClock(double seconds);
    // Presses and releases `key` with `modifiers` in `window` (a Window), as a person typing
    // in that window would; the test case's own key functions reach only its window.
    Q_INVOKABLE void keyClickIn(QObject *window, int key, int modifiers = 0);
    // Strikes a key in `window` as KeyStroke names it ("held Return", "Shift+Return", "held
    // Space"…): a held key sends its auto-repeats, which the case's own key functions cannot.
    // With `answeredBetween`, each repeat comes once the client's requests are answered (settle),
    // as from a key held longer than a write takes.
    Q_INVOKABLE void strikeIn(QObject *window, const QString &stroke, bool answeredBetween = false);
    // Runs the event loop until no request of the client is on its way and the events its
    // last answer set off have run, so that a check that nothing more happened can follow at
    // once, with no pause. False when a request is still open after `timeoutMs` (held).
    Q_INVOKABLE bool settle(int timeoutMs = 5000);
    // Answers `method path` with `status` and the JSON `body` from now on.
    Q_INVOKABLE void reply(const QString &method, const QString &path, int status, const QVariantMap &body);
    // The same, held until release(gate).
    Q_INVOKABLE void replyHeld(const QString &method, const QString &path, int status, const QVariantMap &body,
                               const QString &gate);
    Q_INVOKABLE void release(const QString &gate);
    Q_INVOKABLE int requestCount(const QString &method, const QString &path) const;
    // The JSON body of the last such request, or an empty map.
    Q_INVOKABLE QVariantMap lastRequestBody(const QString &method, const QString &path) const;
    // Fails the access check of an invitation with `code`, as the service would.
    Q_INVOKABLE void failInvitation(const QString &code);
    // The nodes a reader is handed above `item`'s, from its parent's up to the window's, each
    // as {role (a QAccessible::Role), name}.
    Q_INVOKABLE QVariantList accessibleAncestry(QQuickItem *item) const;
    // The node a reader is handed for `item`, as {role (a QAccessible::Role), name}.
    Q_INVOKABLE QVariantMap accessibleNode(QQuickItem *item) const;
    // Presses `item` as a reader does, through its node's press action.
    Q_INVOKABLE void accessiblePress(QQuickItem *item) const;
    // A new sidebar model over the current client (signed in with placeholder tokens), with
    // its own browse filters and reveal coordination on the world's clock.
    Q_INVOKABLE QObject *makeSidebarViewModel();
    Q_INVOKABLE QObject *sidebarBrowseFilters() const;
    // Answers the folder count requests from {"new": n, "check_later": n, ...}; held until
    // release(gate) when a gate is given.
    // An optimistic triage of `jobId` between two server statuses ("" for a new job), as the
    // main window registers it from a job-status event.
    Q_INVOKABLE void registerSidebarTriage(int jobId, const QString &from, const QString &to);
    Q_INVOKABLE void replyFolderCounts(const QVariantMap &countsByStatus, const QString &gate = QString());
    // A main window's model over the current client and store (call resetShell first), with
    // its own apply-confirmation and action-toast coordinators, scoring and update services,
    // on in-memory settings and the world's clock. It lives until the shell is reset. With
    // `withUpdater`, its update service runs over an engine the world plays (offerUpdate),
    // and the main window's toast can show its offers.
    Q_INVOKABLE QObject *makeMainViewModel(bool withUpdater = false);
    // Switches the account's job voice assistant gate, in the world's store and in the
    // process's store that the chat panes read; the next resetShell() turns it off again.
    Q_INVOKABLE void setJobVoiceAssistantEnabled(bool enabled);
    // An offer of `version` found by the shell's updater (made with `withUpdater`):
    // installable, or only telling of a new version. Its answer goes to updateChoices().
    Q_INVOKABLE void offerUpdate(const QString &version, bool informationOnly);
    // The answers the offers got, in order: "skip", "install" or "dismiss".
    Q_INVOKABLE QStringList updateChoices() const { return m_updateChoices; }
    // The properties of each event named `name` the shared analytics service tracked since
    // the last resetAuthService(), in order.
    Q_INVOKABLE QVariantList trackedEvents(const QString &name) const;
    // Puts a prompt for `jobId` on the shell's apply-confirmation card.
    Q_INVOKABLE void presentApplyPrompt(QObject *shell, int jobId, const QString &title, const QString &company,
                                        int matchScore);
    // Shows the shell's action toast for a triage `action` (a server string) of `jobId`.
    Q_INVOKABLE void presentActionToast(QObject *shell, int jobId, const QString &action, const QString &title);

    // A companies view model over the current client (signed in with placeholder tokens),
    // the sidebar's browse filters and the world's clock; `mode` is "all" or "favorites".
    Q_INVOKABLE QObject *makeCompaniesViewModel(const QString &mode);
    // The onboarding's favourite-companies step over its own store (onboarding session
    // "qml-session"), shown.
    Q_INVOKABLE QObject *makeFavoriteCompaniesStep();
    // A company detail model for `company` (a row of the companies view model) over the
    // same client, filters and clock.
    Q_INVOKABLE QObject *makeCompanyDetailViewModel(const QVariantMap &company);
    // A job list controller (with its own feed model) over the current client and store
    // (call resetShell first), the sidebar model `sidebar`, the sidebar's browse filters and
    // reveal gate, and the world's clock. It lives until the next call or the shell's reset.
    Q_INVOKABLE QObject *makeJobListController(QObject *sidebar);
    // Serves the job feed from {"new": [ids], "check_later": [ids], ...}: pages by limit and
    // offset, the folder counts, and triage actions that move a job between the lists
    // (refused for the ids in `refusedIds`).
    Q_INVOKABLE void serveJobBoard(const QVariantMap &idsByStatus, const QVariantList &refusedIds = {});
    // A job detail screen (with its view model) over the current client and store (call
    // resetShell first), its own apply-confirmation coordinator and the world's clock, with
    // motion on. Hand it to JobDetailView's `screen`. It lives until the next call or the
    // shell's reset.
    Q_INVOKABLE QObject *makeJobDetailScreen();

    // A tracker list over the current client (signed in with placeholder tokens) on the
    // world's clock; `stage` is a stage word, or empty for the focus queue. Detail
    // prefetches are not sent. It lives until the next call.
    Q_INVOKABLE QObject *makeTrackerListController(const QString &stage);
    // A tracker detail pane's controller for `jobId` over the same client and clock. It
    // lives until the next call.
    Q_INVOKABLE QObject *makeTrackerDetailController(int jobId);
    // A resume library over the current client (signed in with placeholder tokens), with its
    // own scoring coordinator on in-memory settings. It lives until the next call.
    Q_INVOKABLE QObject *makeProfileViewModel();
    // A synced application profile model over the current client (signed in with
    // placeholder tokens), a child of `owner`, so that it goes when its sheet goes.
    Q_INVOKABLE QObject *makeApplicationAgentProfileViewModel(QObject *owner);
    // The decoded query of the last such request, or an empty map.
    Q_INVOKABLE QVariantMap lastRequestQuery(const QString &method, const QString &path) const;
    // The share dialog model of a job made from `job` (fields of a job detail reply) over the
    // current client, signed in with placeholder tokens, whose share links come from the
    // fake backend's "POST /api/sharing/native-links". It lives as long as the world.
    Q_INVOKABLE QObject *makeJobShareViewModel(const QVariantMap &job);
    // The distribution model over the current client (signed in) and the sidebar's browse
    // filters; the backend answers "GET /api/roleseek/jobs/distribution".
    Q_INVOKABLE QObject *makeJobDistributionViewModel();
    // The onboarding wizard over the world's store and client, as a test host sees it.
    Q_INVOKABLE QObject *makeOnboardingWizard();
    // The voice onboarding step over its own store (account 7), the world's client and
    // clock, and a call the test scripts (`voiceCall`); the microphone check answers
    // `microphoneAvailable`. It lives until the next call.
    Q_INVOKABLE QObject *makeVoiceOnboardingFlow(bool microphoneAvailable = true);
    // The scripted call of the last voice flow: starts, ends, micMuted; setSpeaking,
    // setTopic, clearTopic, say, fillFields, complete, failWith.
    Q_INVOKABLE QObject *voiceCall() const;

signals:
    void authServiceChanged();
    void openedUrlCountChanged();
    void shellChanged();

private:
    void dropShell();

    void followReply(QNetworkReply *reply);

    FakeBackend m_backend;
    // Before the network access, whose replies leave this set as they go.
    QSet<QNetworkReply *> m_openReplies;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ManualClock> m_clock;
    std::shared_ptr<KeychainService> m_keychain;
    std::unique_ptr<APIClient> m_client;
    std::vector<std::unique_ptr<APIClient>> m_retiredClients;
    QPointer<AuthService> m_auth;
    std::unique_ptr<UserDefaults> m_shellDefaults;
    std::unique_ptr<AppState> m_store;
    // setJobVoiceAssistantEnabled(true) opened the process's store's gate, closed with the shell.
    bool m_sharedVoiceGateOpened = false;
    // The onboarding wizards made over the store: they go with it (a wizard of an earlier test
    // whose late answer came would read a store that had gone).
    QList<QPointer<QObject>> m_wizards;
    std::unique_ptr<AccountCatchUp> m_catchUp;
    std::unique_ptr<PendingAppleRevocationMessage> m_revocationNotice;
    std::unique_ptr<BrowseFilterState> m_sidebarBrowseFilters;
    std::unique_ptr<ResourceRevealCoordination> m_sidebarReveal;
    std::unique_ptr<SidebarViewModel> m_sidebar;
    std::unique_ptr<UserDefaults> m_mainShellDefaults;
    std::unique_ptr<ApplyConfirmationCoordinator> m_prompts;
    std::unique_ptr<ActionToastCoordinator> m_toasts;
    std::unique_ptr<ResumeScoringCoordinator> m_scoring;
    std::unique_ptr<UpdateService> m_updates;
    QPointer<PlayedUpdateEngine> m_updateEngine;
    QStringList m_updateChoices;
    std::unique_ptr<AnalyticsCapture> m_analytics;
    std::unique_ptr<UserDefaults> m_profileDefaults;
    std::unique_ptr<MainViewModel> m_mainShell;
    std::unique_ptr<ApplyConfirmationCoordinator> m_listPrompts;
    std::unique_ptr<QObject> m_jobList;
    std::unique_ptr<ApplyConfirmationCoordinator> m_detailPrompts;
    std::unique_ptr<QObject> m_jobDetail;
    std::shared_ptr<QHash<QString, QList<qint64>>> m_jobBoard;
    QList<QUrl> m_opened;
    std::unique_ptr<InternalDiagnosticsService> m_companyDiagnostics;
    std::unique_ptr<CompaniesViewModel> m_companies;
    std::unique_ptr<UserDefaults> m_favoriteStepDefaults;
    std::unique_ptr<AppState> m_favoriteStepStore;
    std::unique_ptr<FavoriteCompaniesStepViewModel> m_favoriteStep;
    std::unique_ptr<CompanyDetailBrowseViewModel> m_companyDetail;
    // The voice step's own store and completion, destroyed after the flow.
    std::unique_ptr<UserDefaults> m_voiceDefaults;
    std::unique_ptr<QObject> m_voiceStore;
    std::unique_ptr<QObject> m_voiceCompletion;
    std::unique_ptr<QObject> m_voiceFlow;
    QObject *m_voiceCall = nullptr;
};
