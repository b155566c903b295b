#include "core/ManualClock.h"
#include "description/JobDescriptionDocument.h"
#include "harness/TestRegistry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTest>
#include <QTextDocument>
#include <QTextBlock>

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

// A long page of the same paragraph, so that its pieces are alike: a piece's cost is then
// the same for each, and a frame's budget takes a whole number of them.
QString pageOfLikePieces(int paragraphs)
{
    QString page;
    for (int i = 0; i < paragraphs; ++i)
        page += u"<p>You will work with a small team on products used by thousands of customers every day, "
                u"with data, design and engineering partners across the company.</p>"_qs;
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

class TestDescriptionFrameBudget : public QObject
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

    // The pieces after the first screen go in by as many as a frame's budget holds, going by
    // what the last ones cost with the frame that drew them: drawing a piece (its text
    // shaped again) costs about as much as laying it out, and a budget that counted only the
    // layout made frames of twice its length. The clock moves by a cost per piece appended
    // and by a cost per piece in the frame that draws them.
    void piecesFollowTheFrameBudget_data()
    {
        QTest::addColumn<int>("appendMs");
        QTest::addColumn<int>("drawMs");
        QTest::addColumn<int>("firstBatch");
        QTest::addColumn<int>("laterBatches");
        // Until a frame is measured, drawing is taken to cost as much as the layout; the
        // budget is 13 ms.
        QTest::newRow("drawing costs nothing") << 3 << 0 << 2 << 4;
        QTest::newRow("drawing costs what layout does") << 2 << 2 << 3 << 3;
        QTest::newRow("drawing costs thrice the layout") << 2 << 6 << 3 << 1;
        QTest::newRow("a piece over the budget still goes in") << 4 << 10 << 1 << 1;
    }
    void piecesFollowTheFrameBudget()
    {
        QFETCH(int, appendMs);
        QFETCH(int, drawMs);
        QFETCH(int, firstBatch);
        QFETCH(int, laterBatches);
        static_assert(JobDescriptionDocument::frameBudget == std::chrono::milliseconds(13));
        PaneWithText pane(600, 0, 600);
        pane.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.window()));
        ManualClock clock;
        JobDescriptionDocument description;
        description.setClock(&clock);
        description.setWindow(pane.window());
        description.setTextDocument(pane.textDocument());
        QTextDocument *document = pane.textDocument()->textDocument();

        // A piece's layout moves the clock as it goes in; the frame after it, as it renders.
        int appendedSinceFrame = 0;
        bool leadShown = false;
        QList<int> batches;
        connect(document, &QTextDocument::contentsChange, this, [&](int, int, int added) {
            if (leadShown && added > 100) {
                ++appendedSinceFrame;
                clock.advance(std::chrono::milliseconds(appendMs));
            }
        });
        connect(pane.window(), &QQuickWindow::beforeRendering, this, [&] {
            if (appendedSinceFrame == 0)
                return;
            clock.advance(std::chrono::milliseconds(drawMs * appendedSinceFrame));
            batches.append(std::exchange(appendedSinceFrame, 0));
        }, Qt::DirectConnection);
        connect(&description, &JobDescriptionDocument::htmlChanged, this, [&] {
            pane.edit()->setProperty("text", description.leadHtml());
            leadShown = true;
        });

        const int paragraphs = 400;
        description.setText(pageOfLikePieces(paragraphs));
        QTRY_VERIFY_WITH_TIMEOUT(leadShown && !description.layingOut(), 20000);
        QCOMPARE(document->blockCount(), paragraphs);
        QVERIFY2(batches.size() > 4, qPrintable(u"%1 batches"_qs.arg(batches.size())));
        QCOMPARE(batches.constFirst(), firstBatch);
        // The last batch takes what is left.
        for (qsizetype i = 1; i + 1 < batches.size(); ++i)
            QCOMPARE(batches.at(i), laterBatches);
    }
};

PELLORA_TEST_MAIN(TestDescriptionFrameBudget)
#include "tst_descriptionframebudget.moc"
