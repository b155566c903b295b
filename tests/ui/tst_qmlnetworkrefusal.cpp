// What a server string can make Qt Quick fetch, in an engine set up as the application sets
// up its own (AppMain::prepareEngine, so the app's start is what is tried): each kind of item
// that loads a picture named in its text or source is made over a loopback server, and the
// server hears nothing.
#include "harness/TestRegistry.h"
#include "FakeBackend.h"
#include "shell/AppMain.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

class TestQmlNetworkRefusal : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsFetched_data();
    void nothingIsFetched();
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

PELLORA_TEST_MAIN(TestQmlNetworkRefusal)
#include "tst_qmlnetworkrefusal.moc"
