// Laying out job descriptions the way the description view does: each description is
// formatted and sanitised (JobDescriptionDocument::renderedHTML), set as HTML on a
// QTextDocument and laid out at the view's width; beside it, the same characters as plain
// text laid out at the same width (the floor). Cases: the hostile account's descriptions
// (deep tables, span floods, deep lists and quotes, a body escaped once, markup soup) and a
// 50 KB ordinary posting. Prints, per case, the medians of nine interleaved repetitions
// and their ratio; then the posting made ahead shown in a window as the view shows it, by
// the view's own document and frame budget: the frame of its first screenful, the longest
// frame after it, their number and those over 16 ms, each frame's whole cost (the view's
// work for it and its drawing). Goal: every frame of the description within 16 ms, every
// case bounded.
// Last, the main thread's other passes over a shown page (the screen reader's plain text and
// the search for the sponsorship sentence), made there for a page not made ahead, beside what
// remains of them for a page made ahead (the sentence's found place measured on the view).
//
//   bench_description_layout [repetitions]
#include "BenchScreen.h"
#include "description/JobDescriptionDocument.h"
#include "description/JobDescriptionTextFormatter.h"
#include "description/SponsorshipHighlightLocator.h"

#include "HostileAccount.h"

#include "BenchProcess.h"
#include "description/PreparedDescriptions.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTimer>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// The description's width in the main window at its default 1200 × 800: the window less the
// sidebar (280), the job list (400), the two split handles, the detail column's margins and
// the description view's own (16 a side each). bench_input_to_frame prints the width
// the real window gives it.
constexpr qreal kViewWidth = 454;

struct Case
{
    const char *name;
    QString description;
    bool isHTML;
};

// An ordinary posting of about 50 KB: sections of headed paragraphs and bullet lists.
QString ordinaryPosting()
{
    QString html;
    for (int section = 0; html.size() < 50'000; ++section) {
        html += QStringLiteral("<h3>Section %1: what you will do</h3><p>").arg(section);
        for (int sentence = 0; sentence < 6; ++sentence)
            html += QStringLiteral("You will work with product, design and engineering to ship features that "
                                   "thousands of customers use every day, measuring what works. ");
        html += QStringLiteral("</p><ul>");
        for (int item = 0; item < 6; ++item)
            html += QStringLiteral("<li>Own a <b>roadmap</b> area end to end, from discovery to launch and "
                                   "<a href=\"https://jobs.example.com/%1\">follow-up</a>.</li>")
                        .arg(section * 10 + item);
        html += QStringLiteral("</ul>");
    }
    return html;
}

double layoutMs(const QString &html, bool asHTML)
{
    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    document.setTextWidth(kViewWidth);
    if (asHTML)
        document.setHtml(html);
    else
        document.setPlainText(html);
    const QSizeF size = document.documentLayout()->documentSize();
    if (size.isEmpty() && !html.isEmpty())
        std::fprintf(stderr, "empty layout\n");
    return double(timer.nsecsElapsed()) / 1e6;
}

// The main thread's processor time so far, in milliseconds. Under the software scene graph
// the frames are polished, synchronised and rendered on that thread, so between two swaps
// it is the frame's whole cost: what the view did for it and its drawing. Other work on the
// machine inflates it least.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The detail pane's description as the view holds it: its read-only rich TextEdit at the
// description's width, under the job's header, in the detail column that clips it, in a
// window of the main window's default size.
const char *const paneWindow = R"(
import QtQuick
Window {
    required property real viewWidth
    property alias edit: edit
    width: 1200; height: 800; visible: true; color: "#1C1D20"
    Item {
        x: 1200 - width; y: 52; width: viewWidth + 64; height: 748
        clip: true
        Item {
            x: 32; y: 300
            TextEdit {
                id: edit
                width: viewWidth
                readOnly: true
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                font.family: "Inter"
                font.pixelSize: 13
                color: "#B8BAC0"
            }
        }
    }
}
)";

// A page made ahead shown as the view shows it: the view's own document given the page
// from its store of pages made ahead, its first screenful in the frame that shows the job,
// the rest appended over the next frames by the view's own frame budget. Each frame is
// timed from the previous swap (or the job given) to its own swap.
struct Frames
{
    double first = 0;
    double longestLater = 0;
    int count = 0;
    int over16 = 0;
};

class ShownPage
{
public:
    ShownPage()
    {
        QQmlComponent component(&m_engine);
        component.setData(paneWindow, QUrl(QStringLiteral("Pane.qml")));
        m_window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{QStringLiteral("viewWidth"), kViewWidth}})));
        if (!m_window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        m_edit = m_window->property("edit").value<QQuickItem *>();
        m_document.setWindow(m_window.get());
        m_document.setTextDocument(m_edit->property("textDocument").value<QQuickTextDocument *>());
        m_document.setPrepared(&m_prepared);
        m_document.setIsHTML(true);
        QObject::connect(&m_document, &JobDescriptionDocument::htmlChanged, m_edit,
                         [this] { m_edit->setProperty("text", m_document.leadHtml()); });
        QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, m_window.get(),
                         [this] { m_swaps.push_back(threadCpuMs()); }, Qt::DirectConnection);
        waitUntil([this] { return m_window->isExposed() && !m_swaps.empty(); });
    }

    bool ready() const { return m_window && m_edit; }

    Frames show(const QString &description)
    {
        if (!m_prepared.page(description, true)) {
            m_prepared.prepare(description, true);
            waitUntil([&] { return m_prepared.page(description, true).has_value(); });
        }
        // Another job's short page first, settled, so that each showing starts from a page
        // that is not this one.
        m_document.setText(QStringLiteral("<p>Another job.</p>"));
        waitUntil([this] { return !m_document.layingOut() && m_document.leadHtml().contains(u"Another job"); });
        BenchProcess::runFor(100);

        m_swaps.clear();
        const double start = threadCpuMs();
        m_document.setText(description);
        waitUntil([this] { return !m_document.layingOut(); });
        // The frame that draws the last pieces.
        const std::size_t drawn = m_swaps.size();
        m_window->update();
        waitUntil([&] { return m_swaps.size() > drawn; });

        Frames out;
        double previous = start;
        for (std::size_t i = 0; i <= drawn && i < m_swaps.size(); ++i) {
            const double frame = m_swaps.at(i) - previous;
            previous = m_swaps.at(i);
            if (i == 0)
                out.first = frame;
            else
                out.longestLater = std::max(out.longestLater, frame);
            out.over16 += frame > 16.0 ? 1 : 0;
            ++out.count;
        }
        return out;
    }

private:
    template<typename Predicate>
    static void waitUntil(Predicate done)
    {
        // Sleeps between events (a spinning wait would count as the frames' processor time);
        // the timer wakes the loop at least every 50 ms.
        QTimer wake;
        wake.start(50);
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 20'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_edit = nullptr;
    PreparedDescriptions m_prepared;
    JobDescriptionDocument m_document;
    std::vector<double> m_swaps; // the main thread's processor time at each swap
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

template<typename Work>
double timedMs(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The 50 KB posting with its sponsorship sentence at the end, laid out; the plain text and
// the sentence's search on the main thread, and placing the sentence found ahead.
void passesOfAShownPage(int repetitions)
{
    const QStringList sentence{QStringLiteral("We sponsor work visas for this role.")};
    const QString html = JobDescriptionDocument::renderedHTML(ordinaryPosting() + QStringLiteral("<p>") + sentence.first()
                                                                  + QStringLiteral("</p>"),
                                                              true);
    QTextDocument shown;
    shown.setTextWidth(kViewWidth);
    shown.setHtml(html);
    shown.documentLayout()->documentSize();
    const auto match = SponsorshipHighlightLocator::find(shown, sentence);
    if (!match)
        std::fprintf(stderr, "the sentence was not found\n");
    std::vector<double> plain, search, placed;
    for (int r = 0; r < repetitions; ++r) {
        plain.push_back(timedMs([&] { (void)JobDescriptionTextFormatter::htmlToPlainText(html, true); }));
        search.push_back(timedMs([&] { (void)SponsorshipHighlightLocator::locate(shown, sentence); }));
        placed.push_back(timedMs([&] { (void)SponsorshipHighlightLocator::place(shown, *match, sentence); }));
    }
    std::printf("50 KB posting shown, main thread: not made ahead: plain text %.2f ms + sentence search %.2f ms; "
                "made ahead: sentence placed %.2f ms\n",
                median(plain), median(search), median(placed));
}

// The 50 KB posting made ahead, shown in a window as the view shows it: each frame from
// the job given to the last piece drawn. Goal: every frame within 16 ms.
void shownMadeAhead(const QString &posting, int repetitions)
{
    ShownPage page;
    if (!page.ready())
        return;
    std::printf("%s, the description %.0f px wide\n", qPrintable(BenchScreen::describe()), kViewWidth);
    std::vector<double> first, later, count, over;
    for (int r = 0; r < repetitions; ++r) {
        const Frames frames = page.show(posting);
        first.push_back(frames.first);
        later.push_back(frames.longestLater);
        count.push_back(frames.count);
        over.push_back(frames.over16);
    }
    const auto worst = [](const std::vector<double> &values) { return *std::max_element(values.begin(), values.end()); };
    std::printf("50 KB posting made ahead, shown: first frame %.2f ms, longest later frame %.2f ms (worst %.2f), "
                "%.0f frames, frames over 16 ms: %.0f (worst %.0f); the worst first frame %.2f ms, "
                "frames over 16 ms in all %d showings: %.0f\n",
                median(first), median(later), worst(later), median(count), median(over), worst(over), worst(first),
                repetitions, std::accumulate(over.begin(), over.end(), 0.0));
    std::printf("  (the main thread's processor time from the previous swap to each frame's swap, the view's work for\n"
                "  the frame and its drawing; medians of %d showings, the worst showing, and the frames over 16 ms\n"
                "  of all of them: the goal holds when none is)\n",
                repetitions);
}

} // namespace

int main(int argc, char *argv[])
{
    BenchScreen::useStatedScreen();
    // The renderer a machine without GPU drivers falls back to, as the other window benchmarks.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    static const char *const hostileNames[] = {"20 nested tables", "8,000 spans with stray end tags",
                                               "escaped once", "markup soup", "3,000 nested lists",
                                               "2,000 nested quotes"};
    std::vector<Case> cases;
    const QStringList hostile = HostileAccount::descriptions(QStringLiteral("http://127.0.0.1:1"));
    for (int i = 0; i < hostile.size(); ++i)
        cases.push_back({hostileNames[i], hostile.at(i), true});
    cases.push_back({"50 KB posting (HTML)", ordinaryPosting(), true});
    const QString plainPosting = QTextDocumentFragment::fromHtml(ordinaryPosting()).toPlainText();
    cases.push_back({"50 KB posting (plain text)", plainPosting, false});

    std::printf("%-34s %12s %12s %12s %8s %7s\n", "case", "render ms", "layout ms", "plain ms", "ratio", "bytes");
    for (const Case &c : cases) {
        std::vector<double> render, layout, plain;
        for (int r = 0; r < repetitions; ++r) {
            QElapsedTimer timer;
            timer.start();
            const QString html = JobDescriptionDocument::renderedHTML(c.description, c.isHTML);
            render.push_back(double(timer.nsecsElapsed()) / 1e6);
            layout.push_back(layoutMs(html, true));
            QTextDocument shown;
            shown.setHtml(html);
            plain.push_back(layoutMs(shown.toPlainText(), false));
        }
        const double total = median(render) + median(layout);
        std::printf("%-34s %12.2f %12.2f %12.2f %8.2f %7lld\n", c.name, median(render), median(layout), median(plain),
                    total / std::max(median(plain), 0.001), static_cast<long long>(c.description.toUtf8().size()));
    }
    std::printf("ratio = (render + layout) / plain-text layout of the same characters, medians of %d\n", repetitions);
    shownMadeAhead(ordinaryPosting(), repetitions);
    passesOfAShownPage(repetitions);
    return 0;
}
