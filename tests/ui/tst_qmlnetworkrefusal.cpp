// What a server string can make Qt Quick fetch, in an engine set up as the application sets
// up its own (AppMain::prepareEngine, so the app's start is what is tried): each kind of item
// that loads a picture named in its text or source is made over a loopback server, and the
// server hears nothing; the refusal itself warns of nothing wrong.
#include "harness/TestRegistry.h"
#include "FakeBackend.h"
#include "shell/AppMain.h"
#include "ui/QmlNetworkRefusal.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestQmlNetworkRefusal : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsFetched_data();
    void nothingIsFetched();
    void aRequestLetGoAtOnceWarnsOfNothing_data();
    void aRequestLetGoAtOnceWarnsOfNothing();
};

void TestQmlNetworkRefusal::nothingIsFetched_data()
{
    QTest::addColumn<QString>("item");
    // %1 is the picture's address.
    QTest::newRow("rich text") << u"Text { textFormat: Text.RichText; text: \"<img src='%1'>\" }"_qs;
    QTest::newRow("styled text") << u"Text { textFormat: Text.StyledText; text: \"<img src='%1'>\" }"_qs;
    QTest::newRow("automatic text") << u"Text { text: \"<b>x</b><img src='%1'>\" }"_qs;
    QTest::newRow("rich text edit") << u"TextEdit { textFormat: TextEdit.RichText; text: \"<img src='%1'>\" }"_qs;
    QTest::newRow("image") << u"Image { source: \"%1\" }"_qs;
}

void TestQmlNetworkRefusal::nothingIsFetched()
{
    QFETCH(QString, item);
    // Refused without tripping the network reply's own checks, which warn when a reply is
    // made to fail twice.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Internal problem")));
    FakeBackend backend;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_ARGB32).save(&buffer, "PNG");
    backend.onPrefix(QStringLiteral("GET"), QStringLiteral("/"), FakeReply::raw(200, png, "image/png"));
    QVERIFY(backend.start());

    QQmlEngine engine;
    AppMain::prepareEngine(engine);
    // The probe is asked for after the item's picture: once it has failed (or loaded), the
    // item's request has gone wherever it was going.
    const QString qml = u"import QtQuick\nItem {\n  property alias probe: probe\n  "_qs
                        + item.arg(backend.url(QStringLiteral("/pixel.png")).toString())
                        + u"\n  Image { id: probe; source: \""_qs + backend.url(QStringLiteral("/probe.png")).toString()
                        + u"\" }\n}"_qs;
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/refusal-check.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *probe = root->property("probe").value<QQuickItem *>();
    QVERIFY(probe);
    enum { Ready = 1, Error = 3 }; // Image.status
    QTRY_VERIFY(probe->property("status").toInt() == Ready || probe->property("status").toInt() == Error);
    QCOMPARE(backend.requestCount(), 0);
}

// A request Qt Quick lets go of at once (an item's picture cancelled as the item goes, which
// its image reader does by closing the reply) ends once, refused, and the refusal warns of
// nothing.
void TestQmlNetworkRefusal::aRequestLetGoAtOnceWarnsOfNothing_data()
{
    QTest::addColumn<QString>("letGo");
    QTest::newRow("closed") << "close";
    QTest::newRow("aborted") << "abort";
    QTest::newRow("left to end") << "";
}

void TestQmlNetworkRefusal::aRequestLetGoAtOnceWarnsOfNothing()
{
    QFETCH(QString, letGo);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Internal problem")));
    FakeBackend backend;
    backend.onPrefix(QStringLiteral("GET"), QStringLiteral("/"), FakeReply::raw(200, QByteArray("x"), "image/png"));
    QVERIFY(backend.start());
    QmlNetworkRefusal factory;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
    std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(backend.url(QStringLiteral("/pixel.png")))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (letGo == u"close")
        reply->close();
    else if (letGo == u"abort")
        reply->abort();
    QTRY_COMPARE(finished.size(), 1);
    // Whatever the reply still had queued has run.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(finished.size(), 1);
    QVERIFY(reply->error() != QNetworkReply::NoError);
    QCOMPARE(backend.requestCount(), 0);
}

PELLORA_TEST_MAIN(TestQmlNetworkRefusal)
#include "tst_qmlnetworkrefusal.moc"
