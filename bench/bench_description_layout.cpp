// Laying out job descriptions the way the description view does: each description is
// formatted and sanitised (JobDescriptionDocument::renderedHTML), set as HTML on a
// QTextDocument and laid out at the view's width; beside it, the same characters as plain
// text laid out at the same width (the floor). Cases: the hostile account's descriptions
// (deep tables, span floods, deep lists and quotes, a body escaped once, markup soup) and a
// 50 KB ordinary posting. Prints, per case, the medians of nine interleaved repetitions
// and their ratio; then the page made ahead shown as the view shows it (the first screenful's
// frame, the longest frame after it and their number). Goal: a typical posting's first
// screen within one frame (16 ms), the whole within a few, none over 16 ms, every case bounded.
// Last, the main thread's other passes over a shown page (the screen reader's plain text and
// the search for the sponsorship sentence), made there for a page not made ahead, beside what
// remains of them for a page made ahead (the sentence's found place measured on the view).
//
//   bench_description_layout [repetitions]
#include "description/JobDescriptionDocument.h"
#include "description/JobDescriptionTextFormatter.h"
#include "description/SponsorshipHighlightLocator.h"

#include "HostileAccount.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qreal kViewWidth = 568; // the detail pane's description at the window's default size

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

// A page shown as the description view shows a page made ahead: the first screenful in the
// frame the job is shown, then the rest appended over the next frames, each frame taking the
// pieces that fit its share. The first frame's time and the longest later frame's.
struct Frames
{
    double first = 0;
    double longestLater = 0;
    int count = 0;
};

Frames frames(const QString &html)
{
    const QStringList pieces = JobDescriptionDocument::viewPieces(html);
    Frames out;
    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    document.setTextWidth(kViewWidth);
    document.setHtml(pieces.constFirst());
    document.documentLayout()->documentSize();
    out.first = double(timer.nsecsElapsed()) / 1e6;
    out.count = 1;
    for (qsizetype next = 1; next < pieces.size(); ++out.count) {
        QElapsedTimer frame;
        frame.start();
        qsizetype characters = 0;
        do {
            characters += pieces.at(next).size();
            JobDescriptionDocument::appendPiece(document, pieces.at(next++));
            document.documentLayout()->documentSize();
        } while (next < pieces.size()
                 && JobDescriptionDocument::fitsInFrame(std::chrono::nanoseconds(frame.nsecsElapsed()), characters,
                                                         pieces.at(next).size()));
        out.longestLater = std::max(out.longestLater, double(frame.nsecsElapsed()) / 1e6);
    }
    return out;
}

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

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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

    std::printf("%-34s %12s %12s %12s %8s %7s %12s %12s %7s\n", "case", "render ms", "layout ms", "plain ms", "ratio",
                "bytes", "1st frame ms", "later max ms", "frames");
    for (const Case &c : cases) {
        std::vector<double> render, layout, plain, first, later;
        int frameCount = 0;
        QString html;
        for (int r = 0; r < repetitions; ++r) {
            QElapsedTimer timer;
            timer.start();
            html = JobDescriptionDocument::renderedHTML(c.description, c.isHTML);
            render.push_back(double(timer.nsecsElapsed()) / 1e6);
            layout.push_back(layoutMs(html, true));
            QTextDocument shown;
            shown.setHtml(html);
            plain.push_back(layoutMs(shown.toPlainText(), false));
            const Frames shownAhead = frames(html);
            first.push_back(shownAhead.first);
            later.push_back(shownAhead.longestLater);
            frameCount = shownAhead.count;
        }
        const double total = median(render) + median(layout);
        std::printf("%-34s %12.2f %12.2f %12.2f %8.2f %7lld %12.2f %12.2f %7d\n", c.name, median(render), median(layout),
                    median(plain), total / std::max(median(plain), 0.001),
                    static_cast<long long>(c.description.toUtf8().size()), median(first), median(later), frameCount);
    }
    std::printf("ratio = (render + layout) / plain-text layout of the same characters, medians of %d\n", repetitions);
    std::printf("1st frame, later max: the page made ahead (render off the frame) shown as the view shows it:\n"
                "its first screenful, then the longest of the frames taking the rest\n");
    passesOfAShownPage(repetitions);
    return 0;
}
