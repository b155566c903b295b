#include "description/JobDescriptionDocument.h"
#include "harness/TestRegistry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace {

// A long page of equal paragraphs, each about a piece long.
QString longPage(int paragraphs)
{
    QString page;
    for (int i = 0; i < paragraphs; ++i)
        page += u"<p>Paragraph %1: you will work with a small team on products used by thousands of customers "
                u"every day, with data, design and engineering partners across the company.</p>"_qs.arg(i);
    return page;
}

// The description's text as the detail pane holds it: a read-only rich TextEdit inside a
// pane that clips it, `textTop` below the pane's top (under the job's header).
class PaneWithText
{
public:
    PaneWithText(qreal paneHeight, qreal textTop, qreal textWidth)
    {
        QQmlComponent component(&m_engine);
        component.setData(R"(
import QtQuick
Window {
    property alias pane: pane
    property alias edit: edit
    width: 900; height: 1200
    Item {
        id: pane
        y: 50; width: 900
        clip: true
        Item {
            id: holder
            TextEdit {
                id: edit
                readOnly: true
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                font.pixelSize: 13
            }
        }
    }
}
)", QUrl(u"PaneWithText.qml"_qs));
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        m_pane = m_window->property("pane").value<QQuickItem *>();
        m_edit = m_window->property("edit").value<QQuickItem *>();
        m_pane->setHeight(paneHeight);
        m_edit->setWidth(textWidth);
        moveTextTo(textTop);
    }

    void moveTextTo(qreal top) { m_edit->parentItem()->setY(top); }
    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *edit() const { return m_edit; }
    QQuickTextDocument *textDocument() const { return m_edit->property("textDocument").value<QQuickTextDocument *>(); }
    qreal shownHeight() const { return std::clamp(m_pane->height() - m_edit->parentItem()->y(), 0.0, m_pane->height()); }
    qreal laidOutHeight() const { return m_edit->property("contentHeight").toReal(); }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_pane = nullptr;
    QQuickItem *m_edit = nullptr;
};

} // namespace

class TestDescriptionPieces : public QObject
{
    Q_OBJECT
private slots:
    // The frame that shows a job lays out what the pane shows of its text, and little more:
    // the rest goes in over the next frames. The next job's header may be shorter, so its
    // text is laid out from up to half a pane higher.
    void firstPieceFillsWhatThePaneShows_data()
    {
        QTest::addColumn<qreal>("paneHeight");
        QTest::addColumn<qreal>("textTop");
        QTest::addColumn<qreal>("textWidth");
        QTest::addColumn<qreal>("nextTextTop");
        QTest::newRow("under a header") << 600.0 << 400.0 << 400.0 << 400.0;
        QTest::newRow("narrow column near the bottom") << 750.0 << 690.0 << 130.0 << 690.0;
        QTest::newRow("at the top of the pane") << 600.0 << 0.0 << 300.0 << 0.0;
        QTest::newRow("wide, under a short header") << 600.0 << 120.0 << 700.0 << 120.0;
        QTest::newRow("below the fold") << 600.0 << 900.0 << 400.0 << 900.0;
        QTest::newRow("the next header half a pane shorter") << 600.0 << 450.0 << 200.0 << 150.0;
    }
    void firstPieceFillsWhatThePaneShows()
    {
        QFETCH(qreal, paneHeight);
        QFETCH(qreal, textTop);
        QFETCH(qreal, textWidth);
        QFETCH(qreal, nextTextTop);
        PaneWithText pane(paneHeight, textTop, textWidth);
        JobDescriptionDocument description;
        description.setTextDocument(pane.textDocument());
        const QString page = longPage(200);

        // The last job's page, then the next job's, whose header moves the text as the frame
        // lays it out: its first piece is cut where the last page's text stood.
        description.setText(page);
        pane.edit()->setProperty("text", description.leadHtml());
        description.setText(u"<p>The next job.</p>"_qs + page);
        pane.edit()->setProperty("text", description.leadHtml());
        pane.moveTextTo(nextTextTop);

        QVERIFY(description.layingOut());
        QVERIFY2(pane.laidOutHeight() >= pane.shownHeight(),
                 qPrintable(u"%1 laid out for %2 shown"_qs.arg(pane.laidOutHeight()).arg(pane.shownHeight())));
        // Never more than a pane and a half below what it shows.
        QVERIFY2(pane.laidOutHeight() <= pane.shownHeight() + 1.5 * paneHeight,
                 qPrintable(u"%1 laid out for %2 shown"_qs.arg(pane.laidOutHeight()).arg(pane.shownHeight())));
        QString start;
        QMetaObject::invokeMethod(pane.edit(), "getText", Q_RETURN_ARG(QString, start), Q_ARG(int, 0), Q_ARG(int, 12));
        QCOMPARE(start, u"The next job"_qs);
    }
};

PELLORA_TEST_MAIN(TestDescriptionPieces)
#include "tst_descriptionpieces.moc"
