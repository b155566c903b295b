#include "DescriptionJob.h"
#include "description/JobDescriptionDocument.h"
#include "description/JobDescriptionState.h"
#include "description/JobDescriptionTextFormatter.h"
#include "description/PreparedDescriptions.h"
#include "description/SponsorshipEvidenceResolver.h"
#include "harness/TestRegistry.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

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
        // Only the first page waits at the gate: one queued behind it may be begun by the
        // worker before the store drops its queue, and must not hold the store's end for ever.
        return [this](const QString &text, bool) {
            if (++calls == 1) {
                begun.release();
                proceed.acquire();
            }
            ended = true;
            return u"<p>prepared: "_qs + text + u"</p>"_qs;
        };
    }
};

QString longText(QChar letter)
{
    return QString(JobDescriptionDocument::preparedLength, letter);
}

// A detail as its reply brings it; `field` is "description" or "descriptionHtml".
APIJobDetail detailWith(const char *field, const QString &description, const char *sponsorshipStatus)
{
    const QJsonObject json{{"id", 41},
                           {"title", "Payments Engineer"},
                           {"company", QJsonObject{{"id", 7}, {"name", "Acme"}}},
                           {field, description},
                           {"sponsorshipStatus", sponsorshipStatus}};
    return Json::decode<APIJobDetail>(QJsonDocument(json).toJson()).value();
}

// The passes a description document makes over its page itself, counted.
struct CountedPasses
{
    int plainTexts = 0;
    int locates = 0;

    JobDescriptionDocument::Passes passes()
    {
        return {[this](const QString &html) {
                    ++plainTexts;
                    return JobDescriptionTextFormatter::htmlToPlainText(html, true);
                },
                [this](QTextDocument &document, const QStringList &candidates) {
                    ++locates;
                    return SponsorshipHighlightLocator::locate(document, candidates);
                }};
    }
};

// What the user is shown of a detail: the page as the view lays it out (its first screenful,
// then the pieces appended), the evidence the detail screen configures, and where it is found.
struct Shown
{
    QString plainText;
    std::optional<qreal> y;
    bool marked = false;
    QVariantList rects;
    std::optional<SponsorshipHighlightLocator::Match> range;
};

void layOutAsTheView(QTextDocument &layout, const QString &html)
{
    const QStringList pieces = JobDescriptionDocument::viewPieces(html);
    layout.setHtml(pieces.constFirst());
    for (qsizetype i = 1; i < pieces.size(); ++i)
        JobDescriptionDocument::appendPiece(layout, pieces.at(i));
    layout.setTextWidth(400);
}

Shown show(const APIJobDetail &detail, PreparedDescriptions *store, CountedPasses &counted)
{
    const JobDescriptionState state = JobDescriptionState::resolve(detail.description, detail.descriptionHtml);
    const QString content = state.content().value();
    JobDescriptionDocument description;
    description.setPasses(counted.passes());
    description.setPrepared(store);
    description.setIsHTML(state.isHTML());
    description.setText(content);
    QTextDocument layout;
    layOutAsTheView(layout, description.html());
    description.setLayoutDocument(&layout);
    SponsorshipHighlightController controller;
    description.setHighlight(&controller);
    const JobPosting posting(detail);
    const QStringList candidates = SponsorshipEvidenceResolver::resolve(
        posting, JobDescriptionTextFormatter::htmlToPlainText(content, state.isHTML())).matchCandidates;
    controller.configure(candidates, u"yes"_qs);
    description.locate();
    Shown shown{description.plainText(), controller.yOffset(), controller.markPlaced(), description.markRects(),
                SponsorshipHighlightLocator::find(layout, candidates)};
    // The screen reader's text is read again at every notice of the page.
    if (description.plainText() != shown.plainText)
        qFatal("the plain text changed between two reads");
    return shown;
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

    // A description made ahead brings the screen reader's text and the place of its evidence
    // as the main thread finds them on the page the user is shown.
    void aPreparedDescriptionIsReadAsTheMainThreadReadsIt_data()
    {
        QTest::addColumn<APIJobDetail>("detail");
        QTest::addColumn<bool>("hasEvidence");
        const QString evidence = u"We will sponsor H-1B visas for this role."_qs;
        QTest::newRow("plain text") << detailWith("description", u"About us.\n\n- Ship things\n\n"_qs + evidence, "yes")
                                    << true;
        QTest::newRow("rich text")
            << detailWith("descriptionHtml", u"<h3>Role</h3><p>Build <b>payments</b>.</p><p>"_qs + evidence + u"</p>"_qs, "yes")
            << true;
        QTest::newRow("evidence in a list item")
            << detailWith("descriptionHtml", u"<p>Benefits:</p><ul><li>Remote</li><li>"_qs + evidence + u"</li></ul>"_qs, "yes")
            << true;
        QTest::newRow("no evidence in the text")
            << detailWith("descriptionHtml", u"<p>Build payments with a small team.</p>"_qs, "yes") << false;
        QString longPage;
        for (int i = 0; i < 300; ++i)
            longPage += u"<p>Paragraph %1 of a long description, with enough words to fill a line.</p>"_qs.arg(i);
        QTest::newRow("long, evidence in the last piece")
            << detailWith("descriptionHtml", longPage + u"<p>"_qs + evidence + u"</p>"_qs, "yes") << true;
        QString spans;
        for (int i = 0; i < 8'000; ++i)
            spans += u"<span>w</div>"_qs;
        QTest::newRow("hostile: 8,000 spans with stray end tags, then the evidence")
            << detailWith("descriptionHtml", spans + u"<p>"_qs + evidence + u"</p>"_qs, "yes") << true;
    }
    void aPreparedDescriptionIsReadAsTheMainThreadReadsIt()
    {
        QFETCH(APIJobDetail, detail);
        QFETCH(bool, hasEvidence);
        PreparedDescriptions store;
        store.prepareDetail(detail);
        const JobDescriptionState state = JobDescriptionState::resolve(detail.description, detail.descriptionHtml);
        QTRY_VERIFY_WITH_TIMEOUT(store.description(*state.content(), state.isHTML())
                                     && store.description(*state.content(), state.isHTML())->highlight,
                                 60'000);

        CountedPasses here;
        const Shown madeHere = show(detail, nullptr, here);
        CountedPasses ahead;
        const Shown madeAhead = show(detail, &store, ahead);
        QCOMPARE(madeAhead.plainText, madeHere.plainText);
        QCOMPARE(madeAhead.y, madeHere.y);
        QCOMPARE(madeAhead.marked, madeHere.marked);
        QCOMPARE(madeAhead.rects, madeHere.rects);
        QCOMPARE(store.description(*state.content(), state.isHTML())->highlight->match, madeHere.range);
        QCOMPARE(madeHere.y.has_value(), hasEvidence);
        QVERIFY(!madeHere.plainText.isEmpty());
        // Read twice, worked out once here; made ahead, not at all.
        QCOMPARE(here.plainTexts, 1);
        QCOMPARE(here.locates, hasEvidence ? 1 : 0);
        QCOMPARE(ahead.plainTexts, 0);
        QCOMPARE(ahead.locates, 0);
    }

    // An empty description is not prepared: there is nothing to read ahead.
    void anEmptyDescriptionIsNotPrepared()
    {
        PreparedDescriptions store;
        store.prepareDetail(detailWith("descriptionHtml", u"<p> </p>"_qs, "yes"));
        store.prepare(QString(), true);
        QVERIFY(!store.isPreparing(QString(), true));
        QVERIFY(!store.isPreparing(u"<p> </p>"_qs, true));
    }

    // The evidence found ahead serves only for the evidence the screen looks for when the job
    // is shown: evidence changed since (a refetch) is looked for again here, on the page shown.
    void changedEvidenceIsLookedForAgain()
    {
        const APIJobDetail detail = detailWith(
            "descriptionHtml", u"<p>Visa sponsorship is available.</p><p>We will sponsor H-1B visas for this role.</p>"_qs, "yes");
        PreparedDescriptions store;
        store.prepareDetail(detail);
        QTRY_VERIFY(store.description(*detail.descriptionHtml, true) && store.description(*detail.descriptionHtml, true)->highlight);
        JobDescriptionDocument description;
        CountedPasses counted;
        description.setPasses(counted.passes());
        description.setPrepared(&store);
        description.setIsHTML(true);
        description.setText(*detail.descriptionHtml);
        QTextDocument layout;
        layOutAsTheView(layout, description.html());
        description.setLayoutDocument(&layout);
        SponsorshipHighlightController controller;
        description.setHighlight(&controller);
        const QStringList other{u"We will sponsor H-1B visas for this role."_qs};
        QVERIFY(store.description(*detail.descriptionHtml, true)->highlight->candidates != other);
        controller.configure(other, u"yes"_qs);
        description.locate();
        QCOMPARE(counted.locates, 1);
        QVERIFY(controller.markPlaced());
        QCOMPARE(controller.yOffset(), SponsorshipHighlightLocator::locate(layout, other)->y);
    }

    // The screen reader reads the page shown, whichever way it was made, right after each
    // change of job, and each page's text is worked out once however often it is read.
    void theScreenReaderReadsThePageShown_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<bool>>("madeAhead");
        QTest::addColumn<int>("passes");
        const QStringList texts{u"<p>First job.</p>"_qs, u"<p>Second job.</p>"_qs, u"<p>Third job.</p>"_qs};
        QTest::newRow("none made ahead") << texts << QList<bool>{false, false, false} << 3;
        QTest::newRow("all made ahead") << texts << QList<bool>{true, true, true} << 0;
        QTest::newRow("made ahead, then not") << texts << QList<bool>{true, false, true} << 1;
        QTest::newRow("back to the same text") << QStringList{texts.at(0), texts.at(1), texts.at(0)}
                                               << QList<bool>{false, false, false} << 3;
    }
    void theScreenReaderReadsThePageShown()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, madeAhead);
        QFETCH(int, passes);
        PreparedDescriptions store;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (madeAhead.at(i)) {
                store.prepare(texts.at(i), true);
                QTRY_VERIFY(store.page(texts.at(i), true));
            }
        }
        JobDescriptionDocument description;
        CountedPasses counted;
        description.setPasses(counted.passes());
        description.setPrepared(&store);
        description.setIsHTML(true);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            description.setText(texts.at(i));
            QTRY_COMPARE(description.html(), JobDescriptionDocument::renderedHTML(texts.at(i), true));
            const QString expected = JobDescriptionTextFormatter::htmlToPlainText(description.html(), true);
            QCOMPARE(description.plainText(), expected);
            QCOMPARE(description.plainText(), expected);
        }
        QCOMPARE(counted.plainTexts, passes);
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
        store->prepare(longText(u'q'), true); // queued behind it: dropped, or begun and waited for
        QCoreApplication::processEvents();
        gate.proceed.release();
        store.reset();
        QVERIFY(gate.ended);
        QVERIFY(gate.calls.load() <= 2);
        QCOMPARE(prepared.size(), 0);
        QCOMPARE(description.leadHtml(), JobDescriptionDocument::renderedHTML(text, false));
        QCoreApplication::processEvents();
        QCOMPARE(prepared.size(), 0);
    }

    // A store going while its worker searches a page for the evidence waits for that
    // search, and keeps nothing of it.
    void aStoreGoneMidSearchWaitsForIt()
    {
        QSemaphore begun;
        QSemaphore proceed;
        std::atomic<bool> ended{false};
        auto store = std::make_unique<PreparedDescriptions>();
        const QString text = u"<p>We will sponsor H-1B visas for this role.</p>"_qs;
        store->prepare(text, true, [&](const QString &) {
            begun.release();
            proceed.acquire();
            ended = true;
            return QStringList{u"We will sponsor H-1B visas for this role."_qs};
        });
        // A failed check lets the worker go, so that the store's end never waits for ever.
        auto release = qScopeGuard([&] { proceed.release(); });
        QTRY_VERIFY(store->page(text, true));
        QVERIFY(begun.tryAcquire(1, 10'000));
        release.dismiss();
        proceed.release();
        store.reset();
        QVERIFY(ended);
    }

    // Every page asked for goes before any search for evidence: the page is what a user
    // waits for, the evidence's place only once the page is laid out.
    void pagesGoBeforeEvidenceSearches()
    {
        QMutex lock;
        QStringList order;
        QSemaphore blockedBegun;
        QSemaphore blockedProceed;
        const auto note = [&](const QString &what) {
            QMutexLocker locked(&lock);
            order.append(what);
        };
        PreparedDescriptions store([&](const QString &text, bool) {
            note(u"page "_qs + text);
            if (text == u"C") {
                blockedBegun.release();
                blockedProceed.acquire();
            }
            return text;
        });
        auto release = qScopeGuard([&] { blockedProceed.release(); });
        const auto evidence = [&](const QString &plain) {
            note(u"search "_qs + plain);
            return QStringList();
        };
        store.prepare(u"B"_qs, true, evidence);
        store.prepare(u"C"_qs, true, evidence);
        // The worker holds C; B's page is in, and its search waits behind C.
        QVERIFY(blockedBegun.tryAcquire(1, 10'000));
        QTRY_VERIFY(store.page(u"B"_qs, true));
        store.prepare(u"D"_qs, true, evidence);
        release.dismiss();
        blockedProceed.release();
        QTRY_VERIFY(store.description(u"D"_qs, true) && store.description(u"D"_qs, true)->highlight);
        QMutexLocker locked(&lock);
        QCOMPARE(order.sliced(0, 4), (QStringList{u"page B"_qs, u"page C"_qs, u"page D"_qs, u"search B"_qs}));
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
