// The whole application in process, signed in to the sample backend's hostile account
// (tools/sample-backend/HostileAccount.h), whose every text carries markup, whose job
// addresses are mail drafts, scripts, files and addresses with credentials, and whose
// descriptions hold deep tables, span floods, deep lists and a body escaped once. Every
// screen it reaches is walked (tests/harness/MarkupWalker.h): no text item but the
// description draws markup or a link, nothing opens outside the application, and no image
// the server names is fetched.
#include "harness/LoopbackImages.h"
#include "harness/MarkupWalker.h"
#include "harness/TestRegistry.h"
#include "shell/AppDriver.h"
#include "shell/AppMain.h"

#include "HostileAccount.h"
#include "SampleData.h"
#include "SampleSignIn.h"
#include "core/ApplicationInfo.h"
#include "core/LinkGate.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"
#include "jobs/JobSharingEndpoints.h"
#include "net/KeychainService.h"
#include "onboardinglater/HuntPreviewViewModel.h"
#include "shell/LaunchConfiguration.h"
#include "state/AppState.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

class TestHostileWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void theWalkerFindsMarkup_data();
    void theWalkerFindsMarkup();

    void signInToTheHostileAccount();
    void feedAndSidebarDrawPlainText();
    void theJobDetailKeepsToItsColumnAtTheSmallestWindow();
    void everyKindOfDescriptionOpensSafely();
    void shareDialogOffersNoDraftFromAJobAddress();
    void commandPaletteDrawsPlainText();
    void companiesDrawPlainText();
    void trackerDrawsPlainText();
    void resumeLibraryDrawsPlainText();
    void networkDrawsPlainText();
    void syncedProfileDrawsPlainText();
    void profileWorkspaceDrawsPlainText();
    void chatDrawsPlainText();
    void theTourDrawsPlainTextAndCallsNoServer();
    void filterRoomDrawsPlainText();
    void searchFocusWorkspaceDrawsPlainText();
    void completionBridgeDrawsPlainText();
    void jobConnectionsDrawPlainText();
    void settingsDrawPlainText();
    void gettingStartedChecklistDrawsPlainText();
    void nothingOpenedAndNoImageFetched();

private:
    QObject *sidebar() const;
    // Walks `window`, the main window when none is given.
    void walkWindow(const char *screen, QQuickWindow *window = nullptr);
    QString descriptionHtml() const;
    void recordPixelFetch(const RecordedRequest &request);

    FakeBackend m_backend;
    AppDriver m_app;
    std::shared_ptr<InMemoryKeychainStore> m_keychain = std::make_shared<InMemoryKeychainStore>();
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QStringList m_warnings;
    QList<QUrl> m_opened;
    // The walk's step now (its case, and the screen last walked in it), and each fetch of
    // the hostile pixel with the step it came in and what drew markup at that moment.
    QString m_step;
    QStringList m_pixelFetches;
};

void TestHostileWalk::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    SampleData::install(m_backend);
    connect(&m_backend, &FakeBackend::requestReceived, this, &TestHostileWalk::recordPixelFetch);
    QVERIFY(m_backend.start());

    QString error;
    QVERIFY2(ApplicationInfo::applyCommandLine(
                 {QStringLiteral("pellora"), QStringLiteral("--api-base-url"), m_backend.url().toString()}, &error),
             qPrintable(error));
    UserDefaults::setStandard(UserDefaults::inMemory());
    LoopbackImages::install();
    QVERIFY(KeychainService::setApplicationStoreForProcess(m_keychain));
    // Whatever a screen tries to open is recorded, never handed to the desktop.
    LinkGate::setOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });

    LaunchConfiguration(UITestMode::persistenceDefaults()).run(UITestMode::isUnitTestHost());
    // Share links go to this backend, which has no share service: the dialog falls back.
    JobSharingEndpoints::setJobSharingEndpointForTesting(APIClient::shared(), m_backend.url("/api/sharing/native-links"));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Started as the application's own: a picture a text item asks for is refused, with a QML
    // warning that fails the step and names the item.
    AppMain::prepareEngine(*m_engine);
    connect(m_engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &errors) {
        for (const QQmlError &qmlError : errors)
            m_warnings.append(qmlError.toString());
    });
}

void TestHostileWalk::init()
{
    m_step = QString::fromLatin1(QTest::currentTestFunction());
}

// The item that asked for the image is most often still shown when its request arrives:
// whatever draws markup then is named beside the step. The user agent tells the
// application's own requests from another program's (a notification server, a browser).
void TestHostileWalk::recordPixelFetch(const RecordedRequest &request)
{
    if (request.path != HostileAccount::pixelPath())
        return;
    QStringList drawing;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            drawing += MarkupWalker::findings(quick->contentItem());
    }
    m_pixelFetches.append(u"in "_qs + m_step + u" (user agent \""_qs + request.headerText("user-agent")
                          + u"\")"_qs + (drawing.isEmpty() ? QString() : u":\n    "_qs + drawing.join(u"\n    "_qs)));
}

void TestHostileWalk::cleanup()
{
    // Taken, so that a warning fails the case it came in and not every case after it.
    const QStringList warnings = std::exchange(m_warnings, {});
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void TestHostileWalk::cleanupTestCase()
{
    m_window = nullptr;
    m_engine.reset();
    LinkGate::setOpener({});
}

// The walker itself, on small screens of each kind of text item.
void TestHostileWalk::theWalkerFindsMarkup_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<int>("faults");
    const QByteArray head = "import QtQuick\nimport QtQuick.Controls\nItem {\n property string server: \"<b>Acme</b>\"\n";
    QTest::newRow("plain text") << head + " Text { text: parent.server; textFormat: Text.PlainText }\n}" << 0;
    QTest::newRow("auto text") << head + " Text { text: parent.server }\n}" << 1;
    QTest::newRow("hidden auto text") << head + " Text { visible: false; text: parent.server }\n}" << 1;
    QTest::newRow("rich label") << head + " Label { text: parent.server; textFormat: Text.RichText }\n}" << 1;
    QTest::newRow("static text") << head + " Text { text: \"Companies\" }\n}" << 0;
    QTest::newRow("entity") << head + " Text { text: \"R&amp;D\"; textFormat: Text.StyledText }\n}" << 1;
    QTest::newRow("mnemonic") << head + " Text { text: \"&File\" }\n}" << 0;
    QTest::newRow("button label") << head + " Button { text: parent.server }\n}" << 1;
    QTest::newRow("attached tool tip") << head + " Item { ToolTip.text: parent.server }\n}" << 1;
    QTest::newRow("closed popup") << head + " Popup { contentItem: Text { text: \"<i>x</i>\" } }\n}" << 1;
    QTest::newRow("description with a gated link")
        << head + " TextEdit { objectName: \"job.description.text\"; textFormat: TextEdit.RichText;"
                  " text: \"<a href='https://a.io/'>a</a>\" }\n}"
        << 0;
    QTest::newRow("description with a script link")
        << head + " TextEdit { objectName: \"job.description.text\"; textFormat: TextEdit.RichText;"
                  " text: \"<a href='javascript:alert(1)'>a</a>\" }\n}"
        << 1;
}

void TestHostileWalk::theWalkerFindsMarkup()
{
    QFETCH(QByteArray, qml);
    QFETCH(int, faults);
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/walker-check.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    const QStringList found = MarkupWalker::findings(qobject_cast<QQuickItem *>(root.get()));
    QVERIFY2(found.size() == faults, qPrintable(found.join(u'\n')));
}

QObject *TestHostileWalk::sidebar() const
{
    QQuickItem *mainView = m_app.control(QStringLiteral("mainwindow"));
    return mainView ? mainView->property("shell").value<QObject *>()->property("sidebar").value<QObject *>() : nullptr;
}

void TestHostileWalk::walkWindow(const char *screen, QQuickWindow *window)
{
    // Rows a list makes ahead in idle time stay incomplete until their incubation ends, their
    // bindings (the text format among them) not yet applied: walk the screen once they are made.
    if (QQmlIncubationController *incubation = m_engine->incubationController()) {
        QVERIFY2(QTest::qWaitFor([incubation] { return incubation->incubatingObjectCount() == 0; }, 60000),
                 "objects still being made after a minute");
    }
    m_step = QString::fromLatin1(QTest::currentTestFunction()) + u", "_qs + QString::fromLatin1(screen);
    const QStringList found = MarkupWalker::findings((window ? window : m_window)->contentItem());
    QVERIFY2(found.isEmpty(), qPrintable(QString::fromLatin1(screen) + u":\n"_qs + found.join(u'\n')));
}

QString TestHostileWalk::descriptionHtml() const
{
    QQuickItem *description = AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("job.description.text"));
    return description ? description->property("text").toString() : QString();
}

void TestHostileWalk::signInToTheHostileAccount()
{
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Pellora/shell/qml/Main.qml")));
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(u'\n')));
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    m_app.setWindow(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    QVERIFY(m_app.typeInto(QStringLiteral("auth.developer-email"), HostileAccount::email()));
    QVERIFY(m_app.typeInto(QStringLiteral("auth.developer-password"), SampleSignIn::samplePassword()));
    QVERIFY(m_app.click(QStringLiteral("auth.developer-sign-in")));
    QQuickItem *content = m_window->property("contentView").value<QQuickItem *>();
    QTRY_COMPARE_WITH_TIMEOUT(content->property("rootRoute").toString(), QStringLiteral("mainShell"), AppDriver::waitMs);
    QVERIFY(m_app.control(QStringLiteral("sidebar-newJobs")));
}

void TestHostileWalk::feedAndSidebarDrawPlainText()
{
    QVERIFY(m_app.control(QStringLiteral("feature-tutorial-invitation")));
    walkWindow("tour invitation");
    QVERIFY(m_app.click(QStringLiteral("feature-tutorial-invitation-dismiss")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("feature-tutorial-invitation")), AppDriver::waitMs);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QVERIFY(m_app.click(QStringLiteral("sidebar-newJobs")));
    QTRY_VERIFY_WITH_TIMEOUT(!AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("feed.job-row.")).isEmpty(),
                             AppDriver::waitMs);
    walkWindow("feed");

    // A row's menu may copy the job's address, but its Open in Browser stands greyed: the link
    // gate refuses every address this account sends.
    QQuickItem *row = nullptr;
    for (QQuickItem *candidate : AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("feed.job-row."))) {
        bool isId = false;
        candidate->objectName().mid(QStringLiteral("feed.job-row.").size()).toLongLong(&isId);
        if (isId && m_app.inWindow(candidate)) {
            row = candidate;
            break;
        }
    }
    QVERIFY(row);
    QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier, AppDriver::clickPoint(row));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.isShown(QStringLiteral("feed.menu.copy-link")), AppDriver::waitMs);
    QQuickItem *copy = m_app.control(QStringLiteral("feed.menu.copy-link"));
    QQuickItem *open = m_app.control(QStringLiteral("feed.menu.open"));
    QVERIFY(copy && open);
    QVERIFY(copy->isEnabled());
    QVERIFY(!open->isEnabled());
    const auto labelColour = [](QQuickItem *item) {
        return item->property("contentItem").value<QQuickItem *>()->property("color").value<QColor>();
    };
    QVERIFY2(labelColour(open).alphaF() < labelColour(copy).alphaF() - 0.3,
             qPrintable(labelColour(open).name(QColor::HexArgb) + QStringLiteral(" beside ") + labelColour(copy).name(QColor::HexArgb)));
    walkWindow("row menu");
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("feed.menu.copy-link")), AppDriver::waitMs);
}

// The shown items under `column` that run past its right edge, each named with where it ends.
static QStringList pastRightEdge(QQuickItem *column)
{
    QStringList found;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        const QRectF box = item->mapRectToItem(column, QRectF(0, 0, item->width(), item->height()));
        if (item->width() > 0 && box.right() > column->width() + 0.5)
            found.append((item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName())
                         + QStringLiteral(" ends at ") + QString::number(qRound(box.right())));
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(column);
    return found;
}

// The smallest window (900 by 600) leaves the job detail 258 points: the hostile job's
// header, its long title, names and the row of facts, stays inside that column.
void TestHostileWalk::theJobDetailKeepsToItsColumnAtTheSmallestWindow()
{
    const QSize before = m_window->size();
    auto restore = qScopeGuard([this, before] { m_window->resize(before); });
    m_window->resize(900, 600);
    QTRY_VERIFY_WITH_TIMEOUT(AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("job-detail.title")) != nullptr,
                             AppDriver::waitMs);
    QQuickItem *column = AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("mainwindow.detail-column"));
    QVERIFY(column);
    QTRY_VERIFY_WITH_TIMEOUT(column->width() < 300, AppDriver::waitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(pastRightEdge(column).isEmpty(), qPrintable(pastRightEdge(column).join(u'\n')),
                              AppDriver::waitMs);
}

// One job of each kind of description the account serves (the kind follows the job's id):
// each opens, lays out and is walked, and the one escaped once shows as formatted text.
void TestHostileWalk::everyKindOfDescriptionOpensSafely()
{
    QObject *bar = sidebar();
    QVERIFY(bar);
    const int kinds = int(HostileAccount::descriptions({}).size());
    QSet<int> seen;
    QSet<qint64> tried;
    // The rows are found again after each opening: the list may change under them.
    for (int attempt = 0; attempt < 24 && seen.size() < kinds; ++attempt) {
        QQuickItem *row = nullptr;
        qint64 id = 0;
        const auto rows = AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("feed.job-row."));
        for (QQuickItem *candidate : rows) {
            bool isId = false;
            id = candidate->objectName().mid(QStringLiteral("feed.job-row.").size()).toLongLong(&isId);
            const QPointF centre = candidate->mapToScene(QPointF(candidate->width() / 2, candidate->height() / 2));
            if (!QRectF(QPointF(0, 0), m_window->size()).contains(centre))
                continue; // scrolled out of the window
            if (isId && !tried.contains(id) && !seen.contains(int(id % kinds))) {
                row = candidate;
                break;
            }
            if (isId)
                tried.insert(id);
        }
        if (!row)
            break;
        tried.insert(id);
        seen.insert(int(id % kinds));
        qInfo("opening job %lld (description kind %lld)", id, id % kinds);
        QVERIFY2(m_app.clickItem(row), qPrintable(row->objectName()));
        QTRY_COMPARE_WITH_TIMEOUT(bar->property("detailJobId").toLongLong(), id, AppDriver::waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!descriptionHtml().isEmpty() || m_app.isShown(QStringLiteral("job-description-unavailable")),
                                 AppDriver::waitMs);
        QTest::qWait(0); // the queued render and layout
        walkWindow(qPrintable(QStringLiteral("job %1 (description kind %2)").arg(id).arg(id % kinds)));
        if (id % kinds == 2) { // escaped once
            QTRY_VERIFY_WITH_TIMEOUT(descriptionHtml().contains(QStringLiteral("About the role")), AppDriver::waitMs);
            QVERIFY2(!descriptionHtml().contains(QStringLiteral("&lt;p&gt;")), qPrintable(descriptionHtml()));
        }
    }
    QVERIFY2(seen.size() >= 3, "too few kinds of description in the first rows");
    // The single-key shortcut for the job's address opens nothing, and says so.
    QTest::keyClick(m_window, Qt::Key_O);
    QTRY_VERIFY_WITH_TIMEOUT(m_app.isShown(QStringLiteral("mainwindow.info-toast")), AppDriver::waitMs);
    QCOMPARE(m_app.control(QStringLiteral("mainwindow.info-toast"))->findChild<QQuickItem *>(QStringLiteral("message"))
                 ->property("text").toString(),
             LinkGate::refusedMessage());
    QVERIFY(m_app.click(QStringLiteral("mainwindow.info-toast-close")));
}

void TestHostileWalk::shareDialogOffersNoDraftFromAJobAddress()
{
    QQuickItem *share = m_app.control(QStringLiteral("job-sharing.open"));
    QVERIFY(share);
    const QRectF shareArea(share->mapToScene(QPointF(0, 0)), share->size());
    QVERIFY2(QRectF(QPointF(0, 0), m_window->size()).contains(shareArea),
             qPrintable(QStringLiteral("the share button is pushed out of the window: %1,%2 %3x%4")
                            .arg(shareArea.x()).arg(shareArea.y()).arg(shareArea.width()).arg(shareArea.height())));
    QVERIFY(m_app.clickItem(share));
    QVERIFY(m_app.control(QStringLiteral("job-sharing.close")));
    walkWindow("share dialog");
    // No share service behind this backend, and the job's own address is not a web page.
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("job-sharing.preparing")), AppDriver::waitMs);
    QVERIFY(!m_app.isShown(QStringLiteral("job-sharing.email")));
    QVERIFY(m_app.click(QStringLiteral("job-sharing.close")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("job-sharing.close")), AppDriver::waitMs);
}

void TestHostileWalk::commandPaletteDrawsPlainText()
{
    QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(m_app.control(QStringLiteral("mainwindow.command-palette-field")));
    walkWindow("command palette");
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("mainwindow.command-palette")), AppDriver::waitMs);
}

void TestHostileWalk::companiesDrawPlainText()
{
    QVERIFY(m_app.click(QStringLiteral("sidebar-companyAll")));
    QVERIFY(m_app.control(QStringLiteral("companies.row-0")));
    walkWindow("company list");
    QVERIFY(m_app.click(QStringLiteral("companies.row-0")));
    QVERIFY(m_app.control(QStringLiteral("company.detail.name")));
    QVERIFY(m_app.control(QStringLiteral("company.detail.jobs")));
    walkWindow("company detail");
}

void TestHostileWalk::trackerDrawsPlainText()
{
    QVERIFY(m_app.click(QStringLiteral("sidebar-tracker")));
    QList<QQuickItem *> rows;
    QTRY_VERIFY_WITH_TIMEOUT(!(rows = AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("tracker.row."))).isEmpty(),
                             AppDriver::waitMs);
    walkWindow("tracker list");
    QVERIFY(m_app.clickItem(rows.first()));
    QVERIFY(m_app.control(QStringLiteral("tracker.timeline")));
    walkWindow("tracker detail");
}

void TestHostileWalk::resumeLibraryDrawsPlainText()
{
    QVERIFY(m_app.click(QStringLiteral("sidebar-profile")));
    QVERIFY(m_app.control(QStringLiteral("resume.pane")));
    QTRY_VERIFY_WITH_TIMEOUT(!AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("resume.row.")).isEmpty(),
                             AppDriver::waitMs);
    walkWindow("resume library");
    QVERIFY(m_app.click(QStringLiteral("resume.analysis")));
    QVERIFY(m_app.control(QStringLiteral("resume.insights.overview")));
    walkWindow("resume analysis");
    QVERIFY(m_app.click(QStringLiteral("resume.insights-done")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("resume.insights")), AppDriver::waitMs);
}

// The account's imported connections and their coverage, every name, title, company and
// function key marked up and every profile address one that must not open: the people,
// the coverage card and the import sheet draw plain text, and the profile buttons offered
// open nothing outside the gate.
void TestHostileWalk::networkDrawsPlainText()
{
    QVERIFY(m_app.click(QStringLiteral("sidebar-network")));
    QVERIFY(m_app.control(QStringLiteral("network.screen")));
    QList<QQuickItem *> rows;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(rows = AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("network.person."))).isEmpty(),
        AppDriver::waitMs);
    QVERIFY(m_app.control(QStringLiteral("network.warm-intro-0")));
    walkWindow("network");
    // The people below the fold brought up, and every profile button offered pressed.
    QQuickItem *scroller = m_app.control(QStringLiteral("network.scroller"));
    QVERIFY(m_app.scrollTo(scroller, QStringLiteral("network.people-list")));
    QTest::qWait(0);
    const QRectF window(QPointF(0, 0), m_window->size());
    for (QQuickItem *button : AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("network.person-profile"))) {
        if (window.contains(button->mapToScene(QPointF(button->width() / 2, button->height() / 2))))
            QVERIFY(m_app.clickItem(button));
    }
    QVERIFY(m_app.scrollTo(scroller, QStringLiteral("network.import-panel")));
    QVERIFY(m_app.click(QStringLiteral("network-manage-menu-button")));
    QVERIFY(m_app.click(QStringLiteral("network.update-connections")));
    QVERIFY(m_app.control(QStringLiteral("connections-choose-file-button")));
    walkWindow("import sheet");
    QVERIFY(m_app.click(QStringLiteral("network.sheet-close")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("connections-choose-file-button")), AppDriver::waitMs);
}

// The synced profile: category, field and option labels, help texts and the schools of
// education entries arrive marked up, and show as the text they are.
void TestHostileWalk::syncedProfileDrawsPlainText()
{
    QVERIFY(m_app.click(QStringLiteral("sidebar-profile")));
    QVERIFY(m_app.click(QStringLiteral("profile.applicationAgentProfile")));
    QVERIFY(m_app.control(QStringLiteral("profile.agent.form")));
    QQuickItem *help = AppDriver::shownItemNamed(m_app.control(QStringLiteral("profile.agent.field.work_authorization_us")),
                                                 QStringLiteral("help"));
    QVERIFY(help);
    QVERIFY2(help->property("text").toString().contains(QStringLiteral("<a href")), qPrintable(help->property("text").toString()));
    QVERIFY(m_app.control(QStringLiteral("profile.agent.education.0")));
    walkWindow("synced profile");
    QVERIFY(m_app.click(QStringLiteral("profile.agent.done")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("profile.agent.form")), AppDriver::waitMs);
}

// The history, a stored chat and a streamed reply whose every text is marked up: the
// reply's own renderer escapes it, and nothing else shows it as markup.
void TestHostileWalk::chatDrawsPlainText()
{
    QVERIFY(m_app.click(QStringLiteral("jobs-pellora-toggle-pellora")));
    QVERIFY(m_app.control(QStringLiteral("chat-history-column")));
    QList<QQuickItem *> rows;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(rows = AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("chat-history-row-"))).isEmpty(),
        AppDriver::waitMs);
    walkWindow("chat history");
    QVERIFY(m_app.click(QStringLiteral("chat-suggested-prompt-0")));
    QVERIFY(m_app.control(QStringLiteral("chat-job-card-90412")));
    QVERIFY(m_app.control(QStringLiteral("chat-confirm-gate")));
    walkWindow("streamed chat reply");
    // The reply's words arrived marked up, and show as the text they are.
    QQuickItem *block = AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("chat.markdown-rich"));
    QVERIFY(block);
    QVERIFY2(block->property("text").toString().contains(QStringLiteral("&lt;img")), qPrintable(block->property("text").toString().mid(300, 900)));
    // Back in the jobs mode the profile section, still selected, asks the service for the
    // synced profile's schema and the resume library again; both awaited here, so the tour's
    // count of requests is its own.
    const QString schema = QStringLiteral("/api/roleseek/application-profile/schema");
    const QString resumes = QStringLiteral("/api/roleseek/resumes");
    const int schemaReads = m_backend.requestCount(QStringLiteral("GET"), schema);
    const int resumeReads = m_backend.requestCount(QStringLiteral("GET"), resumes);
    QVERIFY(m_app.click(QStringLiteral("jobs-pellora-toggle-jobs")));
    QTRY_VERIFY_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("GET"), schema) > schemaReads, AppDriver::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_backend.requestCount(QStringLiteral("GET"), resumes) > resumeReads, AppDriver::waitMs);
}

// The tour replayed from the Help menu over the hostile account: each of its eight steps,
// the practice done by its keys, draws plain text, and the whole replay asks nothing of the
// server.
void TestHostileWalk::theTourDrawsPlainTextAndCallsNoServer()
{
    const int requestsBefore = m_backend.requestCount();
    QVERIFY(QMetaObject::invokeMethod(m_window, "openFeatureTour"));
    auto *tourWindow = m_window->property("featureTourWindow").value<QQuickWindow *>();
    QVERIFY(tourWindow);
    QVERIFY(QTest::qWaitForWindowExposed(tourWindow));
    tourWindow->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(tourWindow));
    const AppDriver tour(tourWindow);
    QQuickItem *progress = tour.control(QStringLiteral("feature-tutorial-progress-text"));
    QVERIFY(progress);
    for (int step = 1; step <= 8; ++step) {
        QTRY_COMPARE_WITH_TIMEOUT(progress->property("text").toString(), QStringLiteral("Step %1 of 8").arg(step),
                                  AppDriver::waitMs);
        walkWindow(qPrintable(QStringLiteral("tour step %1").arg(step)), tourWindow);
        if (step == 4) {
            QObject *practice = tour.control(QStringLiteral("tutorial-triage-practice"))->property("sandbox").value<QObject *>();
            for (const char key : {'a', 's', 'd'}) {
                QTRY_COMPARE_WITH_TIMEOUT(practice->property("expectedKey").toString(), QString(QChar(key)),
                                          AppDriver::waitMs);
                QTest::keyClick(tourWindow, key);
            }
        }
        QVERIFY(tour.click(QStringLiteral("feature-tutorial-continue")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!tourWindow->isVisible(), AppDriver::waitMs);
    QCOMPARE(m_backend.requestCount(), requestsBefore);
}

// The filter control room from the job list's filter bar, and a save the server refuses
// with a marked-up message: the error banner shows it as the text it is.
void TestHostileWalk::filterRoomDrawsPlainText()
{
    const QString preferencesPath = QStringLiteral("/api/roleseek/preferences");
    QVERIFY(m_app.click(QStringLiteral("sidebar-newJobs")));
    QVERIFY(m_app.click(QStringLiteral("filters.open")));
    QVERIFY(m_app.control(QStringLiteral("filters.controlRoom")));
    walkWindow("filter room");

    m_backend.enqueue(QStringLiteral("PUT"), preferencesPath,
                      FakeReply::json(500, QJsonObject{{"success", false},
                                                       {"message", HostileAccount::marked(QStringLiteral("Refused"),
                                                                                          m_backend.url().toString())}}));
    QVERIFY(m_app.click(QStringLiteral("filters.role.product")));
    QVERIFY(m_app.click(QStringLiteral("filters.done")));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.isShown(QStringLiteral("filters.errorBanner")), AppDriver::waitMs);
    QQuickItem *banner = m_app.control(QStringLiteral("filters.errorBanner"));
    QVERIFY(banner->property("message").toString().contains(QStringLiteral("<b>Refused</b>")));
    walkWindow("filter room error");

    QVERIFY(m_app.click(QStringLiteral("filters.cancel")));
    QVERIFY(m_app.control(QStringLiteral("filters.discardAlert.discard")));
    walkWindow("filter room discard alert");
    QVERIFY(m_app.click(QStringLiteral("filters.discardAlert.discard")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("filters.controlRoom")), AppDriver::waitMs);
}

// The completion bridge previews a job the onboarding's hunt preview left in the store. The
// hostile account finished onboarding long ago, so its hunt preview is run here, over the
// signed-in client as the wizard runs it, and the bridge is brought back as a fresh
// onboarding leaves it; "Start browsing" then leads back into the main shell.
void TestHostileWalk::completionBridgeDrawsPlainText()
{
    AppState &store = AppState::shared();
    HuntPreviewViewModel::Dependencies previewDependencies;
    previewDependencies.store = &store;
    HuntPreviewViewModel preview(std::move(previewDependencies));
    preview.appear();
    QTRY_VERIFY_WITH_TIMEOUT(!preview.isLoading() && !store.onboardingPreviewTopJobs().isEmpty(), AppDriver::waitMs);
    preview.disappear();

    QQuickItem *content = m_window->property("contentView").value<QQuickItem *>();
    store.setHasPendingOnboardingCompletionBridge(true);
    QTRY_COMPARE_WITH_TIMEOUT(content->property("rootRoute").toString(), QStringLiteral("completionBridge"), AppDriver::waitMs);
    // The main shell fades out above the bridge and takes the pointer until it is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("mainwindow")), AppDriver::waitMs);
    QQuickItem *title = m_app.control(QStringLiteral("onboarding.bridge.jobTitle"));
    QVERIFY(title);
    QVERIFY2(title->property("text").toString().contains(u"<b>"), qPrintable(title->property("text").toString()));
    walkWindow("completion bridge");

    QVERIFY(m_app.click(QStringLiteral("onboarding.bridge.startBrowsing")));
    QTRY_COMPARE_WITH_TIMEOUT(content->property("rootRoute").toString(), QStringLiteral("mainShell"), AppDriver::waitMs);
}

// The getting-started checklist, brought up by "Show Onboarding" and opened into its card.
void TestHostileWalk::gettingStartedChecklistDrawsPlainText()
{
    AppState::shared().setIsOnboardingPanelForceShown(true);
    QVERIFY(m_app.click(QStringLiteral("onboarding.panel.pill")));
    QVERIFY(m_app.control(QStringLiteral("onboarding.panel.card")));
    walkWindow("getting-started checklist");
    QVERIFY(m_app.click(QStringLiteral("onboarding.panel.close")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("onboarding.panel.card")), AppDriver::waitMs);
}

// The search focus workspace with marked-up focus names, queries and jobs: the column with
// its chips, the manager's rows, a refused create's message, the failing layer's banner and
// the filter slide-in.
void TestHostileWalk::searchFocusWorkspaceDrawsPlainText()
{
    QQuickItem *mainView = m_app.control(QStringLiteral("mainwindow"));
    QVERIFY(mainView);
    QObject *shell = mainView->property("shell").value<QObject *>();
    QObject *workspace = shell->property("searchFocusWorkspace").value<QObject *>();
    shell->setProperty("searchFocusPreviewEnabled", true);
    auto restore = qScopeGuard([shell] { shell->setProperty("searchFocusPreviewEnabled", false); });
    QVERIFY(m_app.click(QStringLiteral("sidebar-newJobs")));
    QVERIFY(m_app.control(QStringLiteral("searchFocus.column")));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.isShown(QStringLiteral("searchFocus.chips")), AppDriver::waitMs);
    walkWindow("search focus column");

    const QString focusesPath = QStringLiteral("/api/roleseek/search-focuses");
    m_backend.enqueue(QStringLiteral("POST"), focusesPath,
                      FakeReply::json(200, QJsonObject{{"success", false},
                                                       {"error", HostileAccount::marked(QStringLiteral("Refused"),
                                                                                        m_backend.url().toString())}}));
    QVERIFY(m_app.click(QStringLiteral("searchFocus.focusesButton")));
    QVERIFY(m_app.control(QStringLiteral("searchFocus.manager.row.1")));
    walkWindow("search focus manager");
    QVERIFY(m_app.click(QStringLiteral("searchFocus.manager.new")));
    QVERIFY(m_app.typeInto(QStringLiteral("searchFocus.editor.name"), QStringLiteral("Focus")));
    QVERIFY(m_app.typeInto(QStringLiteral("searchFocus.editor.query"), QStringLiteral("Work")));
    QVERIFY(m_app.click(QStringLiteral("searchFocus.editor.create")));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.isShown(QStringLiteral("searchFocus.editor.error")), AppDriver::waitMs);
    walkWindow("search focus editor error");
    QVERIFY(m_app.click(QStringLiteral("searchFocus.editor.cancel")));
    QVERIFY(m_app.click(QStringLiteral("searchFocus.manager.done")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("searchFocus.manager")), AppDriver::waitMs);

    m_backend.enqueue(QStringLiteral("GET"), QStringLiteral("/api/roleseek/jobs"),
                      FakeReply::json(503, QJsonObject{{"success", false},
                                                       {"message", HostileAccount::marked(QStringLiteral("Paused"),
                                                                                          m_backend.url().toString())}}));
    QVERIFY(QMetaObject::invokeMethod(workspace, "startReloadJobs"));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.isShown(QStringLiteral("searchFocus.systemBanner")), AppDriver::waitMs);
    walkWindow("search focus banner");
    QVERIFY(m_app.click(QStringLiteral("searchFocus.filtersButton")));
    QVERIFY(m_app.control(QStringLiteral("searchFocus.filterPanel")));
    walkWindow("search focus filter slide-in");
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("searchFocus.filterPanel")), AppDriver::waitMs);
}

// A job whose people carry markup, javascript: and file: profile links, and a brief with
// broken sources: the section, an opened person with the brief, and the readiness sheet
// are walked; every profile and source link offered is pressed and opens nothing.
void TestHostileWalk::jobConnectionsDrawPlainText()
{
    QObject *bar = sidebar();
    QVERIFY(bar);
    QVERIFY(m_app.click(QStringLiteral("sidebar-newJobs")));
    bool found = false;
    for (int attempt = 0; attempt < 12 && !found; ++attempt) {
        const auto rows = AppDriver::shownItemsWithPrefix(m_window->contentItem(), QStringLiteral("feed.job-row."));
        if (attempt >= rows.size())
            break;
        const qint64 id = rows.at(attempt)->objectName().section(u'.', -1).toLongLong();
        QVERIFY(m_app.clickItem(rows.at(attempt)));
        QTRY_COMPARE_WITH_TIMEOUT(bar->property("detailJobId").toLongLong(), id, AppDriver::waitMs);
        found = QTest::qWaitFor([this] { return m_app.isShown(QStringLiteral("connections.row")); }, 3000);
    }
    QVERIFY2(found, "no job with people among the first rows");
    // The people come last in the detail, under the description; once that is laid out, the
    // header's chip brings them into view.
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.control(QStringLiteral("job.description.text"))->property("text").toString().isEmpty(),
                             AppDriver::waitMs);
    QVERIFY(m_app.click(QStringLiteral("job-detail.connections-chip")));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.inWindow(m_app.control(QStringLiteral("connections.row"))), AppDriver::waitMs);
    walkWindow("job connections");
    QVERIFY(m_app.click(QStringLiteral("connections.row")));
    // The opened row's actions may grow below the window's edge; scrolled to, as a person would.
    QVERIFY(m_app.scrollIntoView(m_app.control(QStringLiteral("job-detail.content")), QStringLiteral("connections.get-info")));
    QVERIFY(m_app.click(QStringLiteral("connections.get-info")));
    QTRY_VERIFY_WITH_TIMEOUT(m_app.isShown(QStringLiteral("connections.info-panel"))
                                 || m_app.isShown(QStringLiteral("connections.limit-usage")),
                             AppDriver::waitMs);
    walkWindow("an opened person");
    QQuickItem *anchor = m_app.control(QStringLiteral("connectionsAnchor"));
    QVERIFY(anchor);
    // Every profile link the account sends is a script, a file, a page with credentials or
    // markup; the brief's sources that stay are web pages (checked by the formatter's tests).
    // A link whose centre lies inside the window, and where the click lands too: the click
    // carries the centre rounded to the pixel (AppDriver::clickPoint), and a centre a
    // fraction above the window's foot rounds onto the edge, out of the click's reach.
    const QRectF window(QPointF(0, 0), m_window->size());
    for (QQuickItem *item : AppDriver::shownItemsWithPrefix(anchor, QString())) {
        if (item->property("urlString").isValid()
            && window.contains(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))) && m_app.inWindow(item))
            QVERIFY(m_app.clickItem(item));
    }
    for (QQuickItem *item : AppDriver::shownItemsWithPrefix(anchor, QStringLiteral("connections.source-link"))) {
        const QUrl url = item->property("address").toUrl();
        QVERIFY2(url.scheme() == u"https" || url.scheme() == u"http", qPrintable(url.toString()));
    }
    if (m_app.isShown(QStringLiteral("connections.limit-usage"))) {
        walkWindow("limit survey");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("connections.limit-usage")), AppDriver::waitMs);
    }
    QVERIFY(m_app.click(QStringLiteral("connections.write")));
    QVERIFY(m_app.control(QStringLiteral("connections.draft")));
    walkWindow("readiness sheet");
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.isShown(QStringLiteral("connections.draft")), AppDriver::waitMs);
}

// The settings, in the main window's section and in their own window: the discovery summary
// of the account's filters, the AI connector unfolded, the notification cards and the
// account card's confirmation.
void TestHostileWalk::settingsDrawPlainText()
{
    // Selected through the model: the walk is about what the screen draws.
    QVERIFY(sidebar()->setProperty("selectedSection", QStringLiteral("settings")));
    QVERIFY(m_app.control(QStringLiteral("settings.screen")));
    QQuickItem *scroller = m_app.control(QStringLiteral("settings.scroller"));
    QVERIFY(m_app.scrollTo(scroller, QStringLiteral("settings.connect-ai")));
    QVERIFY(m_app.click(QStringLiteral("settings.connect-ai.toggle")));
    QVERIFY(m_app.control(QStringLiteral("settings.connect-ai.detail")));
    QVERIFY(m_app.scrollTo(scroller, QStringLiteral("settings.account")));
    QVERIFY(m_app.click(QStringLiteral("settings.account.delete")));
    QVERIFY(m_app.control(QStringLiteral("settings.account.confirmation")));
    walkWindow("settings");
    // The confirmation grows the card after the scroll: scrolled to again until its Cancel
    // stays inside the window.
    QVERIFY(m_app.scrollIntoView(scroller, QStringLiteral("settings.account.delete-cancel")));
    QVERIFY(m_app.click(QStringLiteral("settings.account.delete-cancel")));

    QVERIFY(QMetaObject::invokeMethod(m_window, "openSettings"));
    auto *settingsWindow = m_window->property("settingsWindow").value<QQuickWindow *>();
    QVERIFY(settingsWindow);
    QVERIFY(QTest::qWaitForWindowExposed(settingsWindow));
    QVERIFY(AppDriver(settingsWindow).control(QStringLiteral("settings.screen")));
    walkWindow("settings window", settingsWindow);
    settingsWindow->close();
}

void TestHostileWalk::nothingOpenedAndNoImageFetched()
{
    QStringList opened;
    for (const QUrl &url : std::as_const(m_opened))
        opened.append(url.toString());
    QVERIFY2(m_opened.isEmpty(), qPrintable(opened.join(u'\n')));
    QVERIFY2(m_pixelFetches.isEmpty(), qPrintable(u"the hostile image was fetched:\n"_qs + m_pixelFetches.join(u'\n')));
    QCOMPARE(m_backend.requestCount(QStringLiteral("GET"), HostileAccount::pixelPath()), 0);
}

// The profile form beside the resume library: the company, title, address and schools
// arrive marked up and show as the text they are, at the top of the form and below the fold.
void TestHostileWalk::profileWorkspaceDrawsPlainText()
{
    QVERIFY(m_app.click(QStringLiteral("sidebar-profile")));
    QVERIFY(m_app.control(QStringLiteral("profile.workspace")));
    QQuickItem *company = m_app.control(QStringLiteral("profile.field.currentCompany.input"));
    QVERIFY(company);
    QTRY_VERIFY_WITH_TIMEOUT(company->property("text").toString().contains(QStringLiteral("<b>")), AppDriver::waitMs);
    walkWindow("profile form");
    QQuickItem *scroller = m_app.control(QStringLiteral("profile.scroller"));
    QVERIFY(scroller);
    scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
    QQuickItem *school = m_app.control(QStringLiteral("profile.education.0.school.input"));
    QVERIFY(school);
    QVERIFY(school->property("text").toString().contains(QStringLiteral("<b>")));
    walkWindow("profile form, education");
    scroller->setProperty("contentY", 0);
}

PELLORA_TEST_QUICK_MAIN(TestHostileWalk)
#include "tst_hostilewalk.moc"
