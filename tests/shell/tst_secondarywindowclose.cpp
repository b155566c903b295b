// The main window's secondary windows (keyboard shortcuts, the tour's replay, settings)
// beside the real, signed-in main window over the sample data: each one opened as its menu
// item opens it closes with the desktop's Close key or Escape, typed in that window, and the
// main window stays.
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "SignedInMainWindow.h"

#include <QKeySequence>
#include <QTest>

#include <utility>

class TestSecondaryWindowClose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theCloseKeyClosesTheWindow_data();
    void theCloseKeyClosesTheWindow();

private:
    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestSecondaryWindowClose::initTestCase()
{
    QVERIFY(m_main.startOverSampleData(m_backend));
}

void TestSecondaryWindowClose::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

void TestSecondaryWindowClose::theCloseKeyClosesTheWindow_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QKeySequence>("key");
    const QList<std::pair<const char *, QKeySequence>> keys{{"Ctrl+W", QKeySequence(Qt::ControlModifier | Qt::Key_W)},
                                                           {"Escape", QKeySequence(Qt::Key_Escape)}};
    for (const auto &[name, key] : keys) {
        QTest::addRow("keyboard shortcuts, %s", name) << QByteArray("openShortcutHelp") << QByteArray("shortcutHelpWindow") << key;
        QTest::addRow("tour, %s", name) << QByteArray("openFeatureTour") << QByteArray("featureTourWindow") << key;
        QTest::addRow("settings, %s", name) << QByteArray("openSettings") << QByteArray("settingsWindow") << key;
    }
}

void TestSecondaryWindowClose::theCloseKeyClosesTheWindow()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, window);
    QQuickWindow *main = m_main.window();
    QVERIFY(QMetaObject::invokeMethod(main, open.constData()));
    auto *secondary = main->property(window.constData()).value<QQuickWindow *>();
    QVERIFY(secondary);
    QVERIFY(QTest::qWaitForWindowExposed(secondary));
    secondary->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(secondary));

    QFETCH(QKeySequence, key);
    QTest::keySequence(secondary, key);
    QTRY_VERIFY_WITH_TIMEOUT(!secondary->isVisible(), 5000);
    QVERIFY(main->isVisible());
}

PELLORA_TEST_QUICK_MAIN(TestSecondaryWindowClose)
#include "tst_secondarywindowclose.moc"
