// The whole application in process, driven the way a person drives it: the real main window
// from the Pellora module over the sample backend on loopback, its controls found by their
// accessibility identifiers (object names) and worked with mouse clicks and typing. Each
// screen adds its main path here.
//
// Run together, the cases go in order against one application: signed out, an invitation
// refused and then accepted, an access request, and the e-mail sign-in that leaves the
// sign-in screen. Each case also runs alone (CTest runs each in a process of its own), from
// the sign-in screen: what it needs (an account signed in, a route, the tour and the tips
// put off) it sets up through the shared helpers below, which do nothing where a case
// before left it so.
#include "AppDriver.h"
#include "harness/LoopbackImages.h"
#include "harness/TestRegistry.h"

#include "NewAccount.h"
#include "SampleData.h"
#include "SampleNetwork.h"
#include "SampleSignIn.h"
#include "SampleUpdates.h"
#include "auth/AccessGatePolicy.h"
#include "auth/AuthCallbackRouter.h"
#include "auth/AuthService.h"
#include "core/ApplicationInfo.h"
#include "core/LinkGate.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"
#include "jobs/JobSharingEndpoints.h"
#include "mainwindow/MainViewModel.h"
#include "net/KeychainService.h"
#include "settings/UpdateService.h"
#include "shell/LaunchConfiguration.h"
#include "harness/ScriptedVoiceTransport.h"
#include "harness/SilentVoiceTransport.h"
#include "state/AppState.h"
#include "ui/AccessibleScope.h"
#include "voice/VoiceEndpoints.h"
#include "voice/VoiceTransports.h"

#include <QCoreApplication>
#include <QDir>
#include <QJSValue>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

const QString kEndToEndExchangePath = QStringLiteral("/api/pellora/invitations/exchange");
const QString kEndToEndEarlyAccessPath = QStringLiteral("/api/pellora/early-access");
#ifdef __SANITIZE_ADDRESS__
// A sanitized build runs the whole app several times slower (the chat reply alone streams
// for tens of seconds under load), so its waits stretch as its test time limits do.
constexpr int kEndToEndWaitMs = 40000;
#else
constexpr int kEndToEndWaitMs = 10000;
#endif

QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The part of an item a person sees: what its clipping ancestors (a scrolled pane) leave.
QRectF seenBox(const QQuickItem *item)
{
    QRectF box = sceneBox(item);
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip())
            box &= sceneBox(above);
    }
    return box;
}

// The shown, enabled controls (what Tab stops at, a text field, a button) of the window that
// a person sees at least in part under `cover`, each named with its place.
QStringList controlsUnder(const QQuickWindow *window, const QQuickItem *cover)
{
    QStringList found;
    const QRectF covered = sceneBox(cover);
    const QRectF shown(QPointF(0, 0), window->size());
    const auto isControl = [](const QQuickItem *item) {
        return item->activeFocusOnTab() || item->property("cursorPosition").isValid()
               || (item->property("checkable").isValid() && item->property("pressed").isValid());
    };
    const std::function<void(const QQuickItem *)> visit = [&](const QQuickItem *item) {
        if (item == cover || !item->isVisible() || item->opacity() <= 0 || !item->isEnabled())
            return;
        const QRectF box = seenBox(item) & shown;
        if (isControl(item) && box.intersects(covered))
            found.append(QStringLiteral("%1 at %2,%3 %4x%5").arg(item->objectName()).arg(box.x()).arg(box.y())
                             .arg(box.width()).arg(box.height()));
        for (const QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(window->contentItem());
    return found;
}

// The QML engine reports a function of a torn-down object run anyway on the message log,
// not among its warnings; the test counts those with the warnings it fails on.
QStringList *engineInternalErrors = nullptr;
QtMessageHandler previousMessageHandler = nullptr;

void collectEngineInternalErrors(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (engineInternalErrors && type == QtWarningMsg && message.startsWith(u"QQmlVMEMetaObject: Internal error"))
        engineInternalErrors->append(message);
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void signedOutShowsTheSignInPanel();
    void anInvitationIsRefusedThenAccepted();
    void aGoogleSignInWaitsForTheBrowserAndShowsTheRefusal();
    void accessIsRequestedForAnEmail();
    void emailSignInLeavesTheSignInScreen();
    void mainWindowPaletteSidebarAndShortcutHelp();
    void trackerOpensATrackedJobWithItsTimeline();
    void refusedTrackerActionsSaySoInThePane();
    void refusedJobActionsSaySoAndKeepTheCounts();
    void aJobRowsMenuOpenedByTheKeysFilesTheJob();
    void theCommandPaletteHoldsTabAndTheReader();
    void aJobOpenedInACompanyReachesTheCoPilot();
    void companiesByKeyboardStarTheSelectedCompanyOnly();
    void aCompanysJobOpensTheProfileFromItsReadinessSheet();
    void resumeLibraryPreviewAnalysisAndUpload();
    void theSyncedProfileIsEditedSavedAndShown();
    void aChatPromptStreamsAReplyAndConfirmsItsAction();
    void aChatJobCardOpensTheJobItNames();
    void rolesChangedInTheFilterRoomReachTheJobList();
    void confirmedChatActionsReachTheJobsAndCompanies();
    void connectionsAreImportedSearchedAndRemoved();
    void theSearchFocusWorkspaceCreatesAFocusAndTriagesFromTheMergedList();
    void theProfileFormSavesAnEditBesideTheLibrary();
    void aDraftRunningWhenTheProfileOpensIsThereOnTheWayBack();
    void peopleAtAJobsCompanyAreReachedOutToUntilTheMonthsLimit();
    // Signs the sample account out at its end.
    void settingsSaveASwitchOpenTheFilterRoomAndSignOut();
    // Signs a new account in: last, since it leaves the sample account.
    void aNewAccountIsOnboardedByKeyboardAlone();
    // The new account onboarded again: its first-run tour from the bridge, then the replay.
    void aNewAccountTakesTheTourByKeyboardAndReplaysIt();
    // The new account again, not onboarded, now offered voice.
    void aNewAccountOfferedVoiceChoosesTheForm();
    void aVoiceOnboardingWithoutASummaryCompletesOnce();
    void aRefusedFavouriteLeavesTheOtherPicksAlone();
    void aNewAccountUploadsAResumeInTheWizard();
    // The new account again: a Replace the service refuses keeps the resume, Try again replaces it.
    void aRefusedReplaceInTheWizardKeepsTheResume();
    // The new account onboarded once more, then guided by the checklist and the quick-start card.
    void aNewAccountIsGuidedByTheChecklistAndTheQuickStartCard();
    // The same account, its checklist still open, at the smallest window and a larger one.
    void theGettingStartedPillCoversNoControl();
    void checkForUpdatesFindsNothingNewer();

private:
    QQuickItem *contentView() const;
    QString rootRoute() const;
    // The shown control with this identifier, waiting for it to appear; fails the test
    // naming the identifier when it does not.
    QQuickItem *control(const QString &identifier);
    bool isShown(const QString &identifier) const;
    // Clicks the control once it has settled; with `within`, the one inside that control.
    void click(const QString &identifier, const QString &within = {});
    void typeInto(const QString &identifier, const QString &text);
    QObject *shell();
    // Clicks the first shown row whose identifier begins with `prefix`; returns the rest of
    // its identifier (the id), empty when no such row shows.
    QString clickFirstRow(const QString &prefix);
    // Opens the job rows inside the window, top first, until one whose `chip` (the people
    // chip) counts two people or more; returns its id, 0 when none of them does.
    qint64 openAShownJobWithPeople(const QString &chip);
    // All companies shown, then `typed` in their search until one company is left: the
    // list, with the count before the search in `allCompanies`; null when either fails.
    QQuickItem *searchCompanies(const QByteArray &typed, int *allCompanies);
    // The info toast's message once it shows one containing `expected`; fails otherwise.
    void expectInfoToast(const QString &expected);
    // Loads the main window, as the application's start does.
    void loadMainWindow();
    // Quits and starts again; the route is `route` and the window active.
    void restartOn(const QString &route);
    // Presses a key in the window and lets the screens settle.
    void press(Qt::Key key);
    // The identifier of the item with the keys; empty when none has them.
    QString focusedName() const;
    // Waits until the window has nothing left to lay out.
    void waitUntilLaidOut();
    // The sidebar button pressed until the sidebar is `shown` or hidden: a press made as the
    // columns change (a section or mode of the other split) is undone by their restore.
    void showSidebar(bool shown);
    // Opens the command palette with Ctrl+K, types `typed` and runs the first command.
    void runFromPalette(const QByteArray &typed);
    // The wizard's step counter text once it reads `expected`.
    void expectStepCounter(const QString &expected);
    // Sends `text` from the shown composer and confirms the action the reply proposes,
    // whose summary reads `summary`.
    void askAndConfirm(const QString &text, const QString &summary);
    // Signs out (when signed in), then in by e-mail on the sign-in screen as `email`.
    void signInByEmail(const QString &email);
    // Signs out and in again as the new account, not onboarded, with these gates; the
    // wizard shows.
    void signInAsNewAccount(NewAccount::Gates gates);
    // What a case needs before it starts, each nothing where the cases before it left it so:
    // a case named alone on the command line starts from the sign-in screen.
    // The sign-in screen on the invitation's route (the sample invitation accepted).
    void ensureTheInvitationsRoute();
    // The sample account signed in, in the main shell; with `leavesTheInvitation`, a tour
    // invitation offered stays for the case (the sidebar's tip with it), else it is put off
    // and the tip closed.
    void ensureTheSampleAccountInTheMainShell(bool leavesTheInvitation = false);
    // The new account onboarded by the form and browsing the main shell from the bridge,
    // its getting-started checklist there.
    void enterTheMainShellAsANewAccount();
    // A shell's first showing offers the sidebar's tip, at the head of the sidebar, to an
    // account that never closed it: it covers none of the controls in view, at the window's
    // size and the smallest, and is closed for good, as its close button does.
    void closeTheSidebarTip();
    // The sample invitation typed into the open access sheet and accepted.
    void acceptTheSampleInvitation();
    // The form's first four steps by keyboard, up to the favourites step.
    void walkFormToFavourites();
    // From the favourites step to the resume step (step 8), each step's forward button
    // pressed by Return once it has the keys.
    void walkFavouritesToTheResumeStep();
    // A picture of the window, for a look of the resume step, in the temporary folder
    // ("pellora-profile-shots").
    void shootResumeStep(const QString &name);
    // The form's last four steps by their forward buttons, from the favourites step; the
    // alerts step's "Skip for now" instead with `skipAlerts`.
    void finishFormFromFavourites(bool skipAlerts = false);
    // The favourites step starts the keys on its search field, in view; Tab walks on to its
    // continue button, each stop in view as the keys reach it.
    void tabToTheFavouritesContinue();
    // Tabs to the footer's Continue and presses Return there: on a card, Return is the card's.
    void continueByKeys();
    void tabToTheAlertsEnable();
    // The alerts step says where job alerts go: to the account's devices, none here.
    void expectTheAlertsStepSaysWhereAlertsGo();
    // The completion bridge's alerts row: its detail, and whether it shows its check.
    void expectBridgeAlerts(const QString &detail, bool checked);
    // The new account signed in and onboarded once more by the form, up to the completion
    // bridge, once the server has the onboarding.
    void onboardNewAccountToTheBridge(bool skipAlerts = false);
    // Ids of up to `count` company cards on the favourites step, neither picked nor already
    // favourites, that a click reaches.
    QList<qint64> unpickedCompanyCards(int count);
    // At 1200 by 800, a click on a company card that the page's foot cuts picks it where it
    // shows: the card stays under the pointer, while the write is on its way and after it.
    void clickACardTheFoldCuts();

    FakeBackend m_backend;
    std::shared_ptr<InMemoryKeychainStore> m_keychain = std::make_shared<InMemoryKeychainStore>();
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QStringList m_warnings;
};

void TestEndToEnd::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    engineInternalErrors = &m_warnings;
    previousMessageHandler = qInstallMessageHandler(collectEngineInternalErrors);
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());

    // Before any shared service exists: the address, the settings and the keychain.
    QString error;
    QVERIFY2(ApplicationInfo::applyCommandLine(
                 {QStringLiteral("pellora"), QStringLiteral("--api-base-url"), m_backend.url().toString()}, &error),
             qPrintable(error));
    // Lives as long as the process, like the shared services that keep it.
    UserDefaults::setStandard(UserDefaults::inMemory());
    LoopbackImages::install();
    QVERIFY(KeychainService::setApplicationStoreForProcess(m_keychain));
    QVERIFY(!UITestMode::isUnitTestHost()); // web requests go to the backend, not to fixtures

    // As the application's main does.
    LaunchConfiguration(UITestMode::persistenceDefaults()).run(UITestMode::isUnitTestHost());
    // Share links go to this backend, which has no share service: the dialog falls back.
    JobSharingEndpoints::setJobSharingEndpointForTesting(APIClient::shared(), m_backend.url("/api/sharing/native-links"));
    loadMainWindow();
}

void TestEndToEnd::loadMainWindow()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    connect(m_engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &errors) {
        for (const QQmlError &qmlError : errors)
            m_warnings.append(qmlError.toString());
    });
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Pellora/shell/qml/Main.qml")));
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(u'\n')));
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestEndToEnd::cleanup()
{
    // Reported once, by the step that raised them, not again by every later step.
    const QStringList warnings = std::exchange(m_warnings, {});
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void TestEndToEnd::cleanupTestCase()
{
    m_window = nullptr;
    m_engine.reset();
    qInstallMessageHandler(previousMessageHandler);
    engineInternalErrors = nullptr;
}

QQuickItem *TestEndToEnd::contentView() const
{
    return m_window->property("contentView").value<QQuickItem *>();
}

QString TestEndToEnd::rootRoute() const
{
    return contentView()->property("rootRoute").toString();
}

QQuickItem *TestEndToEnd::control(const QString &identifier)
{
    QQuickItem *found = nullptr;
    // Whether it came is whether `found` is set.
    (void)QTest::qWaitFor([&] { return (found = AppDriver::shownItemNamed(m_window->contentItem(), identifier)) != nullptr; },
                    kEndToEndWaitMs);
    if (!found)
        qWarning("no shown control \"%s\"", qPrintable(identifier));
    return found;
}

bool TestEndToEnd::isShown(const QString &identifier) const
{
    return AppDriver::shownItemNamed(m_window->contentItem(), identifier) != nullptr;
}

void TestEndToEnd::click(const QString &identifier, const QString &within)
{
    // Pressed once it is laid out and settled: enabled, faded in with its page, inside the window (a toast
    // or sheet slides in) and with no layout pending (positioners move controls on the next
    // polish, so a message shown just before would leave the press where the control was).
    // Rows come and go while we wait, so the control is looked up again whenever it goes.
    QPointer<QQuickItem> item;
    const auto settled = [&] {
        if (!item) {
            QQuickItem *scope = m_window->contentItem();
            if (!within.isEmpty())
                scope = AppDriver::shownItemNamed(scope, within);
            item = AppDriver::shownItemNamed(scope, identifier);
        }
        if (!item || !item->isEnabled() || AppDriver::shownOpacity(item) <= 0.99 || item->width() <= 0 || item->height() <= 0
            || QQuickTest::qIsPolishScheduled(m_window))
            return false;
        return AppDriver::inWindow(m_window, item);
    };
    QVERIFY2(QTest::qWaitFor(settled, kEndToEndWaitMs),
             qPrintable(identifier + (item ? QStringLiteral(" never settled inside the window")
                                           : QStringLiteral(" is not shown"))));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, AppDriver::clickPoint(item));
}

void TestEndToEnd::typeInto(const QString &identifier, const QString &text)
{
    click(identifier);
    QQuickItem *field = control(identifier);
    QVERIFY2(field, qPrintable(QStringLiteral("missing control ") + identifier));
    QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), kEndToEndWaitMs);
    // Qt Test types into a window one key at a time.
    for (const QChar character : text)
        QTest::keyClick(m_window, character.toLatin1());
    QCOMPARE(field->property("text").toString(), text);
}

void TestEndToEnd::signedOutShowsTheSignInPanel()
{
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("signedOut"), kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("auth.signin-panel")));
    QVERIFY(control(QStringLiteral("auth.open-invite")));
    QVERIFY(control(QStringLiteral("auth.developer-email"))); // a developer build on loopback
    QVERIFY(!isShown(QStringLiteral("auth.continue-with-google")));
    // While the application is the active one, the brand panel's globe turns.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QQuickItem *globe = control(QStringLiteral("globe"));
    QVERIFY(globe);
    const qreal turnedTo = globe->property("rotationY").toReal();
    QTRY_VERIFY_WITH_TIMEOUT(globe->property("rotationY").toReal() != turnedTo, kEndToEndWaitMs);
}

void TestEndToEnd::anInvitationIsRefusedThenAccepted()
{
    click(QStringLiteral("auth.open-invite"));
    QVERIFY(control(QStringLiteral("auth.access-sheet")));

    const QString wrongCode = QStringLiteral("PELLORA-NOT-AN-INVITE-0000-0000-0000-0000");
    typeInto(QStringLiteral("auth.invitation-code"), wrongCode);
    click(QStringLiteral("auth.use-invitation"));
    QQuickItem *failure = control(QStringLiteral("auth.invitation-failure"));
    QVERIFY(failure);
    QCOMPARE(failure->property("text").toString(), AccessGatePolicy::accessRecoveryCopy(u"INVITATION_INVALID"));
    QCOMPARE(m_backend.requests(QStringLiteral("POST"), kEndToEndExchangePath).last().jsonObject().value("invitation"),
             QJsonValue(wrongCode));

    acceptTheSampleInvitation();
    QVERIFY(!isShown(QStringLiteral("auth.invitation-failure")));
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), kEndToEndExchangePath), 2);
    // The intent is kept in the keychain the test gave the application.
    InMemoryKeychainStore::Item stored;
    QCOMPARE(m_keychain->read(KeychainService::shared().serviceName(), KeychainService::pendingSignupIntentAccount(),
                              &stored),
             KeychainStatus::success);

    click(QStringLiteral("auth.access-sheet-close"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("auth.access-sheet")), kEndToEndWaitMs);
    // The invitation's route on the sign-in panel.
    QVERIFY(control(QStringLiteral("auth.continue-with-google")));
}

void TestEndToEnd::acceptTheSampleInvitation()
{
    typeInto(QStringLiteral("auth.invitation-code"), SampleSignIn::sampleInvitationCode());
    click(QStringLiteral("auth.use-invitation"));
    QVERIFY(control(QStringLiteral("auth.invite-continue-with-google")));
}

void TestEndToEnd::ensureTheInvitationsRoute()
{
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("signedOut"), kEndToEndWaitMs);
    if (isShown(QStringLiteral("auth.continue-with-google")))
        return;
    click(QStringLiteral("auth.open-invite"));
    QVERIFY(control(QStringLiteral("auth.access-sheet")));
    acceptTheSampleInvitation();
    click(QStringLiteral("auth.access-sheet-close"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("auth.access-sheet")), kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("auth.continue-with-google")));
}

void TestEndToEnd::closeTheSidebarTip()
{
    if (UITestMode::persistenceDefaults().boolValue(MainViewModel::coachMarkDismissedKey()))
        return;
    // The tour's invitation is modal: over it, a click on the tip's close button reaches only
    // the invitation's dimmed backdrop.
    QVERIFY2(shell()->property("featureTutorialSheet").toString().isEmpty(), "the tour's invitation is over the tip");
    QTRY_VERIFY_WITH_TIMEOUT(shell()->property("isSidebarCoachMarkPresented").toBool(), kEndToEndWaitMs);
    QQuickItem *tip = control(QStringLiteral("sidebar.coachMark"));
    QVERIFY(tip);
    const QSize before = m_window->size();
    {
        const auto restore = qScopeGuard([this, before] { m_window->resize(before); });
        for (const QSize &size : {before, QSize(900, 600)}) {
            m_window->resize(size);
            QTRY_VERIFY_WITH_TIMEOUT(m_window->contentItem()->size() == QSizeF(m_window->size())
                                         && !QQuickTest::qIsPolishScheduled(m_window),
                                     kEndToEndWaitMs);
            const QStringList covered = controlsUnder(m_window, tip);
            QVERIFY2(covered.isEmpty(), qPrintable(QStringLiteral("at %1x%2 the tip covers ").arg(size.width())
                                                       .arg(size.height()) + covered.join(u"; ")));
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_window->contentItem()->size(), QSizeF(before), kEndToEndWaitMs);
    click(QStringLiteral("sidebar.coachMark.dismiss"));
    QTRY_VERIFY_WITH_TIMEOUT(!shell()->property("isSidebarCoachMarkPresented").toBool(), kEndToEndWaitMs);
}

void TestEndToEnd::ensureTheSampleAccountInTheMainShell(bool leavesTheInvitation)
{
    const auto inTheShell = [this] {
        return rootRoute() == u"mainShell" && AuthService::shared().currentUserEmail() == SampleSignIn::sampleEmail();
    };
    if (!inTheShell()) {
        signInByEmail(SampleSignIn::sampleEmail());
        QTRY_VERIFY_WITH_TIMEOUT(inTheShell(), kEndToEndWaitMs);
        QVERIFY(control(QStringLiteral("mainwindow")));
    }
    if (!leavesTheInvitation) {
        // The invitation first: the sidebar's tip is under it.
        if (shell()->property("featureTutorialSheet").toString() == u"invitation") {
            click(QStringLiteral("feature-tutorial-invitation-dismiss"));
            QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("feature-tutorial-invitation")), kEndToEndWaitMs);
        }
        closeTheSidebarTip();
    }
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// Google sign-in goes through the browser: its start page opens there while the panel waits
// with a Cancel, and the service's answer to the token the browser brings back reaches the
// panel (the sample backend signs in by e-mail only, and says so).
void TestEndToEnd::aGoogleSignInWaitsForTheBrowserAndShowsTheRefusal()
{
    QList<QUrl> opened;
    LinkGate::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    const auto restoreOpener = qScopeGuard([] { LinkGate::setOpener({}); });
    ensureTheInvitationsRoute();
    click(QStringLiteral("auth.continue-with-google"));
    QVERIFY(control(QStringLiteral("loadingSection")));
    QVERIFY(control(QStringLiteral("cancelButton")));
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, kEndToEndWaitMs);
    QCOMPARE(opened.first().path(), QStringLiteral("/auth/google/mobile"));
    QCOMPARE(opened.first().query(), QStringLiteral("app=pellora"));

    QVERIFY(AuthCallbackRouter::shared().deliver(QUrl(QStringLiteral("pellora://auth/google?token=sample-google-token"))));
    QQuickItem *error = control(QStringLiteral("errorMessage"));
    QVERIFY(error);
    QTRY_VERIFY_WITH_TIMEOUT(!error->property("text").toString().isEmpty(), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("loadingSection")), kEndToEndWaitMs);
    const QJsonObject sent = m_backend.requests(QStringLiteral("POST"), QStringLiteral("/api/auth/mobile")).last().jsonObject();
    QCOMPARE(sent.value("provider").toString(), QStringLiteral("google"));
    QCOMPARE(sent.value("idToken").toString(), QStringLiteral("sample-google-token"));
    QCOMPARE(rootRoute(), QStringLiteral("signedOut"));
    QVERIFY(control(QStringLiteral("auth.continue-with-google"))->isEnabled());
}

void TestEndToEnd::accessIsRequestedForAnEmail()
{
    click(QStringLiteral("auth.request-access"));
    QVERIFY(control(QStringLiteral("auth.access-sheet")));
    QVERIFY(!isShown(QStringLiteral("auth.access-request-message")));
    typeInto(QStringLiteral("auth.access-email"), QStringLiteral("ada@example.com"));
    click(QStringLiteral("auth.send-access-request"));

    QQuickItem *message = control(QStringLiteral("auth.access-request-message"));
    QVERIFY(message);
    QTRY_COMPARE_WITH_TIMEOUT(message->property("text").toString(),
                              QStringLiteral("You’re on the list. Check your inbox for confirmation."), kEndToEndWaitMs);
    const auto requests = m_backend.requests(QStringLiteral("POST"), kEndToEndEarlyAccessPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().jsonObject().value("email"), QJsonValue(QStringLiteral("ada@example.com")));

    click(QStringLiteral("auth.access-sheet-close"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("auth.access-sheet")), kEndToEndWaitMs);
}

void TestEndToEnd::emailSignInLeavesTheSignInScreen()
{
    typeInto(QStringLiteral("auth.developer-email"), SampleSignIn::sampleEmail());
    typeInto(QStringLiteral("auth.developer-password"), SampleSignIn::samplePassword());
    click(QStringLiteral("auth.developer-sign-in"));

    QTRY_VERIFY_WITH_TIMEOUT(rootRoute() != u"signedOut", kEndToEndWaitMs);
    // The sample account has finished onboarding: the main shell once the account is loaded.
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("mainShell"), kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("mainwindow")));
    QVERIFY(control(QStringLiteral("sidebar-newJobs")));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("auth.signin-panel")), kEndToEndWaitMs);
    // One e-mail sign-in (the Google one before it was refused).
    const auto signIns = m_backend.requests(QStringLiteral("POST"), QStringLiteral("/api/auth/mobile"));
    QCOMPARE(std::count_if(signIns.cbegin(), signIns.cend(),
                           [](const RecordedRequest &request) {
                               return request.jsonObject().value("provider").toString() == u"review";
                           }),
             1);
    // The sign-in lives in the test's keychain, not the desktop's.
    InMemoryKeychainStore::Item stored;
    QCOMPARE(m_keychain->read(KeychainService::shared().serviceName(), KeychainService::envelopeAccount(), &stored),
             KeychainStatus::success);
    // Once the application's keychain exists, its store stays.
    QVERIFY(!KeychainService::setApplicationStoreForProcess(std::make_shared<InMemoryKeychainStore>()));
}

// The main window's main path: the command palette from the keyboard, the sidebar button
// and the keyboard-shortcut help.
void TestEndToEnd::mainWindowPaletteSidebarAndShortcutHelp()
{
    ensureTheSampleAccountInTheMainShell(true);
    if (QTest::currentTestFailed())
        return;
    QQuickItem *mainView = control(QStringLiteral("mainwindow"));
    QVERIFY(mainView);
    QObject *sidebar = mainView->property("shell").value<QObject *>()->property("sidebar").value<QObject *>();
    QVERIFY(sidebar);
    // The sample account has seen the first tour only: the new one is offered first. Taken,
    // it runs in the same sheet from its first step, and Close tour leaves it for good.
    click(QStringLiteral("feature-tutorial-invitation-start"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("feature-tutorial-invitation")), kEndToEndWaitMs);
    QQuickItem *replayProgress = control(QStringLiteral("feature-tutorial-progress-text"));
    QVERIFY(replayProgress);
    QCOMPARE(replayProgress->property("text").toString(), QStringLiteral("Step 1 of 8"));
    click(QStringLiteral("feature-tutorial-continue"));
    QTRY_COMPARE_WITH_TIMEOUT(replayProgress->property("text").toString(), QStringLiteral("Step 2 of 8"), kEndToEndWaitMs);
    // The step has arrived: the stack lets no press through while it slides.
    QQuickItem *steps = control(QStringLiteral("feature-tutorial-steps"));
    QTRY_VERIFY_WITH_TIMEOUT(!steps->property("busy").toBool(), kEndToEndWaitMs);
    QQuickItem *closeTour = control(QStringLiteral("feature-tutorial-skip"));
    QCOMPARE(closeTour->property("text").toString(), QStringLiteral("Close tour"));
    click(QStringLiteral("feature-tutorial-skip"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("feature-tutorial")), kEndToEndWaitMs);
    QCOMPARE(AppState::shared().featureTutorialVersionSeen(), 2);
    // Window shortcuts go to the active window.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    runFromPalette("go to check");
    QCOMPARE(sidebar->property("selectedSection").toString(), QStringLiteral("checkLater"));

    click(QStringLiteral("mainwindow.toggle-sidebar"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("mainwindow.sidebar")), kEndToEndWaitMs);
    click(QStringLiteral("mainwindow.toggle-sidebar"));
    QVERIFY(control(QStringLiteral("mainwindow.sidebar")));

    // Back to a folder already read: its rows show from its cached first page within the
    // click, with no loading placeholder, and its first job is open in the detail column.
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("feed.job-list-rows")) && sidebar->property("detailJobId").isValid(),
                             kEndToEndWaitMs);
    click(QStringLiteral("sidebar-newJobs"));
    QCOMPARE(sidebar->property("selectedSection").toString(), QStringLiteral("newJobs"));
    QVERIFY(isShown(QStringLiteral("feed.job-list-rows")));
    QVERIFY(!isShown(QStringLiteral("job-list-loading")));
    QVERIFY(sidebar->property("detailJobId").isValid());
    QVERIFY(isShown(QStringLiteral("mainwindow.job-detail")));
    // The rows answer the click; the detail pane opens the folder's first job as the next
    // frame is drawn.
    QTRY_COMPARE_WITH_TIMEOUT(control(QStringLiteral("mainwindow.job-detail"))->property("jobId"),
                              sidebar->property("detailJobId"), kEndToEndWaitMs);

    // The job list: a row opens its job in the detail column.
    QVERIFY(!clickFirstRow(QStringLiteral("feed.job-row.")).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId").isValid(), kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("mainwindow.job-detail")));
    // The palette opened and closed with Escape gives the keys back to the list: ↓ opens
    // the next job and ↑ the clicked one again.
    const QVariant clickedJob = sidebar->property("detailJobId");
    QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("mainwindow.command-palette")), kEndToEndWaitMs);
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("mainwindow.command-palette")), kEndToEndWaitMs);
    QTest::keyClick(m_window, Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId") != clickedJob, kEndToEndWaitMs);
    QTest::keyClick(m_window, Qt::Key_Up);
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId"), clickedJob, kEndToEndWaitMs);

    // The detail pane shows the job's title and takes an action from its actions bar.
    const qint64 openedJobId = sidebar->property("detailJobId").toLongLong();
    QQuickItem *jobTitle = control(QStringLiteral("job-detail.title"));
    QVERIFY(jobTitle);
    QTRY_VERIFY_WITH_TIMEOUT(!jobTitle->property("text").toString().isEmpty(), kEndToEndWaitMs);
    QQuickItem *description = control(QStringLiteral("job.description.text"));
    QVERIFY(description);
    QTRY_VERIFY_WITH_TIMEOUT(!description->property("text").toString().isEmpty(), kEndToEndWaitMs);
    // The match section's pill shows the score of the job's row, in the row's colour.
    QQuickItem *openedRow = control(QStringLiteral("feed.job-row.%1").arg(openedJobId));
    QQuickItem *scorePill = control(QStringLiteral("job-detail.match-score"));
    QVERIFY(openedRow && scorePill);
    QCOMPARE(scorePill->childItems().first()->property("text").toString(),
             openedRow->property("matchScore").toString() + u'%');
    QCOMPARE(scorePill->property("color").value<QColor>(),
             QColor(u'#' + openedRow->property("matchScoreColor").toString()));

    // Sharing: the dialog opens on the job; with no share service behind this backend it
    // offers the posting's own address, and closes again.
    click(QStringLiteral("job-sharing.open"));
    QQuickItem *shareAddress = control(QStringLiteral("job-sharing.url"));
    QVERIFY(shareAddress);
    QVERIFY(shareAddress->property("text").toString().startsWith(QStringLiteral("https://")));
    click(QStringLiteral("job-sharing.close"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("job-sharing.url")), kEndToEndWaitMs);

    // Scrolled to its end while the triaged row fades, the list stays there when the row
    // leaves (the selection moving up a row does not pull it back to the top), and shows the
    // folder's next page below its first (asked for once the triaged row has left).
    QQuickItem *rowList = control(QStringLiteral("feed.job-list-rows"));
    QVERIFY(rowList);
    const int firstPageRows = rowList->property("count").toInt();
    QVERIFY(rowList->property("feed").value<QObject *>()->property("hasMore").toBool());
    const QString actionPath = QStringLiteral("/api/roleseek/jobs/%1/action").arg(openedJobId);
    click(QStringLiteral("job-detail.action.check_later"));
    rowList->setProperty("contentY", rowList->property("originY").toReal() + rowList->property("contentHeight").toReal()
                                         - rowList->height());
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("POST"), actionPath), 1, kEndToEndWaitMs);
    QCOMPARE(m_backend.requests(QStringLiteral("POST"), actionPath).first().jsonObject().value("action").toString(),
             QStringLiteral("check_later"));
    QTRY_VERIFY_WITH_TIMEOUT(rowList->property("count").toInt() > firstPageRows, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("feed.job-row.%1").arg(openedJobId)), kEndToEndWaitMs);
    QQuickItem *topRow = AppDriver::topmostShownItemWithPrefix(m_window, QStringLiteral("feed.job-row."));
    QVERIFY(topRow);
    QVERIFY2(topRow->property("index").toInt() >= firstPageRows / 2,
             qPrintable(QStringLiteral("the list went back to row %1").arg(topRow->property("index").toInt())));
    const QList<RecordedRequest> pages = m_backend.requests(QStringLiteral("GET"), QStringLiteral("/api/roleseek/jobs"));
    QVERIFY(std::any_of(pages.begin(), pages.end(),
                        [](const RecordedRequest &page) { return page.queryValue("offset").toInt() > 0; }));

    // Companies: the list, then a company's detail with its jobs.
    click(QStringLiteral("sidebar-companyAll"));
    click(QStringLiteral("companies.row-0"));
    QQuickItem *companyName = control(QStringLiteral("company.detail.name"));
    QVERIFY(companyName);
    QVERIFY(!companyName->property("text").toString().isEmpty());
    QVERIFY(control(QStringLiteral("company.detail.jobs")));
    click(QStringLiteral("company.detail.chart-button"));
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("company.function-chart")), kEndToEndWaitMs);
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("company.function-chart")), kEndToEndWaitMs);
    // Its job search keeps every letter typed and narrows the jobs shown to the word.
    QQuickItem *firstJob = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((firstJob = AppDriver::topmostShownItemWithPrefix(m_window, QStringLiteral("company.detail.job."))),
                             kEndToEndWaitMs);
    const QString word = firstJob->property("rowData").toMap().value(QStringLiteral("title")).toString()
                             .section(u' ', -1).toLower();
    QVERIFY(!word.isEmpty());
    typeInto(QStringLiteral("company.detail.search"), word);
    const auto everyJobShownHasTheWord = [&] {
        const QList<QQuickItem *> rows = AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("company.detail.job."));
        return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [&](QQuickItem *row) {
            return row->property("rowData").toMap().value(QStringLiteral("title")).toString().toLower().contains(word);
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(everyJobShownHasTheWord(), kEndToEndWaitMs);
    click(QStringLiteral("company.detail.search-clear"));
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("company.detail.search"))->property("text").toString().isEmpty(),
                             kEndToEndWaitMs);
    // The header's button asks for a company the list lacks, in an empty sheet.
    click(QStringLiteral("companies.request.generic"));
    QQuickItem *requestName = control(QStringLiteral("company.request.name"));
    QVERIFY(requestName);
    QCOMPARE(requestName->property("text").toString(), QString());
    click(QStringLiteral("company.request.cancel"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("company.request.name")), kEndToEndWaitMs);
    // A company the service lacks: the search offers to request it, and once the request is
    // sent the offer says so.
    click(QStringLiteral("searchInput"), QStringLiteral("companies.search.field"));
    for (const char character : QByteArrayLiteral("zyxwv labs"))
        QTest::keyClick(m_window, character);
    click(QStringLiteral("companies.search.request"));
    QQuickItem *requestedName = control(QStringLiteral("company.request.name"));
    QVERIFY(requestedName);
    QCOMPARE(requestedName->property("text").toString(), QStringLiteral("zyxwv labs"));
    click(QStringLiteral("company.request.submit"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("company.request.name")), kEndToEndWaitMs);
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), QStringLiteral("/api/roleseek/companies/request")), 1);
    QQuickItem *offer = control(QStringLiteral("companies.search.request"));
    QTRY_VERIFY_WITH_TIMEOUT(!offer->property("enabledNow").toBool(), kEndToEndWaitMs);
    const QList<QQuickItem *> offerTexts = offer->findChildren<QQuickItem *>();
    QVERIFY(std::any_of(offerTexts.begin(), offerTexts.end(), [](const QQuickItem *item) {
        return item->property("text").toString() == QStringLiteral("Request sent");
    }));
    click(QStringLiteral("clearSearch"), QStringLiteral("companies.search.field"));

    click(QStringLiteral("sidebar-shortcut-help"));
    QVERIFY(control(QStringLiteral("shortcut-row-command-palette")));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("shortcut-row-command-palette")), kEndToEndWaitMs);
}

// The tracker's main path: its section, a tracked job from the list, and that job's pane
// with its stage and event timeline.
void TestEndToEnd::trackerOpensATrackedJobWithItsTimeline()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    QQuickItem *mainView = control(QStringLiteral("mainwindow"));
    QVERIFY(mainView);
    QObject *sidebar = mainView->property("shell").value<QObject *>()->property("sidebar").value<QObject *>();
    QVERIFY(sidebar);
    click(QStringLiteral("sidebar-tracker"));
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("selectedSection").toString(), QStringLiteral("tracker"), kEndToEndWaitMs);
    // The tracker's empty detail is made as it first shows, and says what to do.
    QQuickItem *emptyTitle = AppDriver::shownItemNamed(control(QStringLiteral("mainwindow.empty-tracker")), QStringLiteral("title"));
    QVERIFY(emptyTitle);
    QCOMPARE(emptyTitle->property("text").toString(), QStringLiteral("Choose a tracked job"));

    QQuickItem *row = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((row = AppDriver::topmostShownItemWithPrefix(m_window, QStringLiteral("tracker.row."))),
                             kEndToEndWaitMs);
    const QString jobId = row->objectName().mid(QStringLiteral("tracker.row.").size());
    click(row->objectName());
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId").toString(), jobId, kEndToEndWaitMs);

    QQuickItem *title = control(QStringLiteral("tracker.detail.title"));
    QVERIFY(title);
    QTRY_VERIFY_WITH_TIMEOUT(!title->property("text").toString().isEmpty(), kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("tracker.detail.stage.backlog")));
    QVERIFY(control(QStringLiteral("tracker.timeline")));
    QCOMPARE(m_backend.requestCount(QStringLiteral("GET"),
                                    QStringLiteral("/api/roleseek/tracker/jobs/%1/timeline").arg(jobId)), 1);

    // A stage chosen by the keys, reached from the list's row: Return moves the job,
    // the pill keeps the keys through the move, and Tab goes on from it to the notes.
    static const QStringList stages{QStringLiteral("backlog"), QStringLiteral("applied"), QStringLiteral("discarded")};
    QString held;
    QString target;
    for (const QString &stage : stages) {
        if (control(QStringLiteral("tracker.detail.stage.") + stage)->property("selected").toBool())
            held = stage;
        else
            target = stage;
    }
    QVERIFY(!held.isEmpty());
    // Watched, since a pill made again would leave the pointer dangling.
    const QPointer<QQuickItem> targetPill = control(QStringLiteral("tracker.detail.stage.") + target);
    QVERIFY(targetPill);
    click(row->objectName());
    for (int step = 0; step < 8 && !targetPill->hasActiveFocus(); ++step)
        QTest::keyClick(m_window, Qt::Key_Tab);
    QVERIFY(targetPill->hasActiveFocus());
    const QString stagePath = QStringLiteral("/api/roleseek/tracker/jobs/%1/stage").arg(jobId);
    const int movesBefore = m_backend.requestCount(QStringLiteral("POST"), stagePath);
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("POST"), stagePath), movesBefore + 1, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("tracker.detail.stage-spinner")), kEndToEndWaitMs);
    QVERIFY2(targetPill && targetPill->property("selected").toBool(), "the pill pressed is the one chosen");
    QVERIFY2(targetPill->hasActiveFocus(), "the keys stay on the chosen pill");
    for (qsizetype at = stages.indexOf(target); at < stages.size(); ++at)
        press(Qt::Key_Tab);
    QQuickItem *notes = control(QStringLiteral("tracker.notes"));
    QVERIFY(notes);
    QVERIFY2(m_window->activeFocusItem() && notes->isAncestorOf(m_window->activeFocusItem()),
             qPrintable(QStringLiteral("Tab went to ")
                        + (m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName() : QStringLiteral("nothing"))));
    // Back where it was, for the paths below.
    click(QStringLiteral("tracker.detail.stage.") + held);
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("POST"), stagePath), movesBefore + 2, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("tracker.detail.stage-spinner")), kEndToEndWaitMs);

    // The command palette marks a backlog job Not Interested: the service moves it to the
    // discarded stage, so it leaves the Backlog rows and the open pane's stage follows.
    click(QStringLiteral("tracker.stage-picker.backlog"));
    const QString backlogJob = clickFirstRow(QStringLiteral("tracker.row."));
    QVERIFY(!backlogJob.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId").toString(), backlogJob, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("tracker.detail.stage.backlog"))->property("selected").toBool(),
                             kEndToEndWaitMs);
    QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("mainwindow.command-palette")), kEndToEndWaitMs);
    for (const char character : QByteArray("not interested"))
        QTest::keyClick(m_window, character);
    // The section's "Go to Not Interested" comes first; the job's command is the next.
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("mainwindow.command-palette")), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("tracker.row.") + backlogJob), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("tracker.detail.stage.discarded"))->property("selected").toBool(),
                             kEndToEndWaitMs);
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), QStringLiteral("/api/roleseek/jobs/%1/action").arg(backlogJob)), 1);

    // The focus queue lists the follow-ups that need attention.
    click(QStringLiteral("tracker.stage-picker.focus"));
    QTRY_VERIFY_WITH_TIMEOUT(AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("tracker.row.reminder_")).value(0),
                             kEndToEndWaitMs);
}

QObject *TestEndToEnd::shell()
{
    QQuickItem *mainView = control(QStringLiteral("mainwindow"));
    return mainView ? mainView->property("shell").value<QObject *>() : nullptr;
}

qint64 TestEndToEnd::openAShownJobWithPeople(const QString &chip)
{
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    if (!QTest::qWaitFor([&] { return AppDriver::topmostShownItemWithPrefix(m_window, QStringLiteral("feed.job-row.")); },
                         kEndToEndWaitMs))
        return 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        // The rows inside the window, top first (the list makes some ahead below it).
        QList<QQuickItem *> rows;
        for (QQuickItem *row : AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("feed.job-row."))) {
            if (QRectF(QPointF(0, 0), m_window->size()).contains(row->mapToScene(QPointF(row->width() / 2, row->height() / 2))))
                rows.append(row);
        }
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
        });
        if (attempt >= rows.size())
            return 0;
        const QString name = rows.at(attempt)->objectName();
        const qint64 id = name.section(u'.', -1).toLongLong();
        click(name);
        if (!QTest::qWaitFor([&] { return sidebar->property("detailJobId").toLongLong() == id; }, kEndToEndWaitMs))
            return 0;
        if (QTest::qWaitFor([&] {
                QQuickItem *shown = AppDriver::shownItemNamed(m_window->contentItem(), chip);
                return shown && shown->property("count").toInt() >= 2;
            }, 3000))
            return id;
    }
    return 0;
}

QString TestEndToEnd::clickFirstRow(const QString &prefix)
{
    // The row is picked and pressed in one turn of the event loop, as drawn (no layout
    // pending): a list whose rows are replaced (a folder's page answered after its cached
    // one) lets its old rows go at its next layout, so a row picked earlier may be gone by
    // the time it is pressed.
    QQuickItem *row = nullptr;
    QPointF centre;
    const auto settled = [&] {
        if (QQuickTest::qIsPolishScheduled(m_window))
            return false;
        row = AppDriver::topmostShownItemWithPrefix(m_window, prefix);
        if (!row || !row->isEnabled() || AppDriver::shownOpacity(row) <= 0.99)
            return false;
        centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
        return true;
    };
    if (!QTest::qWaitFor(settled, kEndToEndWaitMs))
        return {};
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return row->objectName().mid(prefix.size());
}

void TestEndToEnd::expectInfoToast(const QString &expected)
{
    QQuickItem *toast = control(QStringLiteral("mainwindow.info-toast"));
    QVERIFY2(toast, qPrintable(QStringLiteral("no message on screen for: ") + expected));
    QTRY_VERIFY2_WITH_TIMEOUT(toast->property("message").toString().contains(expected),
                              qPrintable(toast->property("message").toString()), kEndToEndWaitMs);
    click(QStringLiteral("mainwindow.info-toast-close"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("mainwindow.info-toast")), kEndToEndWaitMs);
}

namespace {

int badgeCount(QObject *sidebar, const QString &section)
{
    return sidebar->property("badgeStates").toMap().value(section).toMap().value(QStringLiteral("count")).toInt();
}

} // namespace

// A refused stage move and a note save whose answer was dropped: each is said next to the
// control that sent it, the pills show the stage the server holds, the typed note is kept,
// and the dropped save reached the server once.
void TestEndToEnd::refusedTrackerActionsSaySoInThePane()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    click(QStringLiteral("sidebar-tracker"));
    click(QStringLiteral("tracker.stage-picker.all"));
    // The focus queue's rows (follow-ups, keyed by reason) give way to the tracked jobs.
    const auto firstRowIsAJob = [this] {
        const QQuickItem *row = AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("tracker.row.")).value(0);
        bool isNumber = false;
        if (row)
            row->objectName().mid(QStringLiteral("tracker.row.").size()).toLongLong(&isNumber);
        return isNumber;
    };
    QTRY_VERIFY_WITH_TIMEOUT(firstRowIsAJob(), kEndToEndWaitMs);
    const QString jobId = clickFirstRow(QStringLiteral("tracker.row."));
    QVERIFY(!jobId.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId").toString(), jobId, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!control(QStringLiteral("tracker.detail.title"))->property("text").toString().isEmpty(),
                             kEndToEndWaitMs);

    QString target;
    for (const QString &stage : {QStringLiteral("discarded"), QStringLiteral("applied"), QStringLiteral("backlog")}) {
        QQuickItem *pill = control(QStringLiteral("tracker.detail.stage.") + stage);
        QVERIFY(pill);
        if (!pill->property("selected").toBool()) {
            target = stage;
            break;
        }
    }
    const QString stagePath = QStringLiteral("/api/roleseek/tracker/jobs/%1/stage").arg(jobId);
    // The tracker's path before may have moved this job too.
    const int movesBefore = m_backend.requestCount(QStringLiteral("POST"), stagePath);
    m_backend.enqueue(QStringLiteral("POST"), stagePath, FakeReply::json(500, QJsonObject{{"success", false}}));
    click(QStringLiteral("tracker.detail.stage.") + target);
    QQuickItem *stageFailure = control(QStringLiteral("tracker.detail.stage-failure"));
    QVERIFY(stageFailure);
    QVERIFY(!stageFailure->property("text").toString().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!control(QStringLiteral("tracker.detail.stage.") + target)->property("selected").toBool(),
                             kEndToEndWaitMs);
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), stagePath), movesBefore + 1);

    const QString notePath = QStringLiteral("/api/roleseek/tracker/jobs/%1/note").arg(jobId);
    m_backend.enqueue(QStringLiteral("POST"), notePath, FakeReply::dropConnection());
    typeInto(QStringLiteral("tracker.notes.add-field"), QStringLiteral("ask about the team"));
    click(QStringLiteral("tracker.notes.send"));
    QQuickItem *noteFailure = control(QStringLiteral("tracker.notes.failure"));
    QVERIFY(noteFailure);
    QVERIFY(!noteFailure->property("text").toString().isEmpty());
    QCOMPARE(control(QStringLiteral("tracker.notes.add-field"))->property("text").toString(), QStringLiteral("ask about the team"));
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), notePath), 1);

    // Sent again, and another tracked job opened while it is on its way: back on this job
    // the text is there but the send button is dimmed, and a click sends nothing twice.
    const QString noteGate = QStringLiteral("tracker-note");
    m_backend.enqueue(QStringLiteral("POST"), notePath,
                      FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil(noteGate));
    click(QStringLiteral("tracker.notes.send"));
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.heldReplyCount(noteGate), 1, kEndToEndWaitMs);
    const QList<QQuickItem *> rows = AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("tracker.row."));
    const auto other = std::find_if(rows.begin(), rows.end(), [&jobId](const QQuickItem *row) {
        return row->objectName() != QStringLiteral("tracker.row.") + jobId;
    });
    QVERIFY(other != rows.end());
    click((*other)->objectName());
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId").toString() != jobId, kEndToEndWaitMs);
    click(QStringLiteral("tracker.row.") + jobId);
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId").toString(), jobId, kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(control(QStringLiteral("tracker.notes.add-field"))->property("text").toString(),
                              QStringLiteral("ask about the team"), kEndToEndWaitMs);
    QQuickItem *dimmedSend = control(QStringLiteral("tracker.notes.send"));
    QCOMPARE(dimmedSend->property("opacity").toReal(), 0.4);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                      dimmedSend->mapToScene(QPointF(dimmedSend->width() / 2, dimmedSend->height() / 2)).toPoint());
    m_backend.releaseGate(noteGate);
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("tracker.notes.add-field"))->property("text").toString().isEmpty(),
                             kEndToEndWaitMs);
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), notePath), 2);

    // A reminder's minute is stepped by the keys; Cancel keeps it for the next opening.
    click(QStringLiteral("tracker.reminders.add"));
    QQuickItem *minute = control(QStringLiteral("due-minute"));
    QVERIFY(minute);
    const int before = minute->property("value").toInt();
    const bool down = before >= 2;
    click(QStringLiteral("due-minute"));
    QTest::keyClick(m_window, down ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(m_window, down ? Qt::Key_Down : Qt::Key_Up);
    const int stepped = down ? before - 2 : before + 2;
    QTRY_COMPARE_WITH_TIMEOUT(minute->property("value").toInt(), stepped, kEndToEndWaitMs);
    click(QStringLiteral("tracker.reminders.cancel-form"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("tracker.reminders.form")), kEndToEndWaitMs);
    click(QStringLiteral("tracker.reminders.add"));
    QCOMPARE(control(QStringLiteral("due-minute"))->property("value").toInt(), stepped);
    click(QStringLiteral("tracker.reminders.cancel-form"));
}

// A refused triage, a refused undo and a refused favourite each say so in the window's
// message, and the folder counts end where the server's answers put them.
void TestEndToEnd::refusedJobActionsSaySoAndKeepTheCounts()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    click(QStringLiteral("sidebar-newJobs"));
    QVERIFY(!clickFirstRow(QStringLiteral("feed.job-row.")).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId").isValid(), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!control(QStringLiteral("job-detail.title"))->property("text").toString().isEmpty(),
                             kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("newJobs")) > 0, kEndToEndWaitMs);
    const int newBefore = badgeCount(sidebar, QStringLiteral("newJobs"));
    const int laterBefore = badgeCount(sidebar, QStringLiteral("checkLater"));

    qint64 jobId = sidebar->property("detailJobId").toLongLong();
    QString actionPath = QStringLiteral("/api/roleseek/jobs/%1/action").arg(jobId);
    m_backend.enqueue(QStringLiteral("POST"), actionPath, FakeReply::json(500, QJsonObject{{"success", false}}));
    click(QStringLiteral("job-detail.action.check_later"));
    expectInfoToast(QStringLiteral("Failed to update job status"));
    QTRY_COMPARE_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("newJobs")), newBefore, kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("checkLater")), laterBefore, kEndToEndWaitMs);
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), actionPath), 1);

    // An accepted move, then its undo refused: the job stays where the move put it.
    jobId = sidebar->property("detailJobId").toLongLong();
    actionPath = QStringLiteral("/api/roleseek/jobs/%1/action").arg(jobId);
    const int sentBefore = m_backend.requestCount(QStringLiteral("POST"), actionPath);
    // Without the sidebar the window has room for the co-pilot, whose button takes the
    // corner: the toast stands above it, covering none of it.
    click(QStringLiteral("mainwindow.toggle-sidebar"));
    click(QStringLiteral("job-detail.action.check_later"));
    QQuickItem *undoToast = control(QStringLiteral("mainwindow.action-toast"));
    QVERIFY(undoToast);
    QQuickItem *fab = control(QStringLiteral("copilot-fab"));
    QVERIFY(fab);
    const QRectF toastArea = undoToast->mapRectToScene(undoToast->boundingRect());
    const QRectF fabArea = fab->mapRectToScene(fab->boundingRect());
    QVERIFY2(toastArea.bottom() <= fabArea.top() + 0.5,
             qPrintable(QStringLiteral("toast ends at %1, the button starts at %2").arg(toastArea.bottom()).arg(fabArea.top())));
    click(QStringLiteral("mainwindow.toggle-sidebar"));
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("POST"), actionPath), sentBefore + 1, kEndToEndWaitMs);
    m_backend.enqueue(QStringLiteral("POST"), actionPath, FakeReply::json(500, QJsonObject{{"success", false}}));
    click(QStringLiteral("undoButton"));
    expectInfoToast(QStringLiteral("undo"));
    QTRY_COMPARE_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("checkLater")), laterBefore + 1, kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("newJobs")), newBefore - 1, kEndToEndWaitMs);
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), actionPath), sentBefore + 2);

    // The triage key on an open job: it is filed in Check Later, sent once, and the next job opens.
    const qint64 keyedJobId = clickFirstRow(QStringLiteral("feed.job-row.")).toLongLong();
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId").toLongLong(), keyedJobId, kEndToEndWaitMs);
    const QString keyedPath = QStringLiteral("/api/roleseek/jobs/%1/action").arg(keyedJobId);
    const int keyedSentBefore = m_backend.requestCount(QStringLiteral("POST"), keyedPath);
    const int laterBeforeKey = badgeCount(sidebar, QStringLiteral("checkLater"));
    QQuickItem *keyedTitle = control(QStringLiteral("job-detail.title"));
    QVERIFY(keyedTitle);
    QTRY_VERIFY_WITH_TIMEOUT(!keyedTitle->property("text").toString().isEmpty(), kEndToEndWaitMs);
    const QString keyedJobTitle = keyedTitle->property("text").toString();
    press(Qt::Key_S);
    // Its own toast, in place of the refused undo's: the verb and this job's title.
    QTRY_COMPARE_WITH_TIMEOUT(undoToast->property("jobTitle").toString(), keyedJobTitle, kEndToEndWaitMs);
    QVERIFY(undoToast->isVisible());
    QCOMPARE(undoToast->property("verb").toString(), QStringLiteral("Saved for later"));
    QTRY_COMPARE_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("checkLater")), laterBeforeKey + 1, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId").isValid()
                                 && sidebar->property("detailJobId").toLongLong() != keyedJobId,
                             kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("POST"), keyedPath), keyedSentBefore + 1,
                              kEndToEndWaitMs);

    // A refused star.
    click(QStringLiteral("sidebar-companyAll"));
    // Another company than the one opened before (a click on the selected row changes nothing).
    click(QStringLiteral("companies.row-1"));
    QVERIFY(control(QStringLiteral("company.detail.name")));
    const qint64 companyId = sidebar->property("selectedCompany").toMap().value(QStringLiteral("id")).toLongLong();
    const QString favoritePath = QStringLiteral("/api/roleseek/companies/%1/favorite").arg(companyId);
    m_backend.enqueue(QStringLiteral("POST"), favoritePath, FakeReply::json(500, QJsonObject{{"success", false}}));
    m_backend.enqueue(QStringLiteral("DELETE"), favoritePath, FakeReply::json(500, QJsonObject{{"success", false}}));
    click(QStringLiteral("company-detail-star"));
    expectInfoToast(QStringLiteral("favorites"));
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), favoritePath)
                 + m_backend.requestCount(QStringLiteral("DELETE"), favoritePath),
             1);
    m_backend.removeRoute(QStringLiteral("POST"), favoritePath);
    m_backend.removeRoute(QStringLiteral("DELETE"), favoritePath);
}

// Shift+F10 on the list's current row opens its menu with the keys on its first item; Down
// and Return file the job in Check Later: the count moves, the next job opens, and no toast
// comes.
void TestEndToEnd::aJobRowsMenuOpenedByTheKeysFilesTheJob()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    click(QStringLiteral("sidebar-newJobs"));
    const qint64 jobId = clickFirstRow(QStringLiteral("feed.job-row.")).toLongLong();
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId").toLongLong(), jobId, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("checkLater")) > 0, kEndToEndWaitMs);
    const int laterBefore = badgeCount(sidebar, QStringLiteral("checkLater"));
    const QString actionPath = QStringLiteral("/api/roleseek/jobs/%1/action").arg(jobId);
    const int sentBefore = m_backend.requestCount(QStringLiteral("POST"), actionPath);

    QTest::keyClick(m_window, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->activeFocusItem()
                                 && QString::fromLatin1(m_window->activeFocusItem()->metaObject()->className())
                                        .contains(QLatin1String("MenuItem")),
                             kEndToEndWaitMs);
    QObject *toasts = shell()->property("actionToast").value<QObject *>();
    const qint64 toastsBefore = toasts->property("serial").toLongLong();
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("checkLater")), laterBefore + 1, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId").toLongLong() != jobId, kEndToEndWaitMs);
    // The list's menu files a job without a toast, as the command palette does.
    QCOMPARE(toasts->property("serial").toLongLong(), toastsBefore);
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("POST"), actionPath), sentBefore + 1,
                              kEndToEndWaitMs);
}

// The command palette holds the keys and a reader as a sheet does: Tab goes round its own
// controls and never to the dimmed window behind, whose content and menus leave the
// reader's tree while it is open; closed, both come back.
void TestEndToEnd::theCommandPaletteHoldsTabAndTheReader()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    click(QStringLiteral("sidebar-newJobs"));
    QVERIFY(!clickFirstRow(QStringLiteral("feed.job-row.")).isEmpty());
    QList<AccessibleScope *> scopes = m_window->findChildren<AccessibleScope *>();
    for (AccessibleScope *scope : m_window->contentItem()->findChildren<AccessibleScope *>()) {
        if (!scopes.contains(scope))
            scopes.append(scope);
    }
    QCOMPARE(scopes.size(), 2); // the window's content and its menus
    const auto hiddenScopes = [&] {
        return int(std::count_if(scopes.begin(), scopes.end(), [](const AccessibleScope *scope) { return scope->isHidden(); }));
    };
    QCOMPARE(hiddenScopes(), 0);

    QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
    QQuickItem *field = control(QStringLiteral("mainwindow.command-palette-field"));
    QVERIFY(field);
    QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), kEndToEndWaitMs);
    QQuickItem *card = control(QStringLiteral("mainwindow.command-palette-card"));
    QVERIFY(card);
    QTRY_COMPARE_WITH_TIMEOUT(hiddenScopes(), 2, kEndToEndWaitMs);
    const auto keysInPalette = [&] {
        for (QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            if (item == card)
                return true;
        }
        return false;
    };
    for (const Qt::KeyboardModifier direction : {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier}) {
        QTest::keyClick(m_window, direction == Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, direction);
        QVERIFY2(keysInPalette(), m_window->activeFocusItem() ? m_window->activeFocusItem()->metaObject()->className() : "none");
    }
    // Ctrl+K closes it again, as it opened it; the window and its menus are read again.
    QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("mainwindow.command-palette")), kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(hiddenScopes(), 0, kEndToEndWaitMs);
}

// A job opened inside a company's screen is the co-pilot's and the voice assistant's job
// until the user goes back.
void TestEndToEnd::aJobOpenedInACompanyReachesTheCoPilot()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    QObject *mainShell = shell();
    QObject *coPilot = mainShell->property("coPilot").value<QObject *>();
    QVERIFY(coPilot);
    // The search narrows the list to the companies it names, and clearing it brings all back.
    int allCompanies = 0;
    QQuickItem *companyRows = searchCompanies(QByteArrayLiteral("Nimbus"), &allCompanies);
    QVERIFY(companyRows);
    QCOMPARE(control(QStringLiteral("companies.row-0"))->property("company").toMap().value("name").toString(),
             QStringLiteral("Nimbus Cloud"));
    click(QStringLiteral("clearSearch"), QStringLiteral("companies.search.field"));
    QTRY_COMPARE_WITH_TIMEOUT(companyRows->property("count").toInt(), allCompanies, kEndToEndWaitMs);
    click(QStringLiteral("companies.row-2"));
    QVERIFY(control(QStringLiteral("company.detail.name")));
    const qint64 jobId = clickFirstRow(QStringLiteral("company.detail.job.")).toLongLong();
    QVERIFY(jobId > 0);
    QTRY_COMPARE_WITH_TIMEOUT(coPilot->property("companyDetailJobId").toLongLong(), jobId, kEndToEndWaitMs);
    QCOMPARE(coPilot->property("contextJobId").toLongLong(), jobId);
    QCOMPARE(mainShell->property("activeVoiceJobId").toLongLong(), jobId);
    click(QStringLiteral("job-detail.back"));
    QTRY_VERIFY_WITH_TIMEOUT(!coPilot->property("companyDetailJobId").isValid(), kEndToEndWaitMs);
    QVERIFY(!mainShell->property("activeVoiceJobId").isValid());
}

// Companies by the keys alone: a click on a company, Tab to its star, then Down selects the
// next company and takes the keys with it, so Space stars neither; Tab reaches the selected
// company's star, and Space stars it alone (and again un-stars it, for the cases after).
void TestEndToEnd::companiesByKeyboardStarTheSelectedCompanyOnly()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    QVERIFY(sidebar);
    const auto selectedId = [sidebar] {
        return sidebar->property("selectedCompany").toMap().value(QStringLiteral("id")).toLongLong();
    };
    const auto starName = [this](qint64 id) {
        QQuickItem *star = control(QStringLiteral("company-row-star-%1").arg(id));
        return star ? star->property("name").toString() : QString();
    };
    const auto writes = [this](qint64 id) {
        const QString path = QStringLiteral("/api/roleseek/companies/%1/favorite").arg(id);
        return m_backend.requestCount(QStringLiteral("POST"), path) + m_backend.requestCount(QStringLiteral("DELETE"), path);
    };
    click(QStringLiteral("sidebar-companyAll"));
    click(QStringLiteral("companies.row-0"));
    QTRY_VERIFY_WITH_TIMEOUT(selectedId() > 0, kEndToEndWaitMs);
    const qint64 first = selectedId();
    press(Qt::Key_Tab);
    QCOMPARE(m_window->activeFocusItem()->objectName(), QStringLiteral("company-row-star-%1").arg(first));
    const QString firstStar = starName(first);
    const int firstWrites = writes(first);

    press(Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(selectedId() != first, kEndToEndWaitMs);
    const qint64 second = selectedId();
    QCOMPARE(m_window->activeFocusItem()->objectName(), QStringLiteral("companies.row-1"));
    const QString secondStar = starName(second);
    const int secondWrites = writes(second);
    press(Qt::Key_Space);
    QCOMPARE(starName(first), firstStar);
    QCOMPARE(starName(second), secondStar);
    QCOMPARE(writes(first), firstWrites);

    press(Qt::Key_Tab);
    QCOMPARE(m_window->activeFocusItem()->objectName(), QStringLiteral("company-row-star-%1").arg(second));
    for (const QString &shown : {secondStar == u"star" ? QStringLiteral("star.fill") : QStringLiteral("star"), secondStar}) {
        press(Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(starName(second), shown, kEndToEndWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!control(QStringLiteral("companies.row-1"))->property("favoriteUpdating").toBool(),
                                 kEndToEndWaitMs);
    }
    QCOMPARE(writes(second), secondWrites + 2);
    QCOMPARE(writes(first), firstWrites);
    QCOMPARE(starName(first), firstStar);
}

// A job opened inside a company's screen: the readiness sheet of a person there shows the
// profile section from its profile button, as it does from the main job detail. The
// company's screen goes with the section, handing its job back to the co-pilot, with no
// warning on the way (it once ran the section change again inside itself).
void TestEndToEnd::aCompanysJobOpensTheProfileFromItsReadinessSheet()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    QVERIFY(sidebar);
    QObject *coPilot = shell()->property("coPilot").value<QObject *>();
    QVERIFY(coPilot);
    int allCompanies = 0;
    QQuickItem *companyRows = searchCompanies(QByteArrayLiteral("Nimbus"), &allCompanies);
    QVERIFY(companyRows);
    click(QStringLiteral("companies.row-0"));
    const qint64 jobId = clickFirstRow(QStringLiteral("company.detail.job.")).toLongLong();
    QVERIFY(jobId > 0);
    QTRY_COMPARE_WITH_TIMEOUT(coPilot->property("companyDetailJobId").toLongLong(), jobId, kEndToEndWaitMs);

    // The people come last in the job's detail, under the description; once that is laid
    // out, its header's chip brings them into view.
    QTRY_VERIFY_WITH_TIMEOUT(!control(QStringLiteral("job.description.text"))->property("text").toString().isEmpty(),
                             kEndToEndWaitMs);
    click(QStringLiteral("job-detail.connections-chip"));
    QQuickItem *person = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (person = AppDriver::topmostShownItemWithPrefix(m_window, QStringLiteral("connections.person."))) != nullptr,
        kEndToEndWaitMs);
    const QString name = person->objectName();
    click(QStringLiteral("connections.row"), name);
    // The opened row grows below the window's edge: once the contact is prepared, scrolled
    // to, as a person would.
    const AppDriver driver(m_window);
    QVERIFY(driver.scrollIntoView(control(QStringLiteral("job-detail.content")), QStringLiteral("connections.write"),
                                   kEndToEndWaitMs));
    click(QStringLiteral("connections.write"), name);
    click(QStringLiteral("connections.open-profile"));
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("selectedSection").toString(), QStringLiteral("profile"), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("profile.applicationAgentProfile")), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!coPilot->property("companyDetailJobId").isValid(), kEndToEndWaitMs);

    // Back in the companies, with every company listed again, the list chooses its first
    // company afresh and shows it whole; Nimbus Cloud, chosen before, opens on a click.
    click(QStringLiteral("sidebar-companyAll"));
    click(QStringLiteral("clearSearch"), QStringLiteral("companies.search.field"));
    QTRY_COMPARE_WITH_TIMEOUT(companyRows->property("count").toInt(), allCompanies, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("selectedCompany").isValid(), kEndToEndWaitMs);
    QQuickItem *chosen = control(QStringLiteral("company.detail.name"));
    QVERIFY(chosen);
    QTRY_COMPARE_WITH_TIMEOUT(chosen->property("text").toString(),
                              sidebar->property("selectedCompany").toMap().value("name").toString(), kEndToEndWaitMs);
    QVERIFY(!chosen->property("truncated").toBool());
    QString nimbus;
    for (int row = 0; row < 12 && nimbus.isEmpty(); ++row) {
        const QString identifier = QStringLiteral("companies.row-%1").arg(row);
        QQuickItem *item = control(identifier);
        if (item && item->property("company").toMap().value("name").toString() == u"Nimbus Cloud")
            nimbus = identifier;
    }
    QVERIFY(!nimbus.isEmpty());
    click(nimbus);
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("selectedCompany").toMap().value("name").toString(),
                              QStringLiteral("Nimbus Cloud"), kEndToEndWaitMs);
    // A new company screen for the company chosen.
    QTRY_VERIFY_WITH_TIMEOUT([this] {
        QQuickItem *shown = AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("company.detail.name"));
        return shown && shown->property("text").toString() == u"Nimbus Cloud";
    }(), kEndToEndWaitMs);
}

QQuickItem *TestEndToEnd::searchCompanies(const QByteArray &typed, int *allCompanies)
{
    click(QStringLiteral("sidebar-companyAll"));
    QQuickItem *rows = control(QStringLiteral("companies.rows"));
    if (!rows)
        return nullptr;
    if (!QTest::qWaitFor([rows] { return rows->property("count").toInt() > 1; }, kEndToEndWaitMs))
        return nullptr;
    *allCompanies = rows->property("count").toInt();
    click(QStringLiteral("searchInput"), QStringLiteral("companies.search.field"));
    for (const char character : typed)
        QTest::keyClick(m_window, character);
    return QTest::qWaitFor([rows] { return rows->property("count").toInt() == 1; }, kEndToEndWaitMs) ? rows : nullptr;
}

void TestEndToEnd::press(Qt::Key key)
{
    QTest::keyClick(m_window, key);
    QTest::qWait(50);
}

QString TestEndToEnd::focusedName() const
{
    return m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName() : QString();
}

// What was queued for the event loop has run (a flow arranges its children a turn after
// they change, moving what lies below it) and no polish is due (a grid makes its delegates,
// a layout places its items, on the next one).
void TestEndToEnd::waitUntilLaidOut()
{
    QTRY_VERIFY_WITH_TIMEOUT((QCoreApplication::sendPostedEvents(), !QQuickTest::qIsPolishScheduled(m_window)),
                             kEndToEndWaitMs);
}

void TestEndToEnd::showSidebar(bool shown)
{
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 if (isShown(QStringLiteral("mainwindow.sidebar")) != shown)
                                     click(QStringLiteral("mainwindow.toggle-sidebar"));
                                 return isShown(QStringLiteral("mainwindow.sidebar")) == shown;
                             }()),
                             kEndToEndWaitMs);
}

void TestEndToEnd::runFromPalette(const QByteArray &typed)
{
    QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
    QQuickItem *field = control(QStringLiteral("mainwindow.command-palette-field"));
    QVERIFY(field);
    QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), kEndToEndWaitMs);
    for (const char character : typed)
        QTest::keyClick(m_window, character);
    QCOMPARE(field->property("text").toString(), QString::fromLatin1(typed));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("mainwindow.command-palette")), kEndToEndWaitMs);
}

void TestEndToEnd::expectStepCounter(const QString &expected)
{
    QQuickItem *counter = control(QStringLiteral("onboarding.container.stepCounter"));
    QVERIFY(counter);
    QTRY_COMPARE_WITH_TIMEOUT(counter->property("text").toString(), expected, kEndToEndWaitMs);
}

void TestEndToEnd::restartOn(const QString &route)
{
    m_window = nullptr;
    m_engine.reset();
    loadMainWindow();
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), route, kEndToEndWaitMs);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestEndToEnd::signInByEmail(const QString &email)
{
    if (rootRoute() != u"signedOut") {
        AuthService::shared().signOut(false);
        QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("signedOut"), kEndToEndWaitMs);
        // The main shell fades out above the sign-in screen before the fields take clicks.
        QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("mainwindow")), kEndToEndWaitMs);
    }
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    typeInto(QStringLiteral("auth.developer-email"), email);
    typeInto(QStringLiteral("auth.developer-password"), SampleSignIn::samplePassword());
    click(QStringLiteral("auth.developer-sign-in"));
}

void TestEndToEnd::signInAsNewAccount(NewAccount::Gates gates)
{
    NewAccount::configure(gates);
    signInByEmail(NewAccount::email());
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("onboarding"), kEndToEndWaitMs);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// A new account goes through the form flow with the keyboard alone; quitting midway and
// starting again brings back the step and the answers; finishing reaches the completion
// bridge, which lasts through a restart until "Start browsing" opens the main shell.
void TestEndToEnd::aNewAccountIsOnboardedByKeyboardAlone()
{
    signInAsNewAccount({/*voiceOnboarding*/ false, /*experienceFilter*/ false});
    if (QTest::currentTestFailed())
        return;

    // Roles: the first card has the focus; Space picks it, Return continues.
    expectStepCounter(QStringLiteral("Step 1 of 8"));
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("onboarding.roles.product"))->hasActiveFocus(), kEndToEndWaitMs);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    press(Qt::Key_Space); // engineering
    continueByKeys();
    // Role type (full-time from the saved preferences), location: as shown.
    expectStepCounter(QStringLiteral("Step 2 of 8"));
    continueByKeys();
    expectStepCounter(QStringLiteral("Step 3 of 8"));
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("onboarding.location.us"))->hasActiveFocus(), kEndToEndWaitMs);
    press(Qt::Key_Tab);
    press(Qt::Key_Space); // Non-US
    continueByKeys();
    expectStepCounter(QStringLiteral("Step 4 of 8"));

    // Quit and start again: the draft brings back the step and the answers.
    restartOn(QStringLiteral("onboarding"));
    expectStepCounter(QStringLiteral("Step 4 of 8"));

    // Sponsorship: Space turns it on; then the hosted steps' own buttons, by Return.
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("onboarding.workAuthorization.toggle"))->hasActiveFocus(),
                             kEndToEndWaitMs);
    press(Qt::Key_Space);
    continueByKeys();
    finishFormFromFavourites();

    // The completion names its onboarding session and carries the answers.
    QTRY_VERIFY_WITH_TIMEOUT(rootRoute() != u"onboarding", kEndToEndWaitMs);
    QVERIFY(NewAccount::isOnboarded());
    const auto saves = m_backend.requests(QStringLiteral("PUT"), QStringLiteral("/api/roleseek/preferences"));
    QVERIFY(!saves.isEmpty());
    const QJsonObject body = saves.constLast().jsonObject();
    QStringList roles = body.value("wantedJobFunctions").toVariant().toStringList();
    roles.sort();
    QCOMPARE(roles, (QStringList{"engineering", "product"}));
    QCOMPARE(body.value("locationFilter").toString(), QStringLiteral("non_us"));
    QCOMPARE(body.value("needsSponsorship").toBool(), true);

    // Onboarding ends on the completion bridge, previewing a job the hunt preview found,
    // with the keyboard on "Start browsing".
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("completionBridge"), kEndToEndWaitMs);
    QQuickItem *previewTitle = control(QStringLiteral("onboarding.bridge.jobTitle"));
    QVERIFY(previewTitle);
    QVERIFY(!previewTitle->property("text").toString().isEmpty());
    QQuickItem *startBrowsing = control(QStringLiteral("onboarding.bridge.startBrowsing"));
    QVERIFY(startBrowsing);
    QTRY_VERIFY_WITH_TIMEOUT(startBrowsing->hasActiveFocus(), kEndToEndWaitMs);
    // The alerts were chosen: set up, for the account's other devices.
    expectBridgeAlerts(QStringLiteral("New matches, on your other devices"), true);

    // A restart keeps the bridge until a way on is chosen; Return browses into the main shell,
    // and a later start goes straight there. (The restart waits for the completion to be
    // settled with the server: while it is still owed, the launch's account read marks the
    // bridge pending again.)
    QTRY_VERIFY_WITH_TIMEOUT(!AppState::shared().hasPendingServerCompletion(), kEndToEndWaitMs);
    restartOn(QStringLiteral("completionBridge"));
    startBrowsing = control(QStringLiteral("onboarding.bridge.startBrowsing"));
    QVERIFY(startBrowsing);
    QTRY_VERIFY_WITH_TIMEOUT(startBrowsing->hasActiveFocus(), kEndToEndWaitMs);
    expectBridgeAlerts(QStringLiteral("New matches, on your other devices"), true);
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("mainShell"), kEndToEndWaitMs);
    // The keys came along: on the sidebar's selected section, not left on the bridge.
    QTRY_COMPARE_WITH_TIMEOUT(focusedName(), QStringLiteral("sidebar-newJobs"), kEndToEndWaitMs);
    // Browsing was chosen over the tour: the main shell does not offer it at once.
    QObject *mainShell = shell();
    QVERIFY(mainShell);
    QCOMPARE(mainShell->property("featureTutorialSheet").toString(), QString());
    restartOn(QStringLiteral("mainShell"));
}

void TestEndToEnd::finishFormFromFavourites(bool skipAlerts)
{
    // Each later step's forward button takes the focus once its content is in; on the alerts
    // step Tab brings it from the first delivery option, where the keys start.
    static const QStringList forwardNames{QStringLiteral("onboarding.favorite-companies.continue"),
                                          QStringLiteral("onboarding.hunt-preview.continue"),
                                          QStringLiteral("onboarding.notification.enable"),
                                          QStringLiteral("onboarding.resume.continue")};
    for (int step = 5; step <= 8; ++step) {
        expectStepCounter(QStringLiteral("Step %1 of 8").arg(step));
        if (step == 5)
            tabToTheFavouritesContinue();
        if (step == 7)
            tabToTheAlertsEnable();
        QQuickItem *forward = control(forwardNames.at(step - 5));
        QVERIFY(forward);
        QTRY_VERIFY_WITH_TIMEOUT(forward->hasActiveFocus(), kEndToEndWaitMs);
        // The preview is left once it has loaded: leaving it sooner cancels the load, and
        // the bridge then has no job of it to show.
        if (step == 6)
            QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("hunt-preview.loading")), kEndToEndWaitMs);
        if (step == 7) {
            expectTheAlertsStepSaysWhereAlertsGo();
            if (skipAlerts) {
                press(Qt::Key_Tab);
                QQuickItem *skip = control(QStringLiteral("onboarding.notification.skip"));
                QVERIFY(skip);
                QTRY_VERIFY_WITH_TIMEOUT(skip->hasActiveFocus(), kEndToEndWaitMs);
                press(Qt::Key_Space);
                continue;
            }
        }
        press(Qt::Key_Return);
    }
}

namespace {

// Whether the whole item shows through every clipping item above it and the window.
bool wholeInView(QQuickItem *item)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip() && !above->mapRectToScene(QRectF(0, 0, above->width(), above->height())).adjusted(-1, -1, 1, 1).contains(box))
            return false;
    }
    return QRectF(QPointF(0, 0), item->window()->size()).adjusted(-1, -1, 1, 1).contains(box);
}

} // namespace

void TestEndToEnd::continueByKeys()
{
    QQuickItem *forward = control(QStringLiteral("onboarding.container.continue"));
    QVERIFY(forward);
    QTRY_VERIFY_WITH_TIMEOUT(forward->isEnabled(), kEndToEndWaitMs);
    for (int presses = 0; presses < 20 && !forward->hasActiveFocus(); ++presses)
        press(Qt::Key_Tab);
    QVERIFY(forward->hasActiveFocus());
    press(Qt::Key_Return);
}

void TestEndToEnd::tabToTheFavouritesContinue()
{
    QQuickItem *search = control(QStringLiteral("onboarding.company-search"));
    QVERIFY(search);
    QTRY_VERIFY_WITH_TIMEOUT(search->hasActiveFocus(), kEndToEndWaitMs);
    QVERIFY(wholeInView(search));
    // The suggestions are in and laid out: their cards are stops on the way (until the grid
    // has made them, Tab has no card to stop at).
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("onboarding.companies.grid"))
                                 || isShown(QStringLiteral("onboarding.companies.empty")),
                             kEndToEndWaitMs);
    waitUntilLaidOut();
    QQuickItem *forward = control(QStringLiteral("onboarding.favorite-companies.continue"));
    QVERIFY(forward);
    for (int presses = 0; presses < 80 && !forward->hasActiveFocus(); ++presses) {
        press(Qt::Key_Tab);
        QQuickItem *at = m_window->activeFocusItem();
        QVERIFY(at);
        QVERIFY2(wholeInView(at), qPrintable(at->objectName() + QStringLiteral(" is in view")));
    }
    QVERIFY(forward->hasActiveFocus());
}

void TestEndToEnd::expectBridgeAlerts(const QString &detail, bool checked)
{
    QQuickItem *row = control(QStringLiteral("onboarding.bridge.alerts"));
    QVERIFY(row);
    QQuickItem *line = row->findChild<QQuickItem *>(QStringLiteral("detail"));
    QVERIFY(line);
    QCOMPARE(line->property("text").toString(), detail);
    QQuickItem *check = row->findChild<QQuickItem *>(QStringLiteral("check"));
    QVERIFY(check);
    QCOMPARE(check->isVisible(), checked);
}

// The alerts step starts on its first delivery option; its primary button, enabled once the
// favourites are checked, is reached by Tab, each stop in view.
void TestEndToEnd::tabToTheAlertsEnable()
{
    QQuickItem *first = control(QStringLiteral("onboarding.notification.cadence.realtime"));
    QVERIFY(first);
    QTRY_VERIFY_WITH_TIMEOUT(first->hasActiveFocus(), kEndToEndWaitMs);
    QQuickItem *enable = control(QStringLiteral("onboarding.notification.enable"));
    QVERIFY(enable);
    QTRY_VERIFY_WITH_TIMEOUT(enable->isEnabled(), kEndToEndWaitMs);
    waitUntilLaidOut();
    for (int presses = 0; presses < 20 && !enable->hasActiveFocus(); ++presses) {
        press(Qt::Key_Tab);
        QQuickItem *at = m_window->activeFocusItem();
        QVERIFY(at);
        QVERIFY2(wholeInView(at), qPrintable(at->objectName() + QStringLiteral(" is in view")));
    }
    QVERIFY(enable->hasActiveFocus());
}

void TestEndToEnd::expectTheAlertsStepSaysWhereAlertsGo()
{
    QQuickItem *step = control(QStringLiteral("onboarding.notification.step"));
    QVERIFY(step);
    QQuickItem *subtitle = step->findChild<QQuickItem *>(QStringLiteral("subtitle"));
    QVERIFY(subtitle);
    QVERIFY2(subtitle->property("text").toString().contains(u"This computer shows no job alerts: new matches wait in New Jobs."),
             qPrintable(subtitle->property("text").toString()));
    QCOMPARE(control(QStringLiteral("onboarding.notification.enable"))->property("text").toString(),
             QStringLiteral("Send instant alerts to my devices"));
}

// The first-run tour by the keyboard alone: Return moves on, the practice is done with A, S
// and D, and Start browsing leaves the tour for the main shell. The Help menu then replays
// the tour in its own window, from its first step, and Close tour closes it.
void TestEndToEnd::aNewAccountTakesTheTourByKeyboardAndReplaysIt()
{
    // The new account onboarded again, its alerts skipped, this time taking the tour from the
    // completion bridge, which says the alerts are not set up.
    onboardNewAccountToTheBridge(/*skipAlerts*/ true);
    if (QTest::currentTestFailed())
        return;
    expectBridgeAlerts(QStringLiteral("Not set up: new matches wait in New Jobs"), false);
    click(QStringLiteral("onboarding.bridge.tour"));
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("tutorial"), kEndToEndWaitMs);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QQuickItem *next = control(QStringLiteral("feature-tutorial-continue"));
    QVERIFY(next);
    QTRY_VERIFY_WITH_TIMEOUT(next->hasActiveFocus(), kEndToEndWaitMs);
    QQuickItem *progress = control(QStringLiteral("feature-tutorial-progress-text"));
    QCOMPARE(progress->property("text").toString(), QStringLiteral("Step 1 of 8"));
    for (int step = 2; step <= 4; ++step) {
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(progress->property("text").toString(), QStringLiteral("Step %1 of 8").arg(step),
                                  kEndToEndWaitMs);
    }

    // The practice takes the keys; Continue waits for it, then has the focus again.
    QVERIFY(!next->isEnabled());
    QQuickItem *practiceView = control(QStringLiteral("tutorial-triage-practice"));
    QVERIFY(practiceView);
    QObject *practice = practiceView->property("sandbox").value<QObject *>();
    for (const char key : {'a', 's', 'd'}) {
        QTRY_COMPARE_WITH_TIMEOUT(practice->property("expectedKey").toString(), QString(QChar(key)), kEndToEndWaitMs);
        press(Qt::Key(Qt::Key_A + (key - 'a')));
    }
    QTRY_VERIFY_WITH_TIMEOUT(next->isEnabled() && next->hasActiveFocus(), kEndToEndWaitMs);
    for (int step = 5; step <= 8; ++step) {
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(progress->property("text").toString(), QStringLiteral("Step %1 of 8").arg(step),
                                  kEndToEndWaitMs);
    }
    QCOMPARE(next->property("text").toString(), QStringLiteral("Start browsing"));
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("mainShell"), kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(focusedName(), QStringLiteral("sidebar-newJobs"), kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("mainwindow")));
    QVERIFY(AppState::shared().featureTutorialCompleted());
    // Finished at the current version: no invitation to take it again.
    QVERIFY(!isShown(QStringLiteral("feature-tutorial-invitation")));

    // Help, then Replay Pellora Tour.
    auto *menuBar = m_window->property("menuBar").value<QQuickItem *>();
    QVERIFY(menuBar);
    QQuickItem *help = nullptr;
    for (QQuickItem *item : AppDriver::shownItemsWithPrefix(menuBar, QString())) {
        if (item->property("text").toString() == u"&Help")
            help = item;
    }
    QVERIFY(help);
    const QPointF helpCentre = help->mapToScene(QPointF(help->width() / 2, help->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, helpCentre.toPoint());
    click(QStringLiteral("replayTour"));

    auto *tourWindow = m_window->property("featureTourWindow").value<QQuickWindow *>();
    QVERIFY(tourWindow);
    QVERIFY(QTest::qWaitForWindowExposed(tourWindow));
    QCOMPARE(tourWindow->objectName(), QStringLiteral("pellora.feature-tutorial-window"));
    QCOMPARE(tourWindow->title(), QStringLiteral("Pellora Tour"));
    const AppDriver tour(tourWindow);
    QQuickItem *replayProgress = tour.control(QStringLiteral("feature-tutorial-progress-text"));
    QVERIFY(replayProgress);
    QCOMPARE(replayProgress->property("text").toString(), QStringLiteral("Step 1 of 8"));
    QQuickItem *close = tour.control(QStringLiteral("feature-tutorial-skip"));
    QVERIFY(close);
    QCOMPARE(close->property("text").toString(), QStringLiteral("Close tour"));
    QVERIFY(tour.clickItem(close));
    QTRY_VERIFY_WITH_TIMEOUT(!tourWindow->isVisible(), kEndToEndWaitMs);
    // A replay leaves the tour's state as it was.
    QVERIFY(AppState::shared().featureTutorialCompleted());
    QCOMPARE(rootRoute(), QStringLiteral("mainShell"));
}

// A new account offered voice onboarding lands on the voice step; choosing the form there
// starts no call and opens the tap-through wizard at its first question.
void TestEndToEnd::aNewAccountOfferedVoiceChoosesTheForm()
{
    signInAsNewAccount({/*voiceOnboarding*/ true, /*experienceFilter*/ false});
    if (QTest::currentTestFailed())
        return;

    // The voice step's introduction, both of its choices armed after a moment.
    QVERIFY(control(QStringLiteral("voice.v3.start-call")));
    QVERIFY(!isShown(QStringLiteral("onboarding.roles.product")));
    const qsizetype mintsBefore =
        m_backend.requests(QStringLiteral("POST"), VoiceEndpoints::realtimeTokenEndpoint()).size();
    click(QStringLiteral("voice.v3.use-form"));

    // The form's first question, with the voice step gone and no call begun.
    QVERIFY(control(QStringLiteral("onboarding.roles.product")));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("voice.v3.start-call")), kEndToEndWaitMs);
    QQuickItem *counter = control(QStringLiteral("onboarding.container.stepCounter"));
    QVERIFY(counter);
    QTRY_VERIFY_WITH_TIMEOUT(counter->property("text").toString().startsWith(u"Step 1 of "), kEndToEndWaitMs);
    QCOMPARE(rootRoute(), QStringLiteral("onboarding"));
    QCOMPARE(m_backend.requests(QStringLiteral("POST"), VoiceEndpoints::realtimeTokenEndpoint()).size(),
             mintsBefore);
    QVERIFY(!NewAccount::isOnboarded());
}

// A voice onboarding whose summary fails is finished with the call's own answers, once:
// the wizard moves on to the hunt preview, and the voice screen going away then saves
// nothing again.
void TestEndToEnd::aVoiceOnboardingWithoutASummaryCompletesOnce()
{
    // Kept for the process: the voice screen's call may outlive this function.
    static ScriptedVoiceTransport transport;
    VoiceTransports::setStandardForProcess(&transport);
    const QString callPath = QStringLiteral("/sample-realtime/calls");
    const QString summaryPath = QStringLiteral("/api/roleseek/voice-onboarding/summary");
    const auto restore = qScopeGuard([this, callPath, summaryPath] {
        SilentVoiceTransport::install();
        m_backend.removeRoute(QStringLiteral("POST"), callPath);
        m_backend.removeRoute(QStringLiteral("POST"), summaryPath);
    });
    m_backend.on(QStringLiteral("POST"), callPath, FakeReply::raw(201, "v=0\r\n", "application/sdp"));
    m_backend.enqueue(QStringLiteral("POST"), summaryPath,
                      FakeReply::json(500, QJsonObject{{"success", false}, {"error", "The summary is unavailable"}}));
    signInAsNewAccount({/*voiceOnboarding*/ true, /*experienceFilter*/ false});
    if (QTest::currentTestFailed())
        return;
    const auto voiceSaves = [this](bool completedOnly) {
        int count = 0;
        for (const RecordedRequest &save :
             m_backend.requests(QStringLiteral("PUT"), QStringLiteral("/api/roleseek/preferences"))) {
            const QJsonObject body = save.jsonObject();
            if (body.contains(u"voicePrefsNormalized") || body.contains(u"voiceOnboardingCompleted"))
                count += !completedOnly || body.value(u"voiceOnboardingCompleted").toBool();
        }
        return count;
    };
    const int savesBefore = voiceSaves(false);

    click(QStringLiteral("voice.v3.start-call"));
    // Live once the answer is applied; then the events channel opens and the user speaks.
    QVERIFY(control(QStringLiteral("voice.v3.end-call")));
    QVERIFY(transport.peer);
    transport.peer->openEvents();
    transport.peer->receive({{"type", "conversation.item.input_audio_transcription.completed"},
                             {"transcript", "I want product roles in New York."}});
    click(QStringLiteral("voice.v3.end-call"));

    // No summary: the step is done and the wizard shows the hunt preview.
    QVERIFY(control(QStringLiteral("onboarding.hunt-preview.continue")));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("voice.v3.end-call")), kEndToEndWaitMs);
    QVERIFY(!isShown(QStringLiteral("voice.v3.failure")));
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), summaryPath), 1);
    // Once the preview's jobs are in, the voice screen is long gone.
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("hunt-preview.loading")), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("voice.v3.call-orb")), kEndToEndWaitMs);
    QCOMPARE(voiceSaves(true), 1);
    QVERIFY(voiceSaves(false) - savesBefore >= 1);
}

void TestEndToEnd::walkFormToFavourites()
{
    QQuickItem *counter = control(QStringLiteral("onboarding.container.stepCounter"));
    QVERIFY(counter);
    const auto shownStep = [counter] {
        static const QRegularExpression number(QStringLiteral("^Step (\\d+) of 8$"));
        return number.match(counter->property("text").toString()).captured(1).toInt();
    };
    QTRY_VERIFY_WITH_TIMEOUT(shownStep() > 0, kEndToEndWaitMs);
    // An earlier walk may have left a draft that brings the wizard back past this step.
    while (shownStep() > 5) {
        const int step = shownStep();
        click(QStringLiteral("onboarding.container.back"));
        QTRY_COMPARE_WITH_TIMEOUT(shownStep(), step - 1, kEndToEndWaitMs);
    }
    if (shownStep() == 1) {
        QQuickItem *product = control(QStringLiteral("onboarding.roles.product"));
        QVERIFY(product);
        QTRY_VERIFY_WITH_TIMEOUT(product->hasActiveFocus(), kEndToEndWaitMs);
        press(Qt::Key_Space);
        continueByKeys();
    }
    while (shownStep() < 5) {
        const int step = shownStep();
        continueByKeys();
        QTRY_COMPARE_WITH_TIMEOUT(shownStep(), step + 1, kEndToEndWaitMs);
    }
}

void TestEndToEnd::walkFavouritesToTheResumeStep()
{
    static const QStringList forwardNames{QStringLiteral("onboarding.favorite-companies.continue"),
                                          QStringLiteral("onboarding.hunt-preview.continue"),
                                          QStringLiteral("onboarding.notification.enable")};
    for (int step = 5; step <= 7; ++step) {
        expectStepCounter(QStringLiteral("Step %1 of 8").arg(step));
        if (step == 5)
            tabToTheFavouritesContinue();
        if (step == 7)
            tabToTheAlertsEnable();
        QQuickItem *forward = control(forwardNames.at(step - 5));
        QVERIFY(forward);
        QTRY_VERIFY_WITH_TIMEOUT(forward->hasActiveFocus(), kEndToEndWaitMs);
        press(Qt::Key_Return);
    }
    expectStepCounter(QStringLiteral("Step 8 of 8"));
}

void TestEndToEnd::shootResumeStep(const QString &name)
{
    const QDir shots(QDir::temp().filePath(QStringLiteral("pellora-profile-shots")));
    QDir().mkpath(shots.path());
    m_window->grabWindow().save(shots.filePath(name + QStringLiteral(".png")));
}

namespace {

// Whether the item's centre shows through every clipping item above it: a card scrolled
// under the wizard's footer is in the window but takes no click.
bool insideItsClips(QQuickItem *item)
{
    const QPointF centre(item->width() / 2, item->height() / 2);
    for (QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip() && !above->contains(item->mapToItem(above, centre)))
            return false;
    }
    return true;
}

} // namespace

QList<qint64> TestEndToEnd::unpickedCompanyCards(int count)
{
    const QString prefix = QStringLiteral("onboarding.company-card.");
    QList<qint64> ids;
    const auto collect = [&] {
        ids.clear();
        QQuickItem *grid = AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("onboarding.companies.grid"));
        if (!grid)
            return false;
        for (QQuickItem *card : AppDriver::shownItemsWithPrefix(grid, prefix)) {
            const bool favourite = card->property("company").value<QJSValue>().property("isFavorite").toBool();
            if (card->property("isSelected").toBool() || favourite || !insideItsClips(card))
                continue;
            ids.append(card->objectName().mid(prefix.size()).toLongLong());
            if (ids.size() == count)
                return true;
        }
        return false;
    };
    (void)QTest::qWaitFor(collect, kEndToEndWaitMs);
    return ids;
}

void TestEndToEnd::clickACardTheFoldCuts()
{
    m_window->resize(1200, 800);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(1200, 800), kEndToEndWaitMs);
    QQuickItem *stack = control(QStringLiteral("onboarding.container.content"));
    QVERIFY(stack);
    QPointer<QQuickItem> page = stack->property("currentItem").value<QQuickItem *>();
    QVERIFY(page);
    // At rest: the page has slid in, and the step has read the account's favourites (a new
    // account has none: its first pick puts the row of picks above the cards).
    QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), kEndToEndWaitMs);
    const auto favouritesRead = [&] {
        QQuickItem *at = AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("onboarding.companies.grid"));
        for (; at; at = at->parentItem()) {
            if (auto *step = at->property("step").value<QObject *>())
                return !step->property("isLoading").toBool();
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(favouritesRead(), kEndToEndWaitMs);
    waitUntilLaidOut();
    const QString prefix = QStringLiteral("onboarding.company-card.");
    // The first card, neither picked nor a favourite, whose middle lies below the page's
    // foot with the page at its top.
    QString id;
    const auto find = [&] {
        QQuickItem *grid = AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("onboarding.companies.grid"));
        if (!grid || !page)
            return false;
        page->setProperty("contentY", 0);
        for (QQuickItem *candidate : AppDriver::shownItemsWithPrefix(grid, prefix)) {
            const bool favourite = candidate->property("company").value<QJSValue>().property("isFavorite").toBool();
            if (candidate->property("isSelected").toBool() || favourite)
                continue;
            if (candidate->mapToItem(page, QPointF(0, candidate->height() / 2)).y() > page->height() + 4) {
                id = candidate->objectName().mid(prefix.size());
                return true;
            }
        }
        return false;
    };
    QVERIFY(QTest::qWaitFor(find, kEndToEndWaitMs));
    const QString favoritePath = QStringLiteral("/api/roleseek/companies/%1/favorite").arg(id);
    const auto writes = [&] { return m_backend.requestCount(QStringLiteral("POST"), favoritePath); };
    // The page scrolled so that its foot cuts the card in half.
    QQuickItem *card = control(prefix + id);
    QVERIFY(card);
    const qreal top = card->mapToItem(page->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
    page->setProperty("contentY", top + card->height() / 2 - page->height());
    const qreal resting = page->property("contentY").toReal();
    QVERIFY(resting > 0);
    QVERIFY(resting <= page->property("contentHeight").toReal() - page->height());
    const int before = writes();
    const auto onScreen = [&] { return control(prefix + id)->mapToScene(QPointF(0, 0)).y(); };
    const qreal where = onScreen();
    // A card made again as the suggestions settle can lose a press meant for the one it
    // replaced: pressed again only while nothing was sent for it.
    for (int attempt = 0; attempt < 3 && writes() == before; ++attempt) {
        card = control(prefix + id);
        QVERIFY(card);
        const QPoint point = card->mapToScene(QPointF(card->width() / 2, card->height() / 4)).toPoint();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, point);
        (void)QTest::qWaitFor([&] { return writes() > before; }, kEndToEndWaitMs / 4);
    }
    QVERIFY(writes() > before);
    QTRY_VERIFY_WITH_TIMEOUT(!control(prefix + id)->property("isUpdating").toBool(), kEndToEndWaitMs);
    QVERIFY(control(prefix + id)->property("isSelected").toBool());
    // Where the user looks: the card is where it was, under the pointer. The page moved at
    // most as far as the chip added above pushed the cards down, never to the card.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(onScreen() - where) < 1, kEndToEndWaitMs);
    QVERIFY(qAbs(page->property("contentY").toReal() - resting) < card->height());
}

// The favourites step with one write refused while another is still on its way: the
// refusal is said, the reload it starts leaves the other pick alone, and once that write
// lands the company shows as picked and the step goes on.
void TestEndToEnd::aRefusedFavouriteLeavesTheOtherPicksAlone()
{
    signInAsNewAccount({/*voiceOnboarding*/ false, /*experienceFilter*/ false});
    if (QTest::currentTestFailed())
        return;
    walkFormToFavourites();
    if (QTest::currentTestFailed())
        return;
    const QSize size = m_window->size();
    const auto restoreSize = qScopeGuard([this, size] { m_window->resize(size); });
    clickACardTheFoldCuts();
    if (QTest::currentTestFailed())
        return;
    // Tall enough to show two cards beside those the sample account already favours.
    m_window->resize(size.width(), std::max(size.height(), 1100));
    const QList<qint64> ids = unpickedCompanyCards(2);
    QCOMPARE(ids.size(), 2);
    const qint64 refused = ids.at(0);
    const qint64 slow = ids.at(1);
    const auto favoritePath = [](qint64 id) { return QStringLiteral("/api/roleseek/companies/%1/favorite").arg(id); };
    const QString favoritesPath = QStringLiteral("/api/roleseek/companies/favorites");
    const QString gate = QStringLiteral("slow-favourite");
    const auto restore = qScopeGuard([this, favoritePath, refused, slow, gate] {
        m_backend.releaseGate(gate);
        m_backend.removeRoute(QStringLiteral("POST"), favoritePath(refused));
        m_backend.removeRoute(QStringLiteral("POST"), favoritePath(slow));
    });
    m_backend.enqueue(QStringLiteral("POST"), favoritePath(slow),
                      FakeReply::json(200, QJsonObject{{"success", true}, {"is_favorite", true}}).heldUntil(gate));
    m_backend.enqueue(QStringLiteral("POST"), favoritePath(refused),
                      FakeReply::json(500, QJsonObject{{"success", false}}));

    // A card made again as the suggestions settle can lose a press meant for the one it
    // replaced: pressed again only while it shows unpicked and nothing was sent for it.
    // The backend's records span the whole run, and an earlier test may have written the
    // same company: only a write sent after this first press counts.
    const auto pick = [&](qint64 id) {
        const QString card = QStringLiteral("onboarding.company-card.%1").arg(id);
        const int writesBefore = m_backend.requestCount(QStringLiteral("POST"), favoritePath(id));
        const auto sent = [&] { return m_backend.requestCount(QStringLiteral("POST"), favoritePath(id)) > writesBefore; };
        for (int attempt = 0; attempt < 3; ++attempt) {
            click(card);
            if (QTest::qWaitFor(sent, kEndToEndWaitMs / 4))
                return true;
            QQuickItem *item = control(card);
            if (!item || item->property("isSelected").toBool() || item->property("isUpdating").toBool())
                return false;
        }
        return false;
    };
    QVERIFY(pick(slow));
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.heldReplyCount(gate), 1, kEndToEndWaitMs);
    const int reloadsBefore = m_backend.requestCount(QStringLiteral("GET"), favoritesPath);
    QVERIFY(pick(refused));

    // The refusal is said on the step, and its reload has come back.
    QQuickItem *error = control(QStringLiteral("onboarding.companies.error"));
    QVERIFY(error);
    QTRY_VERIFY2_WITH_TIMEOUT(error->property("text").toString().startsWith(u"Could not confirm"),
                              qPrintable(error->property("text").toString()), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("GET"), favoritesPath) > reloadsBefore,
                             kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("onboarding.companies.grid")), kEndToEndWaitMs);
    // The company still on its way stays picked through that reload.
    QVERIFY(isShown(QStringLiteral("selected-company.%1").arg(slow)));

    m_backend.releaseGate(gate);
    QQuickItem *slowCard = control(QStringLiteral("onboarding.company-card.%1").arg(slow));
    QVERIFY(slowCard);
    QTRY_VERIFY_WITH_TIMEOUT(!slowCard->property("isUpdating").toBool(), kEndToEndWaitMs);
    QVERIFY(slowCard->property("isSelected").toBool());
    QVERIFY(isShown(QStringLiteral("selected-company.%1").arg(slow)));

    click(QStringLiteral("onboarding.favorite-companies.continue"));
    expectStepCounter(QStringLiteral("Step 6 of 8"));
}

// The resume library: the default resume previewed, its analysis with its cards, an
// upload that starts the sidebar's scoring card, and the upload zone once the library is
// empty. Pictures of each land in the temporary folder ("pellora-resume-shots").
void TestEndToEnd::resumeLibraryPreviewAnalysisAndUpload()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    const QString shots = QDir::temp().filePath(QStringLiteral("pellora-resume-shots"));
    QDir().mkpath(shots);
    const auto shoot = [&](const QString &name) {
        QTest::qWait(400); // the pages and rings settle
        m_window->grabWindow().save(QDir(shots).filePath(name + QStringLiteral(".png")));
    };

    click(QStringLiteral("sidebar-profile"));
    QVERIFY(control(QStringLiteral("resume.pane")));
    QVERIFY(control(QStringLiteral("resume.row.7301")));
    QVERIFY(control(QStringLiteral("resume.default-badge")));
    QQuickItem *pages = control(QStringLiteral("resume.preview.pages"));
    QVERIFY(pages);
    QTRY_VERIFY_WITH_TIMEOUT(pages->property("count").toInt() > 0, kEndToEndWaitMs);
    shoot(QStringLiteral("library-with-preview"));

    click(QStringLiteral("resume.analysis"));
    QVERIFY(control(QStringLiteral("resume.insights.parsed-by")));
    QVERIFY(control(QStringLiteral("resume.insights.overview")));
    QVERIFY(control(QStringLiteral("resume.insights.extraction")));
    QVERIFY(control(QStringLiteral("resume.insights.skill-gaps")));
    QVERIFY(control(QStringLiteral("resume.insights.top-jobs")));
    QCOMPARE(m_backend.requestCount(QStringLiteral("GET"), QStringLiteral("/api/roleseek/resume/insights")), 1);
    shoot(QStringLiteral("insights"));
    QQuickItem *content = control(QStringLiteral("resume.insights.content"));
    content->setProperty("contentY", content->property("contentHeight").toReal() - content->height());
    shoot(QStringLiteral("insights-lower-cards"));
    click(QStringLiteral("resume.insights-done"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("resume.insights")), kEndToEndWaitMs);

    // The system file dialog is not ours to drive: the picked file goes to the pane's view
    // model as the dialog would hand it over.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Maya Chen CV.pdf"));
    const QByteArray pdf = QByteArray("%PDF-1.4\n% sample upload\n") + QByteArray(2048, 'x');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    QObject *library = control(QStringLiteral("resume.pane"))->property("viewModel").value<QObject *>();
    QVERIFY(library);
    const int uploadsBefore = m_backend.requestCount(QStringLiteral("POST"), QStringLiteral("/api/roleseek/resume"));
    QMetaObject::invokeMethod(library, "startUpload", Q_ARG(QUrl, QUrl::fromLocalFile(path)),
                              Q_ARG(QString, QStringLiteral("Engineering")));
    QQuickItem *card = control(QStringLiteral("resume.scoring.sidebar"));
    QVERIFY(card);
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("POST"), QStringLiteral("/api/roleseek/resume")),
                              uploadsBefore + 1, kEndToEndWaitMs);
    const QJsonObject sent = m_backend.requests(QStringLiteral("POST"), QStringLiteral("/api/roleseek/resume")).last().jsonObject();
    QCOMPARE(QByteArray::fromBase64(sent.value(QStringLiteral("fileData")).toString().toLatin1()), pdf);
    QCOMPARE(sent.value(QStringLiteral("label")).toString(), QStringLiteral("Engineering"));
    QTRY_COMPARE_WITH_TIMEOUT(library->property("successMessage").toString(), QStringLiteral("Resume uploaded"),
                              kEndToEndWaitMs);
    QCOMPARE(card->property("phase").toString(), QStringLiteral("parsing"));
    shoot(QStringLiteral("sidebar-card-parsing"));

    // Deleting every resume brings the upload zone back and ends the analysis. The row
    // buttons stay disabled until the upload's preview has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(!library->property("isResumeBusy").toBool(), kEndToEndWaitMs);
    while (isShown(QStringLiteral("resume.delete"))) {
        const int rows = library->property("resumes").value<QObject *>()->property("count").toInt();
        click(QStringLiteral("resume.delete"));
        QTRY_COMPARE_WITH_TIMEOUT(library->property("resumes").value<QObject *>()->property("count").toInt(), rows - 1,
                                  kEndToEndWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!library->property("isResumeBusy").toBool(), kEndToEndWaitMs);
    }
    QVERIFY(control(QStringLiteral("resume.upload-zone")));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("resume.scoring.sidebar")), kEndToEndWaitMs);
    shoot(QStringLiteral("empty-upload-zone"));
}

// The network screen: a Connections.csv imported through the sheet (the sample backend
// stores its rows), the people it listed searched by company, and the import removed after
// its confirmation.
void TestEndToEnd::connectionsAreImportedSearchedAndRemoved()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    const QString people = QStringLiteral("network.person.");
    const auto listed = [&] { return AppDriver::shownItemsWithPrefix(m_window->contentItem(), people).size(); };
    click(QStringLiteral("sidebar-network"));
    QQuickItem *title = control(QStringLiteral("network.import-panel-title"));
    QVERIFY(title);
    QTRY_COMPARE_WITH_TIMEOUT(title->property("text").toString(), QStringLiteral("Import LinkedIn connections"),
                              kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("network.people-empty-title")));

    click(QStringLiteral("network-import-entry-button"));
    QVERIFY(control(QStringLiteral("connections-choose-file-button")));
    // The system file dialog is not ours to drive: the chosen file goes to the sheet's
    // controller as the dialog would hand it over.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Connections.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SampleNetwork::sampleConnectionsCsv());
    }
    QQuickItem *screen = control(QStringLiteral("network.screen"));
    QVERIFY(screen);
    QObject *importer = screen->property("model").value<QObject *>()->property("importController").value<QObject *>();
    QVERIFY(importer);
    QMetaObject::invokeMethod(importer, "importFile", Q_ARG(QUrl, QUrl::fromLocalFile(path)));
    QQuickItem *stored = control(QStringLiteral("network.sheet-stored"));
    QVERIFY(stored);
    QTRY_COMPARE_WITH_TIMEOUT(stored->property("text").toString(), QStringLiteral("Stored 20 connections"),
                              kEndToEndWaitMs);
    QVERIFY(m_backend.requests(QStringLiteral("POST"), QStringLiteral("/api/linkedin/import/connections-vault"))
                .last()
                .body.contains(SampleNetwork::sampleConnectionsCsv()));
    click(QStringLiteral("network.sheet-close"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("network.sheet-stored")), kEndToEndWaitMs);

    // The screen reloaded: the stored count, the coverage card and the first twelve people.
    QTRY_COMPARE_WITH_TIMEOUT(title->property("text").toString(), QStringLiteral("Stored 20 connections"),
                              kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("network.coverage-headline")));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), 12, kEndToEndWaitMs);

    const AppDriver driver(m_window);
    QQuickItem *scroller = control(QStringLiteral("network.scroller"));
    QVERIFY(driver.scrollTo(scroller, QStringLiteral("network.people")));
    typeInto(QStringLiteral("network.people-search"), QStringLiteral("Tidal"));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), 2, kEndToEndWaitMs);
    QCOMPARE(m_backend.requests(QStringLiteral("GET"), QStringLiteral("/api/network/people")).last().queryValue("search"),
             QStringLiteral("Tidal"));
    // Cleared, the whole list is back.
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(listed(), 12, kEndToEndWaitMs);
    // A search typed just before leaving the screen is the list's when the user is back.
    typeInto(QStringLiteral("network.people-search"), QStringLiteral("Tidal"));
    click(QStringLiteral("sidebar-newJobs"));
    click(QStringLiteral("sidebar-network"));
    QCOMPARE(control(QStringLiteral("network.people-search"))->property("text").toString(), QStringLiteral("Tidal"));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), 2, kEndToEndWaitMs);
    click(QStringLiteral("network.people-search"));
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(listed(), 12, kEndToEndWaitMs);

    QVERIFY(driver.scrollTo(scroller, QStringLiteral("network.import-panel")));
    click(QStringLiteral("network-manage-menu-button"));
    click(QStringLiteral("network-clear-connections-button"));
    click(QStringLiteral("network.remove-confirm"));
    QQuickItem *empty = control(QStringLiteral("network.people-empty-title"));
    QVERIFY(empty);
    QTRY_COMPARE_WITH_TIMEOUT(empty->property("text").toString(), QStringLiteral("No contacts imported yet"),
                              kEndToEndWaitMs);
    QCOMPARE(listed(), 0);
    QCOMPARE(title->property("text").toString(), QStringLiteral("Import LinkedIn connections"));
    QCOMPARE(m_backend.requestCount(QStringLiteral("DELETE"), QStringLiteral("/api/linkedin/imports")), 1);
}

// The synced application profile from the profile section: the card opens the sheet over
// the account's answers, an answer typed and saved is stored by the service, and the sheet
// shows it at the new revision, as it does when opened again.
void TestEndToEnd::theSyncedProfileIsEditedSavedAndShown()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    const QString path = QStringLiteral("/api/roleseek/application-profile");
    const QString phone = QStringLiteral("profile.agent.field.phone");
    const QString revision = QStringLiteral("profile.agent.revision");
    const QString typed = QStringLiteral("+1 415 555 0199");
    // The form is made again after every load, so its controls are looked up each time.
    const auto shownText = [this](const QString &container, const QString &identifier) {
        QQuickItem *item = AppDriver::shownItemNamed(control(container), identifier);
        return item ? item->property("text").toString() : QString();
    };
    click(QStringLiteral("sidebar-profile"));
    click(QStringLiteral("profile.applicationAgentProfile"));
    QQuickItem *form = control(QStringLiteral("profile.agent.form"));
    QVERIFY(form);
    const qint64 before = shownText(revision, QStringLiteral("value")).toLongLong();
    QVERIFY(before > 0);
    QCOMPARE(shownText(phone, QStringLiteral("value")), QStringLiteral("+1 415 555 0142"));

    click(QStringLiteral("value"), phone);
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : typed)
        QTest::keyClick(m_window, character.toLatin1());
    // The save button closes the form, below the fold.
    form->setProperty("contentY", form->property("contentHeight").toReal() - form->height());
    click(QStringLiteral("profile.agent.save"));
    QTRY_COMPARE_WITH_TIMEOUT(shownText(QStringLiteral("profile.agent.form"), QStringLiteral("profile.agent.message")),
                              QStringLiteral("Profile saved"), kEndToEndWaitMs);

    const QJsonObject sent = m_backend.requests(QStringLiteral("PATCH"), path).last().jsonObject();
    QCOMPARE(sent.value(QStringLiteral("expectedRevision")).toInteger(), before);
    const QJsonArray changes = sent.value(QStringLiteral("changes")).toArray();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().toObject().value(QStringLiteral("key")).toString(), QStringLiteral("phone"));
    QCOMPARE(changes.first().toObject().value(QStringLiteral("value")).toString(), typed);
    // Reloaded whole: the service's new revision, and the answer as stored.
    QCOMPARE(shownText(revision, QStringLiteral("value")), QString::number(before + 1));
    QCOMPARE(shownText(phone, QStringLiteral("value")), typed);

    click(QStringLiteral("profile.agent.done"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("profile.agent.form")), kEndToEndWaitMs);
    click(QStringLiteral("profile.applicationAgentProfile"));
    QVERIFY(control(QStringLiteral("profile.agent.form")));
    QCOMPARE(shownText(phone, QStringLiteral("value")), typed);
    QCOMPARE(shownText(revision, QStringLiteral("value")), QString::number(before + 1));
    QVERIFY(!isShown(QStringLiteral("profile.agent.message"))); // a new presentation starts without one
    click(QStringLiteral("profile.agent.done"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("profile.agent.form")), kEndToEndWaitMs);
}

void TestEndToEnd::aChatPromptStreamsAReplyAndConfirmsItsAction()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    click(QStringLiteral("jobs-pellora-toggle-pellora"));
    QVERIFY(control(QStringLiteral("chat.empty-state")));
    // A suggested prompt is sent as if typed: the reply streams in with its job card.
    click(QStringLiteral("chat-suggested-prompt-0"));
    QVERIFY(control(QStringLiteral("chat-new-chat")));
    QVERIFY(control(QStringLiteral("chat-job-card-90412")));
    QVERIFY(control(QStringLiteral("chat-company-card-1")));
    // The proposed action waits in the confirmation bar until it is confirmed.
    click(QStringLiteral("chat.confirm-button"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("chat-confirm-gate")), kEndToEndWaitMs);
    // Once the reply has ended, the composer sends on Return and the next reply follows.
    QVERIFY(control(QStringLiteral("chat-composer-send")));
    typeInto(QStringLiteral("chat-composer-input"), QStringLiteral("And in Boston?"));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(control(QStringLiteral("chat-composer-input"))->property("text").toString(), QString(),
                              kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("chat-composer-stop")));
    QVERIFY(control(QStringLiteral("chat-composer-send")));
    // The open chat is listed in the history with its delete button; deleting it empties
    // the conversation at once, and Undo brings back both the row and the chat, so that no
    // delete reaches the server.
    const auto sessionDeletes = [this] {
        int count = 0;
        for (const RecordedRequest &request : m_backend.requests())
            count += request.method == u"DELETE" && request.path.startsWith(u"/api/chat/sessions/") ? 1 : 0;
        return count;
    };
    const int deletesBefore = sessionDeletes();
    click(QStringLiteral("chat-history-row-delete"));
    QVERIFY(control(QStringLiteral("chat.empty-state")));
    click(QStringLiteral("chat-delete-undo"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("chat-delete-toast")), kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("chat-new-chat")));
    QVERIFY(control(QStringLiteral("chat-history-row-delete")));
    QCOMPARE(sessionDeletes(), deletesBefore);
    // A new chat starts empty again.
    click(QStringLiteral("chat-new-chat"));
    QVERIFY(control(QStringLiteral("chat.empty-state")));
    click(QStringLiteral("jobs-pellora-toggle-jobs"));
}

// A job card in a reply opens that job: the jobs mode comes back with the job's detail.
void TestEndToEnd::aChatJobCardOpensTheJobItNames()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    click(QStringLiteral("jobs-pellora-toggle-pellora"));
    QVERIFY(control(QStringLiteral("chat.empty-state")));
    click(QStringLiteral("chat-suggested-prompt-0"));
    click(QStringLiteral("chat.job-card-title"), QStringLiteral("chat-job-card-90412"));
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("job-detail.title")), kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(control(QStringLiteral("job-detail.title"))->property("text").toString(),
                              QStringLiteral("Senior Product Manager"), kEndToEndWaitMs);
}

// The filter control room from the job list's filter bar: the sample account's three roles
// cleared; Done saves them once, the list reloads without a role filter and the Filters
// badge counts one filter fewer.
void TestEndToEnd::rolesChangedInTheFilterRoomReachTheJobList()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    const QString preferencesPath = QStringLiteral("/api/roleseek/preferences");
    const QString jobsPath = QStringLiteral("/api/roleseek/jobs");
    click(QStringLiteral("sidebar-newJobs"));
    QQuickItem *filterBar = control(QStringLiteral("feed.filter-bar"));
    QVERIFY(filterBar);
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("feed.job-list-rows")), kEndToEndWaitMs);
    const int badgeBefore = filterBar->property("activeFilterCount").toInt();
    QVERIFY(badgeBefore >= 1);
    const int savesBefore = m_backend.requestCount(QStringLiteral("PUT"), preferencesPath);
    const int listsBefore = m_backend.requestCount(QStringLiteral("GET"), jobsPath);

    click(QStringLiteral("filters.open"));
    QVERIFY(control(QStringLiteral("filters.controlRoom")));
    // From three roles to every role: Product by the mouse, then Strategy and Operations
    // further down the grid by Tab and Space.
    click(QStringLiteral("filters.role.product"));
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("filters.role.product"))->hasActiveFocus(), kEndToEndWaitMs);
    for (int row = 0; row < 8; ++row) // Engineering, Design, ... Finance, Strategy
        press(Qt::Key_Tab);
    QVERIFY(control(QStringLiteral("filters.role.strategy"))->hasActiveFocus());
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    QVERIFY(control(QStringLiteral("filters.role.operations"))->hasActiveFocus());
    press(Qt::Key_Space);
    click(QStringLiteral("filters.done"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("filters.controlRoom")), kEndToEndWaitMs);

    QTRY_COMPARE_WITH_TIMEOUT(filterBar->property("activeFilterCount").toInt(), badgeBefore - 1, kEndToEndWaitMs);
    QCOMPARE(m_backend.requestCount(QStringLiteral("PUT"), preferencesPath), savesBefore + 1);
    QCOMPARE(m_backend.requests(QStringLiteral("PUT"), preferencesPath).last().jsonObject().value("wantedJobFunctions"),
             QJsonValue(QJsonArray()));
    QTRY_VERIFY_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("GET"), jobsPath) > listsBefore, kEndToEndWaitMs);
    // An empty role list: every role.
    QCOMPARE(m_backend.requests(QStringLiteral("GET"), jobsPath).last().queryValue(QStringLiteral("jobFunction")),
             QString());
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("feed.job-list-rows")), kEndToEndWaitMs);
}

// With the search focus preview on, New Jobs is the workspace: a focus created in the
// manager is listed and its matches merge with the filtered feed; a job triaged from the
// merged list leaves it, the count drops and the next job opens.
void TestEndToEnd::theSearchFocusWorkspaceCreatesAFocusAndTriagesFromTheMergedList()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    const QString focusesPath = QStringLiteral("/api/roleseek/search-focuses");
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    QObject *workspace = shell()->property("searchFocusWorkspace").value<QObject *>();
    shell()->setProperty("searchFocusPreviewEnabled", true);
    auto restore = qScopeGuard([this] { shell()->setProperty("searchFocusPreviewEnabled", false); });
    click(QStringLiteral("sidebar-newJobs"));
    QVERIFY(control(QStringLiteral("searchFocus.column")));
    QTRY_COMPARE_WITH_TIMEOUT(workspace->property("phase").toString(), QStringLiteral("ready"), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(AppDriver::topmostShownItemWithPrefix(m_window, QStringLiteral("feed.job-row.")), kEndToEndWaitMs);
    QCOMPARE(control(QStringLiteral("searchFocus.selectorCount"))->property("text").toString(), QStringLiteral("2 focuses"));

    const int createsBefore = m_backend.requestCount(QStringLiteral("POST"), focusesPath);
    click(QStringLiteral("searchFocus.focusesButton"));
    click(QStringLiteral("searchFocus.manager.new"));
    // The name takes the keys at once: "Design craft" typed straight away is the name, not
    // the triage keys (D, S, A) of the job shown behind the sheet.
    const int shownJob = sidebar->property("detailJobId").toInt();
    QVERIFY(shownJob > 0);
    const QString shownJobAction = QStringLiteral("/api/roleseek/jobs/%1/action").arg(shownJob);
    for (const QChar character : QStringLiteral("Design craft"))
        QTest::keyClick(m_window, character.toLatin1());
    QCOMPARE(control(QStringLiteral("searchFocus.editor.name"))->property("text").toString(), QStringLiteral("Design craft"));
    QCOMPARE(sidebar->property("detailJobId").toInt(), shownJob);
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), shownJobAction), 0);
    typeInto(QStringLiteral("searchFocus.editor.query"), QStringLiteral("design systems work"));
    click(QStringLiteral("searchFocus.editor.create"));
    QVERIFY(control(QStringLiteral("searchFocus.manager.row.3")));
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), focusesPath), createsBefore + 1);
    QCOMPARE(control(QStringLiteral("searchFocus.focusesButton.badge"))->property("text").toString(), QStringLiteral("3"));
    click(QStringLiteral("searchFocus.manager.done"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("searchFocus.manager")), kEndToEndWaitMs);

    // The filters layer switched off and on again changes what the list counts.
    QTRY_VERIFY_WITH_TIMEOUT(!workspace->property("isLoadingJobs").toBool(), kEndToEndWaitMs);
    const QString withFilters = control(QStringLiteral("searchFocus.resultSummary"))->property("text").toString();
    click(QStringLiteral("searchFocus.filterLayerToggle"));
    QTRY_VERIFY_WITH_TIMEOUT(!workspace->property("filtersEnabled").toBool(), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("searchFocus.resultSummary"))->property("text").toString() != withFilters,
                             kEndToEndWaitMs);
    click(QStringLiteral("searchFocus.filterLayerToggle"));
    QTRY_VERIFY_WITH_TIMEOUT(workspace->property("filtersEnabled").toBool(), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!workspace->property("isLoadingJobs").toBool(), kEndToEndWaitMs);

    const qint64 jobId = clickFirstRow(QStringLiteral("feed.job-row.")).toLongLong();
    QVERIFY(jobId > 0);
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId").toLongLong(), jobId, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!workspace->property("isLoadingJobs").toBool(), kEndToEndWaitMs);
    // Its menu offers no triage here, only the listing and the copies.
    QQuickItem *row = control(QStringLiteral("feed.job-row.") + QString::number(jobId));
    QVERIFY(row);
    QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier,
                      row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("feed.menu.open")), kEndToEndWaitMs);
    QVERIFY(!isShown(QStringLiteral("feed.menu.check-later")));
    QVERIFY(!isShown(QStringLiteral("feed.menu.not-interested")));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("feed.menu.open")), kEndToEndWaitMs);
    const QString summaryBefore = control(QStringLiteral("searchFocus.resultSummary"))->property("text").toString();
    const QString actionPath = QStringLiteral("/api/roleseek/jobs/%1/action").arg(jobId);
    click(QStringLiteral("job-detail.action.check_later"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("feed.job-row.") + QString::number(jobId)), kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("POST"), actionPath), 1, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId").toLongLong() != jobId, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(control(QStringLiteral("searchFocus.resultSummary"))->property("text").toString() != summaryBefore,
                             kEndToEndWaitMs);
    // Settled by the server, the job stays out of the reloaded list.
    QTRY_VERIFY_WITH_TIMEOUT(!workspace->property("isLoadingJobs").toBool(), kEndToEndWaitMs);
    QVERIFY(!isShown(QStringLiteral("feed.job-row.") + QString::number(jobId)));
}

// Settings from the sidebar and the menu: a switch saved ("Saved" in the chip, one upload),
// the filter room's commit shown in the summary, the search focus preview swapping the New
// Jobs column, and the sign-out, which closes the settings window and leaves for sign-in.
void TestEndToEnd::settingsSaveASwitchOpenTheFilterRoomAndSignOut()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    const QString preferencesPath = QStringLiteral("/api/roleseek/preferences");
    const AppDriver app(m_window);
    const auto reveal = [&](const QString &identifier) {
        QVERIFY(app.scrollTo(control(QStringLiteral("settings.scroller")), identifier));
    };
    click(QStringLiteral("sidebar-settings"));
    QVERIFY(control(QStringLiteral("settings.screen")));
    QQuickItem *chip = control(QStringLiteral("settings.status-chip"));
    QCOMPARE(chip->property("text").toString(), QStringLiteral("Auto-save on"));

    const int savesBefore = m_backend.requestCount(QStringLiteral("PUT"), preferencesPath);
    const bool digest = AppState::shared().preferences().favoritesDailyDigest;
    reveal(QStringLiteral("settings.notifications.digest"));
    click(QStringLiteral("settings.notifications.digest"));
    QCOMPARE(AppState::shared().preferences().favoritesDailyDigest, !digest);
    QTRY_COMPARE_WITH_TIMEOUT(chip->property("text").toString(), QStringLiteral("Saved"), kEndToEndWaitMs);
    QCOMPARE(m_backend.requestCount(QStringLiteral("PUT"), preferencesPath), savesBefore + 1);
    QCOMPARE(m_backend.requests(QStringLiteral("PUT"), preferencesPath).last().jsonObject().value("favoritesDailyDigest").toBool(),
             !digest);

    // The filter room: dropping Product from the roles shows in the summary once committed.
    reveal(QStringLiteral("settings.discovery"));
    QQuickItem *roles = control(QStringLiteral("settings.filters.roles.value"));
    const QString rolesBefore = roles->property("text").toString();
    click(QStringLiteral("settings.filters.open"));
    QVERIFY(control(QStringLiteral("filters.controlRoom")));
    // The sheet holds the keys: Ctrl+K opens no palette behind it.
    QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(!isShown(QStringLiteral("mainwindow.command-palette")));
    click(QStringLiteral("filters.role.product"));
    click(QStringLiteral("filters.done"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("filters.controlRoom")), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(roles->property("text").toString() != rolesBefore, kEndToEndWaitMs);

    // The preview: on in settings, New Jobs is the workspace; off again, the list.
    reveal(QStringLiteral("settings.developer"));
    click(QStringLiteral("settings.developer.search-focus"));
    QVERIFY(shell()->property("searchFocusPreviewEnabled").toBool());
    click(QStringLiteral("sidebar-newJobs"));
    QVERIFY(control(QStringLiteral("searchFocus.column")));
    click(QStringLiteral("sidebar-settings"));
    reveal(QStringLiteral("settings.developer"));
    click(QStringLiteral("settings.developer.search-focus"));
    QVERIFY(!shell()->property("searchFocusPreviewEnabled").toBool());
    click(QStringLiteral("sidebar-newJobs"));
    QVERIFY(control(QStringLiteral("feed.job-list-rows")));

    // The menu's Settings... (Ctrl+,) opens the window, whose screen shows the same copy.
    click(QStringLiteral("sidebar-settings"));
    QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
    auto *settingsWindow = m_window->property("settingsWindow").value<QQuickWindow *>();
    QVERIFY(settingsWindow);
    QVERIFY(QTest::qWaitForWindowExposed(settingsWindow));
    QQuickItem *windowDigest = AppDriver(settingsWindow).control(QStringLiteral("settings.notifications.digest"));
    QVERIFY(windowDigest);
    QCOMPARE(windowDigest->property("isOn").toBool(), !digest);
    // The window's filter room is left open over it.
    const AppDriver inWindow(settingsWindow);
    QVERIFY(inWindow.scrollTo(inWindow.control(QStringLiteral("settings.scroller")), QStringLiteral("settings.discovery")));
    QVERIFY(inWindow.click(QStringLiteral("settings.filters.open")));
    QTRY_VERIFY_WITH_TIMEOUT(inWindow.isShown(QStringLiteral("filters.controlRoom")), kEndToEndWaitMs);

    // Sign-out, from the main window's settings: the window closes with the sign-in, and
    // what it had open goes with the account.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    reveal(QStringLiteral("settings.account"));
    click(QStringLiteral("settings.account.sign-out"));
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("signedOut"), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!settingsWindow->isVisible(), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!inWindow.isShown(QStringLiteral("filters.controlRoom")), kEndToEndWaitMs);
}

void TestEndToEnd::askAndConfirm(const QString &text, const QString &summary)
{
    typeInto(QStringLiteral("chat-composer-input"), text);
    QTest::keyClick(m_window, Qt::Key_Return);
    QQuickItem *proposed = control(QStringLiteral("chat.confirm-summary"));
    QVERIFY(proposed);
    QCOMPARE(proposed->property("text").toString(), summary);
    click(QStringLiteral("chat.confirm-button"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("chat-confirm-gate")), kEndToEndWaitMs);
}

// An action the assistant proposed and the user confirmed changes the rest of the window
// at once, with no refresh: from the full-window chat, a job marked applied leaves New
// for Applied with both counts moved; from the co-pilot beside a company, the company is
// starred in Companies.
void TestEndToEnd::confirmedChatActionsReachTheJobsAndCompanies()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    click(QStringLiteral("sidebar-newJobs"));
    const QString jobId = clickFirstRow(QStringLiteral("feed.job-row."));
    QVERIFY(!jobId.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("newJobs")) > 0, kEndToEndWaitMs);
    const int newBefore = badgeCount(sidebar, QStringLiteral("newJobs"));
    const int appliedBefore = badgeCount(sidebar, QStringLiteral("applied"));

    click(QStringLiteral("jobs-pellora-toggle-pellora"));
    askAndConfirm(QStringLiteral("I applied to job %1").arg(jobId), QStringLiteral("Mark job %1 as applied").arg(jobId));
    click(QStringLiteral("jobs-pellora-toggle-jobs"));
    QTRY_COMPARE_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("newJobs")), newBefore - 1, kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(badgeCount(sidebar, QStringLiteral("applied")), appliedBefore + 1, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("feed.job-row.") + jobId), kEndToEndWaitMs);
    click(QStringLiteral("sidebar-applied"));
    QVERIFY(control(QStringLiteral("feed.job-row.") + jobId));

    // A company not yet a favourite, open in Companies.
    click(QStringLiteral("sidebar-companyAll"));
    qint64 companyId = 0;
    for (int row = 3; row < 12 && companyId == 0; ++row) {
        click(QStringLiteral("companies.row-%1").arg(row));
        QQuickItem *star = control(QStringLiteral("company-detail-star"));
        QVERIFY(star);
        const qint64 selected = sidebar->property("selectedCompany").toMap().value(QStringLiteral("id")).toLongLong();
        QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("company-row-star-%1").arg(selected)), kEndToEndWaitMs);
        if (control(QStringLiteral("company-row-star-%1").arg(selected))->property("name").toString() == u"star")
            companyId = selected;
    }
    QVERIFY(companyId > 0);
    const QString rowStar = QStringLiteral("company-row-star-%1").arg(companyId);

    // Without the sidebar the window has room to dock the co-pilot beside the company.
    click(QStringLiteral("mainwindow.toggle-sidebar"));
    click(QStringLiteral("copilot-fab"));
    QVERIFY(control(QStringLiteral("copilot-panel")));
    askAndConfirm(QStringLiteral("Add this company to my favorites"),
                  QStringLiteral("Add company %1 to your favorites").arg(companyId));
    QTRY_COMPARE_WITH_TIMEOUT(control(rowStar)->property("name").toString(), QStringLiteral("star.fill"),
                              kEndToEndWaitMs);
    // Settings fills the window: the panel leaves with the list, and comes back open with it.
    runFromPalette("go to settings");
    QVERIFY(control(QStringLiteral("settings.screen")));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("copilot-panel")), kEndToEndWaitMs);
    runFromPalette("go to companies all");
    QVERIFY(control(QStringLiteral("copilot-panel")));
    QVERIFY(control(rowStar));
    click(QStringLiteral("copilot-close"));
    // Closed, it stays closed where it cannot be seen: Ctrl+J in Settings, where no panel
    // docks, shows the assistant, and the way back to a list brings no panel unasked.
    QObject *coPilot = shell()->property("coPilot").value<QObject *>();
    runFromPalette("go to settings");
    QVERIFY(control(QStringLiteral("settings.screen")));
    QTest::keyClick(m_window, Qt::Key_J, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("mode").toString(), QStringLiteral("pellora"), kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("mainwindow.chat")));
    QVERIFY(!coPilot->property("isOpen").toBool());
    showSidebar(true);
    click(QStringLiteral("jobs-pellora-toggle-jobs"));
    showSidebar(false);
    runFromPalette("go to companies all");
    QVERIFY(control(rowStar));
    QVERIFY(!isShown(QStringLiteral("copilot-panel")));
    QVERIFY(!coPilot->property("isOpen").toBool());
    showSidebar(true);
    click(QStringLiteral("sidebar-companyFavs"));
    QVERIFY(control(rowStar));
    QCOMPARE(control(rowStar)->property("name").toString(), QStringLiteral("star.fill"));
    click(QStringLiteral("sidebar-newJobs"));
}

// A person's outreach work outlives a visit to the profile: with the brief fetched and the
// draft still being written, the readiness sheet's profile button leaves the job; the draft
// is answered meanwhile, and back in the job the person's row is open with the brief, the
// sheet shows the draft, and nothing of it was asked for again.
void TestEndToEnd::aDraftRunningWhenTheProfileOpensIsThereOnTheWayBack()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    click(QStringLiteral("sidebar-newJobs"));
    const QString chip = QStringLiteral("job-detail.connections-chip");
    const qint64 jobId = openAShownJobWithPeople(chip);
    QVERIFY2(jobId > 0, "no job among the rows shown where the sample user knows people");
    QTRY_VERIFY_WITH_TIMEOUT(!control(QStringLiteral("job.description.text"))->property("text").toString().isEmpty(),
                             kEndToEndWaitMs);
    click(chip);
    const AppDriver driver(m_window);
    QQuickItem *anchor = control(QStringLiteral("connectionsAnchor"));
    QVERIFY(anchor);
    QTRY_VERIFY_WITH_TIMEOUT(driver.inWindow(anchor), kEndToEndWaitMs);
    const QList<QQuickItem *> people =
        AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("connections.person."));
    QVERIFY(!people.isEmpty());
    const QString name = people.first()->objectName();
    const auto shownIn = [&](const QString &identifier) {
        QQuickItem *scope = AppDriver::shownItemNamed(m_window->contentItem(), name);
        return scope ? AppDriver::shownItemNamed(scope, identifier) : nullptr;
    };
    QQuickItem *content = control(QStringLiteral("job-detail.content"));
    QVERIFY(driver.scrollTo(content, name));
    click(QStringLiteral("connections.row"), name);
    QTRY_VERIFY_WITH_TIMEOUT(shownIn(QStringLiteral("connections.get-info")), kEndToEndWaitMs);
    QVERIFY(driver.scrollTo(content, name));
    click(QStringLiteral("connections.get-info"), name);
    QTRY_VERIFY_WITH_TIMEOUT(shownIn(QStringLiteral("connections.info-panel")), kEndToEndWaitMs);

    // The draft is held on its way back, so that it is still being written when the user leaves.
    const auto outreachRequests = [this] {
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : m_backend.requests()) {
            if (request.path.startsWith(u"/api/job-outreach/"))
                out.append(request);
        }
        return out;
    };
    const QList<RecordedRequest> asked = outreachRequests();
    QVERIFY(!asked.isEmpty() && asked.last().path.endsWith(u"/info"));
    QString draftPath = asked.last().path;
    draftPath.replace(draftPath.size() - 4, 4, QStringLiteral("draft"));
    const QString draftText = QStringLiteral("Hi there,\n\nWritten while you were away.\n\nMaya");
    m_backend.enqueue(QStringLiteral("POST"), draftPath,
                      FakeReply::json(200, QJsonObject{{"success", true},
                                                       {"draft", QJsonObject{{"subject", "Hello"}, {"body", draftText}}},
                                                       {"limited_profile", false}})
                          .heldUntil(QStringLiteral("e2e-away-draft")));
    QVERIFY(driver.scrollTo(content, name));
    click(QStringLiteral("connections.write"), name);
    click(QStringLiteral("connections.draft"));
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("POST"), draftPath), 1, kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.heldReplyCount(QStringLiteral("e2e-away-draft")), 1, kEndToEndWaitMs);

    click(QStringLiteral("connections.open-profile"));
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("selectedSection").toString(), QStringLiteral("profile"), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("profile.applicationAgentProfile")), kEndToEndWaitMs);
    const int outreachBeforeReturn = int(outreachRequests().size());
    const QString peoplePath = QStringLiteral("/api/roleseek/jobs/%1/connections").arg(jobId);
    const int peopleReads = m_backend.requestCount(QStringLiteral("GET"), peoplePath);
    m_backend.releaseGate(QStringLiteral("e2e-away-draft"));
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.heldReplyCount(QStringLiteral("e2e-away-draft")), 0, kEndToEndWaitMs);

    // Back in the folder its first job shows; the user opens the job they left.
    click(QStringLiteral("sidebar-newJobs"));
    const QString jobRow = QStringLiteral("feed.job-row.%1").arg(jobId);
    QTRY_VERIFY_WITH_TIMEOUT(isShown(jobRow), kEndToEndWaitMs);
    click(jobRow);
    QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId").toLongLong(), jobId, kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(shownIn(QStringLiteral("connections.info-panel")), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 QQuickItem *write = shownIn(QStringLiteral("connections.write"));
                                 return write && write->isEnabled() && driver.scrollOnce(content, name)
                                        && !QQuickTest::qIsPolishScheduled(m_window) && driver.inWindow(write);
                             }()),
                             kEndToEndWaitMs);
    click(QStringLiteral("connections.write"), name);
    QQuickItem *draft = control(QStringLiteral("connections.draft-body"));
    QVERIFY(draft);
    QCOMPARE(draft->property("text").toString(), draftText);
    QCOMPARE(outreachRequests().size(), outreachBeforeReturn);
    QCOMPARE(m_backend.requestCount(QStringLiteral("GET"), peoplePath), peopleReads);
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), draftPath), 1);
    press(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("connections.readiness-sheet")), kEndToEndWaitMs);

    // The row closed and the job's top in view again, as the next case expects to find them.
    QVERIFY(driver.scrollTo(content, name));
    click(QStringLiteral("connections.row"), name);
    QTRY_VERIFY_WITH_TIMEOUT(!shownIn(QStringLiteral("connections.get-info")), kEndToEndWaitMs);
    content->setProperty("contentY", 0);
}

// A job where the sample user knows people: the header's chip brings them into view, a
// person's brief and e-mail come, the month's allowance runs out on a later person, the
// survey is answered, and the actions run again.
void TestEndToEnd::peopleAtAJobsCompanyAreReachedOutToUntilTheMonthsLimit()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    click(QStringLiteral("sidebar-newJobs"));
    const QString chip = QStringLiteral("job-detail.connections-chip");
    const AppDriver driver(m_window);
    const bool found = openAShownJobWithPeople(chip) > 0;
    QVERIFY2(found, "no job among the first rows where the sample user knows people");

    QTRY_VERIFY_WITH_TIMEOUT(!control(QStringLiteral("job.description.text"))->property("text").toString().isEmpty(),
                             kEndToEndWaitMs);
    click(chip);
    QQuickItem *anchor = control(QStringLiteral("connectionsAnchor"));
    QVERIFY(anchor);
    // The people come last, under the description: the chip scrolls until they are in view.
    QTRY_VERIFY_WITH_TIMEOUT(driver.inWindow(anchor), kEndToEndWaitMs);

    QStringList names;
    for (QQuickItem *person : AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("connections.person.")))
        names.append(person->objectName());
    QVERIFY(names.size() >= 2);
    // A person whose address the sample service finds (it keeps every fifth one private).
    const auto findable = std::find_if(names.cbegin(), names.cend(),
                                       [](const QString &name) { return name.section(u'-', -1).toLongLong() % 5 != 4; });
    QVERIFY(findable != names.cend());
    const QString first = *findable;
    names.removeOne(first);
    names.prepend(first);
    const auto shownIn = [&](const QString &row, const QString &identifier) {
        QQuickItem *scope = AppDriver::shownItemNamed(m_window->contentItem(), row);
        return scope ? AppDriver::shownItemNamed(scope, identifier) : nullptr;
    };
    click(QStringLiteral("connections.row"), first);
    click(QStringLiteral("connections.get-info"), first);
    QTRY_VERIFY_WITH_TIMEOUT(shownIn(first, QStringLiteral("connections.info-panel")), kEndToEndWaitMs);
    click(QStringLiteral("connections.find-email"), first);
    QTRY_VERIFY_WITH_TIMEOUT(shownIn(first, QStringLiteral("connections.email")), kEndToEndWaitMs);
    QVERIFY(shownIn(first, QStringLiteral("connections.email"))->property("text").toString().contains(u'@'));

    // More paid actions, person by person, until the month's allowance is used up.
    QString refused;
    QQuickItem *content = control(QStringLiteral("job-detail.content"));
    const QStringList actions{QStringLiteral("connections.alumni"), QStringLiteral("connections.get-info"),
                              QStringLiteral("connections.find-email")};
    for (int i = 0; i < names.size() && refused.isEmpty(); ++i) {
        QVERIFY(driver.scrollTo(content, names.at(i)));
        if (!shownIn(names.at(i), QStringLiteral("connections.get-info")))
            click(QStringLiteral("connections.row"), names.at(i));
        for (const QString &action : actions) {
            QQuickItem *button = shownIn(names.at(i), action);
            if (!button || !button->isEnabled())
                continue;
            click(action, names.at(i));
            QTRY_VERIFY_WITH_TIMEOUT(isShown(QStringLiteral("connections.limit-usage"))
                                         || shownIn(names.at(i), action)->isEnabled(),
                                     kEndToEndWaitMs);
            if (isShown(QStringLiteral("connections.limit-usage"))) {
                refused = names.at(i);
                break;
            }
        }
    }
    QVERIFY2(!refused.isEmpty(), "the month's allowance never ran out");
    click(QStringLiteral("connections.rate-8"));
    click(QStringLiteral("connections.limit-send"));
    QQuickItem *reward = control(QStringLiteral("connections.reward-title"));
    QVERIFY(reward);
    QCOMPARE(reward->property("text").toString(), QStringLiteral("20 more beta actions unlocked"));
    QCOMPARE(m_backend.requests(QStringLiteral("POST"), QStringLiteral("/api/job-outreach/connection-actions/limit-feedback"))
                 .last()
                 .jsonObject()
                 .value("rating")
                 .toInt(),
             8);
    click(QStringLiteral("connections.limit-continue"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("connections.reward-title")), kEndToEndWaitMs);
    // More actions: the refused person's brief comes (or is there already).
    click(QStringLiteral("connections.get-info"), refused);
    QTRY_VERIFY_WITH_TIMEOUT(shownIn(refused, QStringLiteral("connections.info-panel")), kEndToEndWaitMs);
    QVERIFY(!isShown(QStringLiteral("connections.limit-usage")));
}

void TestEndToEnd::onboardNewAccountToTheBridge(bool skipAlerts)
{
    signInAsNewAccount({/*voiceOnboarding*/ false, /*experienceFilter*/ false});
    if (QTest::currentTestFailed())
        return;
    walkFormToFavourites();
    if (QTest::currentTestFailed())
        return;
    finishFormFromFavourites(skipAlerts);
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("completionBridge"), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!AppState::shared().hasPendingServerCompletion(), kEndToEndWaitMs);
}

// A new account's first minutes in the main shell: the bridge's "Start browsing" leads in,
// the getting-started pill opens into its card, the command palette's Go opens the palette
// and completes that task, and the quick-start card at the top of New Jobs is worked through
// by keyboard until the first triage takes it away.
void TestEndToEnd::enterTheMainShellAsANewAccount()
{
    onboardNewAccountToTheBridge();
    if (QTest::currentTestFailed())
        return;
    click(QStringLiteral("onboarding.bridge.startBrowsing"));
    QTRY_COMPARE_WITH_TIMEOUT(rootRoute(), QStringLiteral("mainShell"), kEndToEndWaitMs);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    closeTheSidebarTip();
}

void TestEndToEnd::aNewAccountIsGuidedByTheChecklistAndTheQuickStartCard()
{
    enterTheMainShellAsANewAccount();
    if (QTest::currentTestFailed())
        return;

    // The pill counts what is done; its card lists the tasks.
    QQuickItem *pillText = control(QStringLiteral("onboarding.panel.pill-text"));
    QVERIFY(pillText);
    QVERIFY(!AppState::shared().hasUsedCommandPalette());
    const auto doneCount = [] {
        const AppState &store = AppState::shared();
        return int(store.hasVisitedInbox()) + int(store.hasChangedPreferencesFromSettings())
            + int(store.hasTakenFirstJobAction()) + int(store.hasUsedCommandPalette()) + int(store.hasStarredCompany())
            + int(store.hasImportedNetworkContacts());
    };
    QTRY_COMPARE_WITH_TIMEOUT(pillText->property("text").toString(), QStringLiteral("%1/6 complete").arg(doneCount()),
                              kEndToEndWaitMs);
    click(QStringLiteral("onboarding.panel.pill"));
    QVERIFY(control(QStringLiteral("onboarding.panel.card")));
    click(QStringLiteral("header"), QStringLiteral("onboarding.panel.step.command_palette"));
    click(QStringLiteral("go"), QStringLiteral("onboarding.panel.step.command_palette"));
    QVERIFY(control(QStringLiteral("mainwindow.command-palette-field")));
    QTRY_VERIFY_WITH_TIMEOUT(AppState::shared().hasUsedCommandPalette(), kEndToEndWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(control(QStringLiteral("onboarding.panel.count"))->property("text").toString(),
                              QStringLiteral("%1/6").arg(doneCount()), kEndToEndWaitMs);
    press(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("mainwindow.command-palette")), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!AppDriver::shownItemNamed(control(QStringLiteral("onboarding.panel.step.command_palette")),
                                                        QStringLiteral("go")),
                             kEndToEndWaitMs);
    click(QStringLiteral("onboarding.panel.close"));
    QVERIFY(control(QStringLiteral("onboarding.panel.pill")));

    // The quick-start card: the inbox loaded and its first job opened, the next action is the
    // first triage. Return on it opens the first job; the triage key takes the card away.
    click(QStringLiteral("sidebar-newJobs"));
    QQuickItem *next = control(QStringLiteral("feed.quick-start.next"));
    QVERIFY(next);
    QTRY_COMPARE_WITH_TIMEOUT(next->property("text").toString(), QStringLiteral("Take First Action"), kEndToEndWaitMs);
    QCOMPARE(control(QStringLiteral("feed.quick-start.progress"))->property("text").toString(), QStringLiteral("2/3"));
    // It belongs to New Jobs: another folder shows without it from its first frame, and New
    // Jobs brings it back as it shows.
    click(QStringLiteral("sidebar-checkLater"));
    QVERIFY(!isShown(QStringLiteral("feed.quick-start")));
    click(QStringLiteral("sidebar-newJobs"));
    QVERIFY(isShown(QStringLiteral("feed.quick-start")));
    next->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    QTRY_VERIFY_WITH_TIMEOUT(sidebar->property("detailJobId").isValid(), kEndToEndWaitMs);
    press(Qt::Key_S);
    QTRY_VERIFY_WITH_TIMEOUT(AppState::shared().hasTakenFirstJobAction(), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("feed.quick-start")), kEndToEndWaitMs);
    QVERIFY(AppState::shared().hasDismissedQuickStart());
    // The checklist counted the triage too.
    QTRY_COMPARE_WITH_TIMEOUT(control(QStringLiteral("onboarding.panel.pill-text"))->property("text").toString(),
                              QStringLiteral("%1/6 complete").arg(doneCount()), kEndToEndWaitMs);
}

// The getting-started pill beside what a new account is asked to act on, at the smallest
// window and a larger one: no part of the assistant's confirm bar (its summary, Confirm) or
// of the open job's triage buttons that a person sees is under the pill.
void TestEndToEnd::theGettingStartedPillCoversNoControl()
{
    if (rootRoute() != u"mainShell" || !NewAccount::isOnboarded()
        || AuthService::shared().currentUserEmail() != NewAccount::email())
        enterTheMainShellAsANewAccount();
    if (QTest::currentTestFailed())
        return;
    QQuickItem *pill = control(QStringLiteral("onboarding.panel.pill"));
    QVERIFY(pill);
    const QSize before = m_window->size();
    const auto restore = qScopeGuard([this, before] { m_window->resize(before); });
    // What lies outside the window or under the pill; empty once the window has laid out at
    // its new size with each control in view and apart from the pill.
    const auto misplaced = [&](const QList<QQuickItem *> &controls) {
        QStringList out;
        const QRectF window(QPointF(0, 0), m_window->size());
        const QRectF covered = sceneBox(pill);
        if (!window.contains(covered) || controls.isEmpty())
            out.append(QStringLiteral("the pill at %1,%2, of %3 controls").arg(covered.x()).arg(covered.y()).arg(controls.size()));
        bool anySeen = false;
        for (const QQuickItem *item : controls) {
            const QRectF box = seenBox(item) & window;
            anySeen = anySeen || !box.isEmpty();
            if (box.intersects(covered))
                out.append(QStringLiteral("%1 at %2,%3 %4x%5").arg(item->objectName()).arg(box.x()).arg(box.y())
                               .arg(box.width()).arg(box.height()));
        }
        if (!anySeen)
            out.append(QStringLiteral("none of the controls in view"));
        return out.join(u"; ");
    };
    // Checked once the screens have laid out at the window's new size.
    const auto expectApart = [&](const std::function<QList<QQuickItem *>()> &controls) {
        QTRY_VERIFY_WITH_TIMEOUT(m_window->contentItem()->size() == QSizeF(m_window->size()) && !controls().isEmpty()
                                     && !QQuickTest::qIsPolishScheduled(m_window),
                                 kEndToEndWaitMs);
        const QString found = misplaced(controls());
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("at %1x%2: ").arg(m_window->width()).arg(m_window->height()) + found));
    };
    const QList<QSize> sizes{QSize(900, 600), QSize(1200, 800)};

    // The assistant's proposed action waits in its confirm bar.
    click(QStringLiteral("jobs-pellora-toggle-pellora"));
    click(QStringLiteral("chat-suggested-prompt-0"));
    QVERIFY(control(QStringLiteral("chat.confirm-summary")));
    for (const QSize &size : sizes) {
        m_window->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), size, kEndToEndWaitMs);
        expectApart([this] {
            QList<QQuickItem *> shown;
            for (const char *name : {"chat-confirm-gate", "chat.confirm-summary", "chat.confirm-button", "chat-composer-input"}) {
                if (QQuickItem *item = AppDriver::shownItemNamed(m_window->contentItem(), QString::fromLatin1(name)))
                    shown.append(item);
            }
            return shown.size() == 4 ? shown : QList<QQuickItem *>();
        });
    }

    // A job of New Jobs open beside its list, with its triage buttons.
    click(QStringLiteral("jobs-pellora-toggle-jobs"));
    click(QStringLiteral("sidebar-newJobs"));
    QVERIFY(!clickFirstRow(QStringLiteral("feed.job-row.")).isEmpty());
    QVERIFY(control(QStringLiteral("job-detail.action.not_interested")));
    for (const QSize &size : sizes) {
        m_window->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), size, kEndToEndWaitMs);
        expectApart([this] {
            return AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("job-detail.action"));
        });
    }
    QVERIFY(control(QStringLiteral("onboarding.panel.pill")));
}

// Help, Check for Updates..., over a feed on the sample backend that lists nothing newer
// than this build: the alert says so, and its button closes it.
void TestEndToEnd::checkForUpdatesFindsNothingNewer()
{
    SampleUpdates::install(m_backend, QStringLiteral("1"));
    const QString feed = m_backend.url(QStringLiteral("/appcast.xml")).toString();
    UpdateService::Dependencies dependencies;
    dependencies.configuration = [feed] {
        return UpdateFeedConfiguration::fromEntries(QStringLiteral("production"), feed, UpdateDeployment::forThisBuild());
    };
    UpdateService updates(std::move(dependencies));
    // The window's own is the application's service (QML would make one of its own).
    const QVariant shared = m_window->property("updateService");
    QCOMPARE(shared.value<QObject *>(), &UpdateService::shared());
    const auto restore = qScopeGuard([this, shared] { m_window->setProperty("updateService", shared); });
    QVERIFY(m_window->setProperty("updateService", QVariant::fromValue<QObject *>(&updates)));
    updates.startIfSafe();
    QTRY_VERIFY_WITH_TIMEOUT(updates.canCheckForUpdates(), kEndToEndWaitMs);

    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    const auto menuBarItems = AppDriver::shownItemsWithPrefix(m_window->property("menuBar").value<QQuickItem *>(), QString());
    const auto help = std::find_if(menuBarItems.cbegin(), menuBarItems.cend(),
                                   [](const QQuickItem *item) { return item->property("text").toString() == u"&Help"; });
    QVERIFY(help != menuBarItems.cend());
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                      (*help)->mapToScene(QPointF((*help)->width() / 2, (*help)->height() / 2)).toPoint());
    click(QStringLiteral("checkForUpdates"));

    QQuickItem *title = control(QStringLiteral("updates.alert-title"));
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), QStringLiteral("You're up to date"));
    QCOMPARE(control(QStringLiteral("updates.alert-text"))->property("text").toString(),
             QStringLiteral("Pellora %1 is the latest version.").arg(ApplicationInfo::version()));
    QCOMPARE(m_backend.requestCount(QStringLiteral("GET"), QStringLiteral("/appcast.xml")), 1);
    click(QStringLiteral("updates.alert-button-0"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("updates.alert-title")), kEndToEndWaitMs);
    QVERIFY(!updates.hasAlert());
    QTRY_VERIFY_WITH_TIMEOUT(updates.canCheckForUpdates(), kEndToEndWaitMs);

    // Check Now in the settings window: the answer shows there, where it was asked for, and
    // not behind it in the main window.
    QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
    auto *settingsWindow = m_window->property("settingsWindow").value<QQuickWindow *>();
    QVERIFY(settingsWindow);
    const auto closeSettings = qScopeGuard([settingsWindow] { settingsWindow->close(); });
    QVERIFY(QTest::qWaitForWindowExposed(settingsWindow));
    settingsWindow->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(settingsWindow));
    const AppDriver settings(settingsWindow);
    QVERIFY(settings.scrollTo(settings.control(QStringLiteral("settings.scroller")), QStringLiteral("settings.updates.check")));
    QVERIFY(settings.click(QStringLiteral("settings.updates.check")));
    QTRY_VERIFY_WITH_TIMEOUT(settings.isShown(QStringLiteral("updates.alert-title")), kEndToEndWaitMs);
    QCOMPARE(settings.control(QStringLiteral("updates.alert-title"))->property("text").toString(),
             QStringLiteral("You're up to date"));
    QVERIFY(!isShown(QStringLiteral("updates.alert-title")));
    QVERIFY(!updates.canCheckForUpdates());
    QVERIFY(settings.click(QStringLiteral("updates.alert-button-0")));
    QTRY_VERIFY_WITH_TIMEOUT(!settings.isShown(QStringLiteral("updates.alert-title")), kEndToEndWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(updates.canCheckForUpdates(), kEndToEndWaitMs);
    QCOMPARE(m_backend.requestCount(QStringLiteral("GET"), QStringLiteral("/appcast.xml")), 2);
}

// The profile form beside the resume library: an edit saved reaches the service and the
// completion badge, the synced sheet opens from the form, and the resume section shows the
// same workspace over the same model.
void TestEndToEnd::theProfileFormSavesAnEditBesideTheLibrary()
{
    ensureTheSampleAccountInTheMainShell();
    if (QTest::currentTestFailed())
        return;
    const QString profilePath = QStringLiteral("/api/roleseek/profile");
    click(QStringLiteral("sidebar-profile"));
    QQuickItem *workspace = control(QStringLiteral("profile.workspace"));
    QVERIFY(workspace);
    QVERIFY(control(QStringLiteral("profile.formPane")));
    QVERIFY(control(QStringLiteral("profile.resumePane")));
    QVERIFY(control(QStringLiteral("resume.pane")));
    QQuickItem *badge = control(QStringLiteral("profile.completion"));
    QVERIFY(badge);
    QTRY_COMPARE_WITH_TIMEOUT(badge->property("text").toString(), QStringLiteral("100% complete"), kEndToEndWaitMs);
    QTest::qWait(400); // the form rises into place
    const QString shots = QDir::temp().filePath(QStringLiteral("pellora-profile-shots"));
    QDir().mkpath(shots);
    m_window->grabWindow().save(QDir(shots).filePath(QStringLiteral("workspace.png")));

    // The city typed over, the country emptied: the badge drops a tenth at once.
    const QString city = QStringLiteral("profile.field.city.input");
    click(city);
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : QStringLiteral("Oakland"))
        QTest::keyClick(m_window, character.toLatin1());
    click(QStringLiteral("profile.field.country.input"));
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QCOMPARE(badge->property("text").toString(), QStringLiteral("90% complete"));

    QQuickItem *scroller = control(QStringLiteral("profile.scroller"));
    QVERIFY(scroller);
    scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
    const int savesBefore = m_backend.requestCount(QStringLiteral("PUT"), profilePath);
    click(QStringLiteral("profile.save"));
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("PUT"), profilePath), savesBefore + 1, kEndToEndWaitMs);
    const QJsonObject sent = m_backend.requests(QStringLiteral("PUT"), profilePath).last().jsonObject();
    QCOMPARE(sent.value(QStringLiteral("city")).toString(), QStringLiteral("Oakland"));
    QVERIFY(sent.value(QStringLiteral("country")).isNull());
    QCOMPARE(sent.value(QStringLiteral("education")).toArray().size(), 1);
    scroller->setProperty("contentY", 0);
    QQuickItem *status = control(QStringLiteral("profile.status"));
    QVERIFY(status);
    QTRY_COMPARE_WITH_TIMEOUT(status->property("text").toString(), QStringLiteral("Profile saved"), kEndToEndWaitMs);
    // Return presses the focused button as Space does.
    QQuickItem *save = control(QStringLiteral("profile.save"));
    QVERIFY(save);
    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), kEndToEndWaitMs);
    save->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("PUT"), profilePath), savesBefore + 2, kEndToEndWaitMs);

    // The synced answers open from the form, as a sheet above it.
    click(QStringLiteral("profile.applicationAgentProfile"));
    QVERIFY(control(QStringLiteral("profile.agent.form")));
    click(QStringLiteral("profile.agent.done"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("profile.agent.form")), kEndToEndWaitMs);

    // Left and shown again, the workspace is over the window's same model: the edit is there.
    QObject *model = workspace->property("viewModel").value<QObject *>();
    click(QStringLiteral("sidebar-newJobs"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown(QStringLiteral("profile.workspace")), kEndToEndWaitMs);
    click(QStringLiteral("sidebar-profile"));
    workspace = control(QStringLiteral("profile.workspace"));
    QVERIFY(workspace);
    QCOMPARE(workspace->property("viewModel").value<QObject *>(), model);
    QQuickItem *field = control(city);
    QVERIFY(field);
    QCOMPARE(field->property("text").toString(), QStringLiteral("Oakland"));
    click(QStringLiteral("sidebar-newJobs"));
}

// The new account's resume step: a PDF picked in the file dialog is uploaded under its
// label; a refusal says the service's words and "Try again" offers the zone again; the
// next try is confirmed and the wizard moves on by itself. Pictures of each look land in
// the temporary folder ("pellora-profile-shots").
void TestEndToEnd::aNewAccountUploadsAResumeInTheWizard()
{
    signInAsNewAccount({/*voiceOnboarding*/ false, /*experienceFilter*/ false});
    if (QTest::currentTestFailed())
        return;
    walkFormToFavourites();
    if (QTest::currentTestFailed())
        return;
    // The step looks for a resume the account already has: here, none.
    m_backend.enqueue(QStringLiteral("GET"), QStringLiteral("/api/roleseek/resumes"),
                      FakeReply::json(200, QJsonObject{{"success", true}, {"resumes", QJsonArray()}}));
    const int listsBefore = m_backend.requestCount(QStringLiteral("GET"), QStringLiteral("/api/roleseek/resumes"));
    walkFavouritesToTheResumeStep();
    if (QTest::currentTestFailed())
        return;
    QQuickItem *stepView = control(QStringLiteral("onboarding.resume.step"));
    QVERIFY(stepView);
    QObject *step = stepView->property("step").value<QObject *>();
    QVERIFY(step);
    QTRY_VERIFY_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("GET"), QStringLiteral("/api/roleseek/resumes")) > listsBefore,
                             kEndToEndWaitMs);
    QVERIFY(control(QStringLiteral("onboarding.resume.uploadZone")));
    QCOMPARE(control(QStringLiteral("onboarding.resume.continue"))->property("text").toString(), QStringLiteral("Skip for now"));
    // The label as the field sets it.
    step->setProperty("resumeLabel", QStringLiteral("Product"));
    QCOMPARE(control(QStringLiteral("onboarding.resume.label"))->property("text").toString(), QStringLiteral("Product"));
    QTest::qWait(400); // the step's entrance settles
    shootResumeStep(QStringLiteral("step-idle"));

    // The system file dialog is not ours to drive: the picked file goes to the step as the
    // dialog would hand it over.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("New CV.pdf"));
    const QByteArray pdf = QByteArray("%PDF-1.4\n% onboarding upload\n") + QByteArray(1024, 'x');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    // A first try the service holds and then refuses: the spinner, then its words.
    const QString gate = QStringLiteral("resume-step-upload");
    m_backend.enqueue(QStringLiteral("POST"), QStringLiteral("/api/roleseek/resume"),
                      FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Resume storage is busy. Try again."}})
                          .heldUntil(gate));
    const auto release = qScopeGuard([this, gate] { m_backend.releaseGate(gate); });
    QMetaObject::invokeMethod(step, "uploadPicked", Q_ARG(QUrl, QUrl::fromLocalFile(path)));
    QVERIFY(control(QStringLiteral("onboarding.resume.uploading")));
    QTRY_COMPARE_WITH_TIMEOUT(m_backend.heldReplyCount(gate), 1, kEndToEndWaitMs);
    shootResumeStep(QStringLiteral("step-uploading"));
    m_backend.releaseGate(gate);
    QQuickItem *failure = control(QStringLiteral("onboarding.resume.failureMessage"));
    QVERIFY(failure);
    QCOMPARE(failure->property("text").toString(), QStringLiteral("Resume storage is busy. Try again."));
    shootResumeStep(QStringLiteral("step-failed"));
    click(QStringLiteral("onboarding.resume.tryAgain"));
    QVERIFY(control(QStringLiteral("onboarding.resume.uploadZone")));

    const int uploadsBefore = m_backend.requestCount(QStringLiteral("POST"), QStringLiteral("/api/roleseek/resume"));
    QMetaObject::invokeMethod(step, "uploadPicked", Q_ARG(QUrl, QUrl::fromLocalFile(path)));
    QQuickItem *label = control(QStringLiteral("onboarding.resume.uploadedLabel"));
    QVERIFY(label);
    shootResumeStep(QStringLiteral("step-uploaded"));
    QCOMPARE(label->property("text").toString(), QStringLiteral("Product"));
    QCOMPARE(m_backend.requestCount(QStringLiteral("POST"), QStringLiteral("/api/roleseek/resume")), uploadsBefore + 1);
    const QJsonObject sent =
        m_backend.requests(QStringLiteral("POST"), QStringLiteral("/api/roleseek/resume")).last().jsonObject();
    QCOMPARE(sent.value(QStringLiteral("label")).toString(), QStringLiteral("Product"));
    QCOMPARE(sent.value(QStringLiteral("fileType")).toString(), QStringLiteral("pdf"));
    QCOMPARE(QByteArray::fromBase64(sent.value(QStringLiteral("fileData")).toString().toLatin1()), pdf);
    QVERIFY(AppState::shared().hasResumeUpload());
    QVERIFY(control(QStringLiteral("onboarding.resume.scoringStatus")));

    // 800 ms later the wizard finishes by itself.
    QTRY_VERIFY_WITH_TIMEOUT(rootRoute() != u"onboarding", kEndToEndWaitMs);
    QVERIFY(NewAccount::isOnboarded());
}

void TestEndToEnd::aRefusedReplaceInTheWizardKeepsTheResume()
{
    signInAsNewAccount({/*voiceOnboarding*/ false, /*experienceFilter*/ false});
    if (QTest::currentTestFailed())
        return;
    walkFormToFavourites();
    if (QTest::currentTestFailed())
        return;
    // The account already has a resume: the step shows it, with Replace; the library still
    // holds it when the step looks again after the refusal (whoever else reads it meanwhile).
    const QString resumePath = QStringLiteral("/api/roleseek/resumes/77");
    const FakeReply library = FakeReply::json(
        200, QJsonObject{{"success", true},
                         {"resumes", QJsonArray{QJsonObject{{"id", 77},
                                                            {"label", "Design"},
                                                            {"is_default", true},
                                                            {"file_name", "cv.pdf"},
                                                            {"uploaded_at", "2026-11-02T15:04:00Z"},
                                                            {"is_parsed", true},
                                                            {"score_count", 0}}}}});
    const QString libraryPath = QStringLiteral("/api/roleseek/resumes");
    m_backend.on(QStringLiteral("GET"), libraryPath, library);
    const auto sampleLibrary = qScopeGuard([this, libraryPath] { m_backend.removeRoute(QStringLiteral("GET"), libraryPath); });
    walkFavouritesToTheResumeStep();
    if (QTest::currentTestFailed())
        return;
    QQuickItem *label = control(QStringLiteral("onboarding.resume.uploadedLabel"));
    QVERIFY(label);
    QCOMPARE(label->property("text").toString(), QStringLiteral("Design"));
    QTRY_VERIFY_WITH_TIMEOUT(AppState::shared().hasResumeUpload(), kEndToEndWaitMs);

    // The service refuses the delete: the resume stays, and the step says why.
    m_backend.enqueue(QStringLiteral("DELETE"), resumePath,
                      FakeReply::json(409, QJsonObject{{"success", false},
                                                       {"error", "This resume is still being scored. Try again shortly."}}));
    // By the keyboard (the step may still be sliding in, where a click would miss).
    QQuickItem *replace = control(QStringLiteral("onboarding.resume.replace"));
    QVERIFY(replace);
    replace->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QQuickItem *failure = control(QStringLiteral("onboarding.resume.failureMessage"));
    QVERIFY(failure);
    QCOMPARE(failure->property("text").toString(), QStringLiteral("This resume is still being scored. Try again shortly."));
    QVERIFY(!isShown(QStringLiteral("onboarding.resume.uploadZone")));
    QVERIFY(AppState::shared().hasResumeUpload());
    QCOMPARE(m_backend.requestCount(QStringLiteral("DELETE"), resumePath), 1);
    shootResumeStep(QStringLiteral("step-replace-refused"));

    // Try again sends the delete once more, as a new request; this time the resume goes.
    m_backend.enqueue(QStringLiteral("DELETE"), resumePath, FakeReply::json(200, QJsonObject{{"success", true}}));
    // The focus went on to Try again.
    QQuickItem *tryAgain = control(QStringLiteral("onboarding.resume.tryAgain"));
    QVERIFY(tryAgain);
    QTRY_VERIFY_WITH_TIMEOUT(tryAgain->hasActiveFocus(), kEndToEndWaitMs);
    press(Qt::Key_Return);
    QVERIFY(control(QStringLiteral("onboarding.resume.uploadZone")));
    const QList<RecordedRequest> deletes = m_backend.requests(QStringLiteral("DELETE"), resumePath);
    QCOMPARE(deletes.size(), 2);
    QVERIFY(deletes.at(0).header("X-Request-Id") != deletes.at(1).header("X-Request-Id"));
    QVERIFY(!AppState::shared().hasResumeUpload());
    QCOMPARE(control(QStringLiteral("onboarding.resume.continue"))->property("text").toString(), QStringLiteral("Skip for now"));
    shootResumeStep(QStringLiteral("step-replaced"));

    // Skipped from here by the keyboard, the account is onboarded as after an upload.
    QQuickItem *skip = control(QStringLiteral("onboarding.resume.continue"));
    QVERIFY(skip);
    skip->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(rootRoute() != u"onboarding", kEndToEndWaitMs);
    QVERIFY(NewAccount::isOnboarded());
}

PELLORA_TEST_QUICK_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
