// What a screen reader meets of the app's dialogs and notices, in the real main window over
// the sample data, on a computer without a keyring, whose first sign-in brings the keyring
// notice over the tour's invitation (this executable tells Qt a reader runs: see
// harness/ScreenReaderRunning.cpp). Each dialog is named by its title, holds its text and
// the keys; each field is named by what it is for; a modal notice leaves nothing of the
// sheet behind it in the tree; and no notification comes into view without words, which
// Orca would say as a bare "notification".
#include "harness/AccessibilityEventTap.h"
#include "harness/AccessibleEventLog.h"
#include "harness/ReaderMarker.h"
#include "harness/AccessibleTreeWalker.h"
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "NewAccount.h"
#include "SampleData.h"
#include "SampleSignIn.h"
#include "auth/AuthService.h"
#include "net/MemoryOnlyKeychainStore.h"
#include "shell/AppDriver.h"
#include "shell/SignedInMainWindow.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using Tree = QList<AccessibleTreeWalker::Node>;

namespace {

// The notifications told as shown with no words, since the tap was last read.
QStringList wordlessNotifications;

void recordWordlessNotification(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::ObjectShow)
        return;
    QAccessibleInterface *node = event->accessibleInterface();
    if (node && node->role() == QAccessible::Notification && node->text(QAccessible::Name).trimmed().isEmpty())
        wordlessNotifications.append(node->object() ? node->object()->objectName() : QStringLiteral("(no object)"));
}

// The names of the tree's dialogs, in the tree's order.
QStringList dialogNames(const Tree &tree)
{
    QStringList names;
    for (const auto &node : tree) {
        if (node.role == QAccessible::Dialog)
            names.append(node.name);
    }
    return names;
}

// What the nodes under the dialog named `name` read, one after the other.
QString textUnder(const Tree &tree, const QString &name)
{
    const auto at = std::find_if(tree.begin(), tree.end(), [&name](const auto &node) {
        return node.role == QAccessible::Dialog && node.name == name;
    });
    QStringList read;
    for (auto node = at == tree.end() ? at : at + 1; node != tree.end() && node->depth > at->depth; ++node)
        read.append(node->name);
    return read.join(u' ').simplified();
}

// The dialog node named `name`, or null.
const AccessibleTreeWalker::Node *dialogNamed(const Tree &tree, const QString &name)
{
    const auto at = std::find_if(tree.begin(), tree.end(), [&name](const auto &node) {
        return node.role == QAccessible::Dialog && node.name == name;
    });
    return at == tree.end() ? nullptr : &*at;
}

// The nodes under `dialog`, one of `tree`'s.
Tree nodesUnder(const Tree &tree, const AccessibleTreeWalker::Node *dialog)
{
    Tree under;
    const auto at = std::find_if(tree.begin(), tree.end(), [dialog](const auto &node) { return &node == dialog; });
    for (auto node = at == tree.end() ? at : at + 1; node != tree.end() && node->depth > at->depth; ++node)
        under.append(*node);
    return under;
}

// Whether `item` is `ancestor` or lies inside it.
bool isInside(const QQuickItem *item, const QQuickItem *ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

} // namespace

class TestReaderDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aModalNoticeHidesTheSheetBehindIt();
    void eachDialogIsNamedByItsTitle_data();
    void eachDialogIsNamedByItsTitle();
    void noNotificationComesIntoViewWithoutWords_data();
    void noNotificationComesIntoViewWithoutWords();
    void eachFieldIsNamedByWhatItIsFor_data();
    void eachFieldIsNamedByWhatItIsFor();

private:
    // Signed in to the sample account; the notice and the invitation of its first sign-in
    // are left up with `keepSheets`, put away without.
    bool signedIn(bool keepSheets);
    // Brings up the dialog of a row of eachDialogIsNamedByItsTitle.
    bool show(const QString &dialog);
    // Walks a row of noNotificationComesIntoViewWithoutWords.
    bool walk(const QString &path);
    // Brings up the field of a row of eachFieldIsNamedByWhatItIsFor; the field, or null.
    QQuickItem *showField(const QString &screen, const QString &field);
    // Closes what the dialogs' rows left open, back to the main window.
    void closeSheets();
    AppDriver driver() const { return AppDriver(m_main.window()); }

    FakeBackend m_backend;
    SignedInMainWindow m_main;
    // The screen of the last row of eachFieldIsNamedByWhatItIsFor.
    QString m_fieldScreen;
};

void TestReaderDialogs::initTestCase()
{
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    QVERIFY(m_main.load(m_backend, std::make_shared<MemoryOnlyKeychainStore>()));
    // The size the main window opens at on a desktop: the headless screen would cut it.
    m_main.window()->resize(SignedInMainWindow::width, SignedInMainWindow::height);
    QVERIFY(QAccessible::isActive());
    AccessibilityEventTap::install(recordWordlessNotification);
}

void TestReaderDialogs::cleanupTestCase()
{
    AccessibilityEventTap::install({});
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

bool TestReaderDialogs::signedIn(bool keepSheets)
{
    const AppDriver app = driver();
    if (!app.isShown(QStringLiteral("mainwindow")) && !m_main.signIn(/*keepInvitation=*/true))
        return false;
    if (keepSheets)
        return true;
    if (m_main.shownItemNamed(QStringLiteral("understandButton")) && !app.click(QStringLiteral("understandButton")))
        return false;
    if (QQuickItem *notNow = m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss")))
        app.clickItem(notNow);
    return SignedInMainWindow::waitFor([this] {
        return !m_main.shownItemNamed(QStringLiteral("understandButton"))
            && !m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss"));
    });
}

// The notice comes over the invitation: a reader finds the notice alone, as a person with a
// mouse reaches nothing else; once it is read, the invitation is there again.
void TestReaderDialogs::aModalNoticeHidesTheSheetBehindIt()
{
    QVERIFY(signedIn(/*keepSheets=*/true));
    const AppDriver app = driver();
    QQuickItem *understand = app.control(QStringLiteral("understandButton"));
    QQuickItem *invitation = app.control(QStringLiteral("feature-tutorial-invitation-dismiss"));
    QVERIFY(understand && invitation);
    QTRY_VERIFY_WITH_TIMEOUT(understand->hasActiveFocus() && AppDriver::shownOpacity(invitation) > 0.99, AppDriver::waitMs);
    Tree tree = AccessibleTreeWalker::walk(m_main.window());
    QCOMPARE(dialogNames(tree), QStringList{QStringLiteral("No Keyring Within Reach")});
    QVERIFY(AccessibleTreeWalker::reads(tree, QStringLiteral("I Understand")));
    for (const QString &behind : {QStringLiteral("See what's new in Pellora"), QStringLiteral("Not now"), QStringLiteral("Start the tour")})
        QVERIFY2(!AccessibleTreeWalker::reads(tree, behind), qPrintable(behind));

    QVERIFY(app.clickItem(understand));
    QTRY_VERIFY_WITH_TIMEOUT(!app.isShown(QStringLiteral("understandButton")), AppDriver::waitMs);
    tree = AccessibleTreeWalker::walk(m_main.window());
    QCOMPARE(dialogNames(tree), QStringList{QStringLiteral("See what's new in Pellora")});
    QVERIFY(AccessibleTreeWalker::reads(tree, QStringLiteral("Start the tour")));
}

bool TestReaderDialogs::show(const QString &dialog)
{
    const AppDriver app = driver();
    // The invitation of the first sign-in, once the notice over it is read.
    if (dialog == u"tour invitation") {
        if (!signedIn(/*keepSheets=*/true))
            return false;
        if (app.isShown(QStringLiteral("understandButton")) && !app.click(QStringLiteral("understandButton")))
            return false;
        return app.control(QStringLiteral("feature-tutorial-invitation-start"));
    }
    if (dialog == u"tour in the window") {
        return app.click(QStringLiteral("feature-tutorial-invitation-start"))
            && app.control(QStringLiteral("feature-tutorial-step-0"));
    }
    // The sign-in window's sheet, as the invite sheet's row leaves it.
    if (dialog.startsWith(u"invite sheet, ") && !app.isShown(QStringLiteral("auth.access-sheet"))) {
        AuthService::shared().signOut(false);
        if (!app.click(QStringLiteral("auth.open-invite")))
            return false;
    }
    if (dialog == u"invite sheet, an invite refused") {
        QQuickItem *code = app.control(QStringLiteral("auth.invitation-code"));
        if (!code)
            return false;
        code->setProperty("text", QString(40, u'x'));
        return app.click(QStringLiteral("auth.use-invitation")) && app.control(QStringLiteral("auth.invitation-failure"));
    }
    if (dialog == u"invite sheet, access requested") {
        if (!app.click(QStringLiteral("segment_request")))
            return false;
        QQuickItem *email = app.control(QStringLiteral("auth.access-email"));
        if (!email)
            return false;
        email->setProperty("text", QStringLiteral("reader@example.com"));
        return app.click(QStringLiteral("auth.send-access-request")) && app.control(QStringLiteral("auth.access-request-message"));
    }
    // The tour closed by its own button, the sheets are opened from the main window.
    if (app.isShown(QStringLiteral("feature-tutorial-skip")) && !app.click(QStringLiteral("feature-tutorial-skip")))
        return false;
    if (!signedIn(/*keepSheets=*/false))
        return false;
    if (dialog == u"shortcut sheet")
        return app.click(QStringLiteral("sidebar-shortcut-help")) && app.control(QStringLiteral("shortcut-row-command-palette"));
    if (dialog == u"command palette") {
        QTest::keyClick(m_main.window(), Qt::Key_Escape);
        if (!SignedInMainWindow::waitFor([&app] { return !app.isShown(QStringLiteral("shortcut-row-command-palette")); }))
            return false;
        QTest::keyClick(m_main.window(), Qt::Key_K, Qt::ControlModifier);
        return app.control(QStringLiteral("mainwindow.command-palette-field"));
    }
    closeSheets();
    if (dialog == u"filter sheet")
        return m_main.showSection(QStringLiteral("newJobs")) && app.click(QStringLiteral("filters.open"))
            && app.control(QStringLiteral("filters.controlRoom"));
    // An edit left by Escape is asked about.
    if (dialog == u"filter sheet's discard question") {
        if (!m_main.showSection(QStringLiteral("newJobs")) || !app.click(QStringLiteral("filters.open")))
            return false;
        QQuickItem *role = m_main.shownItemWithPrefix(QStringLiteral("filters.role."));
        if (!app.clickItem(role))
            return false;
        QTest::keyClick(m_main.window(), Qt::Key_Escape);
        return app.control(QStringLiteral("filters.discardAlert.keepEditing"));
    }
    if (dialog == u"company request sheet")
        return m_main.showSection(QStringLiteral("companyAll")) && app.click(QStringLiteral("companies.request.generic"))
            && app.control(QStringLiteral("company.request.name"));
    if (dialog == u"resume analysis")
        return app.click(QStringLiteral("sidebar-profile")) && app.click(QStringLiteral("resume.analysis"))
            && app.control(QStringLiteral("resume.insights-done"));
    if (dialog == u"application agent profile")
        return app.click(QStringLiteral("sidebar-profile")) && app.click(QStringLiteral("profile.applicationAgentProfile"))
            && app.control(QStringLiteral("profile.agent.form"));
    // Asked as the consent to keep the sensitive answers is withdrawn (given first where it
    // is not).
    if (dialog == u"remove answers question") {
        if (!app.click(QStringLiteral("sidebar-profile")) || !app.click(QStringLiteral("profile.applicationAgentProfile")))
            return false;
        for (int press = 0; press < 2 && !app.isShown(QStringLiteral("profile.agent.consent-cancel")); ++press) {
            if (!app.click(QStringLiteral("profile.agent.sensitive-storage")))
                return false;
            SignedInMainWindow::waitFor([&app] { return app.isShown(QStringLiteral("profile.agent.consent-cancel")); }, 2000);
        }
        return app.isShown(QStringLiteral("profile.agent.consent-cancel"));
    }
    if (dialog == u"linkedin import sheet")
        return m_main.showSection(QStringLiteral("network")) && app.click(QStringLiteral("network-import-entry-button"))
            && app.control(QStringLiteral("connections-choose-file-button"));
    // Signed out, from the sign-in panel.
    if (dialog == u"invite sheet") {
        AuthService::shared().signOut(false);
        return app.click(QStringLiteral("auth.open-invite")) && app.control(QStringLiteral("auth.invitation-code"));
    }
    return false;
}

void TestReaderDialogs::closeSheets()
{
    const AppDriver app = driver();
    // Each sheet by its own way out; a question first, then the sheet it was asked over.
    const QStringList ways{QStringLiteral("profile.agent.consent-cancel"), QStringLiteral("filters.discardAlert.discard"),
                           QStringLiteral("filters.cancel"), QStringLiteral("company.request.cancel"),
                           QStringLiteral("resume.insights-done"), QStringLiteral("profile.agent.done"),
                           QStringLiteral("network.sheet-close")};
    for (const QString &way : ways) {
        if (QQuickItem *button = m_main.shownItemNamed(way)) {
            app.clickItem(button);
            SignedInMainWindow::waitFor([&] { return !m_main.shownItemNamed(way); });
        }
    }
    // The sheets Escape closes.
    const QStringList escaped{QStringLiteral("connections-choose-file-button"), QStringLiteral("mainwindow.command-palette-field"),
                              QStringLiteral("searchFocus.editor.name"), QStringLiteral("searchFocus.manager.new")};
    const auto anyShown = [&] {
        return std::any_of(escaped.begin(), escaped.end(), [this](const QString &sheet) { return m_main.shownItemNamed(sheet); });
    };
    // An editor inside a sheet takes the first Escape back to the sheet's list.
    for (int press = 0; press < 3 && anyShown(); ++press) {
        QTest::keyClick(m_main.window(), Qt::Key_Escape);
        SignedInMainWindow::waitFor([&] { return !anyShown(); }, 2000);
    }
}

void TestReaderDialogs::eachDialogIsNamedByItsTitle_data()
{
    QTest::addColumn<QString>("title");
    // Texts some node inside the dialog must read.
    QTest::addColumn<QStringList>("texts");
    // Whether every text the dialog shows is read inside it.
    QTest::addColumn<bool>("everyText");
    // Each row starts from the one before, as a person goes from the first sign-in on. The
    // keyring notice, named by its title too, is the dialog of aModalNoticeHidesTheSheetBehindIt.
    QTest::newRow("tour invitation") << QStringLiteral("See what's new in Pellora") << QStringList{QStringLiteral("Start the tour")}
                                     << false;
    QTest::newRow("tour in the window") << QStringLiteral("Pellora Tour") << QStringList{} << false;
    QTest::newRow("shortcut sheet") << QStringLiteral("Keyboard shortcuts") << QStringList{QStringLiteral("Open the command palette")}
                                    << false;
    QTest::newRow("command palette") << QStringLiteral("Command palette") << QStringList{} << false;
    QTest::newRow("filter sheet") << QStringLiteral("Filters")
                                  << QStringList{QStringLiteral("Tune browsing and job alerts from one place")} << false;
    QTest::newRow("filter sheet's discard question")
        << QStringLiteral("Discard filter changes?") << QStringList{QStringLiteral("Your changes haven’t been saved.")} << true;
    QTest::newRow("company request sheet")
        << QStringLiteral("Request a Company")
        << QStringList{QStringLiteral("Company Name"), QStringLiteral("Website URL (optional)"), QStringLiteral("Notes (optional)")}
        << true;
    QTest::newRow("resume analysis") << QStringLiteral("Resume Analysis") << QStringList{QStringLiteral("Resume Analysis")} << false;
    QTest::newRow("application agent profile")
        << QStringLiteral("Application Agent Profile")
        << QStringList{QStringLiteral("Backend-owned answers shared across every Pellora client")} << false;
    QTest::newRow("remove answers question")
        << QStringLiteral("Remove encrypted application answers?")
        << QStringList{QStringLiteral("This removes stored address, immigration, EEO, and consent answers after you save.")} << true;
    QTest::newRow("linkedin import sheet")
        << QStringLiteral("Import your LinkedIn connections")
        << QStringList{QStringLiteral("Add your LinkedIn Connections.csv and Pellora quietly shows which of your contacts work at the "
                                      "companies you're eyeing, right inside each job."),
                       QStringLiteral("Encrypted in a private vault · the raw file is never stored.")}
        << false;
    QTest::newRow("invite sheet")
        << QStringLiteral("Open a private invite")
        << QStringList{QStringLiteral("Paste the private code you received. It is exchanged once and is not saved on this computer.")}
        << true;
    // The reason is read with the headline that says something is wrong.
    QTest::newRow("invite sheet, an invite refused")
        << QStringLiteral("Open a private invite") << QStringList{QStringLiteral("Invite needs attention")} << true;
    QTest::newRow("invite sheet, access requested")
        << QStringLiteral("Request Pellora access")
        << QStringList{QStringLiteral("You’re on the list. Check your inbox for confirmation.")} << true;
}

// The dialog is one node, named by its title exactly, which a reader says as it comes; what
// the dialog says is read inside it, not as its name; and it holds the keys, on a control of
// its own, so that the reader is in it.
void TestReaderDialogs::eachDialogIsNamedByItsTitle()
{
    QFETCH(QString, title);
    QFETCH(QStringList, texts);
    QFETCH(bool, everyText);
    QVERIFY(show(QString::fromUtf8(QTest::currentDataTag())));
    // The sheet it replaces may still be leaving; the one asked over stays, out of the tree.
    QTRY_COMPARE_WITH_TIMEOUT(dialogNames(AccessibleTreeWalker::walk(m_main.window())), QStringList{title}, AppDriver::waitMs);
    // Read as the window next draws it: its layouts polished, the dialog placed.
    QSignalSpy drawn(m_main.window(), &QQuickWindow::frameSwapped);
    m_main.window()->update();
    QVERIFY(drawn.wait(AppDriver::waitMs));
    const Tree tree = AccessibleTreeWalker::walk(m_main.window());
    const auto *dialog = dialogNamed(tree, title);
    QVERIFY(dialog);
    auto *dialogItem = qobject_cast<QQuickItem *>(dialog->object);
    QVERIFY(dialogItem);
    const Tree inside = nodesUnder(tree, dialog);
    QVERIFY2(!textUnder(tree, title).isEmpty(), qPrintable(title));
    QStringList unread = everyText ? AccessibleTreeWalker::unreadTexts(inside, dialogItem) : QStringList{};
    for (const QString &text : texts) {
        if (!AccessibleTreeWalker::reads(inside, text))
            unread.append(text);
    }
    QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("not read in the dialog:\n") + unread.join(u'\n')));

    QTRY_VERIFY_WITH_TIMEOUT(isInside(m_main.window()->activeFocusItem(), dialogItem), AppDriver::waitMs);
    QAccessibleInterface *keys = QAccessible::queryAccessibleInterface(m_main.window()->activeFocusItem());
    QVERIFY2(keys && AccessibleTreeWalker::isInteractive(keys->role()),
             qPrintable(m_main.window()->activeFocusItem()->objectName()));
}

bool TestReaderDialogs::walk(const QString &path)
{
    const AppDriver app = driver();
    if (path == u"a chat reply") {
        if (app.isShown(QStringLiteral("mainwindow.command-palette")))
            QTest::keyClick(m_main.window(), Qt::Key_Escape);
        if (!signedIn(/*keepSheets=*/false) || !m_main.showSection(QStringLiteral("newJobs"))
            || !app.click(QStringLiteral("jobs-pellora-toggle-pellora")))
            return false;
        if (app.isShown(QStringLiteral("chat-new-chat")) && !app.click(QStringLiteral("chat-new-chat")))
            return false;
        AccessibleEventLog told;
        return app.click(QStringLiteral("chat-suggested-prompt-0"))
            && SignedInMainWindow::waitFor([&told] { return !told.notifications.isEmpty(); });
    }
    if (path == u"signing out") {
        if (!signedIn(/*keepSheets=*/false))
            return false;
        AuthService::shared().signOut(false);
        return app.control(QStringLiteral("auth.signin-panel"));
    }
    // A new account's onboarding, on to the favourite companies, which speak of the picks,
    // and back.
    if (app.isShown(QStringLiteral("mainwindow"))) {
        AuthService::shared().signOut(false);
        if (!app.control(QStringLiteral("auth.signin-panel")))
            return false;
    }
    NewAccount::configure({/*voiceOnboarding*/ false, /*experienceFilter*/ false});
    AuthService::shared().startDeveloperSignIn(NewAccount::email(), SampleSignIn::samplePassword());
    QQuickItem *counter = app.control(QStringLiteral("onboarding.container.stepCounter"));
    // Each control pressed by the keys, wherever the step's entrance has it.
    const auto press = [&](QQuickItem *control) {
        if (!control || !SignedInMainWindow::waitFor([control] { return control->isEnabled(); }))
            return false;
        control->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_main.window(), Qt::Key_Space);
        return true;
    };
    const auto stepTo = [&](const QString &control, int step) {
        const QString shown = QStringLiteral("Step %1 ").arg(step);
        return press(app.control(control))
            && SignedInMainWindow::waitFor([&] { return counter->property("text").toString().startsWith(shown); });
    };
    // The keyring notice of a run's first sign-in holds the keys until it is read.
    if (m_main.shownItemNamed(QStringLiteral("understandButton")) && !app.click(QStringLiteral("understandButton")))
        return false;
    QQuickItem *role = app.control(QStringLiteral("onboarding.roles.product"));
    if (!counter || !role || (!role->property("chosen").toBool() && !press(role)))
        return false;
    for (int step = 2; step <= 5; ++step) {
        if (!stepTo(QStringLiteral("onboarding.container.continue"), step))
            return false;
    }
    return app.control(QStringLiteral("onboarding.favorite-companies.continue")) && stepTo(QStringLiteral("onboarding.container.back"), 4);
}

void TestReaderDialogs::noNotificationComesIntoViewWithoutWords_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("a chat reply") << QStringLiteral("a chat reply");
    QTest::newRow("signing out") << QStringLiteral("signing out");
    QTest::newRow("onboarding") << QStringLiteral("onboarding");
}

// Qt Quick tells a reader of each notification that comes into view (its screen made, its
// row added, its window's content taken down); one with nothing to say is said by Orca as a
// bare "notification".
void TestReaderDialogs::noNotificationComesIntoViewWithoutWords()
{
    QFETCH(QString, path);
    wordlessNotifications.clear();
    QVERIFY(walk(path));
    QVERIFY(ReaderMarker::pass(m_main.window()));
    QVERIFY2(wordlessNotifications.isEmpty(), qPrintable(wordlessNotifications.join(u'\n')));
    // Nor does one stand in the tree, where a reader's review meets it.
    QStringList standing;
    for (const auto &node : AccessibleTreeWalker::walk(m_main.window())) {
        if (node.role == QAccessible::Notification && node.name.trimmed().isEmpty())
            standing.append(AccessibleTreeWalker::describe(node));
    }
    QVERIFY2(standing.isEmpty(), qPrintable(standing.join(u'\n')));
}

QQuickItem *TestReaderDialogs::showField(const QString &screen, const QString &field)
{
    const AppDriver app = driver();
    // The sample account's main window, not a new account's onboarding.
    if (!app.isShown(QStringLiteral("mainwindow")) && !app.isShown(QStringLiteral("auth.signin-panel"))) {
        AuthService::shared().signOut(false);
        if (!app.control(QStringLiteral("auth.signin-panel")))
            return nullptr;
    }
    if (!signedIn(/*keepSheets=*/false))
        return nullptr;
    // Another field of the screen the row before brought up.
    QQuickItem *shown = screen == std::exchange(m_fieldScreen, screen) ? m_main.shownItemNamed(field) : nullptr;
    if (shown)
        return shown;
    closeSheets();
    if (screen == u"company request")
        return m_main.showSection(QStringLiteral("companyAll")) && app.click(QStringLiteral("companies.request.generic"))
                   ? app.control(field)
                   : nullptr;
    if (screen == u"tracker") {
        if (!app.click(QStringLiteral("sidebar-tracker")) || !m_main.clickFirstRow(QStringLiteral("tracker.row.")))
            return nullptr;
        if (field == u"tracker.reminders.title" && !app.click(QStringLiteral("tracker.reminders.add")))
            return nullptr;
        // A note's editor opens from its Edit, shown to the keys (to the pointer on hover).
        if (field == u"edit-field") {
            QQuickItem *notes = app.control(QStringLiteral("tracker.notes"));
            QQuickItem *edit = notes ? AppDriver::shownItemNamed(notes, QStringLiteral("edit")) : nullptr;
            if (!edit)
                return nullptr;
            edit->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_main.window(), Qt::Key_Space);
        }
        return app.control(field);
    }
    // The search focus workspace, where the shell offers it, and its manager's editor.
    QQuickItem *mainView = app.control(QStringLiteral("mainwindow"));
    QObject *mainShell = mainView ? mainView->property("shell").value<QObject *>() : nullptr;
    if (!mainShell)
        return nullptr;
    mainShell->setProperty("searchFocusPreviewEnabled", true);
    if (!m_main.showSection(QStringLiteral("newJobs")) || !app.control(QStringLiteral("searchFocus.column")))
        return nullptr;
    if (screen == u"search focus editor"
        && (!app.click(QStringLiteral("searchFocus.focusesButton")) || !app.click(QStringLiteral("searchFocus.manager.new"))))
        return nullptr;
    return app.control(field);
}

void TestReaderDialogs::eachFieldIsNamedByWhatItIsFor_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    // By the label drawn over it.
    QTest::newRow("company request, the company's name")
        << QStringLiteral("company request") << QStringLiteral("company.request.name") << QStringLiteral("Company Name");
    QTest::newRow("company request, its website")
        << QStringLiteral("company request") << QStringLiteral("company.request.url") << QStringLiteral("Website URL (optional)");
    QTest::newRow("company request, notes")
        << QStringLiteral("company request") << QStringLiteral("company.request.notes") << QStringLiteral("Notes (optional)");
    QTest::newRow("search focus editor, the name")
        << QStringLiteral("search focus editor") << QStringLiteral("searchFocus.editor.name") << QStringLiteral("Name");
    QTest::newRow("search focus editor, the work looked for")
        << QStringLiteral("search focus editor") << QStringLiteral("searchFocus.editor.query")
        << QStringLiteral("What work are you looking for?");
    // By the words it shows while empty.
    QTest::newRow("search focus workspace, the search")
        << QStringLiteral("search focus workspace") << QStringLiteral("searchFocus.searchField") << QStringLiteral("Search jobs");
    QTest::newRow("tracker, a reminder's title")
        << QStringLiteral("tracker") << QStringLiteral("tracker.reminders.title") << QStringLiteral("Reminder title (optional)");
    QTest::newRow("tracker, a note edited")
        << QStringLiteral("tracker") << QStringLiteral("edit-field") << QStringLiteral("Edit note...");
}

// A reader names a field as the keys come to it: by what it is for, as the screen shows it.
void TestReaderDialogs::eachFieldIsNamedByWhatItIsFor()
{
    QFETCH(QString, screen);
    QFETCH(QString, field);
    QFETCH(QString, name);
    QQuickItem *item = showField(screen, field);
    QVERIFY2(item, qPrintable(field));
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
    QVERIFY(node);
    QCOMPARE(int(node->role()), int(QAccessible::EditableText));
    QCOMPARE(node->text(QAccessible::Name), name);
    // In the tree, once a sheet closed before has gone.
    const auto inTree = [this, item] {
        const Tree tree = AccessibleTreeWalker::walk(m_main.window());
        return std::any_of(tree.begin(), tree.end(), [item](const auto &read) { return read.object == item; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(inTree(), AppDriver::waitMs);
}

PELLORA_TEST_MAIN(TestReaderDialogs)
#include "tst_readerdialogs.moc"
