// What a screen reader hears of a control's state while it runs (this executable tells Qt one
// does: see harness/ScreenReaderRunning.cpp), read through Qt's QAccessible interface as the
// platform bridge reads it: a choice as a check box or radio button, ticked as drawn; a
// control that cannot be used as unavailable; a password field without its password; every
// text a screen shows, and every heading by its words. Each control stands in a window as
// the app's do, inside an AccessibleScope; the screens are the real main window's over the
// sample data. The sample account has long finished onboarding, so the onboarding's screens
// stand alone over a new account's store and wizard on the loopback backend.
#include "harness/AccessibilityEventTap.h"
#include "harness/AccessibleTreeWalker.h"
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "NewAccount.h"
#include "SampleData.h"
#include "SampleSignIn.h"
#include "auth/AuthService.h"
#include "jobs/APIJobPosting.h"
#include "onboarding/OnboardingFixture.h"
#include "shell/AppDriver.h"
#include "shell/OnboardingWizardViewModel.h"
#include "shell/SignedInMainWindow.h"
#include "tracker/TrackerDetailController.h"
#include "tracker/TrackerFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// A new account part-way through onboarding over the loopback backend: its wizard walked to
// a step, or onboarding just finished, the completion bridge pending with a job to preview.
struct OnboardingWorld : OnboardingFixture
{
    OnboardingWorld()
    {
        store->setCurrentAuthenticatedAccountId(7);
        store->setFeatureFlagsLoaded(true);
        store->setCandidateExperienceFilterAvailable(true);
    }

    OnboardingWizardViewModel *wizardAt(OnboardingStep step)
    {
        OnboardingWizardViewModel::Dependencies deps;
        deps.store = store.get();
        deps.api = client.client.get();
        deps.clock = &clock;
        deps.isUnitTestHost = true;
        wizard = std::make_unique<OnboardingWizardViewModel>(deps);
        wizard->start();
        if (step != OnboardingStep::Roles)
            wizard->toggleJobFunction(QStringLiteral("data"));
        while (wizard->currentStep() != step && wizard->position() + 1 < wizard->activeStepSequence().size())
            wizard->goForward();
        return wizard->currentStep() == step ? wizard.get() : nullptr;
    }

    // Onboarding done; the hunt preview found a job to show first, or found none.
    void finish(bool foundAJob)
    {
        store->setIsOnboarded(true);
        store->setHasPendingOnboardingCompletionBridge(true);
        store->setHasResumeUpload(true);
        if (!foundAJob)
            return;
        const QJsonObject card{{"id", 4101},       {"title", "Staff Data Engineer"}, {"companyName", "Northwind"},
                               {"companyId", 12},  {"location", "Berlin"},           {"jobFunction", "data"},
                               {"matchScore", 86}};
        store->setOnboardingPreviewTopJobs({JobPosting(*APIJobPosting::fromJson(card), clock.now())});
    }

    std::unique_ptr<OnboardingWizardViewModel> wizard;
};

} // namespace

class TestReaderStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void aChoiceReadsItsState_data();
    void aChoiceReadsItsState();
    void aControlThatCannotBeUsedReadsUnavailable_data();
    void aControlThatCannotBeUsedReadsUnavailable();
    void aStagePillReadsItsStageAndItsMove();
    void aPasswordFieldKeepsItsText();
    void aComponentReadsTheTextsItShows_data();
    void aComponentReadsTheTextsItShows();
    void aScreenReadsTheTextsItShows_data();
    void aScreenReadsTheTextsItShows();
    void aBareTextReadsAsItsWords_data();
    void aBareTextReadsAsItsWords();
    void aBareTextIsRenamedOnlyAsItsWordsChange();
    void aControlIsListedByItsParent_data();
    void aControlIsListedByItsParent();
    void aPopupTakenApartHandsTheReaderNoNode();

private:
    // A window of `control` (QML naming `root.chosen`, the owner's state, `root.store` and
    // `root.wizard`, what `world` holds, and `root.subject`, what the control shows) inside an
    // AccessibleScope; the item named `probe` in it, or null.
    QQuickItem *show(const QString &control, const QString &probe = QStringLiteral("probe"),
                     const OnboardingWorld *world = nullptr, QObject *subject = nullptr);
    QAccessibleInterface *nodeOf(QQuickItem *item) const { return QAccessible::queryAccessibleInterface(item); }

    // The headings of `tree` that read as no words.
    static QStringList emptyHeadings(const QList<AccessibleTreeWalker::Node> &tree);
    // Whether a heading of `tree` reads `text` whole (capitals as small letters): a reader
    // moving by headings meets it.
    static bool readsAsHeading(const QList<AccessibleTreeWalker::Node> &tree, const QString &text);

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // What the window shows onboarding over; it goes after the window.
    std::unique_ptr<OnboardingWorld> m_world;
    FakeBackend m_backend;
    SignedInMainWindow m_main;
    QStringList m_warnings;
};

void TestReaderStates::initTestCase()
{
    QVERIFY(QAccessible::isActive());
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    connect(&m_engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            m_warnings.append(error.toString());
    });
}

void TestReaderStates::cleanup()
{
    m_window.reset();
    m_world.reset();
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(u'\n')));
}

void TestReaderStates::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

QQuickItem *TestReaderStates::show(const QString &control, const QString &probe, const OnboardingWorld *world,
                                   QObject *subject)
{
    const QString source = QStringLiteral(
        "import QtQuick\nimport QtQuick.Window\nimport QtQuick.Controls.Basic\nimport Pellora\n"
        "Window {\n id: root\n width: 480; height: 360\n property bool chosen: false\n"
        " property QtObject store: null\n property QtObject wizard: null\n property QtObject subject: null\n"
        " AccessibleScope {\n  anchors.fill: parent\n  Column {\n   width: parent.width\n   %1\n  }\n }\n}\n")
                               .arg(control);
    QQmlComponent component(&m_engine);
    component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/readerstates/Probe.qml")));
    QVariantMap properties;
    if (subject)
        properties.insert(QStringLiteral("subject"), QVariant::fromValue(subject));
    if (world) {
        properties.insert(QStringLiteral("store"), QVariant::fromValue<QObject *>(world->store.get()));
        properties.insert(QStringLiteral("wizard"), QVariant::fromValue<QObject *>(world->wizard.get()));
    }
    m_window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(properties)));
    if (!m_window) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return AppDriver::shownItemNamed(m_window->contentItem(), probe);
}

void TestReaderStates::aChoiceReadsItsState_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    // The probe chosen as the control starts; the owner's state then leaves it as it is.
    QTest::addColumn<bool>("startsChosen");

    const int checkBox = QAccessible::CheckBox;
    const int radioButton = QAccessible::RadioButton;
    QTest::newRow("toggle row")
        << QStringLiteral("PremiumToggle { objectName: 'probe'; width: 320; text: 'New matching jobs'; isOn: root.chosen;"
                          " setIsOn: value => root.chosen = value }")
        << QStringLiteral("probe") << QStringLiteral("New matching jobs") << checkBox << false;
    QTest::newRow("radio card")
        << QStringLiteral("PremiumRadioCard { objectName: 'probe'; width: 360; title: 'US Only'; subtitle: 'Jobs in the United States';"
                          " isSelected: root.chosen; onClicked: root.chosen = true }")
        << QStringLiteral("probe") << QStringLiteral("US Only") << radioButton << false;
    QTest::newRow("chip")
        << QStringLiteral("PremiumChipGroup { width: 300; options: [{ id: 'any', value: 'any', title: 'Any' },"
                          " { id: 'remote', value: 'remote', title: 'Remote' }]; selection: root.chosen ? 'remote' : 'any';"
                          " setSelection: value => root.chosen = value === 'remote' }")
        << QStringLiteral("chip_remote") << QStringLiteral("Remote") << radioButton << false;
    QTest::newRow("segment")
        << QStringLiteral("PremiumSegmentedControl { width: 300; options: [{ id: 'search', value: 'search', title: 'Search' },"
                          " { id: 'paste', value: 'paste', title: 'Paste a list' }]; selection: root.chosen ? 'paste' : 'search';"
                          " setSelection: value => root.chosen = value === 'paste' }")
        << QStringLiteral("segment_paste") << QStringLiteral("Paste a list") << radioButton << false;
    QTest::newRow("onboarding choice card")
        << QStringLiteral("OnboardingChoiceCard { objectName: 'probe'; width: 360; title: 'Full-Time';"
                          " subtitle: 'Permanent roles'; isSelected: root.chosen; onClicked: root.chosen = !root.chosen }")
        << QStringLiteral("probe") << QStringLiteral("Full-Time") << checkBox << false;
    QTest::newRow("alert option")
        << QStringLiteral("AlertOptionRow { objectName: 'probe'; width: 360; title: 'Instant'; subtitle: 'As they come';"
                          " isSelected: root.chosen; onClicked: root.chosen = true }")
        << QStringLiteral("probe") << QStringLiteral("Instant. As they come") << radioButton << false;
    QTest::newRow("alert option, a check box")
        << QStringLiteral("AlertOptionRow { objectName: 'probe'; width: 360; title: 'Favorites only'; subtitle: 'Just those';"
                          " checkbox: true; isSelected: root.chosen; onClicked: root.chosen = !root.chosen }")
        << QStringLiteral("probe") << QStringLiteral("Favorites only. Just those") << checkBox << false;
    QTest::newRow("company card")
        << QStringLiteral("OnboardingCompanyCard { objectName: 'probe'; width: 360; company: ({ name: 'Nimbus', totalJobCount: 4 });"
                          " isSelected: root.chosen; onClicked: root.chosen = !root.chosen }")
        << QStringLiteral("probe") << QStringLiteral("Nimbus, 4 open roles") << checkBox << false;
    QTest::newRow("filter selection row")
        << QStringLiteral("FilterControlRoomSelectionRow { objectName: 'probe'; width: 300; title: 'Engineering';"
                          " selected: root.chosen; onClicked: root.chosen = !root.chosen }")
        << QStringLiteral("probe") << QStringLiteral("Engineering") << checkBox << false;
    QTest::newRow("tracker stage filter")
        << QStringLiteral("TrackerStagePicker { width: 460; Binding on stage { value: root.chosen ? 'applied' : '' }"
                          " onStageChanged: root.chosen = stage === 'applied' }")
        << QStringLiteral("tracker.stage-picker.applied") << QStringLiteral("Applied") << radioButton << false;
    // With no sidebar model the switch shows Jobs, and stays there.
    QTest::newRow("jobs and pellora switch, jobs")
        << QStringLiteral("JobsPelloraToggle { width: 260 }")
        << QStringLiteral("jobs-pellora-toggle-jobs") << QStringLiteral("Jobs") << radioButton << true;
    QTest::newRow("jobs and pellora switch, pellora")
        << QStringLiteral("JobsPelloraToggle { width: 260 }")
        << QStringLiteral("jobs-pellora-toggle-pellora") << QStringLiteral("pellora") << radioButton << false;
}

// The node's role, name and tick follow the owner's state, also after a click, and no mouse
// instruction is read with it.
void TestReaderStates::aChoiceReadsItsState()
{
    QFETCH(QString, control);
    QFETCH(QString, probe);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(bool, startsChosen);
    QQuickItem *item = show(control, probe);
    QVERIFY(item);
    QAccessibleInterface *node = nodeOf(item);
    QVERIFY(node);
    QCOMPARE(int(node->role()), role);
    QCOMPARE(node->text(QAccessible::Name), name);
    QVERIFY2(!node->text(QAccessible::Description).contains(QStringLiteral("click"), Qt::CaseInsensitive),
             qPrintable(node->text(QAccessible::Description)));
    QVERIFY(node->state().checkable);

    QCOMPARE(bool(node->state().checked), startsChosen);
    if (!item->objectName().startsWith(u"jobs-pellora")) {
        m_window->setProperty("chosen", true);
        QTRY_VERIFY(node->state().checked);
        m_window->setProperty("chosen", false);
        QTRY_VERIFY(!node->state().checked);
        // Chosen by a click, as a person does.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        QTRY_VERIFY(m_window->property("chosen").toBool());
        QTRY_VERIFY(node->state().checked);
    }
    // Chosen by the reader's own action, which the owner hears as a click.
    QAccessibleActionInterface *actions = node->actionInterface();
    QVERIFY(actions);
    QVERIFY2(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()), qPrintable(actions->actionNames().join(u',')));
    if (!startsChosen) {
        if (item->objectName().startsWith(u"jobs-pellora")) {
            // With no sidebar model the switch stays on Jobs: the action reaches the switch.
            actions->doAction(QAccessibleActionInterface::toggleAction());
        } else {
            m_window->setProperty("chosen", false);
            QTRY_VERIFY(!node->state().checked);
            actions->doAction(QAccessibleActionInterface::toggleAction());
            QTRY_VERIFY(m_window->property("chosen").toBool());
            QTRY_VERIFY(node->state().checked);
        }
    }
    QCOMPARE(int(node->role()), role);
}

void TestReaderStates::aControlThatCannotBeUsedReadsUnavailable_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("button") << QStringLiteral("Button { objectName: 'probe'; text: 'Continue'; enabled: root.chosen }");
    QTest::newRow("button in a disabled row")
        << QStringLiteral("Row { enabled: root.chosen; Button { objectName: 'probe'; text: 'Continue' } }");
    QTest::newRow("card") << QStringLiteral("OnboardingChoiceCard { objectName: 'probe'; width: 360; title: 'Full-Time';"
                                            " enabled: root.chosen }");
}

// Qt Quick's own node calls every control usable: the tree says what cannot be used, and what
// can again.
void TestReaderStates::aControlThatCannotBeUsedReadsUnavailable()
{
    QFETCH(QString, control);
    QQuickItem *item = show(control);
    QVERIFY(item);
    QAccessibleInterface *node = nodeOf(item);
    QVERIFY(node);
    QVERIFY(node->state().disabled);
    m_window->setProperty("chosen", true);
    QVERIFY(!node->state().disabled);
}

// A tracked job's stage pills read as the choice of its stage, the job's own checked, and
// as unavailable while the move one of them sent is on its way; usable again after it.
void TestReaderStates::aStagePillReadsItsStageAndItsMove()
{
    ManualClock clock;
    ClientFixture fixture{false, {}, &clock};
    QVERIFY(fixture.client->setTokens("access", "refresh", false));
    const QString job = QStringLiteral("/api/roleseek/tracker/jobs/5/");
    fixture.backend.on("GET", job + "detail",
                       FakeReply::json(200, QJsonObject{{"success", true}, {"job", trackerJobJson(5, "Role 5", "Acme")},
                                                        {"notes", QJsonArray{}}, {"reminders", QJsonArray{}}}));
    fixture.backend.on("GET", job + "timeline", FakeReply::json(200, QJsonObject{{"success", true}, {"events", QJsonArray{}}}));
    fixture.backend.on("POST", job + "stage", FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("move"));
    TrackerChangeNotifier changes;
    TrackerDetailController::Dependencies deps;
    deps.apiClient = fixture.client.get();
    deps.clock = &clock;
    deps.prefetchDetails = [](APIClient &, QList<qint64>, int) {};
    deps.recordFirstTrackedJobOpened = [] {};
    deps.changes = &changes;
    TrackerDetailController controller(std::move(deps));
    controller.setJobId(5);
    // The pane goes before the controller it shows.
    const auto closeFirst = qScopeGuard([this] { m_window.reset(); });
    QVERIFY(show(QStringLiteral("TrackerDetailView { width: 460; height: 360; controller: root.subject }"),
                 QStringLiteral("tracker.detail"), nullptr, &controller));
    const QStringList stages{QStringLiteral("backlog"), QStringLiteral("applied"), QStringLiteral("discarded")};
    const auto pill = [this](const QString &stage) {
        return AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("tracker.detail.stage.") + stage);
    };
    QTRY_VERIFY_WITH_TIMEOUT(pill(stages.constLast()), AppDriver::waitMs);
    const auto readAs = [&](const QString &checked, bool unavailable) {
        QStringList wrong;
        for (const QString &stage : stages) {
            QAccessibleInterface *node = nodeOf(pill(stage));
            if (!node || node->role() != QAccessible::RadioButton || !node->state().checkable
                || bool(node->state().checked) != (stage == checked) || bool(node->state().disabled) != unavailable)
                wrong.append(stage + (node ? QStringLiteral(" read as %1, checked %2, unavailable %3")
                                                 .arg(node->role()).arg(bool(node->state().checked)).arg(bool(node->state().disabled))
                                           : QStringLiteral(" not read")));
        }
        return wrong.join(u'\n');
    };
    QCOMPARE(readAs(QStringLiteral("backlog"), false), QString());

    // Moved by the reader's own action.
    QAccessibleActionInterface *actions = nodeOf(pill(QStringLiteral("applied")))->actionInterface();
    QVERIFY(actions);
    QVERIFY2(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()), qPrintable(actions->actionNames().join(u',')));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(fixture.backend.heldReplyCount(QStringLiteral("move")), 1);
    QVERIFY(controller.isUpdatingStage());
    // Read as the pills next show it: their bindings follow the move as it is made.
    QTRY_COMPARE_WITH_TIMEOUT(readAs(QStringLiteral("applied"), true), QString(), AppDriver::waitMs);

    fixture.backend.releaseGate(QStringLiteral("move"));
    QTRY_VERIFY_WITH_TIMEOUT(!controller.isUpdatingStage(), AppDriver::waitMs);
    QCOMPARE(readAs(controller.selectedStage(), false), QString());
    QCOMPARE(fixture.backend.requestCount("POST", job + "stage"), 1);
}

// A reader is handed the dots the field shows, never what was typed; it still counts the
// characters.
void TestReaderStates::aPasswordFieldKeepsItsText()
{
    QQuickItem *field = show(QStringLiteral("TextField { objectName: 'probe'; width: 200; echoMode: TextInput.Password;"
                                            " placeholderText: 'Password' }"));
    QVERIFY(field);
    field->forceActiveFocus();
    for (const char key : QByteArrayLiteral("hunter2"))
        QTest::keyClick(m_window.get(), key);
    QCOMPARE(field->property("text").toString(), QStringLiteral("hunter2"));
    QAccessibleInterface *node = nodeOf(field);
    QVERIFY(node);
    QVERIFY(node->state().passwordEdit);
    QVERIFY(!node->text(QAccessible::Value).contains(QStringLiteral("hunter")));
    QAccessibleTextInterface *text = node->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 7);
    const QString read = text->text(0, text->characterCount());
    QCOMPARE(read, field->property("displayText").toString());
    QVERIFY(!read.contains(QStringLiteral("hunter")));
    int start = 0;
    int end = 0;
    QVERIFY(!text->textAtOffset(2, QAccessible::LineBoundary, &start, &end).contains(QStringLiteral("hunter")));

    // Shown again, the text reads as it is.
    field->setProperty("echoMode", 0);
    QCOMPARE(node->text(QAccessible::Value), QStringLiteral("hunter2"));
    QCOMPARE(text->text(0, 7), QStringLiteral("hunter2"));
}

QStringList TestReaderStates::emptyHeadings(const QList<AccessibleTreeWalker::Node> &tree)
{
    QStringList empty;
    for (const auto &node : tree) {
        if (node.role == QAccessible::Heading && node.name.trimmed().isEmpty())
            empty.append(AccessibleTreeWalker::describe(node) + QStringLiteral(" in ")
                         + (node.object && node.object->parent() ? node.object->parent()->objectName() : QString()));
    }
    return empty;
}

bool TestReaderStates::readsAsHeading(const QList<AccessibleTreeWalker::Node> &tree, const QString &text)
{
    return std::any_of(tree.begin(), tree.end(), [&](const AccessibleTreeWalker::Node &node) {
        return node.role == QAccessible::Heading && node.name.simplified().compare(text.simplified(), Qt::CaseInsensitive) == 0;
    });
}

void TestReaderStates::aComponentReadsTheTextsItShows_data()
{
    QTest::addColumn<QString>("control");
    // Words some node must read, beyond the texts shown.
    QTest::addColumn<QStringList>("said");
    // Texts some heading must read, whole.
    QTest::addColumn<QStringList>("headings");
    // The onboarding the control shows: none, the wizard at the step of that name, or
    // onboarding finished, with or without a job to preview.
    QTest::addColumn<QString>("world");
    QTest::newRow("the no-keyring notice")
        << QStringLiteral("RootNotice { pending: true; dialogName: 'probe'; title: 'No Keyring on This Computer';"
                          " message: 'Your sign-in lasts until you quit Pellora.' }")
        << QStringList{QStringLiteral("Your sign-in lasts until you quit Pellora.")} << QStringList{} << QString();
    QTest::newRow("an empty state")
        << QStringLiteral("EmptyStateView { width: 460; height: 320; title: 'No saved jobs'; subtitle: 'Jobs you keep show here.';"
                          " highlights: ['Press S to keep a job'] }")
        << QStringList{} << QStringList{} << QString();
    QTest::newRow("a getting-started sub-task, done")
        << QStringLiteral("OnboardingSubTaskRowView { width: 400; title: 'Import connections'; description: 'See who you know';"
                          " isComplete: true }")
        << QStringList{QStringLiteral("Import connections, done")} << QStringList{} << QString();
    QTest::newRow("a job's sponsorship, quoted from its description")
        << QStringLiteral("SponsorshipEvidenceSection { width: 440; sponsorship: ({ symbol: 'checkmark.shield.fill',"
                          " title: 'Sponsors Visas', tone: 'success', sourceLabel: 'From description',"
                          " evidence: 'We sponsor work visas for this role.', fromDescription: true }) }")
        << QStringList{QStringLiteral("View in Description")} << QStringList{QStringLiteral("Sponsors Visas")} << QString();
    QTest::newRow("a job's facts line")
        << QStringLiteral("JobMetadataRow { width: 440; job: ({ dateText: 'Posted 2d ago', requisition: 'Req 4471',"
                          " sponsorshipBadge: { symbol: 'checkmark.shield.fill', text: 'Sponsors Visas', tone: 'success' },"
                          " salary: '$150K – $190K', salaryDotted: true }) }")
        << QStringList{} << QStringList{} << QString();
    const QString wizard = QStringLiteral("OnboardingContainerView { width: 720; height: 640; wizard: root.wizard }");
    QTest::newRow("the onboarding's first step, nothing chosen yet")
        << wizard << QStringList{} << QStringList{QStringLiteral("What roles interest you?")} << QStringLiteral("roles");
    QTest::newRow("the onboarding's visa sponsorship explainer")
        << wizard << QStringList{}
        << QStringList{QStringLiteral("Do you need visa sponsorship?"), QStringLiteral("What does visa sponsorship mean?"),
                       QStringLiteral("Sponsorship")}
        << QStringLiteral("workAuthorization");
    QTest::newRow("the onboarding's last step")
        << wizard << QStringList{QStringLiteral("Finish")}
        << QStringList{QStringLiteral("How many years of professional experience do you have?")} << QStringLiteral("experienceRange");
    const QString bridge = QStringLiteral("OnboardingCompletionBridgeView { width: 900; height: 720; appState: root.store; current: true }");
    const QStringList bridgeHeadings{QStringLiteral("Your job search is ready"), QStringLiteral("Ready now"),
                                     QStringLiteral("First match")};
    QTest::newRow("the onboarding's finish") << bridge << QStringList{} << bridgeHeadings << QStringLiteral("finished");
    QTest::newRow("the onboarding's finish, no job to preview")
        << bridge << QStringList{} << bridgeHeadings << QStringLiteral("finished, no job");
}

// Every text the component shows is read by some node, and no heading reads as nothing.
void TestReaderStates::aComponentReadsTheTextsItShows()
{
    QFETCH(QString, control);
    QFETCH(QStringList, said);
    QFETCH(QStringList, headings);
    QFETCH(QString, world);
    if (!world.isEmpty()) {
        m_world = std::make_unique<OnboardingWorld>();
        if (world.startsWith(u"finished"))
            m_world->finish(world == u"finished");
        else
            QVERIFY(m_world->wizardAt(*OnboardingSteps::fromRawValue(world)));
    }
    show(control, QStringLiteral("probe"), m_world.get());
    QVERIFY(m_window);
    // The wizard puts its step on the page once it has laid itself out.
    if (m_world && m_world->wizard) {
        QQuickItem *page = AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("onboarding.container.content"));
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->property("currentItem").value<QQuickItem *>() && !page->property("busy").toBool(),
                                 AppDriver::waitMs);
    }
    // Read as the window next draws it: its layouts polished, its popups placed.
    QSignalSpy drawn(m_window.get(), &QQuickWindow::frameSwapped);
    m_window->update();
    QVERIFY(drawn.wait(AppDriver::waitMs));
    const auto tree = AccessibleTreeWalker::walk(m_window.get());
    QStringList unread = AccessibleTreeWalker::unreadTexts(tree, m_window->contentItem());
    for (const QString &words : said) {
        if (!AccessibleTreeWalker::reads(tree, words))
            unread.append(words);
    }
    QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("not read:\n") + unread.join(u'\n')));
    const QStringList empty = emptyHeadings(tree);
    QVERIFY2(empty.isEmpty(), qPrintable(empty.join(u'\n')));
    for (const QString &heading : headings)
        QVERIFY2(readsAsHeading(tree, heading), qPrintable(heading));
}

void TestReaderStates::aScreenReadsTheTextsItShows_data()
{
    // The regions of the screen (objects named so, or beginning so) whose texts must be read.
    QTest::addColumn<QStringList>("regions");
    // Before signing in, the window's brand beside the sign-in, and the access sheet over it.
    QTest::newRow("sign-in brand panel") << QStringList{QStringLiteral("brandText")};
    // A new account offered voice onboarding: its introduction, and with no microphone, the
    // failure.
    QTest::newRow("voice onboarding, the introduction") << QStringList{QStringLiteral("voice.v3.screen")};
    QTest::newRow("voice onboarding, no microphone") << QStringList{QStringLiteral("voice.v3.screen")};
    QTest::newRow("new jobs, with the quick start") << QStringList{QStringLiteral("feed.quick-start")};
    QTest::newRow("getting started") << QStringList{QStringLiteral("onboarding.panel.card")};
    QTest::newRow("company detail") << QStringList{QStringLiteral("company.detail.name"), QStringLiteral("company.detail.funding"),
                                                   QStringLiteral("company.detail.domain"), QStringLiteral("company.detail.matching"),
                                                   QStringLiteral("company.detail.total"), QStringLiteral("company.detail.filter-summary")};
    QTest::newRow("tracker detail") << QStringList{QStringLiteral("tracker.detail.title"), QStringLiteral("tracker.detail.company"),
                                                   QStringLiteral("tracker.detail.location")};
    QTest::newRow("chat") << QStringList{QStringLiteral("chat.header")};
    QTest::newRow("settings filter summary") << QStringList{QStringLiteral("settings.filters.")};
    // Delete Account asked from the keys: the question shown in its place takes them.
    QTest::newRow("settings, deleting the account") << QStringList{QStringLiteral("settings.account.confirmation")};
    QTest::newRow("profile saved") << QStringList{QStringLiteral("profile.status")};
    QTest::newRow("network") << QStringList{QStringLiteral("network.screen")};
    QTest::newRow("tour practice") << QStringList{QStringLiteral("tutorial-triage-practice")};
}

// In the order a person goes through them, each row from the screen before.
void TestReaderStates::aScreenReadsTheTextsItShows()
{
    QFETCH(QStringList, regions);
    if (!m_main.window()) {
        SampleData::install(m_backend);
        QVERIFY(m_backend.start());
        QVERIFY(m_main.load(m_backend));
    }
    const AppDriver app(m_main.window());
    const QString screen = QString::fromUtf8(QTest::currentDataTag());
    if (screen.startsWith(u"voice onboarding") && !app.isShown(QStringLiteral("voice.v3.screen"))) {
        NewAccount::configure({/*voiceOnboarding*/ true, /*experienceFilter*/ false});
        AuthService::shared().startDeveloperSignIn(NewAccount::email(), SampleSignIn::samplePassword());
    }
    // The sample account's main window, signed in once the rows before it are done with.
    if (!screen.startsWith(u"sign-in") && !screen.startsWith(u"voice onboarding") && !app.isShown(QStringLiteral("mainwindow"))) {
        if (!app.isShown(QStringLiteral("auth.signin-panel"))) {
            AuthService::shared().signOut(false);
            QVERIFY(app.control(QStringLiteral("auth.signin-panel")));
        }
        QVERIFY(m_main.signIn());
    }
    if (screen == u"voice onboarding, no microphone") {
        QQuickItem *start = app.control(QStringLiteral("voice.v3.start-call"));
        QVERIFY(start);
        QVERIFY(app.clickItem(start));
        QVERIFY(app.control(QStringLiteral("voice.v3.failure")));
    }
    const auto clickFirst = [this](const QString &prefix) {
        QQuickItem *row = nullptr;
        if (!SignedInMainWindow::waitFor([&] { return (row = m_main.shownItemWithPrefix(prefix)) && row->height() > 0; }))
            return false;
        m_main.click(row);
        return true;
    };
    if (screen.startsWith(u"new jobs")) {
        QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    } else if (screen == u"getting started") {
        QVERIFY(app.click(QStringLiteral("onboarding.panel.pill")));
    } else if (screen == u"company detail") {
        QTest::keyClick(m_main.window(), Qt::Key_Escape);
        QVERIFY(m_main.showSection(QStringLiteral("companyAll")));
        QVERIFY(clickFirst(QStringLiteral("companies.row-")));
    } else if (screen == u"tracker detail") {
        QVERIFY(app.click(QStringLiteral("sidebar-tracker")));
        QVERIFY(clickFirst(QStringLiteral("tracker.row.")));
    } else if (screen == u"chat") {
        QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
        QVERIFY(app.click(QStringLiteral("jobs-pellora-toggle-pellora")));
    } else if (screen == u"settings filter summary") {
        QVERIFY(app.click(QStringLiteral("jobs-pellora-toggle-jobs")));
        QVERIFY(app.click(QStringLiteral("sidebar-settings")));
    } else if (screen == u"settings, deleting the account") {
        if (!app.isShown(QStringLiteral("settings.account.delete")))
            QVERIFY(app.click(QStringLiteral("sidebar-settings")));
        QQuickItem *remove = app.control(QStringLiteral("settings.account.delete"));
        QVERIFY(remove);
        remove->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_main.window(), Qt::Key_Space);
        QQuickItem *cancel = app.control(QStringLiteral("settings.account.delete-cancel"));
        QVERIFY(cancel);
        QTRY_VERIFY_WITH_TIMEOUT(cancel->hasActiveFocus(), AppDriver::waitMs);
        // Named by its warning, which a reader hears as the keys come into it.
        QAccessibleInterface *question = nodeOf(app.control(QStringLiteral("settings.account.confirmation")));
        QVERIFY(question);
        QCOMPARE(question->text(QAccessible::Name), QStringLiteral("This permanently deletes your account and all saved data."));
    } else if (screen == u"profile saved") {
        QVERIFY(app.click(QStringLiteral("sidebar-profile")));
        // Pressed from the keys: the button may lie below the fold.
        QQuickItem *save = app.control(QStringLiteral("profile.save"));
        QVERIFY(save);
        save->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_main.window(), Qt::Key_Space);
    } else if (screen == u"network") {
        QVERIFY(m_main.showSection(QStringLiteral("network")));
    }
    QQuickWindow *window = m_main.window();
    if (screen == u"tour practice") {
        window = m_main.openFeatureTour();
        QVERIFY(window);
        const AppDriver tour(window);
        for (int step = 0; step < 3; ++step) {
            QQuickItem *next = tour.control(QStringLiteral("feature-tutorial-continue"));
            QVERIFY(next);
            QTRY_VERIFY_WITH_TIMEOUT(next->isEnabled(), AppDriver::waitMs);
            QVERIFY(tour.clickItem(next));
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(AppDriver::shownItemsWithPrefix(window->contentItem(), regions.constFirst()).size() > 0,
                             AppDriver::waitMs);
    SignedInMainWindow::idle(300);
    const auto tree = AccessibleTreeWalker::walk(window);
    QList<QQuickItem *> shown;
    for (const QString &region : regions) {
        const QList<QQuickItem *> found = AppDriver::shownItemsWithPrefix(window->contentItem(), region);
        QVERIFY2(!found.isEmpty(), qPrintable(region));
        shown += found;
    }
    const QStringList unread = AccessibleTreeWalker::unreadTexts(tree, shown);
    QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("not read:\n") + unread.join(u'\n')));
    const QStringList empty = emptyHeadings(tree);
    QVERIFY2(empty.isEmpty(), qPrintable(QStringLiteral("empty headings:\n") + empty.join(u'\n')));
    // Put away by its Cancel, which holds the keys (it may lie below the fold).
    if (screen == u"settings, deleting the account") {
        QTest::keyClick(m_main.window(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!app.isShown(QStringLiteral("settings.account.confirmation")), AppDriver::waitMs);
    }
}

void TestReaderStates::aBareTextReadsAsItsWords_data()
{
    QTest::addColumn<QString>("control");
    // The name of the probe's own node in the tree; empty: the probe has none there.
    QTest::addColumn<QString>("name");
    // Words some node must read (a control's label, read by the control).
    QTest::addColumn<QString>("said");
    const QString saved = QStringLiteral("Preferences auto-save as you change them");
    QTest::newRow("a bare text") << QStringLiteral("Text { objectName: 'probe'; text: '%1' }").arg(saved) << saved << saved;
    QTest::newRow("a text in a column in a frame")
        << QStringLiteral("Item { width: 300; height: 40; Column { Text { objectName: 'probe'; text: '%1' } } }").arg(saved)
        << saved << saved;
    QTest::newRow("a text in a pane")
        << QStringLiteral("Rectangle { width: 300; height: 40; Accessible.role: Accessible.Pane;"
                          " Text { objectName: 'probe'; text: '%1' } }").arg(saved)
        << saved << saved;
    QTest::newRow("an elided text, read whole")
        << QStringLiteral("Text { objectName: 'probe'; width: 40; elide: Text.ElideRight; text: '%1' }").arg(saved) << saved << saved;
    QTest::newRow("a rich text, by its words")
        << QStringLiteral("Text { objectName: 'probe'; textFormat: Text.RichText; text: '<b>Saved</b> just now' }")
        << QStringLiteral("Saved just now") << QStringLiteral("Saved just now");
    QTest::newRow("a glyph of the symbol font") << QStringLiteral("SymbolImage { objectName: 'probe'; name: 'bell' }") << QString()
                                                << QString();
    QTest::newRow("a glyph in a bare text")
        << QStringLiteral("Text { objectName: 'probe'; text: '\\ue7f4'; font.family: Theme.symbolFontFamily }")
        << QString() << QString();
    QTest::newRow("a button's label")
        << QStringLiteral("Button { text: 'Continue'; contentItem: Text { objectName: 'probe'; text: parent.text } }") << QString()
        << QStringLiteral("Continue");
    QTest::newRow("a hidden text") << QStringLiteral("Text { objectName: 'probe'; visible: false; text: 'Not shown' }") << QString()
                                   << QString();
    QTest::newRow("a text in a faded-out frame")
        << QStringLiteral("Item { width: 300; height: 40; opacity: 0; Text { objectName: 'probe'; text: 'Not shown' } }")
        << QString() << QString();
    QTest::newRow("a heading of its own")
        << QStringLiteral("ReadableText { objectName: 'probe'; heading: true; text: 'Notifications' }") << QStringLiteral("Notifications")
        << QString();
}

// Qt Quick leaves a bare Text out of the tree; every text shown with words is read, once: as
// a node of its own, or by the control whose label it is. Glyphs and what is not shown are not.
void TestReaderStates::aBareTextReadsAsItsWords()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, said);
    show(control);
    QVERIFY(m_window);
    // Found also where it is not shown.
    auto *probe = m_window->findChild<QQuickItem *>(QStringLiteral("probe"));
    QVERIFY(probe);
    const auto tree = AccessibleTreeWalker::walk(m_window.get());
    const auto own = std::find_if(tree.begin(), tree.end(), [probe](const AccessibleTreeWalker::Node &node) { return node.object == probe; });
    if (name.isEmpty()) {
        QVERIFY2(own == tree.end(), qPrintable(own == tree.end() ? QString() : AccessibleTreeWalker::describe(*own)));
    } else {
        QVERIFY(own != tree.end());
        QCOMPARE(own->name, name);
        QVERIFY(own->role == QAccessible::StaticText || own->role == QAccessible::Heading);
    }
    if (!said.isEmpty())
        QVERIFY2(AccessibleTreeWalker::reads(tree, said), qPrintable(said));
    const QStringList unread = AccessibleTreeWalker::unreadTexts(tree, m_window->contentItem());
    QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("not read:\n") + unread.join(u'\n')));
}

// A reader hears of a rename: a text's node is renamed when its words change, and only then.
void TestReaderStates::aBareTextIsRenamedOnlyAsItsWordsChange()
{
    QQuickItem *probe = show(QStringLiteral("Text { objectName: 'probe'; textFormat: Text.StyledText; text: '<b>Saved</b>' }"));
    QVERIFY(probe);
    (void)AccessibleTreeWalker::walk(m_window.get());
    QAccessibleInterface *node = nodeOf(probe);
    QVERIFY(node);
    QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Saved"));
    int renames = 0;
    AccessibilityEventTap::Scoped tap([&](QAccessibleEvent *event) {
        if (event->type() == QAccessible::NameChanged && event->object() == probe)
            ++renames;
    });
    // The same words in other markup, then new words, then the walk again.
    probe->setProperty("text", QStringLiteral("<i>Saved</i>"));
    QCOMPARE(renames, 0);
    probe->setProperty("text", QStringLiteral("<b>Saved</b> just now"));
    QCOMPARE(renames, 1);
    QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Saved just now"));
    (void)AccessibleTreeWalker::walk(m_window.get());
    QCOMPARE(renames, 1);
}

void TestReaderStates::aControlIsListedByItsParent_data()
{
    QTest::addColumn<QString>("control");
    // The onboarding the control shows: none, or the wizard at the step of that name.
    QTest::addColumn<QString>("world");
    const QString button = QStringLiteral("Button { objectName: 'probe'; text: 'Continue' }");
    QTest::newRow("in a frame left out")
        << QStringLiteral("Item { width: 200; height: 60; Accessible.ignored: true; %1 }").arg(button) << QString();
    QTest::newRow("in a frame left out, in a pane")
        << QStringLiteral("Rectangle { width: 200; height: 60; Accessible.role: Accessible.Pane;"
                          " Item { anchors.fill: parent; Accessible.ignored: true; %1 } }").arg(button)
        << QString();
    const QString wizard = QStringLiteral("OnboardingContainerView { width: 720; height: 640; wizard: root.wizard }");
    for (const char *step : {"roles", "workAuthorization", "pushPermission", "experienceRange"})
        QTest::newRow(step) << wizard << QString::fromLatin1(step);
}

// Every control that takes the keys is a child its parent lists, as a reader asks it while the
// reader runs from the start: each node is made as Qt tells of it, before a frame can be left
// out of the tree (`Accessible.ignored`).
void TestReaderStates::aControlIsListedByItsParent()
{
    QFETCH(QString, control);
    QFETCH(QString, world);
    // As the platform bridge does, each event's node is asked for as it is told.
    AccessibilityEventTap::Scoped bridge([](QAccessibleEvent *event) { (void)event->accessibleInterface(); });
    if (!world.isEmpty()) {
        m_world = std::make_unique<OnboardingWorld>();
        QVERIFY(m_world->wizardAt(*OnboardingSteps::fromRawValue(world)));
    }
    show(control, QStringLiteral("probe"), m_world.get());
    QVERIFY(m_window);
    if (m_world) {
        QQuickItem *page = AppDriver::shownItemNamed(m_window->contentItem(), QStringLiteral("onboarding.container.content"));
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->property("currentItem").value<QQuickItem *>() && !page->property("busy").toBool(),
                                 AppDriver::waitMs);
    }
    const QStringList unlisted = AccessibleTreeWalker::unlistedKeyHolders(m_window->contentItem());
    QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("not listed by their parents:\n") + unlisted.join(u'\n')));
}

// A menu's rows, read while it was open, then taken apart closed with the control that owns
// it (the onboarding's last step leaving at Finish): each turns visible for a moment outside any
// window as it is unparented, and Qt tells the reader so. A node handed over for it then
// reads an item being taken apart; the app crashed there under a reader.
void TestReaderStates::aPopupTakenApartHandsTheReaderNoNode()
{
    QQuickItem *picker = show(QStringLiteral("ExperienceYearsPicker { objectName: 'probe'; identifier: 'years';"
                                             " choiceTexts: ['0 years', '1 year', '2 years'] }"));
    QVERIFY(picker);
    QObject *menu = picker->findChild<QObject *>(QStringLiteral("years.menu"));
    QVERIFY(menu);
    QMetaObject::invokeMethod(menu, "open");
    QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), AppDriver::waitMs);
    // The reader reads the rows.
    QList<QQuickItem *> rows;
    for (int i = 0; i < 3; ++i) {
        QQuickItem *row = nullptr;
        QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i)));
        QVERIFY(row);
        QVERIFY(nodeOf(row) && nodeOf(row)->isValid());
        rows.append(row);
    }
    QMetaObject::invokeMethod(menu, "close");
    QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), AppDriver::waitMs);

    QStringList handed;
    {
        AccessibilityEventTap::Scoped bridge([&handed](QAccessibleEvent *event) {
            auto *item = qobject_cast<QQuickItem *>(event->object());
            QAccessibleInterface *node = event->accessibleInterface();
            if (item && !item->window() && node && node->isValid())
                handed.append(QStringLiteral("%1 on %2").arg(int(event->type()), 0, 16).arg(item->objectName()));
        });
        delete picker;
    }
    QVERIFY2(handed.isEmpty(), qPrintable(handed.join(u'\n')));
}

PELLORA_TEST_MAIN(TestReaderStates)
#include "tst_readerstates.moc"
