// Return on a focused button does what that button does, in the real, signed-in main window
// over the sample data, in every sheet, dialog and popup that has a Return of its own (a
// default such as the filters' Done, a row that opens on Return): the keys are brought to
// the button by Tab, Return comes through the window as a key press does, and the button's
// own effect follows, with no write to the account that the button does not send. A held
// Return does what one press does, and a Return with Shift, Ctrl or Alt does nothing: on
// every control of the filter sheet, neither saves the filters.
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "harness/KeyStroke.h"
#include "SampleData.h"
#include "SignedInMainWindow.h"
#include "shell/AppDriver.h"
#include "jobs/JobSharingEndpoints.h"
#include "net/APIClient.h"
#include "net/MemoryOnlyKeychainStore.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

QString keysHolder(const QQuickItem *item)
{
    return item ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(item->metaObject()->className()), item->objectName())
                : QStringLiteral("nothing");
}

} // namespace

class TestReturnOnButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void returnDoesWhatTheFocusedButtonDoes_data();
    void returnDoesWhatTheFocusedButtonDoes();
    void heldOrModifiedReturnOnEveryFilterControlSavesNothing_data();
    void heldOrModifiedReturnOnEveryFilterControlSavesNothing();

private:
    // Opens `scene` with the state its rows start from; fails the test when it does not come.
    void open(const QString &scene);
    // Tabs until the keys are on `button`; fails the test naming where they went otherwise.
    void tabTo(const QString &button);
    // What is noted before Return, for an effect that is a change.
    void noteBefore(const QString &effect);
    bool holds(const QString &effect) const;
    void putAway();
    // Clicks the shown control `name` once it is there and settled; false when it never is.
    bool click(const QString &name) const;

    QObject *shell() const;
    QObject *filterRoom() const;
    QObject *filterModel() const;
    bool filterSheetOpen() const;
    bool discardQuestionOpen() const;
    bool inFilterSheet(const QQuickItem *item) const;
    // What the sheet's draft holds now: every edit a control of the sheet can make.
    QVariantMap filterDraft() const;
    // The sheet is open and unchanged since `draft`, nothing is being saved and no question asked.
    bool filterSheetUntouched(const QVariantMap &draft) const;
    qint64 selectedCompany() const;
    QString companyStar() const;
    // The account's writes (every request but a read) from the `from`th request on.
    QStringList writesSince(int from) const;

    FakeBackend m_backend;
    SignedInMainWindow m_main;
    QVariant m_before;
};

void TestReturnOnButtons::initTestCase()
{
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    // A computer without a keyring, for the notice its first sign-in shows.
    QVERIFY(m_main.load(m_backend, std::make_shared<MemoryOnlyKeychainStore>()));
    // Share links go to this backend, which has no share service: the dialog falls back.
    JobSharingEndpoints::setJobSharingEndpointForTesting(APIClient::shared(), m_backend.url("/api/sharing/native-links"));
    QVERIFY(m_main.signIn(/*keepInvitation*/ true));
}

void TestReturnOnButtons::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

// The notice and the invitation come once, with the sign-in; a case of another scene puts
// them away first.
void TestReturnOnButtons::init()
{
    const QString scene = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (scene != u"keyring notice") {
        if (QQuickItem *understand = m_main.shownItemNamed(QStringLiteral("understandButton")))
            m_main.click(understand);
        QVERIFY(SignedInMainWindow::waitFor([this] { return !m_main.shownItemNamed(QStringLiteral("understandButton")); }));
    }
    if (scene != u"keyring notice" && scene != u"invitation") {
        const auto dismiss = [this] { return m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss")); };
        if (QQuickItem *notNow = dismiss()) {
            QVERIFY(SignedInMainWindow::waitFor([&] { return notNow->opacity() > 0.99 && notNow->isEnabled(); }));
            m_main.click(notNow);
        }
        QVERIFY(SignedInMainWindow::waitFor([&] { return !dismiss(); }));
    }
}

void TestReturnOnButtons::cleanup()
{
    putAway();
}

void TestReturnOnButtons::returnDoesWhatTheFocusedButtonDoes_data()
{
    QTest::addColumn<QString>("button");
    // How Return is struck (KeyStroke's names: "Return", "held Return", "Shift+Return"…).
    QTest::addColumn<QString>("stroke");
    QTest::addColumn<QString>("effect");
    // The writes the button sends ("%company" is the selected company's id).
    QTest::addColumn<QStringList>("writes");
    const QStringList none;
    const QStringList preferences{QStringLiteral("PUT /api/roleseek/preferences")};
    const QString favorite = QStringLiteral("/api/roleseek/companies/%company/favorite");

    // Row names begin with their scene.
    const auto row = [](const QString &name, const char *button, const char *stroke, const char *effect,
                        const QStringList &writes) {
        QTest::newRow(qPrintable(name + QStringLiteral(", ") + QLatin1String(stroke))) << button << stroke << effect << writes;
    };
    row("keyring notice: I Understand", "understandButton", "Return", "notice read", none);
    row("invitation: Not now", "feature-tutorial-invitation-dismiss", "Return", "invitation gone", none);
    // A role ticked: the sheet holds an edit that Done would save. A held Return does what
    // one does; with a modifier, nothing.
    for (const char *stroke : {"Return", "held Return"}) {
        row("filters: Cancel", "filters.cancel", stroke, "discard asked", none);
        row("filters: Reset", "filters.reset", stroke, "filters reset", none);
        row("filters: a role's chip", "filters.role.product", stroke, "product toggled", none);
        row("filters: Done", "filters.done", stroke, "filters closed", preferences);
        row("discard question: Keep Editing", "filters.discardAlert.keepEditing", stroke, "editing goes on", none);
        row("discard question: Discard", "filters.discardAlert.discard", stroke, "filters closed", none);
        row("company: its star", "company-row-star-%company", stroke, "company starred", QStringList{"POST " + favorite});
    }
    for (const char *stroke : {"Shift+Return", "Ctrl+Return", "Alt+Return"}) {
        row("filters: Cancel", "filters.cancel", stroke, "filters untouched", none);
        row("filters: Reset", "filters.reset", stroke, "filters untouched", none);
        row("filters: a role's chip", "filters.role.product", stroke, "filters untouched", none);
        row("filters: Done", "filters.done", stroke, "filters untouched", none);
    }
    row("share dialog: close", "job-sharing.close", "Return", "share closed", none);
    // The import sheet's own Return chooses a file.
    row("network import: Cancel", "network.sheet-close", "Return", "import closed", none);
    row("search focuses: Done", "searchFocus.manager.done", "Return", "focuses closed", none);
}

void TestReturnOnButtons::returnDoesWhatTheFocusedButtonDoes()
{
    QFETCH(QString, button);
    QFETCH(QString, stroke);
    QFETCH(QString, effect);
    QFETCH(QStringList, writes);
    open(QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0));
    if (QTest::currentTestFailed())
        return;
    const QString company = QString::number(selectedCompany());
    button.replace(QLatin1String("%company"), company);
    writes.replaceInStrings(QStringLiteral("%company"), company);
    tabTo(button);
    if (QTest::currentTestFailed())
        return;
    noteBefore(effect);
    const int sentBefore = m_backend.requestCount();

    // A key held longer than its press takes to act: each repeat comes once the press has done
    // what it does (a write answered, a question shown).
    KeyStroke::named(stroke).strike(m_main.window(), [&] { SignedInMainWindow::waitFor([&] { return holds(effect); }, 10000); });
    QVERIFY2(SignedInMainWindow::waitFor([&] { return holds(effect); }, 10000), qPrintable(effect));
    QVERIFY(SignedInMainWindow::waitFor([&] { return writesSince(sentBefore).size() >= writes.size(); }, 10000));
    QCOMPARE(writesSince(sentBefore), writes);
}

void TestReturnOnButtons::heldOrModifiedReturnOnEveryFilterControlSavesNothing_data()
{
    QTest::addColumn<QString>("stroke");
    for (const char *stroke : {"held Return", "Shift+Return", "Ctrl+Return", "Alt+Return"})
        QTest::newRow(stroke) << stroke;
}

// Every control of the filter sheet, reached by Tab: a held Return does what a click does,
// which saves nothing but on Done (the rows above), and a modified Return does nothing at
// all. A control that opens a menu is given the keys back with Escape.
void TestReturnOnButtons::heldOrModifiedReturnOnEveryFilterControlSavesNothing()
{
    QFETCH(QString, stroke);
    const KeyStroke strike = KeyStroke::named(stroke);
    open(QStringLiteral("filters"));
    if (QTest::currentTestFailed())
        return;
    const int sentBefore = m_backend.requestCount();
    QQuickWindow *window = m_main.window();
    QList<QQuickItem *> pressed;
    // The footer's Cancel and Done close the sheet, and Reset takes the edit that makes
    // Cancel ask: held, they are rows of the table above.
    const QStringList closers{QStringLiteral("filters.cancel"), QStringLiteral("filters.done"), QStringLiteral("filters.reset")};
    for (int stop = 0; stop < 200; ++stop) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *item = window->activeFocusItem();
        QVERIFY2(item, "the keys are on a control");
        if (pressed.contains(item))
            break;
        if (!item->inherits("QQuickAbstractButton") || (strike.isPlain() && closers.contains(item->objectName())))
            continue;
        pressed.append(item);
        const QVariantMap draft = filterDraft();
        strike.strike(window);
        if (!strike.isPlain())
            QVERIFY2(filterSheetUntouched(draft), qPrintable(keysHolder(item)));
        QVERIFY2(filterSheetOpen() && !discardQuestionOpen() && !filterModel()->property("isSaving").toBool(),
                 qPrintable(keysHolder(item)));
        // A menu the press opened has the keys: Escape closes it and gives them back.
        if (!inFilterSheet(window->activeFocusItem())) {
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY2(SignedInMainWindow::waitFor([&] { return window->activeFocusItem() == item; }),
                     qPrintable(QStringLiteral("the keys went from %1 to %2").arg(keysHolder(item), keysHolder(window->activeFocusItem()))));
        }
    }
    QVERIFY2(pressed.size() > 10, qPrintable(QString::number(pressed.size())));
    QCOMPARE(writesSince(sentBefore), QStringList());
}

void TestReturnOnButtons::open(const QString &scene)
{
    if (scene == u"keyring notice") {
        QVERIFY(SignedInMainWindow::waitFor([this] { return m_main.shownItemNamed(QStringLiteral("understandButton")); }));
    } else if (scene == u"invitation") {
        QVERIFY(SignedInMainWindow::waitFor([this] {
            QQuickItem *notNow = m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss"));
            return notNow && notNow->opacity() > 0.99 && notNow->isEnabled();
        }));
    } else if (scene == u"filters" || scene == u"discard question") {
        QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
        QVERIFY(click(QStringLiteral("filters.open")));
        QVERIFY(SignedInMainWindow::waitFor([this] { return filterSheetOpen(); }));
        QVERIFY(click(QStringLiteral("filters.role.sales")));
        QVERIFY(SignedInMainWindow::waitFor([this] { return filterModel()->property("hasUnsavedChanges").toBool(); }));
        if (scene == u"discard question") {
            QTest::keyClick(m_main.window(), Qt::Key_Escape);
            QVERIFY(SignedInMainWindow::waitFor([this] { return discardQuestionOpen(); }));
        }
    } else if (scene == u"company") {
        QVERIFY(m_main.showSection(QStringLiteral("companyAll")));
        QVERIFY(click(QStringLiteral("companies.row-0")));
        QVERIFY(SignedInMainWindow::waitFor([this] { return selectedCompany() > 0; }));
        // From an unstarred company, whose star Return stars.
        if (companyStar() == u"star.fill") {
            QVERIFY(click(QStringLiteral("company-row-star-%1").arg(selectedCompany())));
            // Its write answered: a star pressed while the last write runs waits for it.
            QVERIFY(SignedInMainWindow::waitFor([this] {
                const QQuickItem *row = m_main.shownItemNamed(QStringLiteral("companies.row-0"));
                return companyStar() == u"star" && row && !row->property("favoriteUpdating").toBool();
            }));
        }
        // The keys on the row, as a click leaves them.
        QVERIFY(SignedInMainWindow::waitFor([this] {
            return m_main.window()->activeFocusItem()
                && m_main.window()->activeFocusItem()->objectName() == u"companies.row-0";
        }));
    } else if (scene == u"share dialog") {
        QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
        QVERIFY(m_main.clickFirstRow(QStringLiteral("feed.job-row.")));
        QVERIFY(click(QStringLiteral("job-sharing.open")));
        QVERIFY(SignedInMainWindow::waitFor([this] { return m_main.shownItemNamed(QStringLiteral("job-sharing.close")); }));
        QVERIFY(SignedInMainWindow::waitFor([this] { return !m_main.shownItemNamed(QStringLiteral("job-sharing.preparing")); }));
    } else if (scene == u"network import") {
        QVERIFY(m_main.showSection(QStringLiteral("network")));
        QVERIFY(click(QStringLiteral("network-import-entry-button")));
        QVERIFY(SignedInMainWindow::waitFor([this] { return m_main.shownItemNamed(QStringLiteral("network.sheet-close")); }));
    } else if (scene == u"search focuses") {
        shell()->setProperty("searchFocusPreviewEnabled", true);
        QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
        QVERIFY(click(QStringLiteral("searchFocus.focusesButton")));
        QVERIFY(SignedInMainWindow::waitFor([this] { return m_main.shownItemNamed(QStringLiteral("searchFocus.manager.done")); }));
    } else {
        QFAIL(qPrintable(QStringLiteral("no scene ") + scene));
    }
}

void TestReturnOnButtons::tabTo(const QString &button)
{
    QQuickWindow *window = m_main.window();
    for (int stop = 0; stop < 120; ++stop) {
        if (window->activeFocusItem() && window->activeFocusItem()->objectName() == button)
            return;
        QTest::keyClick(window, Qt::Key_Tab);
    }
    QFAIL(qPrintable(QStringLiteral("Tab never reached %1; the keys are on %2").arg(button, keysHolder(window->activeFocusItem()))));
}

void TestReturnOnButtons::noteBefore(const QString &effect)
{
    if (effect == u"product toggled")
        m_before = filterModel()->property("selectedRoles").toStringList().contains(QStringLiteral("product"));
    else if (effect == u"filters untouched")
        m_before = filterDraft();
}

bool TestReturnOnButtons::holds(const QString &effect) const
{
    if (effect == u"notice read")
        return !m_main.shownItemNamed(QStringLiteral("understandButton"));
    if (effect == u"invitation gone")
        return !m_main.shownItemNamed(QStringLiteral("feature-tutorial-invitation-dismiss"))
            && !m_main.shownItemNamed(QStringLiteral("feature-tutorial-progress-text"));
    if (effect == u"discard asked")
        return discardQuestionOpen() && filterSheetOpen();
    if (effect == u"filters reset")
        return filterSheetOpen() && !discardQuestionOpen() && filterModel()->property("selectedRoles").toStringList().isEmpty();
    if (effect == u"product toggled")
        return filterSheetOpen() && !discardQuestionOpen()
            && filterModel()->property("selectedRoles").toStringList().contains(QStringLiteral("product")) != m_before.toBool();
    // Nothing a key does to the sheet waits for the server: a Done would be saving at once.
    if (effect == u"filters untouched")
        return filterSheetUntouched(m_before.toMap());
    if (effect == u"filters closed")
        return !filterSheetOpen() && !discardQuestionOpen();
    if (effect == u"editing goes on")
        return filterSheetOpen() && !discardQuestionOpen() && filterModel()->property("hasUnsavedChanges").toBool();
    if (effect == u"company starred") {
        const QQuickItem *row = m_main.shownItemNamed(QStringLiteral("companies.row-0"));
        return companyStar() == u"star.fill" && row && !row->property("favoriteUpdating").toBool();
    }
    if (effect == u"share closed")
        return !m_main.shownItemNamed(QStringLiteral("job-sharing.close"));
    if (effect == u"import closed")
        return !m_main.shownItemNamed(QStringLiteral("network.sheet-close"));
    if (effect == u"focuses closed")
        return !m_main.shownItemNamed(QStringLiteral("searchFocus.manager"));
    return false;
}

// Each case leaves the window as it found it: no sheet open, no edit kept.
void TestReturnOnButtons::putAway()
{
    if (QObject *room = filterRoom())
        QMetaObject::invokeMethod(room, "dismissed");
    QVERIFY(SignedInMainWindow::waitFor([this] { return !filterSheetOpen() && !discardQuestionOpen(); }));
    for (const QString &close : {QStringLiteral("job-sharing.close"), QStringLiteral("network.sheet-close"),
                                 QStringLiteral("searchFocus.manager.done")}) {
        if (QQuickItem *shown = m_main.shownItemNamed(close))
            m_main.click(shown);
        QVERIFY(SignedInMainWindow::waitFor([&] { return !m_main.shownItemNamed(close); }));
    }
    if (QObject *mainShell = shell())
        mainShell->setProperty("searchFocusPreviewEnabled", false);
}

bool TestReturnOnButtons::click(const QString &name) const
{
    QQuickItem *item = nullptr;
    if (!SignedInMainWindow::waitFor([&] {
            item = m_main.shownItemNamed(name);
            return item && item->isEnabled() && AppDriver::shownOpacity(item) > 0.99;
        }))
        return false;
    m_main.click(item);
    return true;
}

QObject *TestReturnOnButtons::shell() const
{
    QQuickItem *mainView = m_main.shownItemNamed(QStringLiteral("mainwindow"));
    return mainView ? mainView->property("shell").value<QObject *>() : nullptr;
}

QObject *TestReturnOnButtons::filterRoom() const
{
    QQuickItem *loader = m_main.shownItemNamed(QStringLiteral("controlRoomLoader"));
    return loader ? loader->property("item").value<QObject *>() : nullptr;
}

QObject *TestReturnOnButtons::filterModel() const
{
    QObject *room = filterRoom();
    return room ? room->property("model").value<QObject *>() : nullptr;
}

bool TestReturnOnButtons::filterSheetOpen() const
{
    QObject *room = filterRoom();
    QObject *sheet = room ? room->property("sheet").value<QObject *>() : nullptr;
    return sheet && sheet->property("opened").toBool();
}

bool TestReturnOnButtons::discardQuestionOpen() const
{
    QObject *room = filterRoom();
    QObject *question = room ? room->property("discardAlert").value<QObject *>() : nullptr;
    return question && question->property("visible").toBool();
}

bool TestReturnOnButtons::inFilterSheet(const QQuickItem *item) const
{
    const QQuickItem *sheet = m_main.shownItemNamed(QStringLiteral("filters.controlRoom"));
    for (; item; item = item->parentItem()) {
        if (item == sheet)
            return true;
    }
    return false;
}

QVariantMap TestReturnOnButtons::filterDraft() const
{
    QVariantMap draft;
    const QObject *model = filterModel();
    const QMetaObject *type = model->metaObject();
    for (int at = type->propertyOffset(); at < type->propertyCount(); ++at) {
        const QMetaProperty property = type->property(at);
        const QByteArray notify = property.hasNotifySignal() ? property.notifySignal().name() : QByteArray();
        if (notify == "draftChanged" || notify == "feedOptionsChanged")
            draft.insert(QString::fromLatin1(property.name()), property.read(model));
    }
    return draft;
}

bool TestReturnOnButtons::filterSheetUntouched(const QVariantMap &draft) const
{
    return filterSheetOpen() && !discardQuestionOpen() && !filterModel()->property("isSaving").toBool()
        && filterModel()->property("hasUnsavedChanges").toBool() && filterDraft() == draft;
}

qint64 TestReturnOnButtons::selectedCompany() const
{
    QObject *sidebar = m_main.sidebar();
    return sidebar ? sidebar->property("selectedCompany").toMap().value(QStringLiteral("id")).toLongLong() : 0;
}

QString TestReturnOnButtons::companyStar() const
{
    QQuickItem *star = m_main.shownItemNamed(QStringLiteral("company-row-star-%1").arg(selectedCompany()));
    return star ? star->property("name").toString() : QString();
}

QStringList TestReturnOnButtons::writesSince(int from) const
{
    QStringList writes;
    const QList<RecordedRequest> requests = m_backend.requests();
    for (qsizetype at = from; at < requests.size(); ++at) {
        if (requests.at(at).method != u"GET")
            writes.append(requests.at(at).method + u' ' + requests.at(at).path);
    }
    return writes;
}

PELLORA_TEST_QUICK_MAIN(TestReturnOnButtons)
#include "tst_returnonbuttons.moc"
