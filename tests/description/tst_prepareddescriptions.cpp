#include "description/JobDescriptionDocument.h"
#include "description/PreparedDescriptions.h"
#include "harness/TestRegistry.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

// A render that waits on the worker until the test lets it go, and says when it began and
// ended; its page names the text, so a page made here and one made on the main thread differ.
struct GatedRender
{
    QSemaphore begun;
    QSemaphore proceed;
    std::atomic<int> calls{0};
    std::atomic<bool> ended{false};

    PreparedDescriptions::Render function()
    {
        return [this](const QString &text, bool) {
            ++calls;
            begun.release();
            proceed.acquire();
            ended = true;
            return u"<p>prepared: "_qs + text + u"</p>"_qs;
        };
    }
};

QString longText(QChar letter)
{
    return QString(JobDescriptionDocument::preparedLength, letter);
}

} // namespace

// Descriptions made on a worker before the user looks, handed to the description view.
class TestPreparedDescriptions : public QObject
{
    Q_OBJECT
private slots:
    // The worker's page is the one the main thread makes, made at the same time on both
    // threads (the formatter and sanitiser share nothing they change).
    void aPreparedPageIsTheMainThreadsPage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isHTML");
        QTest::newRow("plain text") << u"About us.\n\n- Ship things\n- See https://jobs.example.com/1\n\nWe sponsor visas."_qs << false;
        QTest::newRow("HTML") << u"<h3>Role</h3><p>We <b>sponsor</b> visas.</p><ul><li>One</li></ul><script>x()</script>"_qs
                              << true;
        QTest::newRow("escaped once") << u"&lt;p&gt;Escaped &amp;amp; once&lt;/p&gt;"_qs << false;
        QString spans;
        for (int i = 0; i < 8'000; ++i)
            spans += u"<span>w</div>"_qs;
        QTest::newRow("hostile: 8,000 spans with stray end tags") << spans << true;
        QString tables;
        for (int i = 0; i < 20; ++i)
            tables += u"<table><tr><td>"_qs;
        QTest::newRow("hostile: 20 nested tables") << tables + u"deep"_qs << true;
        QTest::newRow("beyond the formatted length")
            << QString(JobDescriptionDocument::maxFormattedLength + 500, u'a') + u"<p>tail</p>"_qs << true;
    }
    void aPreparedPageIsTheMainThreadsPage()
    {
        QFETCH(QString, text);
        QFETCH(bool, isHTML);
        PreparedDescriptions store;
        QSignalSpy prepared(&store, &PreparedDescriptions::prepared);
        store.prepare(text, isHTML);
        QVERIFY(store.isPreparing(text, isHTML));
        const QString here = JobDescriptionDocument::renderedHTML(text, isHTML);
        QTRY_VERIFY_WITH_TIMEOUT(store.page(text, isHTML), 30'000);
        QCOMPARE(prepared.size(), 1);
        QCOMPARE(store.page(text, isHTML), std::optional(here));
        QVERIFY(!store.page(text, !isHTML));
        QVERIFY(!store.isPreparing(text, isHTML));
    }

    // A description shown after its page was made takes that page at once (no frame to wait
    // for): nothing is formatted again.
    void theDocumentShowsAPreparedPageAsItIs()
    {
        GatedRender gate;
        PreparedDescriptions store(gate.function());
        const QString text = u"We sponsor visas."_qs;
        gate.proceed.release();
        store.prepare(text, false);
        QTRY_VERIFY(store.page(text, false));
        JobDescriptionDocument description;
        description.setPrepared(&store);
        description.setText(u"The last job."_qs);
        QCOMPARE(description.html(), JobDescriptionDocument::renderedHTML(u"The last job."_qs, false));
        QSignalSpy rebuilt(&description, &JobDescriptionDocument::htmlChanged);
        description.setText(text);
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(description.leadHtml(), u"<p>prepared: We sponsor visas.</p>"_qs);
        QCOMPARE(gate.calls.load(), 1);
    }

    // Shown while its page is still being made, a long description waits for that page, with
    // no page shown meanwhile (not the last one), and makes none of its own.
    void aDescriptionBeingPreparedIsWaitedFor()
    {
        GatedRender gate;
        PreparedDescriptions store(gate.function());
        JobDescriptionDocument description;
        description.setPrepared(&store);
        description.setText(u"The last job."_qs);
        QCOMPARE(description.html(), JobDescriptionDocument::renderedHTML(u"The last job."_qs, false));
        const QString text = longText(u'n');
        store.prepare(text, false);
        QVERIFY(gate.begun.tryAcquire(1, 10'000));
        QSignalSpy rebuilt(&description, &JobDescriptionDocument::htmlChanged);
        description.setText(text);
        QTRY_COMPARE(rebuilt.size(), 1);
        QCOMPARE(description.leadHtml(), QString());
        gate.proceed.release();
        QTRY_COMPARE(description.leadHtml(), u"<p>prepared: "_qs + text + u"</p>"_qs);
        QCOMPARE(gate.calls.load(), 1);
    }

    // A long text nobody read ahead is made on the store's worker, not in the frame.
    void aLongTextNotReadAheadIsMadeOnTheWorker()
    {
        GatedRender gate;
        PreparedDescriptions store(gate.function());
        JobDescriptionDocument description;
        description.setPrepared(&store);
        const QString text = longText(u'l');
        description.setText(text);
        QTRY_VERIFY(store.isPreparing(text, false));
        gate.proceed.release();
        QTRY_COMPARE(description.leadHtml(), u"<p>prepared: "_qs + text + u"</p>"_qs);
        QCOMPARE(gate.calls.load(), 1);
    }

    // A page finishing after the user moved on to another job is not shown for that job;
    // the job moved on to is shown as it is.
    void aPageForALeftDescriptionIsNotShown()
    {
        GatedRender gate;
        PreparedDescriptions store(gate.function());
        JobDescriptionDocument description;
        description.setPrepared(&store);
        const QString left = longText(u'x');
        description.setText(left);
        QTRY_VERIFY(store.isPreparing(left, false));
        QVERIFY(gate.begun.tryAcquire(1, 10'000));
        description.setText(u"The next job."_qs);
        gate.proceed.release();
        QTRY_VERIFY(store.page(left, false));
        QTRY_COMPARE(description.leadHtml(), JobDescriptionDocument::renderedHTML(u"The next job."_qs, false));
        QCoreApplication::processEvents();
        QCOMPARE(description.leadHtml(), JobDescriptionDocument::renderedHTML(u"The next job."_qs, false));
    }

    // A store going mid-work waits for its worker (nothing it started runs on after it),
    // delivers nothing, and a description waiting on it makes its page itself.
    void aStoreGoneMidWorkDeliversNothing()
    {
        GatedRender gate;
        auto store = std::make_unique<PreparedDescriptions>(gate.function());
        QSignalSpy prepared(store.get(), &PreparedDescriptions::prepared);
        JobDescriptionDocument description;
        description.setPrepared(store.get());
        const QString text = longText(u'g');
        description.setText(text);
        QTRY_VERIFY(store->isPreparing(text, false));
        QVERIFY(gate.begun.tryAcquire(1, 10'000));
        store->prepare(longText(u'q'), true); // queued behind it: dropped, never begun
        QCoreApplication::processEvents();
        gate.proceed.release();
        store.reset();
        QVERIFY(gate.ended);
        QCOMPARE(gate.calls.load(), 1);
        QCOMPARE(prepared.size(), 0);
        QCOMPARE(description.leadHtml(), JobDescriptionDocument::renderedHTML(text, false));
        QCoreApplication::processEvents();
        QCOMPARE(prepared.size(), 0);
    }

    // The store keeps the newest pages only.
    void theStoreKeepsTheNewestPages()
    {
        PreparedDescriptions store([](const QString &text, bool) { return text; });
        for (int i = 0; i <= PreparedDescriptions::capacity; ++i) {
            store.prepare(QString::number(i), false);
            QTRY_VERIFY(store.page(QString::number(i), false));
        }
        QVERIFY(!store.page(u"0"_qs, false));
        QCOMPARE(store.page(u"1"_qs, false), std::optional(u"1"_qs));
        QCOMPARE(store.page(QString::number(PreparedDescriptions::capacity), false),
                 std::optional(QString::number(PreparedDescriptions::capacity)));
    }
};

PELLORA_TEST_MAIN(TestPreparedDescriptions)
#include "tst_prepareddescriptions.moc"
