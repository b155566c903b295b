#include "harness/TestRegistry.h"
#include "auth/AuthServiceFixture.h"

#include <QQmlContext>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pellora_CorePlugin)
Q_IMPORT_QML_PLUGIN(PelloraPlugin)

namespace {

// The sign-in window has come in: its panel and brand text made and faded fully in.
bool signInRevealed(QQuickItem *root)
{
    for (const QString &name : {QStringLiteral("auth.signin-panel"), QStringLiteral("brandText")}) {
        const auto *item = root ? root->findChild<QQuickItem *>(name) : nullptr;
        if (!item || item->opacity() < 1)
            return false;
    }
    return true;
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Whether some pixel of `area` is within `tolerance` of `colour` in every channel.
bool contains(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 8)
{
    const QRect bounded = area.intersected(image.rect());
    for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
        for (int x = bounded.left(); x <= bounded.right(); ++x) {
            if (near(image.pixelColor(x, y), colour, tolerance))
                return true;
        }
    }
    return false;
}

const QColor bgBase(0x1A, 0x1B, 0x1E);
const QColor bgContent(0x27, 0x29, 0x2D);
const QColor accent(0x00, 0x68, 0xB1);
const QColor globeAccent(0xA8, 0x55, 0xF7);

} // namespace

// Renders the entry screens offscreen at the main window's default size, writes each to
// <name>.png next to the test binary (docs/screenshots holds copies for the README) and
// checks that each shows what it should, not a blank or broken page.
class TestShellScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void rendersTheEntryScreens_data();
    void rendersTheEntryScreens();

private:
    QImage render(const QString &file, QStringList *warnings);
};

QImage TestShellScreenshots::render(const QString &file, QStringList *warnings)
{
    // The real authentication service over the loopback backend; the access sheet is
    // presented the way "Open invite" presents it.
    AuthServiceFixture auth;
    if (file == u"AccessSheet.qml")
        auth.service->openInvitationEntry();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.rootContext()->setContextProperty(QStringLiteral("screenAuthService"), auth.service.get());
    connect(view.engine(), &QQmlEngine::warnings, this, [warnings](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            warnings->append(error.toString());
    });
    view.setSource(QUrl::fromLocalFile(QStringLiteral(SCREENS_DIR "/") + file));
    if (view.status() != QQuickView::Ready)
        return {};
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return {};
    if (file == u"SignInWindow.qml") {
        // Its panel and brand text are made after its first frame, then revealed (0.45 s).
        constexpr int revealDeadlineMs = 20000;
        if (!QTest::qWaitFor([&view] { return signInRevealed(view.rootObject()); }, revealDeadlineMs))
            return {};
    } else {
        QTest::qWait(900); // entrance animations
    }
    return view.grabWindow();
}

void TestShellScreenshots::rendersTheEntryScreens_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("sign-in window") << "SignInWindow.qml" << "sign-in-window";
    QTest::newRow("access sheet") << "AccessSheet.qml" << "access-sheet";
    QTest::newRow("maintenance") << "MaintenanceScreen.qml" << "maintenance";
    QTest::newRow("resolving account") << "ResolvingAccountScreen.qml" << "resolving-account";
    QTest::newRow("resolving account failed") << "ResolvingAccountFailure.qml" << "resolving-account-failure";
}

void TestShellScreenshots::rendersTheEntryScreens()
{
    QFETCH(QString, file);
    QFETCH(QString, name);

    QStringList warnings;
    const QImage image = render(file, &warnings);
    QVERIFY2(!image.isNull(), qPrintable(warnings.join('\n')));
    QCOMPARE(image.size(), QSize(1200, 800));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));

    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"));
    QVERIFY(image.save(path, "PNG"));
    QVERIFY(QFileInfo(path).size() > 2'000);

    const QRect signInPanel(781, 0, 419, 800);
    const QRect brandPanel(0, 0, 780, 800);
    if (name == u"sign-in-window") {
        QCOMPARE(image.pixelColor(1190, 4), bgContent);
        QVERIFY2(contains(image, signInPanel, accent, 2), "the browser button");
        QVERIFY2(contains(image, brandPanel, globeAccent, 24), "the brand mark and the globe's markers");
    } else if (name == u"access-sheet") {
        // The window is dimmed around the sheet; the sheet itself keeps its colour.
        const QColor outside = image.pixelColor(1190, 4);
        QVERIFY(outside.lightness() < bgContent.lightness());
        QCOMPARE(image.pixelColor(378, 400), bgContent);
        QVERIFY2(contains(image, QRect(370, 150, 460, 500), accent, 2), "the sheet's selected mode");
    } else if (name == u"maintenance") {
        QCOMPARE(image.pixelColor(2, 2), QColor(5, 5, 5));
        QVERIFY2(contains(image, QRect(500, 0, 200, 800), Qt::white, 0), "the portrait disc and the button");
    } else {
        QCOMPARE(image.pixelColor(2, 2), bgBase);
        const bool failure = name.endsWith(u"failure");
        QCOMPARE(contains(image, QRect(400, 300, 400, 300), accent, 6), failure); // the Retry button
        QCOMPARE(contains(image, QRect(400, 250, 400, 300), QColor(0xFF, 0xDD, 0x00), 24), failure); // the symbol
    }
}

PELLORA_TEST_QUICK_MAIN(TestShellScreenshots)

#include "tst_shellscreenshots.moc"
