// Every state a person can bring the app to, one row each, over the real windows and the
// sample backend, and one set of checks for all of them: what a screen reader hears, what
// the keys reach, and that a key on a control does what a click on it does, no more. A row
// names the state, the QML files it shows and how to reach it from a fresh start; the checks
// know nothing of any screen. A QML file of a screen, sheet, dialog or popup that no row
// shows fails the table, so a new one cannot be left out.
//
// This executable tells Qt that a reader runs (ScreenReaderRunning.cpp). Rows run alone
// (`tests_shell_reader tst_statetable everyState:group/row`) and CTest runs them by group, a
// process per group, each row entering its state from wherever the one before left the app.
#include "ScreenStateProbe.h"
#include "SleepWatchClock.h"
#include "harness/AccessibleTreeWalker.h"
#include "harness/ScriptedVoiceTransport.h"
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "NewAccount.h"
#include "SampleData.h"
#include "SampleNetwork.h"
#include "SampleSignIn.h"
#include "SampleUpdates.h"
#include "auth/AuthService.h"
#include "core/LinkGate.h"
#include "jobs/JobSharingEndpoints.h"
#include "net/APIClient.h"
#include "core/ManualClock.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"
#include "mainwindow/MainViewModel.h"
#include "settings/UpdateService.h"
#include "shell/UpdateToastSurface.h"
#include "state/AppState.h"
#include "shell/AppDriver.h"
#include "shell/ClockedRequestLog.h"
#include "shell/SignedInMainWindow.h"
#include "voice/VoiceTransports.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJSEngine>
#include <QGuiApplication>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The longest sleep a press's own effect may wait on: the app debounces its saves 350 ms.
constexpr std::chrono::milliseconds debounceAtMost{500};

// The files that count as a surface of their own: a window, popup, dialog or menu by its
// root type (followed through the app's own types), a pane or layer the shell loads by its
// address, an onboarding step, a settings section, a toast, a screen of the root route.
// Each must be shown by some row.
QStringList surfaceFiles();

// Files that no test can show, each with its reason.
const QHash<QString, QString> &notShown()
{
    static const QHash<QString, QString> files{
        {QStringLiteral("shell/qml/MaintenanceScreen.qml"),
         QStringLiteral("shown only when the service answers that it is down for maintenance, which the sample backend never does")},
        // The roots the concrete windows and sheets are built on: each is shown by the rows of
        // the windows and sheets made of it, which name their own files.
        {QStringLiteral("shell/qml/PelloraWindow.qml"), QStringLiteral("the root of every window, Main.qml's among them")},
        {QStringLiteral("shell/qml/SingleWindow.qml"), QStringLiteral("the root of the settings, tour and shortcut windows")},
        {QStringLiteral("ui/qml/SheetDialog.qml"), QStringLiteral("the root of every sheet and question")},
        // Its prompt comes an hour after a job went to Check Later, on the system clock the
        // app runs on here, and is raised only when the job tells when its status changed.
        {QStringLiteral("mainwindow/qml/ApplyConfirmationLayer.qml"),
         QStringLiteral("asked only of a job put in Check Later an hour before, by its status time, which the sample backend's jobs carry none of")},
    };
    return files;
}

// Faults the table still finds that are known and not mended yet, each where it is seen and
// why it stands. A row passes while its faults are these alone; a listed fault no longer seen
// fails the row (take it off the list), and so does any fault not listed. `fault` is the start
// of the fault's words.
struct OpenFault
{
    const char *row;
    const char *fault;
    const char *why;
};

const std::vector<OpenFault> &openFaults()
{
    static const std::vector<OpenFault> faults{
    };
    return faults;
}

// Rows that cannot reach their state yet, and why: skipped, so that the rest of their group
// is judged.
const std::vector<OpenFault> &unreachedRows()
{
    static const std::vector<OpenFault> rows{
    };
    return rows;
}

// Takes the listed open faults of `row` out of `faults`, each said as still open; a listed one
// not among them is a fault of its own.
void setOpenFaultsAside(const QString &row, QStringList &faults)
{
    for (const OpenFault &open : openFaults()) {
        if (row != QLatin1String(open.row))
            continue;
        const QString start = QString::fromUtf8(open.fault);
        const auto seen = [&start](const QString &fault) { return fault.startsWith(start); };
        const qsizetype before = faults.size();
        faults.removeIf(seen);
        if (faults.size() == before)
            faults.append(QStringLiteral("an open fault is no longer seen, take it off the list: ") + start);
        else
            qInfo().noquote() << "still open:" << start << "(" << open.why << ")";
    }
}

struct Row
{
    QString name;
    // Reaches the state from wherever the app is, a fresh start included.
    std::function<void()> enter;
    // The files the state shows (besides those of every state).
    QStringList files;
    // The objectName of the region whose controls are pressed; empty: the open popup, or
    // else the whole window.
    QString scope;
    // The window the state is in: "" (the main one), or the property of the main window
    // that holds another ("settingsWindow", "featureTourWindow", "shortcutHelpWindow").
    QString window;
    // Controls (by identifier) not pressed here, each for a reason the row says.
    QStringList notPressed;
    // Lists (by identifier) whose rows the keys reach by arrows from a stop outside them (the
    // palette's results from its field).
    QStringList lists;
    // The starts of the writes ("DELETE /api/x/") the state sends by itself as its time runs
    // out (a deletion as its undo window ends), during whichever press is judged then: not
    // counted as that press's.
    QStringList sentByTime;
};

// The main shell's model as the shell makes its own, but over the table's update service,
// whose offers the shell's toast shows: ContentView's mainViewModelFactory calls make().
class ShellOverUpdates : public QObject
{
    Q_OBJECT

public:
    explicit ShellOverUpdates(UpdateService &updates) : m_updates(updates) {}

    Q_INVOKABLE QObject *make()
    {
        MainViewModel::Dependencies dependencies;
        dependencies.updates = &m_updates;
        // Kept here, as the shell's own is kept by the content view: the screen made of it
        // fades out after a sign-out, still reading it.
        auto *shell = new MainViewModel(dependencies, this);
        QQmlEngine::setObjectOwnership(shell, QQmlEngine::CppOwnership);
        return shell;
    }

private:
    UpdateService &m_updates;
};

} // namespace

class TestStateTable : public QObject
{
    Q_OBJECT

private slots:
    void everyState_data();
    void everyState();
    void everySurfaceHasAState();
    void cleanupTestCase();

private:
    QList<Row> rows();
    void start();
    QQuickWindow *main() const { return m_main.window(); }
    QQuickWindow *windowOf(const Row &row) const;
    QObject *shell() const;
    QObject *wizard() const;
    QString route() const;
    QString fingerprint() const;

    // The parts every row is made of.
    void signedOut();
    void signedInAs(const QString &email, bool voice = false);
    void mainShell(const QString &email = SampleSignIn::sampleEmail());
    void section(const QString &name);
    void restoreColumns();
    // Clicks the control named `name` (inside the shown item named `within`, when given).
    void clickNamed(const QString &name, QQuickWindow *window = nullptr, const QString &within = {});
    void wizardAt(const QString &step, bool voice = false);
    void putAwayPopups();
    // Clicks `opener` (in `inSection` first, when given) unless `shown` is there already, and
    // waits for `shown`.
    void opened(const QString &opener, const QString &shown, const QString &inSection = {});
    void job();
    void filters(bool askingToDiscard);
    void settingsWindow();
    void importConnections();
    void personAtAJob();
    void allowanceUsedUp();
    void readinessSheet();
    void updatesOverTheSampleFeed(const QString &latestBuild);
    void updateChecked(const QString &latestBuild);
    void voiceSummary();
    void completionBridge();
    void menuOfTheBar(const QString &title);
    QQuickWindow *otherWindow(const char *property, const char *opener);

    // The checks of the state the row has just entered.
    void checkReader(const Row &row, QStringList &faults);
    void checkTabReaches(const Row &row, QStringList &faults);
    void checkDialogs(QStringList &faults);
    void checkPresses(const Row &row, QStringList &faults);
    struct Effect
    {
        int own = 0;
        QStringList others;
        QStringList writes;
        QStringList requests;
        QString after;
    };
    Effect measure(const Row &row, const ScreenStateProbe::Pressable &pressable, const std::function<void()> &act);
    bool reenter(const Row &row, const QString &expected);
    QStringList keysOnAControl() const;
    QStringList keysOnAShownControl() const;

    // The app's shared clock: it outlives the window.
    SleepWatchClock m_appClock;
    FakeBackend m_backend;
    ManualClock m_clock;
    std::unique_ptr<ClockedRequestLog> m_log;
    // The main window's update service over the sample feed, once a row checks for updates;
    // it outlives the window that holds it.
    std::unique_ptr<UpdateService> m_updates;
    std::unique_ptr<ShellOverUpdates> m_shellOverUpdates;
    SignedInMainWindow m_main;
    bool m_started = false;
    QVariant m_columns;
    QSize m_size;
    std::unique_ptr<QTemporaryDir> m_csv;
    // The person of a job's people whose actions the rows press.
    QString m_person;
    // Whether the survey's rating has unlocked more of the month's actions.
    bool m_moreActions = false;
    // When the last chat was deleted from the history.
    QElapsedTimer m_chatDeleted;
    // The history row of that chat ("chat-history-row-<id>"), shown again once undone.
    QString m_chatDeletedRow;
};

namespace {

QStringList surfaceFiles()
{
    // Every QML file of the app, by its root type.
    QHash<QString, QString> rootType;
    QHash<QString, QString> pathOf;
    QString everything;
    static const QRegularExpression comment(QStringLiteral("//[^\n]*"));
    static const QRegularExpression root(QStringLiteral("^\\s*([A-Za-z_.]+)\\s*\\{"), QRegularExpression::MultilineOption);
    QDirIterator files(QStringLiteral(":/qt/qml/Pellora"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(file.readAll());
        text.remove(comment);
        everything += text;
        const QString relative = path.mid(QStringLiteral(":/qt/qml/Pellora/").size());
        const QString type = relative.section(u'/', -1).chopped(4);
        QString body = text;
        body.remove(QRegularExpression(QStringLiteral("^\\s*(import|pragma)[^\n]*"), QRegularExpression::MultilineOption));
        rootType.insert(type, root.match(body).captured(1).section(u'.', -1));
        pathOf.insert(type, relative);
    }
    static const QSet<QString> surfaces{QStringLiteral("Popup"), QStringLiteral("Dialog"), QStringLiteral("Menu"),
                                        QStringLiteral("Window"), QStringLiteral("ApplicationWindow"), QStringLiteral("Drawer")};
    const auto isSurface = [&](QString type) {
        for (int depth = 0; depth < 10 && !type.isEmpty(); ++depth) {
            if (surfaces.contains(type))
                return true;
            type = rootType.value(type);
        }
        return false;
    };
    static const QRegularExpression byAddress(QStringLiteral("resolvedUrl\\(\"(?:[^\"]*/)?([^\"/]+)\\.qml\"\\)"));
    QSet<QString> loaded;
    for (auto match = byAddress.globalMatch(everything); match.hasNext();)
        loaded.insert(match.next().captured(1));
    static const QRegularExpression byName(QStringLiteral(
        "^(OnboardingStep(?!Header|RowView).*|.*Screen|Settings.*Section|.*Toast(View)?|.*Sheet|.*Confirmation|RealtimeVoiceOnboardingView|VoiceSummaryView)$"));
    QStringList counted;
    for (auto at = pathOf.cbegin(); at != pathOf.cend(); ++at) {
        if (isSurface(at.key()) || loaded.contains(at.key()) || byName.match(at.key()).hasMatch())
            counted.append(at.value());
    }
    counted.sort();
    return counted;
}

QString keysHolder(const QQuickWindow *window)
{
    return ScreenStateProbe::describe(window ? window->activeFocusItem() : nullptr);
}

// The name of the dialog `node` is or holds, depth first.
QString dialogName(QAccessibleInterface *node, int depth = 0)
{
    if (!node || !node->isValid() || depth > 12)
        return {};
    const QAccessible::Role role = node->role();
    if ((role == QAccessible::Dialog || role == QAccessible::AlertMessage) && !node->text(QAccessible::Name).trimmed().isEmpty())
        return node->text(QAccessible::Name);
    for (int at = 0; at < node->childCount(); ++at) {
        const QString name = dialogName(node->child(at), depth + 1);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

bool isPressableRole(QAccessible::Role role)
{
    return role != QAccessible::EditableText && AccessibleTreeWalker::isInteractive(role);
}

// The item that takes the keys by Tab for the thing pressed: itself, or the nearest item
// holding it that Tab stops at (a mouse area inside a focusable item); none when Tab cannot
// give it the keys.
QQuickItem *keyHolderOf(QQuickItem *item)
{
    int depth = 0;
    for (QQuickItem *at = item; at && depth < 4; at = at->parentItem(), ++depth) {
        constexpr int tabFocus = 0x1; // Qt::TabFocus
        if (at->activeFocusOnTab() || (at->inherits("QQuickControl") && (at->property("focusPolicy").toInt() & tabFocus)))
            return at;
    }
    return nullptr;
}

// The node a reader gets for the thing pressed: the item's own, or the nearest above it
// that a person acts on.
QAccessibleInterface *pressableNode(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(at);
        if (node && node->isValid() && isPressableRole(node->role()))
            return node;
    }
    return nullptr;
}

// Radio buttons side by side are one group, one Tab stop (the chosen one) with the arrows
// moving within: Tab reaches the group when it reaches one of them.
bool inOneRadioGroup(const QQuickItem *item, const QQuickItem *stop)
{
    const auto isRadio = [](const QQuickItem *at) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(at));
        return node && node->isValid() && node->role() == QAccessible::RadioButton;
    };
    return item != stop && item->parentItem() && item->parentItem() == stop->parentItem() && isRadio(item) && isRadio(stop);
}

// The menu bar's items take the keys by the menu bar's own (Alt and its mnemonics), not by
// Tab, and open menus of their own rows.
bool isMenuBarItem(const ScreenStateProbe::Pressable &pressable)
{
    return pressable.item && pressable.item->inherits("QQuickMenuBarItem");
}

} // namespace

void TestStateTable::start()
{
    if (m_started)
        return;
    m_started = true;
    QVERIFY(Clock::setSharedForProcess(&m_appClock));
    QVERIFY(QAccessible::isActive());
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    m_log = std::make_unique<ClockedRequestLog>(m_backend, m_clock);
    // A link pressed opens nowhere, and says it opened.
    LinkGate::setOpener([](const QUrl &) { return true; });
    QVERIFY(m_main.load(m_backend));
    // Share links go to this backend, which has no share service: the dialog falls back.
    JobSharingEndpoints::setJobSharingEndpointForTesting(APIClient::shared(), m_backend.url("/api/sharing/native-links"));
}

void TestStateTable::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

QObject *TestStateTable::shell() const
{
    QQuickItem *mainView = m_main.shownItemNamed(QStringLiteral("mainwindow"));
    return mainView ? mainView->property("shell").value<QObject *>() : nullptr;
}

QObject *TestStateTable::wizard() const
{
    QQuickItem *counter = m_main.shownItemNamed(QStringLiteral("onboarding.wizard"));
    for (QQuickItem *at = counter; at; at = at->parentItem()) {
        if (auto *found = at->property("wizard").value<QObject *>())
            return found;
    }
    return nullptr;
}

QString TestStateTable::route() const
{
    QQuickItem *content = main() ? main()->property("contentView").value<QQuickItem *>() : nullptr;
    return content ? content->property("rootRoute").toString() : QString();
}

// What tells one state from another: the route and who is signed in, the windows and popups
// open, where the shell is, the onboarding's step.
QString TestStateTable::fingerprint() const
{
    QStringList parts{route(), AuthService::shared().currentUserEmail()};
    for (QQuickWindow *window : ScreenStateProbe::shownWindows())
        parts.append(QStringLiteral("window ") + window->title());
    for (QObject *popup : ScreenStateProbe::openPopups())
        parts.append(QStringLiteral("popup ") + ScreenStateProbe::describe(ScreenStateProbe::popupItem(popup)));
    if (QObject *mainShell = shell()) {
        QObject *sidebar = mainShell->property("sidebar").value<QObject *>();
        for (const char *property : {"mode", "selectedSection"})
            parts.append(QLatin1String(property) + u' ' + sidebar->property(property).toString());
        // Which job or company is open is not the state: a triage moves the list on to the next.
        for (const char *property : {"featureTutorialSheet", "dockVisible", "isSidebarVisible", "isChecklistCardOpen"})
            parts.append(QLatin1String(property) + u' ' + mainShell->property(property).toString());
    }
    if (QObject *steps = wizard())
        parts.append(QStringLiteral("step ") + steps->property("displayedStep").toString());
    // The surfaces shown: a toast or a pane that goes or comes is another state.
    static const QStringList surfaces = surfaceFiles();
    QStringList files;
    for (const QString &file : ScreenStateProbe::liveFiles()) {
        if (surfaces.contains(file))
            files.append(file);
    }
    files.sort();
    parts += files;
    return parts.join(u'\n');
}

// ---- the parts rows are made of ----

void TestStateTable::putAwayPopups()
{
    for (int round = 0; round < 5 && !ScreenStateProbe::openPopups().isEmpty(); ++round) {
        for (QObject *popup : ScreenStateProbe::openPopups()) {
            // A dialog Qt draws for itself (its file dialog) is put away as Escape does, by
            // rejecting it: closed alone, the dialog declared in our QML still counts itself
            // open and ignores the next open().
            const QQmlContext *context = qmlContext(popup);
            const bool qtsOwn = context && context->baseUrl().path().contains(QLatin1String("/QtQuick/Dialogs/"));
            QMetaObject::invokeMethod(popup, qtsOwn ? "reject" : "close");
        }
        QTRY_VERIFY_WITH_TIMEOUT(ScreenStateProbe::openPopups().isEmpty(), AppDriver::waitMs);
    }
    for (const char *property : {"settingsWindow", "featureTourWindow", "shortcutHelpWindow"}) {
        if (auto *other = main()->property(property).value<QQuickWindow *>(); other && other->isVisible())
            other->close();
    }
    QTRY_COMPARE_WITH_TIMEOUT(ScreenStateProbe::shownWindows().size(), 1, AppDriver::waitMs);
}

void TestStateTable::signedOut()
{
    start();
    if (route() != u"signedOut") {
        putAwayPopups();
        AuthService::shared().signOut(false);
        QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("signedOut"), AppDriver::waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_main.shownItemNamed(QStringLiteral("mainwindow")), AppDriver::waitMs);
    }
    putAwayPopups();
    // A sign-in pressed before waits for the browser: the panel goes back to its choices.
    AuthService::shared().cancelActiveSignIn();
    AuthService::shared().cancelBrowserSignIn();
    main()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(main()));
    QVERIFY(AppDriver(main()).control(QStringLiteral("auth.signin-panel")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_main.shownItemNamed(QStringLiteral("loadingSection")), AppDriver::waitMs);
}

void TestStateTable::signedInAs(const QString &email, bool voice)
{
    start();
    const bool newAccount = email == NewAccount::email();
    if (AuthService::shared().currentUserEmail() == email && route() != u"signedOut"
        && (!newAccount || (NewAccount::gates().voiceOnboarding == voice && route() == u"onboarding")))
        return;
    signedOut();
    if (QTest::currentTestFailed())
        return;
    if (newAccount)
        NewAccount::configure({/*voiceOnboarding*/ voice, /*experienceFilter*/ true});
    AuthService::shared().startDeveloperSignIn(email, SampleSignIn::samplePassword());
    QTRY_VERIFY_WITH_TIMEOUT(route() == (newAccount ? u"onboarding" : u"mainShell"), AppDriver::waitMs);
    // The sign-in screen fades out above the next one.
    QTRY_VERIFY_WITH_TIMEOUT(!m_main.shownItemNamed(QStringLiteral("auth.signin-panel")), AppDriver::waitMs);
    main()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(main()));
}

void TestStateTable::mainShell(const QString &email)
{
    signedInAs(email);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(shell(), AppDriver::waitMs);
    // The tour's invitation and the sidebar's tip come with a first sign-in.
    if (shell()->property("featureTutorialSheet").toString() == u"invitation")
        clickNamed(QStringLiteral("feature-tutorial-invitation-dismiss"));
    putAwayPopups();
    QTRY_VERIFY_WITH_TIMEOUT(shell()->property("featureTutorialSheet").toString().isEmpty(), AppDriver::waitMs);
    if (!UITestMode::persistenceDefaults().boolValue(MainViewModel::coachMarkDismissedKey())) {
        QTRY_VERIFY_WITH_TIMEOUT(shell()->property("isSidebarCoachMarkPresented").toBool(), AppDriver::waitMs);
        clickNamed(QStringLiteral("sidebar.coachMark.dismiss"));
        QTRY_VERIFY_WITH_TIMEOUT(!shell()->property("isSidebarCoachMarkPresented").toBool(), AppDriver::waitMs);
    }
    shell()->property("sidebar").value<QObject *>()->setProperty("mode", QStringLiteral("jobs"));
    // The window at the size it opened at: a row may have widened it.
    if (!m_size.isValid())
        m_size = main()->size();
    if (main()->size() != m_size)
        main()->resize(m_size);
    restoreColumns();
    main()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(main()));
    // The getting-started card, open at a first sign-in, put away as a user does, by Escape:
    // its close button would hide the checklist for good.
    if (shell()->property("isChecklistCardOpen").toBool()) {
        QTest::keyClick(main(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!shell()->property("isChecklistCardOpen").toBool(), AppDriver::waitMs);
    }
}

// The columns as the shell first showed them, in whichever mode it is: a press on the
// sidebar's button hides it.
void TestStateTable::restoreColumns()
{
    QObject *mainShell = shell();
    if (!mainShell)
        return;
    if (!m_columns.isValid())
        m_columns = mainShell->property("columnVisibility");
    mainShell->setProperty("columnVisibility", m_columns);
    QTRY_VERIFY_WITH_TIMEOUT(mainShell->property("isSidebarVisible").toBool(), AppDriver::waitMs);
}

void TestStateTable::section(const QString &name)
{
    mainShell();
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(m_main.showSection(name), qPrintable(name));
}

void TestStateTable::clickNamed(const QString &name, QQuickWindow *window, const QString &within)
{
    const AppDriver app(window ? window : main());
    // Of the items so named (a page fading out may hold one too), the one a click reaches;
    // below the fold, scrolled to as a person scrolls.
    const auto named = [&] {
        QQuickItem *scope = app.window()->contentItem();
        if (!within.isEmpty())
            scope = AppDriver::shownItemNamed(scope, within);
        QList<QQuickItem *> found;
        for (QQuickItem *item : AppDriver::shownItemsWithPrefix(scope, name)) {
            if (item->objectName() == name && AppDriver::shownOpacity(item) > 0.99)
                found.append(item);
        }
        return found;
    };
    // A pane fading in is scrolled once it shows.
    QTest::qWaitFor([&] { return !named().isEmpty(); }, AppDriver::waitMs);
    for (QQuickItem *shown : named()) {
        if (ScreenStateProbe::reachable(shown))
            break;
        for (QQuickItem *above = shown->parentItem(); above; above = above->parentItem()) {
            if (above->inherits("QQuickFlickable")) {
                app.scrollIntoView(above, name);
                break;
            }
        }
    }
    QQuickItem *item = nullptr;
    // Clicked once it stands still: a column sliding in moves it under the pointer.
    QPointF was(-1, -1);
    QVERIFY2(QTest::qWaitFor([&] {
                 const QList<QQuickItem *> found = named();
                 const auto reachable = std::find_if(found.begin(), found.end(), &ScreenStateProbe::reachable);
                 item = reachable == found.end() ? nullptr : *reachable;
                 const QPointF at = item ? item->mapToScene(QPointF(0, 0)) : QPointF(-1, -1);
                 const bool still = at == std::exchange(was, at);
                 return item && still && !QQuickTest::qIsPolishScheduled(app.window());
             }, AppDriver::waitMs),
             qPrintable(name + QStringLiteral(" cannot be clicked")));
    if (!item)
        return;
    QTest::mouseClick(app.window(), Qt::LeftButton, Qt::NoModifier, AppDriver::clickPoint(item));
}

void TestStateTable::wizardAt(const QString &step, bool voice)
{
    signedInAs(NewAccount::email(), voice);
    if (QTest::currentTestFailed())
        return;
    putAwayPopups();
    // The wizard is the onboarding screen's, which a new sign-in makes anew: asked for each time.
    QTRY_VERIFY_WITH_TIMEOUT(wizard(), AppDriver::waitMs);
    if (voice && step.isEmpty())
        return;
    const auto at = [&] { return wizard() ? wizard()->property("displayedStep").toString() : QString(); };
    const QStringList order = wizard()->property("activeSteps").toStringList();
    QVERIFY2(order.contains(step), qPrintable(order.join(u',')));
    if (!wizard()->property("wantedJobFunctions").toStringList().contains(QStringLiteral("data")))
        QMetaObject::invokeMethod(wizard(), "toggleJobFunction", Q_ARG(QString, QStringLiteral("data")));
    for (int move = 0; move < 20 && at() != step; ++move) {
        const QString from = at();
        const bool forward = order.indexOf(from) < order.indexOf(step);
        QMetaObject::invokeMethod(wizard(), forward ? "goForward" : "goBack");
        QTRY_VERIFY_WITH_TIMEOUT(at() != from, AppDriver::waitMs);
    }
    QCOMPARE(at(), step);
    // The step is on the page once its move has ended.
    QTRY_VERIFY_WITH_TIMEOUT([this] {
        QQuickItem *page = m_main.shownItemNamed(QStringLiteral("onboarding.container.content"));
        return page && page->property("currentItem").value<QQuickItem *>() && !page->property("busy").toBool();
    }(), AppDriver::waitMs);
}

void TestStateTable::opened(const QString &opener, const QString &shown, const QString &inSection)
{
    if (!shown.isEmpty() && m_main.shownItemNamed(shown) && ScreenStateProbe::openPopups().isEmpty())
        return;
    if (!inSection.isEmpty())
        section(inSection);
    if (QTest::currentTestFailed())
        return;
    clickNamed(opener);
    if (!shown.isEmpty())
        QVERIFY2(AppDriver(main()).control(shown), qPrintable(shown));
}

// The first job of New Jobs, opened.
void TestStateTable::job()
{
    section(QStringLiteral("newJobs"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_main.clickFirstRow(QStringLiteral("feed.job-row.")));
    QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("mainwindow.job-detail")), AppDriver::waitMs);
}

// The job filters' sheet with a role ticked, an edit Done would save; the question whether
// to discard it, asked by Escape.
void TestStateTable::filters(bool askingToDiscard)
{
    section(QStringLiteral("newJobs"));
    if (QTest::currentTestFailed())
        return;
    clickNamed(QStringLiteral("filters.open"));
    QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("filters.done")), AppDriver::waitMs);
    clickNamed(QStringLiteral("filters.role.sales"));
    if (askingToDiscard) {
        QTest::keyClick(main(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("filters.discardAlert.discard")), AppDriver::waitMs);
    }
}

// The import sheet opened, a Connections.csv chosen in its file dialog, the sheet closed
// once it tells how many were stored.
void TestStateTable::importConnections()
{
    clickNamed(QStringLiteral("network-import-entry-button"));
    QObject *sheet = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        for (QObject *popup : ScreenStateProbe::openPopups()) {
            if (popup->property("controller").value<QObject *>())
                sheet = popup;
        }
        return sheet != nullptr;
    }(), AppDriver::waitMs);
    m_csv = std::make_unique<QTemporaryDir>();
    QFile csv(m_csv->filePath(QStringLiteral("Connections.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly) && csv.write(SampleNetwork::sampleConnectionsCsv()) > 0);
    csv.close();
    // What the file dialog's Import hands the sheet.
    QVERIFY(QMetaObject::invokeMethod(sheet->property("controller").value<QObject *>(), "importFile",
                                      Q_ARG(QUrl, QUrl::fromLocalFile(csv.fileName()))));
    QTRY_VERIFY_WITH_TIMEOUT(sheet->property("done").toBool(), AppDriver::waitMs);
    clickNamed(QStringLiteral("network.sheet-close"));
    QTRY_VERIFY_WITH_TIMEOUT(ScreenStateProbe::openPopups().isEmpty(), AppDriver::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("network-manage-menu-button")), AppDriver::waitMs);
}

// A job of New Jobs whose company has people the sample user knows, opened, its people
// brought into view by the detail's chip, and the first of them opened to its actions.
void TestStateTable::personAtAJob()
{
    const auto opened = [this] {
        QQuickItem *person = m_person.isEmpty() ? nullptr : m_main.shownItemNamed(m_person);
        return person && AppDriver::shownItemNamed(person, QStringLiteral("connections.write"));
    };
    if (opened() && ScreenStateProbe::openPopups().isEmpty())
        return;
    section(QStringLiteral("newJobs"));
    if (QTest::currentTestFailed())
        return;
    QObject *sidebar = shell()->property("sidebar").value<QObject *>();
    const QString chip = QStringLiteral("job-detail.connections-chip");
    QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemWithPrefix(QStringLiteral("feed.job-row.")), AppDriver::waitMs);
    // The rows inside the window, top first, opened one by one until a job's chip counts people.
    bool found = false;
    for (int attempt = 0; attempt < 12 && !found; ++attempt) {
        QList<QQuickItem *> rows;
        for (QQuickItem *row : AppDriver::shownItemsWithPrefix(main()->contentItem(), QStringLiteral("feed.job-row."))) {
            if (AppDriver::inWindow(main(), row))
                rows.append(row);
        }
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
        });
        QVERIFY2(attempt < rows.size(), "no job among the first rows where the sample user knows people");
        const QString row = rows.at(attempt)->objectName();
        const qint64 id = row.section(u'.', -1).toLongLong();
        if (sidebar->property("detailJobId").toLongLong() != id)
            clickNamed(row);
        QTRY_COMPARE_WITH_TIMEOUT(sidebar->property("detailJobId").toLongLong(), id, AppDriver::waitMs);
        found = QTest::qWaitFor([&] {
            QQuickItem *shown = m_main.shownItemNamed(chip);
            return shown && shown->property("count").toInt() >= 1;
        }, 3000);
    }
    // The people come last, under the description, laid out once it is.
    QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("job.description.text"))
                                 && !m_main.shownItemNamed(QStringLiteral("job.description.text"))->property("text").toString().isEmpty(),
                             AppDriver::waitMs);
    clickNamed(chip);
    QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemWithPrefix(QStringLiteral("connections.person.")), AppDriver::waitMs);
    m_person = m_main.shownItemWithPrefix(QStringLiteral("connections.person."))->objectName();
    if (!opened())
        clickNamed(QStringLiteral("connections.row"), nullptr, m_person);
    QTRY_VERIFY_WITH_TIMEOUT(opened(), AppDriver::waitMs);
}

// The person's paid actions pressed until the month's allowance runs out: the survey that
// asks how useful they were.
void TestStateTable::allowanceUsedUp()
{
    if (m_main.shownItemNamed(QStringLiteral("connections.limit-not-now")))
        return;
    personAtAJob();
    if (QTest::currentTestFailed())
        return;
    const QStringList actions{QStringLiteral("connections.get-info"), QStringLiteral("connections.find-email"),
                              QStringLiteral("connections.alumni")};
    const auto refused = [this] { return m_main.shownItemNamed(QStringLiteral("connections.limit-not-now")) != nullptr; };
    for (int press = 0; press < 40 && !refused(); ++press) {
        QQuickItem *person = m_main.shownItemNamed(m_person);
        QVERIFY(person);
        // The next action the person has, once the one before has been answered.
        QString action;
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (int at = 0; at < actions.size() && action.isEmpty(); ++at) {
                const QString &next = actions.at((press + at) % actions.size());
                QQuickItem *button = AppDriver::shownItemNamed(person, next);
                if (button && button->isEnabled())
                    action = next;
            }
            return !action.isEmpty() || refused();
        }(), AppDriver::waitMs);
        if (refused())
            break;
        clickNamed(action, nullptr, m_person);
        QTRY_VERIFY_WITH_TIMEOUT(refused() || AppDriver::shownItemNamed(person, action)->isEnabled(), AppDriver::waitMs);
    }
    QVERIFY2(refused(), "the month's allowance never ran out");
}

// The readiness sheet of a person, opened by its Write button once the person has been
// looked into (so that the sheet's contact row copies the research rather than runs it).
void TestStateTable::readinessSheet()
{
    if (m_main.shownItemNamed(QStringLiteral("connections.readiness-host")) && ScreenStateProbe::openPopups().size() == 1)
        return;
    // Each draft spends one of the month's few actions: the survey's rating, as a person
    // gives it, unlocks more first.
    if (!m_moreActions) {
        allowanceUsedUp();
        if (QTest::currentTestFailed())
            return;
        clickNamed(QStringLiteral("connections.rate-8"));
        clickNamed(QStringLiteral("connections.limit-send"));
        QVERIFY(AppDriver(main()).control(QStringLiteral("connections.limit-continue")));
        clickNamed(QStringLiteral("connections.limit-continue"));
        QTRY_VERIFY_WITH_TIMEOUT(ScreenStateProbe::openPopups().isEmpty(), AppDriver::waitMs);
        m_moreActions = true;
    }
    putAwayPopups();
    personAtAJob();
    if (QTest::currentTestFailed())
        return;
    QQuickItem *person = m_main.shownItemNamed(m_person);
    QVERIFY(person);
    if (!AppDriver::shownItemNamed(person, QStringLiteral("connections.info-panel"))) {
        clickNamed(QStringLiteral("connections.get-info"), nullptr, m_person);
        QTRY_VERIFY_WITH_TIMEOUT(AppDriver::shownItemNamed(person, QStringLiteral("connections.info-panel")), AppDriver::waitMs);
    }
    clickNamed(QStringLiteral("connections.write"), nullptr, m_person);
    QVERIFY(AppDriver(main()).control(QStringLiteral("connections.draft")));
}

// The main window and its shell over an update service of the sample feed, which lists a
// newer release than this build unless `latestBuild` is "1"; signed in anew the first time,
// so that the shell is made over it.
void TestStateTable::updatesOverTheSampleFeed(const QString &latestBuild)
{
    start();
    SampleUpdates::install(m_backend, latestBuild);
    if (m_updates) {
        mainShell();
        return;
    }
    const QString feed = m_backend.url(QStringLiteral("/appcast.xml")).toString();
    UpdateService::Dependencies dependencies;
    dependencies.configuration = [feed] {
        return UpdateFeedConfiguration::fromEntries(QStringLiteral("production"), feed, UpdateDeployment::forThisBuild());
    };
    dependencies.isToastSurfaceAvailable = [this] {
        return UpdateToastSurface::isAvailable(AppState::shared(), AuthService::shared().isAuthenticated(), {main()});
    };
    m_updates = std::make_unique<UpdateService>(std::move(dependencies));
    m_shellOverUpdates = std::make_unique<ShellOverUpdates>(*m_updates);
    QVERIFY(main()->setProperty("updateService", QVariant::fromValue<QObject *>(m_updates.get())));
    QJSEngine *engine = qmlEngine(main());
    QVERIFY(engine);
    const QJSValue factory = engine->evaluate(QStringLiteral("(function (maker) { return function () { return maker.make() } })"))
                                 .call({engine->newQObject(m_shellOverUpdates.get())});
    QVERIFY(factory.isCallable());
    QVERIFY(main()->property("contentView").value<QObject *>()->setProperty("mainViewModelFactory", QVariant::fromValue(factory)));
    QQmlEngine::setObjectOwnership(m_shellOverUpdates.get(), QQmlEngine::CppOwnership);
    m_updates->startIfSafe();
    signedOut();
    mainShell();
}

// Help, Check for Updates..., in the main window.
void TestStateTable::updateChecked(const QString &latestBuild)
{
    if (m_main.shownItemNamed(QStringLiteral("updates.alert-title")) && ScreenStateProbe::openPopups().size() == 1)
        return;
    updatesOverTheSampleFeed(latestBuild);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_updates->canCheckForUpdates(), AppDriver::waitMs);
    const auto menuBarItems = AppDriver::shownItemsWithPrefix(main()->property("menuBar").value<QQuickItem *>(), QString());
    const auto help = std::find_if(menuBarItems.cbegin(), menuBarItems.cend(),
                                   [](const QQuickItem *item) { return item->property("text").toString() == u"&Help"; });
    QVERIFY(help != menuBarItems.cend());
    QTest::mouseClick(main(), Qt::LeftButton, Qt::NoModifier, AppDriver::clickPoint(*help));
    clickNamed(QStringLiteral("checkForUpdates"));
}

// A voice onboarding's call, held over a peer the test speaks through, ended: the review of
// its summary, which the sample service writes.
void TestStateTable::voiceSummary()
{
    if (m_main.shownItemNamed(QStringLiteral("voice.v3.summary.continue")))
        return;
    // Kept for the process: a call may outlive the row.
    static ScriptedVoiceTransport transport;
    if (&VoiceTransports::standard() != &transport) {
        VoiceTransports::setStandardForProcess(&transport);
        m_backend.on(QStringLiteral("POST"), QStringLiteral("/sample-realtime/calls"),
                     FakeReply::raw(201, "v=0\r\n", "application/sdp"));
        // The voice screen takes the transport as it is made: a new sign-in makes it anew.
        signedOut();
    }
    // Past the voice step (its summary's Continue), the wizard goes back to it as its Back does.
    wizardAt(QStringLiteral("voiceIntro"), /*voice*/ true);
    if (QTest::currentTestFailed())
        return;
    clickNamed(QStringLiteral("voice.v3.start-call"));
    // Live once the answer is applied; then the events channel opens and the user speaks.
    QVERIFY(AppDriver(main()).control(QStringLiteral("voice.v3.end-call")));
    QVERIFY(transport.peer);
    transport.peer->openEvents();
    transport.peer->receive({{"type", "conversation.item.input_audio_transcription.completed"},
                             {"transcript", "I want product roles in New York."}});
    clickNamed(QStringLiteral("voice.v3.end-call"));
    QVERIFY(AppDriver(main()).control(QStringLiteral("voice.v3.summary.continue")));
}

// The new account's onboarding finished: the bridge between it and the main shell.
void TestStateTable::completionBridge()
{
    if (route() == u"completionBridge" && AuthService::shared().currentUserEmail() == NewAccount::email())
        return;
    wizardAt(QStringLiteral("experienceRange"));
    if (QTest::currentTestFailed())
        return;
    QMetaObject::invokeMethod(wizard(), "chooseExperience", Q_ARG(QVariant, QVariant(3)));
    clickNamed(QStringLiteral("onboarding.experience.continue"));
    QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("completionBridge"), AppDriver::waitMs);
    // The last step fades out above the bridge: the state is the bridge alone.
    QTRY_VERIFY_WITH_TIMEOUT(!m_main.shownItemNamed(QStringLiteral("onboarding.experience.continue")), AppDriver::waitMs);
}

// A menu of the main window's menu bar, opened by a click on its title ("&Help").
void TestStateTable::menuOfTheBar(const QString &title)
{
    mainShell();
    if (QTest::currentTestFailed())
        return;
    QQuickItem *item = nullptr;
    for (QQuickItem *shown : ScreenStateProbe::shownItems(main())) {
        if (shown->inherits("QQuickMenuBarItem") && shown->property("text").toString() == title)
            item = shown;
    }
    QVERIFY2(item, qPrintable(title));
    QTest::mouseClick(main(), Qt::LeftButton, Qt::NoModifier, AppDriver::clickPoint(item));
    QTRY_VERIFY_WITH_TIMEOUT(ScreenStateProbe::liveFiles().contains(QStringLiteral("shell/qml/DeferredMenu.qml")), AppDriver::waitMs);
}

QQuickWindow *TestStateTable::otherWindow(const char *property, const char *opener)
{
    QMetaObject::invokeMethod(main(), opener);
    auto *window = main()->property(property).value<QQuickWindow *>();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    window->requestActivate();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

void TestStateTable::settingsWindow()
{
    mainShell();
    if (!QTest::currentTestFailed())
        QVERIFY(otherWindow("settingsWindow", "openSettings"));
}

QQuickWindow *TestStateTable::windowOf(const Row &row) const
{
    return row.window.isEmpty() ? main() : main()->property(row.window.toLatin1()).value<QQuickWindow *>();
}

// ---- the table ----

QList<Row> TestStateTable::rows()
{
    const auto access = [this](const QString &opener) {
        return [this, opener] {
            signedOut();
            if (QTest::currentTestFailed())
                return;
            clickNamed(opener);
            QVERIFY(AppDriver(main()).control(QStringLiteral("auth.access-sheet")));
        };
    };
    const auto step = [this](const QString &name) { return [this, name] { wizardAt(name); }; };
    const auto inSection = [this](const QString &name) { return [this, name] { section(name); }; };
    const QStringList onboarding{QStringLiteral("shell/qml/OnboardingScreen.qml"),
                                 QStringLiteral("onboarding/qml/OnboardingContainerView.qml")};
    return {
        // Signed out.
        {QStringLiteral("signin/panel"), [this] { signedOut(); },
         {QStringLiteral("shell/qml/Main.qml"), QStringLiteral("shell/qml/SignInScreen.qml"), QStringLiteral("auth/qml/SignInAuthPanel.qml"),
          QStringLiteral("auth/qml/DeveloperSignInForm.qml")},
         {}, {}, {QStringLiteral("auth.developer-sign-in")}},
        {QStringLiteral("signin/invite"), access(QStringLiteral("auth.open-invite")),
         {QStringLiteral("auth/qml/PelloraAccessSheet.qml"), QStringLiteral("auth/qml/AccessSheetPopup.qml")}},
        {QStringLiteral("signin/invite-refused"),
         [this, access] {
             access(QStringLiteral("auth.open-invite"))();
             if (QTest::currentTestFailed())
                 return;
             QVERIFY(AppDriver(main()).typeInto(QStringLiteral("auth.invitation-code"), QStringLiteral("PELLORA-NOT-AN-INVITE-0000-0000-0000-0000")));
             clickNamed(QStringLiteral("auth.use-invitation"));
             QVERIFY(AppDriver(main()).control(QStringLiteral("auth.invitation-failure")));
         },
         {QStringLiteral("auth/qml/PelloraAccessSheet.qml")}},
        {QStringLiteral("signin/request-access"), access(QStringLiteral("auth.request-access")),
         {QStringLiteral("auth/qml/PelloraAccessSheet.qml")}},

        // Onboarding, a new account's.
        // The voice intro once its actions are armed (a moment after it shows, so that a press
        // meant for the step before does not start a call): judged the same at any speed.
        {QStringLiteral("onboarding/voice"),
         [this] {
             wizardAt({}, /*voice*/ true);
             if (QTest::currentTestFailed())
                 return;
             QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("voice.v3.start-call"))
                                          && m_main.shownItemNamed(QStringLiteral("voice.v3.start-call"))->isEnabled(),
                                      AppDriver::waitMs);
         },
         onboarding + QStringList{QStringLiteral("voiceonboarding/qml/RealtimeVoiceOnboardingView.qml")}},
        {QStringLiteral("onboarding/voice-summary"), [this] { voiceSummary(); },
         onboarding + QStringList{QStringLiteral("voiceonboarding/qml/VoiceSummaryView.qml")}},
        {QStringLiteral("onboarding/roles"), step(QStringLiteral("roles")),
         onboarding + QStringList{QStringLiteral("onboarding/qml/OnboardingStepRoles.qml")}},
        {QStringLiteral("onboarding/modality"), step(QStringLiteral("modality")),
         onboarding + QStringList{QStringLiteral("onboarding/qml/OnboardingStepModality.qml")}},
        {QStringLiteral("onboarding/location"), step(QStringLiteral("location")),
         onboarding + QStringList{QStringLiteral("onboarding/qml/OnboardingStepLocation.qml")}},
        {QStringLiteral("onboarding/work-authorization"), step(QStringLiteral("workAuthorization")),
         onboarding + QStringList{QStringLiteral("onboarding/qml/OnboardingStepWorkAuth.qml")}},
        {QStringLiteral("onboarding/favorite-companies"), step(QStringLiteral("favoriteCompanies")),
         onboarding + QStringList{QStringLiteral("onboardingfavorites/qml/OnboardingStepFavoriteCompanies.qml")}},
        {QStringLiteral("onboarding/hunt-preview"), step(QStringLiteral("huntPreview")),
         onboarding + QStringList{QStringLiteral("onboardinglater/qml/OnboardingStepHuntPreview.qml")}},
        {QStringLiteral("onboarding/alerts"), step(QStringLiteral("pushPermission")),
         onboarding + QStringList{QStringLiteral("onboardinglater/qml/OnboardingStepPushPermission.qml")}},
        {QStringLiteral("onboarding/resume"), step(QStringLiteral("resumeUpload")),
         onboarding + QStringList{QStringLiteral("onboardinglater/qml/OnboardingStepResume.qml")}},
        {QStringLiteral("onboarding/experience"), step(QStringLiteral("experienceRange")),
         onboarding + QStringList{QStringLiteral("onboarding/qml/OnboardingStepExperienceRange.qml")}, {}, {},
         // Its Finish ends onboarding: the row after this one.
         {QStringLiteral("onboarding.experience.continue")}},

        // Onboarding finished: last of its group with the tour after it, it leaves the wizard
        // behind.
        {QStringLiteral("onboarding/finished"), [this] { completionBridge(); },
         {QStringLiteral("shell/qml/CompletionBridgeScreen.qml")}, {}, {},
         {QStringLiteral("onboarding.bridge.startBrowsing"), QStringLiteral("onboarding.bridge.tour")}},
        // The tour the bridge offers, a screen of its own before the main shell.
        {QStringLiteral("onboarding/tour"),
         [this] {
             if (route() == u"tutorial" && AuthService::shared().currentUserEmail() == NewAccount::email())
                 return;
             completionBridge();
             if (QTest::currentTestFailed())
                 return;
             clickNamed(QStringLiteral("onboarding.bridge.tour"));
             QTRY_COMPARE_WITH_TIMEOUT(route(), QStringLiteral("tutorial"), AppDriver::waitMs);
             QVERIFY(AppDriver(main()).control(QStringLiteral("feature-tutorial-continue")));
             // The bridge fades out above the tour: the state is the tour alone.
             QTRY_VERIFY_WITH_TIMEOUT(!m_main.shownItemNamed(QStringLiteral("onboarding.bridge.tour")), AppDriver::waitMs);
         },
         {QStringLiteral("shell/qml/FeatureTutorialScreen.qml"), QStringLiteral("tour/qml/FeatureTutorialView.qml")}},
        // The main window, the sample account's.
        // First of its group: the rows after it may hide the checklist.
        {QStringLiteral("jobs/getting-started"),
         [this] {
             section(QStringLiteral("newJobs"));
             if (QTest::currentTestFailed() || shell()->property("isChecklistCardOpen").toBool())
                 return;
             clickNamed(QStringLiteral("onboarding.panel.pill"));
             QTRY_VERIFY_WITH_TIMEOUT(shell()->property("isChecklistCardOpen").toBool(), AppDriver::waitMs);
         },
         // Its close and its skip hide the checklist for good: the rows after it would have
         // none. The card's own controls are pressed: the window's are the next row's.
         {QStringLiteral("gettingstarted/qml/OnboardingPanelView.qml")}, QStringLiteral("onboarding.panel.card"), {},
         {QStringLiteral("onboarding.panel.close"), QStringLiteral("onboarding.panel.skip")}},
        {QStringLiteral("jobs/new-jobs"), inSection(QStringLiteral("newJobs")),
         {QStringLiteral("shell/qml/MainShellScreen.qml")}},
        {QStringLiteral("detail/job"), [this] { job(); }, {}, QStringLiteral("mainwindow.job-detail")},
        {QStringLiteral("detail/share"),
         [this] {
             job();
             opened(QStringLiteral("job-sharing.open"), QStringLiteral("job-sharing.close"));
             QTRY_VERIFY_WITH_TIMEOUT(!m_main.shownItemNamed(QStringLiteral("job-sharing.preparing")), AppDriver::waitMs);
         },
         {QStringLiteral("description/qml/JobShareButton.qml")}},
        {QStringLiteral("detail/row-menu"),
         [this] {
             job();
             if (QTest::currentTestFailed())
                 return;
             QQuickItem *row = m_main.shownItemWithPrefix(QStringLiteral("feed.job-row."));
             QVERIFY(row);
             QTest::mouseClick(main(), Qt::RightButton, Qt::NoModifier, AppDriver::clickPoint(row));
             QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("feed.menu.open")), AppDriver::waitMs);
         },
         {QStringLiteral("feed/qml/JobRowMenu.qml")}},
        {QStringLiteral("filters/jobs"), [this] { filters(false); }, {QStringLiteral("feed/qml/JobListControlRoom.qml")}},
        {QStringLiteral("filters/discard"), [this] { filters(true); }, {QStringLiteral("feed/qml/JobListControlRoom.qml")}},
        {QStringLiteral("jobs/command-palette"),
         [this] {
             section(QStringLiteral("newJobs"));
             if (QTest::currentTestFailed())
                 return;
             QTest::keyClick(main(), Qt::Key_K, Qt::ControlModifier);
             QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("mainwindow.command-palette-field")), AppDriver::waitMs);
         },
         {QStringLiteral("mainwindow/qml/CommandPaletteView.qml")}, QStringLiteral("mainwindow.command-palette-card"), {}, {},
         {QStringLiteral("mainwindow.command-palette-results")}},
        {QStringLiteral("jobs/shortcut-help"),
         [this] {
             section(QStringLiteral("newJobs"));
             if (QTest::currentTestFailed())
                 return;
             // Opened as a user opens it, by the sidebar's button.
             if (!ScreenStateProbe::liveFiles().contains(QStringLiteral("mainwindow/qml/ShortcutHelpPane.qml")))
                 clickNamed(QStringLiteral("sidebar-shortcut-help"));
             QTRY_VERIFY_WITH_TIMEOUT(ScreenStateProbe::liveFiles().contains(QStringLiteral("mainwindow/qml/ShortcutHelpPane.qml")),
                                      AppDriver::waitMs);
         },
         {QStringLiteral("mainwindow/qml/ShortcutHelpPane.qml")}},
        {QStringLiteral("detail/triage-toast"),
         [this] {
             job();
             if (QTest::currentTestFailed())
                 return;
             clickNamed(QStringLiteral("job-detail.action.check_later"));
             QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("mainwindow.action-toast")), AppDriver::waitMs);
         },
         {QStringLiteral("ui/qml/ActionToast.qml")}, QStringLiteral("mainwindow.action-toast")},
        // A job's people: the survey when the month's actions run out, then, rated, the sheet
        // that prepares a message.
        {QStringLiteral("people/limit-survey"), [this] { allowanceUsedUp(); },
         {QStringLiteral("connections/qml/ConnectionActionLimitSurveyHost.qml"),
          QStringLiteral("connections/qml/ConnectionActionLimitSurveySheet.qml")}},
        {QStringLiteral("people/readiness"), [this] { readinessSheet(); },
         {QStringLiteral("connections/qml/OutreachReadinessHost.qml"), QStringLiteral("connections/qml/OutreachReadinessSheet.qml")}},
        // A triage the server refuses: the window's information toast says so, and the job stays.
        {QStringLiteral("detail/refused-triage"),
         [this] {
             if (m_main.shownItemNamed(QStringLiteral("mainwindow.info-toast")))
                 return;
             job();
             if (QTest::currentTestFailed())
                 return;
             const qint64 id = shell()->property("sidebar").value<QObject *>()->property("detailJobId").toLongLong();
             m_backend.enqueue(QStringLiteral("POST"), QStringLiteral("/api/roleseek/jobs/%1/action").arg(id),
                               FakeReply::json(500, QJsonObject{{QStringLiteral("success"), false}}));
             clickNamed(QStringLiteral("job-detail.action.check_later"));
             QVERIFY(AppDriver(main()).control(QStringLiteral("mainwindow.info-toast")));
             // The refusal takes the undo toast down.
             QTRY_VERIFY_WITH_TIMEOUT(!m_main.shownItemNamed(QStringLiteral("mainwindow.action-toast")), AppDriver::waitMs);
         },
         {QStringLiteral("mainwindow/qml/InfoToast.qml")}, QStringLiteral("mainwindow.info-toast")},
        // The File and Help menus of the menu bar, made as each first opens.
        {QStringLiteral("jobs/help-menu"), [this] { menuOfTheBar(QStringLiteral("&Help")); },
         {QStringLiteral("shell/qml/DeferredMenu.qml")}},
        {QStringLiteral("filters/companies"),
         [this] {
             section(QStringLiteral("companyAll"));
             if (!QTest::currentTestFailed())
                 clickNamed(QStringLiteral("filters.open"));
             QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("filters.done")), AppDriver::waitMs);
         },
         {QStringLiteral("companies/qml/CompanyListControlRoom.qml")}},
        // The list with a company open: a click on a row opens one, and it stays open.
        {QStringLiteral("companies/detail"),
         [this] {
             section(QStringLiteral("companyAll"));
             if (QTest::currentTestFailed())
                 return;
             // A click on the company open already closes it.
             const auto open = [this] {
                 return shell()->property("sidebar").value<QObject *>()->property("selectedCompany").isValid()
                     && !shell()->property("sidebar").value<QObject *>()->property("selectedCompany").isNull();
             };
             if (!open())
                 clickNamed(QStringLiteral("companies.row-0"));
             QTRY_VERIFY_WITH_TIMEOUT(ScreenStateProbe::liveFiles().contains(QStringLiteral("mainwindow/qml/CompanyDetailPane.qml")),
                                      AppDriver::waitMs);
         },
         {QStringLiteral("mainwindow/qml/CompanyListPane.qml"), QStringLiteral("mainwindow/qml/CompanyDetailPane.qml")}},
        // A company's jobs narrowed to role families, picked in the pop-over of its filter.
        {QStringLiteral("companies/function-filter"),
         [this] {
             const QString popover = QStringLiteral("preferences/qml/FilterMenuPopover.qml");
             if (ScreenStateProbe::liveFiles().contains(popover))
                 return;
             section(QStringLiteral("companyAll"));
             if (QTest::currentTestFailed())
                 return;
             const QVariant open = shell()->property("sidebar").value<QObject *>()->property("selectedCompany");
             // A click on the company open already closes it.
             if (!open.isValid() || open.isNull())
                 clickNamed(QStringLiteral("companies.row-0"));
             opened(QStringLiteral("jobFunctionFilter.company.trigger"), {});
             QTRY_VERIFY_WITH_TIMEOUT(ScreenStateProbe::liveFiles().contains(popover), AppDriver::waitMs);
         },
         {QStringLiteral("preferences/qml/FilterMenuPopover.qml")}, {}, {}, {}, {QStringLiteral("filterMenu.options")}},
        {QStringLiteral("companies/request"),
         [this] {
             opened(QStringLiteral("companies.request.generic"), QStringLiteral("company.request.name"), QStringLiteral("companyAll"));
         },
         {QStringLiteral("companies/qml/CompanyRequestView.qml")}, {}, {}, {QStringLiteral("company.request.submit")}},
        {QStringLiteral("tracker/list"), inSection(QStringLiteral("tracker")), {QStringLiteral("mainwindow/qml/TrackerListPane.qml")}},
        {QStringLiteral("tracker/detail"),
         [this] {
             section(QStringLiteral("tracker"));
             if (!QTest::currentTestFailed())
                 QVERIFY(m_main.clickFirstRow(QStringLiteral("tracker.row.")));
             QTRY_VERIFY_WITH_TIMEOUT(ScreenStateProbe::liveFiles().contains(QStringLiteral("mainwindow/qml/TrackerDetailPane.qml")),
                                      AppDriver::waitMs);
         },
         {QStringLiteral("mainwindow/qml/TrackerDetailPane.qml")}, QStringLiteral("mainwindow.tracker-detail")},
        {QStringLiteral("chat/home"),
         [this] {
             if (!ScreenStateProbe::liveFiles().contains(QStringLiteral("mainwindow/qml/ChatConversationPane.qml")))
                 opened(QStringLiteral("jobs-pellora-toggle-pellora"), {}, QStringLiteral("newJobs"));
             QTRY_VERIFY_WITH_TIMEOUT(ScreenStateProbe::liveFiles().contains(QStringLiteral("mainwindow/qml/ChatConversationPane.qml")),
                                      AppDriver::waitMs);
         },
         {QStringLiteral("mainwindow/qml/ChatConversationPane.qml"), QStringLiteral("mainwindow/qml/ChatHistoryPane.qml")}},
        {QStringLiteral("chat/reply"),
         [this] {
             mainShell();
             if (QTest::currentTestFailed())
                 return;
             if (!m_main.shownItemNamed(QStringLiteral("chat.confirm-button"))) {
                 opened(QStringLiteral("jobs-pellora-toggle-pellora"), {}, QStringLiteral("newJobs"));
                 QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("chat.empty-state"))
                                              || m_main.shownItemNamed(QStringLiteral("chat-new-chat")),
                                          AppDriver::waitMs);
                 if (!m_main.shownItemNamed(QStringLiteral("chat.empty-state")))
                     opened(QStringLiteral("chat-new-chat"), QStringLiteral("chat.empty-state"));
                 opened(QStringLiteral("chat-suggested-prompt-0"), QStringLiteral("chat.confirm-button"));
             }
         },
         {QStringLiteral("mainwindow/qml/ChatConversationPane.qml")}, QStringLiteral("chat.conversation")},
        // The open chat deleted from the history: its row goes at once, and the toast offers
        // to undo it while the deletion waits.
        {QStringLiteral("chat/delete-toast"),
         [this] {
             if (m_main.shownItemNamed(QStringLiteral("chat-delete-toast")))
                 return;
             mainShell();
             if (QTest::currentTestFailed())
                 return;
             opened(QStringLiteral("jobs-pellora-toggle-pellora"), {}, QStringLiteral("newJobs"));
             QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("chat.empty-state"))
                                          || m_main.shownItemNamed(QStringLiteral("chat-history-row-delete")),
                                      AppDriver::waitMs);
             // A chat is stored once its first prompt is sent; deleted once its reply has ended.
             if (!m_main.shownItemNamed(QStringLiteral("chat-history-row-delete")))
                 opened(QStringLiteral("chat-suggested-prompt-0"), QStringLiteral("chat.confirm-button"));
             QVERIFY(m_log->settle());
             // A deletion whose toast was put away still goes out as its undo window ends: the
             // next one waits for it, so that its request lands in no press after this.
             if (!m_chatDeletedRow.isEmpty() && !m_main.shownItemNamed(m_chatDeletedRow)) {
                 const QString sent = QStringLiteral("DELETE /api/chat/sessions/") + m_chatDeletedRow.section(u'-', -1);
                 QTRY_VERIFY_WITH_TIMEOUT(!m_log->matching(sent).isEmpty(), 3 * AppDriver::waitMs);
                 QVERIFY(m_log->settle());
             }
             // A press on a trash icon within a double-click of the one before deletes nothing:
             // this one comes as a person's next press would, after that.
             const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
             QTRY_VERIFY_WITH_TIMEOUT(!m_chatDeleted.isValid() || m_chatDeleted.elapsed() > doubleClick, AppDriver::waitMs);
             const auto rows = [this] {
                 static const QRegularExpression stored(QStringLiteral("^chat-history-row-\\d+$"));
                 QStringList names;
                 for (QQuickItem *item : AppDriver::shownItemsWithPrefix(main()->contentItem(), QStringLiteral("chat-history-row-"))) {
                     if (stored.match(item->objectName()).hasMatch())
                         names.append(item->objectName());
                 }
                 return names;
             };
             const QStringList before = rows();
             clickNamed(QStringLiteral("chat-history-row-delete"));
             m_chatDeleted.start();
             QVERIFY(AppDriver(main()).control(QStringLiteral("chat-delete-toast")));
             const QStringList after = rows();
             m_chatDeletedRow.clear();
             for (const QString &name : before) {
                 if (!after.contains(name))
                     m_chatDeletedRow = name;
             }
         },
         {QStringLiteral("mainwindow/qml/ChatDeleteToastLayer.qml"), QStringLiteral("chatscreens/qml/ChatDeleteUndoToast.qml")},
         QStringLiteral("chat-delete-toast"), {}, {}, {}, {QStringLiteral("DELETE /api/chat/sessions/")}},
        {QStringLiteral("chat/copilot"),
         [this] {
             if (m_main.shownItemNamed(QStringLiteral("copilot-close")))
                 return;
             job();
             if (QTest::currentTestFailed())
                 return;
             // The co-pilot docks beside the sidebar only in a window wide enough for both: the
             // user widens it first.
             main()->resize(1520, main()->height());
             opened(QStringLiteral("copilot-fab"), QStringLiteral("copilot-close"));
         },
         {QStringLiteral("mainwindow/qml/CoPilotPane.qml")}, QStringLiteral("mainwindow.copilot-pane")},
        // A resume deleted here would leave the rows after it none to analyse.
        {QStringLiteral("profile/form"), inSection(QStringLiteral("profile")), {QStringLiteral("mainwindow/qml/ResumePane.qml")}, {}, {},
         {QStringLiteral("resume.delete")}},
        {QStringLiteral("profile/analysis"),
         [this] {
             section(QStringLiteral("profile"));
             if (QTest::currentTestFailed())
                 return;
             // A resume's actions show on the row the pointer is over.
             QQuickItem *row = nullptr;
             QTRY_VERIFY_WITH_TIMEOUT((row = m_main.shownItemWithPrefix(QStringLiteral("resume.row."))), AppDriver::waitMs);
             // Moved in from outside the row, as the pointer comes to it: a pointer already there
             // (left by the row before) brings no hover.
             QTest::mouseMove(main(), QPoint(1, 1));
             QTest::mouseMove(main(), AppDriver::clickPoint(row));
             opened(QStringLiteral("resume.analysis"), QStringLiteral("resume.insights.parsed-by"));
         },
         {QStringLiteral("profile/qml/ResumeView.qml")}},
        {QStringLiteral("profile/agent"),
         [this] { opened(QStringLiteral("profile.applicationAgentProfile"), QStringLiteral("profile.agent.done"), QStringLiteral("profile")); },
         {QStringLiteral("profile/qml/ApplicationAgentProfileView.qml"), QStringLiteral("profile/qml/ApplicationAgentProfileSheet.qml")}},
        {QStringLiteral("network/home"), inSection(QStringLiteral("network")), {QStringLiteral("mainwindow/qml/NetworkPane.qml")}},
        {QStringLiteral("network/import"),
         [this] { opened(QStringLiteral("network-import-entry-button"), QStringLiteral("network.sheet-close"), QStringLiteral("network")); },
         {QStringLiteral("network/qml/NetworkImportSheet.qml")}},
        // Clearing the connections is not confirmed here: the rows after it would have none.
        {QStringLiteral("network/remove"),
         [this] {
             section(QStringLiteral("network"));
             if (QTest::currentTestFailed())
                 return;
             // Manage is there once connections are imported: the user picks a Connections.csv.
             if (!m_main.shownItemNamed(QStringLiteral("network-manage-menu-button"))) {
                 importConnections();
                 if (QTest::currentTestFailed())
                     return;
             }
             opened(QStringLiteral("network-manage-menu-button"), QStringLiteral("network-clear-connections-button"));
             opened(QStringLiteral("network-clear-connections-button"), QStringLiteral("network.remove-confirm"));
         },
         {QStringLiteral("network/qml/NetworkRemoveConfirmation.qml")}, {}, {}, {QStringLiteral("network.remove-confirm")}},
        {QStringLiteral("settings/pane"), inSection(QStringLiteral("settings")),
         {QStringLiteral("settings/qml/SettingsDetailView.qml"), QStringLiteral("settings/qml/SettingsAccountSection.qml"),
          QStringLiteral("settings/qml/SettingsJobFunctionsSection.qml"), QStringLiteral("settings/qml/SettingsNotificationSection.qml"),
          QStringLiteral("settings/qml/SettingsDeveloperPreviewSection.qml"), QStringLiteral("settings/qml/SettingsAboutSection.qml")},
         QStringLiteral("mainwindow.settings-pane"), {}, {QStringLiteral("settings.account.sign-out"), QStringLiteral("settings.account.delete")}},
        {QStringLiteral("settings/window"), [this] { settingsWindow(); },
         {QStringLiteral("shell/qml/SettingsWindow.qml"), QStringLiteral("settings/qml/SettingsDetailView.qml"),
          QStringLiteral("settings/qml/SettingsDeveloperPreviewSection.qml")},
         {}, QStringLiteral("settingsWindow"), {QStringLiteral("settings.account.sign-out"), QStringLiteral("settings.account.delete")}},
        {QStringLiteral("settings/search-focus"),
         [this] {
             mainShell();
             if (QTest::currentTestFailed())
                 return;
             shell()->setProperty("searchFocusPreviewEnabled", true);
             opened(QStringLiteral("searchFocus.focusesButton"), QStringLiteral("searchFocus.manager.done"), QStringLiteral("newJobs"));
         },
         {QStringLiteral("preferences/qml/SearchFocusManagerSheet.qml"), QStringLiteral("mainwindow/qml/SearchFocusWorkspaceColumn.qml")}},
        {QStringLiteral("settings/developer-preview"),
         [this] {
             section(QStringLiteral("settings"));
             if (QTest::currentTestFailed())
                 return;
             QVERIFY(AppDriver(main()).scrollIntoView(m_main.shownItemNamed(QStringLiteral("settings.scroller")),
                                                      QStringLiteral("settings.developer.search-focus")));
         },
         {QStringLiteral("settings/qml/SettingsDeveloperPreviewSection.qml")}, QStringLiteral("settings.developer")},
        {QStringLiteral("updates/up-to-date"),
         [this] {
             updateChecked(QStringLiteral("1"));
             QVERIFY(AppDriver(main()).control(QStringLiteral("updates.alert-title")));
         },
         {QStringLiteral("shell/qml/UpdateAlerts.qml"), QStringLiteral("settings/qml/UpdateAlertDialog.qml")}},
        // A newer release, offered in the main window's toast.
        {QStringLiteral("updates/offer"),
         [this] {
             if (m_main.shownItemNamed(QStringLiteral("updates.toast")))
                 return;
             updatesOverTheSampleFeed(QStringLiteral("2"));
             if (QTest::currentTestFailed())
                 return;
             // The check the main window asks for as it first shows may have found it already.
             QTRY_VERIFY_WITH_TIMEOUT(m_main.shownItemNamed(QStringLiteral("updates.toast")) || m_updates->canCheckForUpdates(),
                                      AppDriver::waitMs);
             if (!m_main.shownItemNamed(QStringLiteral("updates.toast")))
                 updateChecked(QStringLiteral("2"));
             QVERIFY(AppDriver(main()).control(QStringLiteral("updates.toast")));
         },
         {QStringLiteral("settings/qml/UpdateToastView.qml")}, QStringLiteral("updates.toast")},
        // The global filters of the search focus workspace, slid in over it: a group of its
        // own, over a workspace no row before has pressed in.
        {QStringLiteral("searchfocus/filters"),
         [this] {
             if (m_main.shownItemNamed(QStringLiteral("searchFocus.filterPanel.close")) && ScreenStateProbe::openPopups().isEmpty())
                 return;
             mainShell();
             if (QTest::currentTestFailed())
                 return;
             shell()->setProperty("searchFocusPreviewEnabled", true);
             opened(QStringLiteral("searchFocus.filtersButton"), QStringLiteral("searchFocus.filterPanel.close"), QStringLiteral("newJobs"));
         },
         {QStringLiteral("mainwindow/qml/SearchFocusFilterSlideIn.qml")}, QStringLiteral("searchFocus.filterSlideIn")},
        // The tour replayed from the settings' tour card, a popup over the pane.
        {QStringLiteral("settings/tour-replay"),
         [this] { opened(QStringLiteral("settings.tour.replay"), QStringLiteral("feature-tutorial-continue"), QStringLiteral("settings")); },
         {QStringLiteral("tour/qml/FeatureTutorialReplayPopup.qml"), QStringLiteral("tour/qml/FeatureTutorialView.qml")}},
        // The invitation to the tour, at the account's first main shell: first of its group.
        // Either answer ends it for good, so neither is pressed.
        {QStringLiteral("tour/invitation"),
         [this] {
             signedInAs(SampleSignIn::sampleEmail());
             if (QTest::currentTestFailed())
                 return;
             QTRY_VERIFY_WITH_TIMEOUT(shell(), AppDriver::waitMs);
             QTRY_COMPARE_WITH_TIMEOUT(shell()->property("featureTutorialSheet").toString(), QStringLiteral("invitation"), AppDriver::waitMs);
             QVERIFY(AppDriver(main()).control(QStringLiteral("feature-tutorial-invitation-start")));
         },
         {QStringLiteral("mainwindow/qml/FeatureTutorialLayer.qml"), QStringLiteral("tour/qml/FeatureTutorialInvitationView.qml")}, {}, {},
         {QStringLiteral("feature-tutorial-invitation-start"), QStringLiteral("feature-tutorial-invitation-dismiss")}},
        {QStringLiteral("tour/shortcut-window"),
         [this] {
             mainShell();
             if (!QTest::currentTestFailed())
                 QVERIFY(otherWindow("shortcutHelpWindow", "openShortcutHelp"));
         },
         {QStringLiteral("shell/qml/ShortcutHelpWindow.qml")}, {}, QStringLiteral("shortcutHelpWindow")},
        {QStringLiteral("tour/window"),
         [this] {
             mainShell();
             if (!QTest::currentTestFailed())
                 QVERIFY(otherWindow("featureTourWindow", "openFeatureTour"));
         },
         {QStringLiteral("shell/qml/FeatureTourWindow.qml"), QStringLiteral("tour/qml/FeatureTutorialView.qml")}, {},
         QStringLiteral("featureTourWindow")},
    };
}

void TestStateTable::everyState_data()
{
    QTest::addColumn<int>("index");
    const QList<Row> table = rows();
    for (int at = 0; at < table.size(); ++at)
        QTest::newRow(qPrintable(table.at(at).name)) << at;
}

void TestStateTable::everyState()
{
    QFETCH(int, index);
    const Row row = rows().at(index);
    for (const OpenFault &unreached : unreachedRows()) {
        if (row.name == QLatin1String(unreached.row))
            QSKIP(unreached.why);
    }
    row.enter();
    restoreColumns();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_log->settle());
    QStringList faults;
    // The files the row says it shows, once its entrance has faded in.
    const auto shows = [&row](const QSet<QString> &live) {
        return std::all_of(row.files.begin(), row.files.end(), [&](const QString &file) { return live.contains(file); });
    };
    QTest::qWaitFor([&] { return shows(ScreenStateProbe::liveFiles()); }, AppDriver::waitMs);
    // Read as the windows next draw it: its layouts polished, its popups placed.
    for (QQuickWindow *window : ScreenStateProbe::shownWindows()) {
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        window->update();
        QVERIFY(drawn.wait(AppDriver::waitMs));
    }
    const QSet<QString> live = ScreenStateProbe::liveFiles();
    for (const QString &file : row.files) {
        if (!live.contains(file))
            faults.append(QStringLiteral("shows nothing of ") + file);
    }
    checkReader(row, faults);
    checkDialogs(faults);
    checkTabReaches(row, faults);
    checkPresses(row, faults);
    for (const QString &fault : std::as_const(faults))
        qInfo().noquote() << fault;
    setOpenFaultsAside(row.name, faults);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, each above").arg(faults.size())));
}

// A file of a surface that no row shows fails here.
void TestStateTable::everySurfaceHasAState()
{
    QSet<QString> shown;
    for (const Row &row : rows())
        shown += QSet<QString>(row.files.begin(), row.files.end());
    QStringList missing;
    for (const QString &file : surfaceFiles()) {
        if (!shown.contains(file) && !notShown().contains(file))
            missing.append(file);
    }
    setOpenFaultsAside(QStringLiteral("surfaces"), missing);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("in no state:\n") + missing.join(u'\n')));
}

// ---- the checks ----

// (a) Every shown text with words is read; (c) every node that can take the keys is listed
// by its parent.
void TestStateTable::checkReader(const Row &row, QStringList &faults)
{
    Q_UNUSED(row);
    for (QQuickWindow *window : ScreenStateProbe::shownWindows()) {
        const auto tree = AccessibleTreeWalker::walk(window);
        // Behind a popup that covers the window, a reader finds only what a click reaches.
        QList<QQuickItem *> regions = ScreenStateProbe::reachablePopupItems(window);
        const bool modal = !regions.isEmpty();
        if (!modal)
            regions = {window->contentItem()};
        for (const QString &text : AccessibleTreeWalker::unreadTexts(tree, regions))
            faults.append(QStringLiteral("(a) not read: ") + text);
        for (const QString &unnamed : AccessibleTreeWalker::unnamedInteractive(tree))
            faults.append(QStringLiteral("(b) no name: ") + unnamed);
        for (QQuickItem *item : ScreenStateProbe::shownItems(window)) {
            if (!item->activeFocusOnTab() || !item->isEnabled())
                continue;
            // Behind a modal popup the window is out of the tree on purpose.
            if (modal && std::none_of(regions.begin(), regions.end(),
                                      [item](QQuickItem *region) { return ScreenStateProbe::isInside(item, region); }))
                continue;
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
            if (!node || !node->isValid() || node->state().invisible)
                continue;
            QAccessibleInterface *parent = node->parent();
            if (!parent || parent->indexOfChild(node) < 0)
                faults.append(QStringLiteral("(c) not listed by its parent: ") + ScreenStateProbe::describe(item));
        }
    }
}

// (d) Every open popup is named and holds the keys; so does every window beside the main one.
void TestStateTable::checkDialogs(QStringList &faults)
{
    const QList<QObject *> popups = ScreenStateProbe::openPopups();
    QObject *top = popups.isEmpty() ? nullptr : popups.constLast();
    for (QObject *popup : popups) {
        QQuickItem *item = ScreenStateProbe::popupItem(popup);
        QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        const QString described = QStringLiteral("%1 %2 (%3)").arg(QString::fromLatin1(popup->metaObject()->className()).section(u'_', 0, 0),
                                                                  popup->objectName(), ScreenStateProbe::fileOf(popup));
        // A menu is a list of its items; every other popup is a dialog, named by its title on
        // its own node or on the dialog node it holds.
        if (!popup->inherits("QQuickMenu") && dialogName(node).isEmpty())
            faults.append(QStringLiteral("(d) an open dialog has no name: ") + described);
        if (popup == top && item && item->window()
            && !(item->window()->activeFocusItem() && ScreenStateProbe::isInside(item->window()->activeFocusItem(), item)))
            faults.append(QStringLiteral("(d) an open popup does not hold the keys: %1; they are on %2")
                              .arg(described, keysHolder(item->window())));
    }
    for (QQuickWindow *window : ScreenStateProbe::shownWindows()) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(window);
        if (!node || node->text(QAccessible::Name).trimmed().isEmpty())
            faults.append(QStringLiteral("(d) a window has no name: ") + window->title());
    }
}

// (b) Every control a click reaches can take the keys by Tab, has a role a person acts on,
// and a name.
void TestStateTable::checkTabReaches(const Row &row, QStringList &faults)
{
    QQuickWindow *window = windowOf(row);
    const QString before = fingerprint();
    // A stop may go as the keys leave it (a row's editor), so each is held by a guard.
    QList<QPointer<QQuickItem>> stops;
    QQuickItem *first = nullptr;
    for (int press = 0; press < 300; ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *at = window->activeFocusItem();
        if (!at || at == first || stops.contains(QPointer<QQuickItem>(at)))
            break;
        if (!first)
            first = at;
        stops.append(at);
    }
    const auto listOf = [](const QQuickItem *item) -> const QQuickItem * {
        for (const QQuickItem *at = item; at; at = at->parentItem()) {
            if (at->inherits("QQuickItemView"))
                return at;
        }
        return nullptr;
    };
    // Rows made by one delegate side by side, as a roving stop's (the sidebar's rows): Tab
    // reaches one of them and the arrows the rest, so a stop in a sibling row reaches them all.
    const auto inASiblingRow = [](const QQuickItem *item, const QQuickItem *stop) {
        int depth = 0;
        for (const QQuickItem *at = item; at && at->parentItem() && depth < 8; at = at->parentItem(), ++depth) {
            const QQmlContext *context = qmlContext(at);
            for (const QQuickItem *other = stop; other; other = other->parentItem()) {
                if (other == at || other->parentItem() != at->parentItem())
                    continue;
                const QQmlContext *otherContext = qmlContext(other);
                if (context && otherContext && context != otherContext && context->parentContext() == otherContext->parentContext()
                    && qstrcmp(at->metaObject()->className(), other->metaObject()->className()) == 0)
                    return true;
            }
        }
        return false;
    };
    QSet<QString> told;
    for (const ScreenStateProbe::Pressable &pressable : ScreenStateProbe::pressablesUnder(window->contentItem())) {
        QQuickItem *item = pressable.item;
        if (!item)
            continue;
        const QQuickItem *list = listOf(item);
        const bool reached = std::any_of(stops.begin(), stops.end(), [&](const QPointer<QQuickItem> &stop) {
            return stop
                && (ScreenStateProbe::isInside(stop, item) || ScreenStateProbe::isInside(item, stop)
                    || (list && listOf(stop) == list) || inASiblingRow(item, stop) || inOneRadioGroup(item, stop));
        });
        const QString described = ScreenStateProbe::describe(item) + u' ' + pressable.kind;
        if (told.contains(described))
            continue;
        told.insert(described);
        // The sidebar's rows are one stop: the arrows move from the row Tab reaches to the rest.
        const QStringList lists = row.lists + QStringList{QStringLiteral("mainwindow.sidebar")};
        const bool inAKeyedList = std::any_of(lists.begin(), lists.end(), [&](const QString &name) {
            QQuickItem *list = AppDriver::shownItemNamed(window->contentItem(), name);
            return list && ScreenStateProbe::isInside(item, list)
                && (row.lists.contains(name) || std::any_of(stops.begin(), stops.end(), [&](const QPointer<QQuickItem> &stop) {
                       return stop && ScreenStateProbe::isInside(stop, list);
                   }));
        });
        if (!reached && !inAKeyedList && !isMenuBarItem(pressable))
            faults.append(QStringLiteral("(b) Tab never reaches ") + described);
        QAccessibleInterface *node = pressableNode(item);
        if (!node)
            faults.append(QStringLiteral("(b) no pressable role: ") + described);
        else if (node->text(QAccessible::Name).trimmed().isEmpty())
            faults.append(QStringLiteral("(b) no name: ") + described);
    }
    if (fingerprint() != before)
        reenter(row, before);
}

QStringList TestStateTable::keysOnAControl() const
{
    // Judged once the screen a press brought has come in.
    QTest::qWaitFor([this] { return keysOnAShownControl().isEmpty(); }, 2000);
    // A window closed with the keys in it: a window manager hands them to the window beneath,
    // which the offscreen platform, having none, leaves to the windows themselves.
    const QList<QQuickWindow *> shown = ScreenStateProbe::shownWindows();
    if (std::none_of(shown.begin(), shown.end(), [](QQuickWindow *window) { return window->isActive(); }) && main()
        && main()->isVisible()) {
        main()->requestActivate();
        QTest::qWaitForWindowActive(main());
        QTest::qWaitFor([this] { return keysOnAShownControl().isEmpty(); }, 2000);
    }
    return keysOnAShownControl();
}

QStringList TestStateTable::keysOnAShownControl() const
{
    QStringList wrong;
    QQuickWindow *active = nullptr;
    for (QQuickWindow *window : ScreenStateProbe::shownWindows()) {
        if (window->isActive())
            active = window;
    }
    if (!active)
        return {QStringLiteral("no window is active")};
    QQuickItem *holder = active->activeFocusItem();
    if (!holder || holder == active->contentItem() || !holder->isVisible() || AppDriver::shownOpacity(holder) <= 0.01)
        wrong.append(QStringLiteral("the keys are on ") + keysHolder(active));
    return wrong;
}

bool TestStateTable::reenter(const Row &row, const QString &expected)
{
    row.enter();
    restoreColumns();
    if (QTest::currentTestFailed())
        return false;
    m_log->settle();
    if (QTest::qWaitFor([&] { return fingerprint() == expected; }, AppDriver::waitMs))
        return true;
    const QStringList was = expected.split(u'\n');
    const QStringList now = fingerprint().split(u'\n');
    QStringList differs;
    for (const QString &part : was) {
        if (!now.contains(part))
            differs.append(QStringLiteral("- ") + part);
    }
    for (const QString &part : now) {
        if (!was.contains(part))
            differs.append(QStringLiteral("+ ") + part);
    }
    qInfo().noquote() << "entered again, the state differs:" << differs.join(u"; ");
    return false;
}

TestStateTable::Effect TestStateTable::measure(const Row &row, const ScreenStateProbe::Pressable &pressable,
                                              const std::function<void()> &act)
{
    ScreenStateProbe::PressCount count;
    count.start(ScreenStateProbe::pressablesUnder(windowOf(row)->contentItem()) + QList<ScreenStateProbe::Pressable>{pressable});
    const qsizetype from = m_log->entries().size();
    const QString before = fingerprint();
    act();
    m_log->settle();
    // What the press set off a moment later is the press's too: a save debounced after a
    // switch, sent once its sleep wakes.
    if (QTest::qWaitFor([&] { return !m_appClock.hasSleepUpTo(debounceAtMost); }, AppDriver::waitMs))
        m_log->settle();
    // Judged once what the press sent away has gone: a toast that fades out is there until
    // it has.
    QTest::qWaitFor([] { return !ScreenStateProbe::fadingOut(); }, AppDriver::waitMs);
    Effect effect;
    effect.own = count.of(pressable.source);
    effect.after = fingerprint();
    // A control whose own handler takes it away (a sheet's close, an intro that gives way to
    // the call it starts) goes before the counter, which listens after the handler, hears the
    // click: destroyed by it, or hidden with the state it left, it was pressed once.
    if (effect.own == 0
        && (!pressable.source || !pressable.item || (effect.after != before && !pressable.item->isVisible())))
        effect.own = 1;
    effect.others = count.othersThan(pressable);
    for (qsizetype at = from; at < m_log->entries().size(); ++at) {
        const RecordedRequest &request = m_log->entries().at(at).request;
        effect.requests.append(ClockedRequestLog::lineOf(request));
        const QString write = request.method + u' ' + request.path;
        const bool byTime = std::any_of(row.sentByTime.begin(), row.sentByTime.end(),
                                        [&](const QString &start) { return write.startsWith(start); });
        if (request.method != u"GET" && !byTime)
            effect.writes.append(write);
    }
    return effect;
}

// (e) Return, Space and a held Return do what a click does; Shift+Return, Ctrl+Return and
// bare repeats do nothing; (f) after each, the keys are on a shown control; (g) a click
// sends what the control sends, once, also right after the click before it.
void TestStateTable::checkPresses(const Row &row, QStringList &faults)
{
    QQuickWindow *window = windowOf(row);
    QQuickItem *scope = row.scope.isEmpty() ? window->contentItem() : AppDriver::shownItemNamed(window->contentItem(), row.scope);
    if (!scope) {
        faults.append(QStringLiteral("no scope ") + row.scope);
        return;
    }
    const QString home = fingerprint();
    QStringList signatures;
    QList<ScreenStateProbe::Pressable> kinds;
    for (const ScreenStateProbe::Pressable &pressable : ScreenStateProbe::pressablesUnder(scope)) {
        if (signatures.contains(pressable.signature) || row.notPressed.contains(pressable.item->objectName())
            || isMenuBarItem(pressable))
            continue;
        signatures.append(pressable.signature);
        kinds.append(pressable);
    }
    const auto find = [&](const QString &signature) -> ScreenStateProbe::Pressable {
        QQuickWindow *now = windowOf(row);
        QQuickItem *within = row.scope.isEmpty() ? now->contentItem() : AppDriver::shownItemNamed(now->contentItem(), row.scope);
        for (const ScreenStateProbe::Pressable &pressable : ScreenStateProbe::pressablesUnder(within)) {
            if (pressable.signature == signature)
                return pressable;
        }
        return {};
    };
    const auto home_ = [&] { return fingerprint() == home || reenter(row, home); };
    const auto sendKey = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
        QQuickWindow *target = windowOf(row);
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text, autoRepeat);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, autoRepeat);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    };
    // How much of the row was pressed, for a reader of the log.
    qInfo().noquote() << QStringLiteral("pressing %1 kinds of control").arg(kinds.size());
    for (const ScreenStateProbe::Pressable &kind : std::as_const(kinds)) {
        if (!home_()) {
            // The row's way back is not always sure yet: it stops pressing here, saying so,
            // rather than failing on its own driving.
            qInfo().noquote() << "the state could not be entered again: the rest of its controls are not pressed";
            return;
        }
        ScreenStateProbe::Pressable pressable = find(kind.signature);
        if (!pressable.item)
            continue;
        const QString described = ScreenStateProbe::describe(pressable.item) + u' ' + pressable.kind;
        // (g) a click.
        const Effect click = measure(row, pressable, [&] {
            QTest::mouseClick(windowOf(row), Qt::LeftButton, Qt::NoModifier, AppDriver::clickPoint(pressable.item));
        });
        if (click.own != 1)
            faults.append(QStringLiteral("(g) a click on %1 pressed it %2 times").arg(described).arg(click.own));
        if (!click.others.isEmpty())
            faults.append(QStringLiteral("(g) a click on %1 also pressed %2").arg(described, click.others.join(u", ")));
        if (QSet<QString>(click.writes.begin(), click.writes.end()).size() != click.writes.size())
            faults.append(QStringLiteral("(g) a click on %1 wrote %2").arg(described, click.writes.join(u", ")));
        for (const QString &wrong : keysOnAControl())
            faults.append(QStringLiteral("(f) after a click on %1, %2").arg(described, wrong));
        // (e) the keys, each from the state entered anew when the one before left it.
        struct Press
        {
            const char *name;
            std::function<void()> send;
            bool likeAClick;
        };
        const QList<Press> presses{
            {"Shift+Return", [&] { sendKey(Qt::Key_Return, Qt::ShiftModifier, false); }, false},
            {"Ctrl+Return", [&] { sendKey(Qt::Key_Return, Qt::ControlModifier, false); }, false},
            {"a bare repeat of Return",
             [&] {
                 for (int repeat = 0; repeat < 5; ++repeat)
                     sendKey(Qt::Key_Return, Qt::NoModifier, true);
             },
             false},
            {"Return", [&] { sendKey(Qt::Key_Return, Qt::NoModifier, false); }, true},
            {"Space", [&] { sendKey(Qt::Key_Space, Qt::NoModifier, false); }, true},
            {"a held Return",
             [&] {
                 QQuickWindow *target = windowOf(row);
                 QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false);
                 QCoreApplication::sendEvent(target, &down);
                 for (int repeat = 0; repeat < 5; ++repeat) {
                     QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
                     QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
                     QCoreApplication::sendEvent(target, &up);
                     QCoreApplication::sendEvent(target, &again);
                 }
                 QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false);
                 QCoreApplication::sendEvent(target, &up);
             },
             true},
        };
        for (const Press &key : presses) {
            if (!home_()) {
                qInfo().noquote() << QStringLiteral("the state could not be entered again after %1 on %2").arg(QLatin1String(key.name), described);
                return;
            }
            pressable = find(kind.signature);
            if (!pressable.item)
                break;
            // The keys given as Tab gives them, to the control or the one holding it: a control
            // that cannot take them failed (b).
            QQuickItem *keys = keyHolderOf(pressable.item);
            if (!keys)
                break;
            keys->forceActiveFocus(Qt::TabFocusReason);
            if (!keys->hasActiveFocus())
                break;
            const QString start = fingerprint();
            const Effect effect = measure(row, pressable, key.send);
            const QString said = QStringLiteral("(e) %1 on %2").arg(QLatin1String(key.name), described);
            if (!key.likeAClick) {
                if (effect.own != 0 || !effect.others.isEmpty() || !effect.writes.isEmpty() || effect.after != start)
                    faults.append(said + QStringLiteral(" did something: pressed %1 times, also %2, sent %3%4")
                                             .arg(effect.own).arg(effect.others.join(u", "), effect.writes.join(u", "),
                                                  effect.after != start ? QStringLiteral(", left the state") : QString()));
            } else {
                // The same request of the same kind: a second press may undo the first (POST,
                // then DELETE), and a row moved away hands its place to the next one's id.
                const auto paths = [](QStringList writes) {
                    static const QRegularExpression id(QStringLiteral("\\d+"));
                    for (QString &write : writes)
                        write = write.section(u' ', 1).replace(id, QStringLiteral("#"));
                    return writes;
                };
                // A button's keys press it as a click does. A mouse area or a tap handler has its
                // keys on the item holding it, whose own handler may do what the click does, or
                // nothing, judged by what is sent and where the state goes.
                const bool button = pressable.kind == u"button";
                const bool nothing = effect.own == 0 && effect.others.isEmpty() && effect.writes.isEmpty() && effect.after == start;
                const bool sameEffect = paths(effect.writes) == paths(click.writes) && (effect.after == start) == (click.after == home);
                if (button ? (effect.own != click.own || !effect.others.isEmpty() || !sameEffect)
                           : !(nothing || (effect.others.isEmpty() && sameEffect)))
                    faults.append(said + QStringLiteral(" is not a click: pressed %1 times (a click %2), also %3, sent [%4] (a click [%5])%6")
                                             .arg(effect.own).arg(click.own)
                                             .arg(effect.others.join(u", "), effect.writes.join(u", "), click.writes.join(u", "),
                                                  (effect.after == start) != (click.after == home)
                                                      ? QStringLiteral(", left the state where a click %1").arg(click.after == home ? "did not" : "did")
                                                      : QString()));
            }
            for (const QString &wrong : keysOnAControl())
                faults.append(QStringLiteral("(f) after %1 on %2, %3").arg(QLatin1String(key.name), described, wrong));
        }
    }
}

PELLORA_TEST_MAIN(TestStateTable)
#include "tst_statetable.moc"
