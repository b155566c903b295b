// An idle window draws nothing: the real main window over the sample backend, signed in,
// each section shown with its data loaded and then left alone. Once its entrance has
// settled, the window must swap no frame at all: any running animation (a shimmer of a
// hidden placeholder, a pulse that never ends) keeps the render loop drawing every frame.
#include "harness/LoopbackImages.h"
#include "harness/TestRegistry.h"

#include "SampleData.h"
#include "SampleSignIn.h"
#include "auth/AuthService.h"
#include "core/ApplicationInfo.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"
#include "net/KeychainService.h"
#include "shell/LaunchConfiguration.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

constexpr int kIdleWaitMs = 10000;
// Long enough for every entrance and fade to end.
constexpr int kIdleSettleMs = 3000;
// The stretch that must pass without a frame.
constexpr int kIdleStretchMs = 1000;

QQuickItem *shownItem(QQuickItem *item, const std::function<bool(QQuickItem *)> &matches)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (matches(item))
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = shownItem(child, matches))
            return found;
    }
    return nullptr;
}

QQuickItem *shownItemNamed(QQuickItem *root, const QString &name)
{
    return shownItem(root, [&name](QQuickItem *item) { return item->objectName() == name; });
}

QQuickItem *shownItemWithPrefix(QQuickItem *root, const QString &prefix)
{
    return shownItem(root, [&prefix](QQuickItem *item) { return item->objectName().startsWith(prefix); });
}

// A loading placeholder on screen: the content it stands for has not arrived.
bool showsPlaceholder(QQuickItem *root)
{
    return shownItem(root, [](QQuickItem *item) {
               return QByteArray(item->metaObject()->className()).startsWith("SkeletonBlock");
           })
        != nullptr;
}

} // namespace

class TestIdleFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aShownSectionDrawsNoFrameWhenIdle_data();
    void aShownSectionDrawsNoFrameWhenIdle();

private:
    QObject *sidebar() const;
    void click(QQuickItem *item);

    FakeBackend m_backend;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QStringList m_warnings;
};

void TestIdleFrames::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    QString error;
    QVERIFY2(ApplicationInfo::applyCommandLine(
                 {QStringLiteral("pellora"), QStringLiteral("--api-base-url"), m_backend.url().toString()}, &error),
             qPrintable(error));
    UserDefaults::setStandard(UserDefaults::inMemory());
    LoopbackImages::install();
    QVERIFY(KeychainService::setApplicationStoreForProcess(std::make_shared<InMemoryKeychainStore>()));
    LaunchConfiguration(UITestMode::persistenceDefaults()).run(UITestMode::isUnitTestHost());

    m_engine = std::make_unique<QQmlApplicationEngine>();
    connect(m_engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &errors) {
        for (const QQmlError &qmlError : errors)
            m_warnings.append(qmlError.toString());
    });
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Pellora/shell/qml/Main.qml")));
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    AuthService::shared().startDeveloperSignIn(SampleSignIn::sampleEmail(), SampleSignIn::samplePassword());
    QTRY_VERIFY_WITH_TIMEOUT(shownItemNamed(m_window->contentItem(), QStringLiteral("mainwindow")), kIdleWaitMs);
    // The sample account is offered the new tour first; it stands between the user and
    // every section.
    QQuickItem *dismiss = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dismiss = shownItemNamed(m_window->contentItem(),
                                                       QStringLiteral("mainwindow.feature-tutorial-dismiss"))),
                             kIdleWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(dismiss->opacity() > 0.99 && dismiss->isEnabled(), kIdleWaitMs);
    click(dismiss);
    // Active, as a window a person works in: the repeating motions run only then.
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestIdleFrames::cleanupTestCase()
{
    QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.join(u'\n')));
    m_window = nullptr;
    m_engine.reset();
}

QObject *TestIdleFrames::sidebar() const
{
    QQuickItem *mainView = shownItemNamed(m_window->contentItem(), QStringLiteral("mainwindow"));
    return mainView ? mainView->property("shell").value<QObject *>()->property("sidebar").value<QObject *>() : nullptr;
}

void TestIdleFrames::click(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestIdleFrames::aShownSectionDrawsNoFrameWhenIdle_data()
{
    QTest::addColumn<QString>("section");
    // The prefix of the list's rows whose first row is opened, or empty for the list alone.
    QTest::addColumn<QString>("openRow");

    QTest::newRow("new jobs") << "newJobs" << "";
    QTest::newRow("new jobs, a job open") << "newJobs" << "feed.job-row.";
    QTest::newRow("check later") << "checkLater" << "";
    QTest::newRow("applied") << "applied" << "";
    QTest::newRow("not interested") << "notInterested" << "";
    QTest::newRow("companies") << "companyAll" << "";
    QTest::newRow("companies, one open") << "companyAll" << "companies.row-";
    QTest::newRow("favourite companies") << "companyFavs" << "";
    QTest::newRow("tracker") << "tracker" << "";
    QTest::newRow("tracker, a job open") << "tracker" << "tracker.row.";
}

void TestIdleFrames::aShownSectionDrawsNoFrameWhenIdle()
{
    QFETCH(QString, section);
    QFETCH(QString, openRow);
    QObject *model = sidebar();
    QVERIFY(model);
    QVERIFY(QMetaObject::invokeMethod(model, "setSection", Q_ARG(QString, section), Q_ARG(bool, true), Q_ARG(bool, true)));
    QTRY_COMPARE_WITH_TIMEOUT(model->property("selectedSection").toString(), section, kIdleWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!showsPlaceholder(m_window->contentItem()), kIdleWaitMs);
    if (!openRow.isEmpty()) {
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = shownItemWithPrefix(m_window->contentItem(), openRow)), kIdleWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(row->opacity() > 0.99, kIdleWaitMs);
        click(row);
        QTRY_VERIFY_WITH_TIMEOUT(!showsPlaceholder(m_window->contentItem()), kIdleWaitMs);
    }

    QTest::qWait(kIdleSettleMs);
    // Swapped on the render thread when the render loop is threaded.
    std::atomic<int> frames = 0;
    const QMetaObject::Connection counting =
        connect(m_window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; }, Qt::DirectConnection);
    QTest::qWait(kIdleStretchMs);
    disconnect(counting);
    QVERIFY2(frames == 0,
             qPrintable(QStringLiteral("%1 frames in %2 ms of idling").arg(frames.load()).arg(kIdleStretchMs)));
}

PELLORA_TEST_QUICK_MAIN(TestIdleFrames)
#include "tst_idleframes.moc"
