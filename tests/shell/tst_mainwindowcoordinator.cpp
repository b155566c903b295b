/*
 * Checks how the main window is recognised, brought forward or created again when there is none.
 * Most tests pass in a fake application, which makes the window order and the number of
 * activations observable without touching the real one. The tests of registered creators go
 * through the coordinator's process-wide state instead, as does the one for the shortcut flag.
 * That state outlives a single test, so it has to be put back before the next one runs.
 */
#include "harness/TestRegistry.h"
#include "shell/MainWindowCoordinator.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

// An application whose windows the test lays out, counting activations.
class TestApplication final : public MainWindowApplication
{
public:
    QList<QWindow *> windows() const override { return m_windows; }
    void activateApplication() override { ++activations; }

    // The new window starts hidden, as a QWindow does until it is shown, and its place in the list
    // is the order of the calls. The returned pointer is borrowed: the window lives as long as
    // this object. Holding windows through unique_ptr keeps those pointers valid when the vector
    // grows.
    QWindow *add(const QString &name)
    {
        m_owned.push_back(std::make_unique<QWindow>());
        QWindow *window = m_owned.back().get();
        window->setObjectName(name);
        window->resize(200, 100);
        m_windows.append(window);
        return window;
    }

    int activations = 0;

private:
    std::vector<std::unique_ptr<QWindow>> m_owned;
    QList<QWindow *> m_windows;
};

// Tests one bit of the state flags, so a window that is minimised and also maximised still counts
// as minimised.
bool isMinimised(const QWindow *window)
{
    return window->windowStates() & Qt::WindowMinimized;
}

} // namespace

// Finding the main window, bringing it forward, and bringing it back through the creator.
class TestMainWindowCoordinator : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function. The creators registered below capture local
    // variables by reference, so one left registered would refer to a variable that no longer
    // exists.
    void cleanup() { MainWindowCoordinator::registerMainWindowCreation(MainWindowCoordinator::Creator()); }

    void recognisesTheMainWindowByItsIdentifier_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isMain");
        QTest::newRow("identifier") << QStringLiteral("pellora.main-window") << true;
        QTest::newRow("scene name only") << QStringLiteral("main") << false;
        // Guards against matching by prefix: the object name has to equal the identifier in full.
        QTest::newRow("longer name") << QStringLiteral("pellora.main-window-2") << false;
        QTest::newRow("another window") << QStringLiteral("settings") << false;
        QTest::newRow("no name") << QString() << false;
    }
    void recognisesTheMainWindowByItsIdentifier()
    {
        QFETCH(QString, name);
        QFETCH(bool, isMain);
        QWindow window;
        window.setObjectName(name);
        QCOMPARE(MainWindowCoordinator::isMainWindow(&window), isMain);
        QVERIFY(!MainWindowCoordinator::isMainWindow(nullptr));
    }

    // The settings window comes first to show that it is passed over, and two windows share the
    // identifier to show that list order decides between them.
    void findsTheFirstMainWindowInOrder()
    {
        TestApplication app;
        app.add(QStringLiteral("settings"));
        QWindow *first = app.add(MainWindowCoordinator::identifier());
        app.add(MainWindowCoordinator::identifier());
        QCOMPARE(MainWindowCoordinator::mainWindow(app.windows()), first);
        QCOMPARE(MainWindowCoordinator::mainWindow({}), nullptr);
    }

    void onlyAShownUnminimisedMainWindowIsVisible()
    {
        TestApplication app;
        QWindow *settings = app.add(QStringLiteral("settings"));
        settings->show();
        QWindow *main = app.add(MainWindowCoordinator::identifier());
        QVERIFY(!MainWindowCoordinator::hasVisibleMainWindow(app.windows()));
        main->show();
        QVERIFY(MainWindowCoordinator::hasVisibleMainWindow(app.windows()));
        // A minimised QWindow still reports isVisible() as true, so the coordinator has to look at
        // the window state as well.
        main->setWindowStates(Qt::WindowMinimized);
        QVERIFY(!MainWindowCoordinator::hasVisibleMainWindow(app.windows()));
    }

    // Both windows begin shown and minimised, so whatever differs between them afterwards comes
    // from the call. The second one staying minimised proves that the search stops at the first
    // match.
    void bringingForwardRestoresOnlyTheFirstMainWindow()
    {
        TestApplication app;
        QWindow *first = app.add(MainWindowCoordinator::identifier());
        QWindow *second = app.add(MainWindowCoordinator::identifier());
        first->show();
        first->setWindowStates(Qt::WindowMinimized);
        second->show();
        second->setWindowStates(Qt::WindowMinimized);

        QVERIFY(MainWindowCoordinator::activateExistingMainWindow(app));
        QVERIFY(!isMinimised(first));
        QVERIFY(first->isVisible());
        QVERIFY(isMinimised(second));
        QCOMPARE(app.activations, 1);
    }

    void aClosedMainWindowIsShownAgain()
    {
        TestApplication app;
        QWindow *main = app.add(MainWindowCoordinator::identifier());
        // The window was added but never shown, which stands in for a closed one: the object still
        // exists, so it is shown again and nothing has to be created.
        QVERIFY(!main->isVisible());
        QVERIFY(MainWindowCoordinator::activateExistingMainWindow(app));
        QVERIFY(main->isVisible());
    }

    // The false result tells the caller that there was nothing to bring forward. The application
    // is not activated either, unlike in activateOrCreate, which activates even when it has to
    // create the window.
    void withoutAMainWindowNothingIsTouched()
    {
        TestApplication app;
        app.add(QStringLiteral("settings"));
        QVERIFY(!MainWindowCoordinator::activateExistingMainWindow(app));
        QCOMPARE(app.activations, 0);
    }

    void activateOrCreateActivatesOnceAndCreatesOnce()
    {
        TestApplication app;
        int created = 0;
        MainWindowCoordinator::activateOrCreate(app, [&created] { ++created; });
        QCOMPARE(app.activations, 1);
        QCOMPARE(created, 1);

        // With a main window there is nothing to create.
        app.add(MainWindowCoordinator::identifier());
        // The counters carry on from the first call. Activations going from 1 to 2, and not to 3,
        // shows that finding an existing window does not activate the application a second time.
        MainWindowCoordinator::activateOrCreate(app, [&created] { ++created; });
        QCOMPARE(created, 1);
        QCOMPARE(app.activations, 2);
    }

    void theLastRegisteredCreatorBringsTheWindowBack()
    {
        // The running application of this test has no main window.
        QVERIFY(!MainWindowCoordinator::mainWindow(QGuiApplication::topLevelWindows()));
        MainWindowCoordinator::activateOrCreateMainWindow(); // no creator: only activation
        QVERIFY(!MainWindowCoordinator::hasMainWindowCreator());

        QStringList calls;
        MainWindowCoordinator::registerMainWindowCreation([&calls] { calls << QStringLiteral("first"); });
        MainWindowCoordinator::registerMainWindowCreation([&calls] { calls << QStringLiteral("second"); });
        MainWindowCoordinator::activateOrCreateMainWindow();
        // Registering replaces the previous creator and does not queue behind it, so only the
        // second lambda leaves an entry.
        QCOMPARE(calls, QStringList{QStringLiteral("second")});
    }

    void aScriptFunctionCanBeTheCreator()
    {
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("created"), 0);
        // The parentheses make the script an expression whose value is the function; without them
        // it would be read as a declaration, which needs a name. The body's created is the global
        // property set above, which is how the call can be counted from C++.
        const QJSValue creator = engine.evaluate(QStringLiteral("(function() { created += 1 })"));
        MainWindowCoordinator::registerMainWindowCreation(creator);
        MainWindowCoordinator::activateOrCreateMainWindow();
        QCOMPARE(engine.globalObject().property(QStringLiteral("created")).toInt(), 1);

        // Anything that cannot be called clears the creator.
        MainWindowCoordinator::registerMainWindowCreation(QJSValue(42));
        // This also leaves no script function registered when the engine goes out of scope at the
        // end of the test.
        QVERIFY(!MainWindowCoordinator::hasMainWindowCreator());
    }

    void jobActionShortcutFlagIsStoredAndAnnounced()
    {
        MainWindowCoordinator &coordinator = MainWindowCoordinator::shared();
        QVERIFY(!coordinator.suppressesJobActionShortcuts());
        QSignalSpy changes(&coordinator, &MainWindowCoordinator::suppressesJobActionShortcutsChanged);
        coordinator.setSuppressesJobActionShortcuts(true);
        // Setting the same value again must stay silent, so the spy counts one change for the two
        // calls.
        coordinator.setSuppressesJobActionShortcuts(true);
        QVERIFY(coordinator.suppressesJobActionShortcuts());
        QCOMPARE(changes.count(), 1);
        // The coordinator is shared by the whole process, so the flag goes back to false, the
        // value this test expects at its start.
        coordinator.setSuppressesJobActionShortcuts(false);
    }
};

PELLORA_TEST_MAIN(TestMainWindowCoordinator)
#include "tst_mainwindowcoordinator.moc"
