// The assistant at rest draws nothing: the real main window over the sample data, the chat
// left alone once its reply is over, finished with a confirmation that expired (the sample
// assistant proposes one that lapsed when asked for it) or stopped while a step of its plan
// was under way. Neither the bar's count nor the step's spinner may keep the window drawing.
#include "harness/TestRegistry.h"

#include "FakeBackend.h"
#include "SignedInMainWindow.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

class TestChatIdleFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aChatAtRestDrawsNoFrame_data();
    void aChatAtRestDrawsNoFrame();

private:
    QQuickItem *waitForShown(const QString &name);
    bool clickShown(const QString &name);

    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestChatIdleFrames::initTestCase()
{
    QVERIFY(m_main.startOverSampleData(m_backend));
    // The composer keeps the focus the user typed in, and its caret blinks as every text
    // field's does; only the chat's own drawing is measured here.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void TestChatIdleFrames::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

void TestChatIdleFrames::aChatAtRestDrawsNoFrame_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("finished, its confirmation expired") << "Show me an expired action" << false;
    QTest::newRow("stopped during a plan step") << "Find PM roles" << true;
}

void TestChatIdleFrames::aChatAtRestDrawsNoFrame()
{
    QFETCH(QString, question);
    QFETCH(bool, stopped);
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QVERIFY(m_main.sidebar()->setProperty("mode", QStringLiteral("pellora")));
    if (m_main.shownItemNamed(QStringLiteral("chat-new-chat")))
        QVERIFY(clickShown(QStringLiteral("chat-new-chat")));
    QQuickItem *input = waitForShown(QStringLiteral("chat-composer-input"));
    QVERIFY(input);
    m_main.click(input);
    QVERIFY(SignedInMainWindow::waitFor([&] { return input->hasActiveFocus(); }));
    for (const QChar character : question)
        QTest::keyClick(m_main.window(), character.toLatin1());
    QTest::keyClick(m_main.window(), Qt::Key_Return);
    if (stopped) {
        QVERIFY(waitForShown(QStringLiteral("chat.plan-step-spinner")));
        QVERIFY(clickShown(QStringLiteral("chat-composer-stop")));
    } else {
        QVERIFY(waitForShown(QStringLiteral("chat.confirm-expired")));
    }
    QVERIFY(waitForShown(QStringLiteral("chat-composer-send")));
    QString report;
    QVERIFY2(m_main.idlesWithoutFrames(&report), qPrintable(report));
    QVERIFY(m_main.sidebar()->setProperty("mode", QStringLiteral("jobs")));
}

QQuickItem *TestChatIdleFrames::waitForShown(const QString &name)
{
    QQuickItem *item = nullptr;
    if (!SignedInMainWindow::waitFor([&] { return (item = m_main.shownItemNamed(name)) != nullptr; }))
        qWarning("no shown item \"%s\"", qPrintable(name));
    return item;
}

bool TestChatIdleFrames::clickShown(const QString &name)
{
    QQuickItem *item = waitForShown(name);
    if (item)
        m_main.click(item);
    return item != nullptr;
}

PELLORA_TEST_QUICK_MAIN(TestChatIdleFrames)
#include "tst_chatidleframes.moc"
