#include "description/PreparedDescriptions.h"

#include "description/JobDescriptionDocument.h"
#include "description/JobDescriptionState.h"
#include "description/JobDescriptionTextFormatter.h"
#include "description/SponsorshipEvidenceResolver.h"
#include "jobs/APIJobDetail.h"
#include "jobs/JobPosting.h"

#include <QFutureWatcher>
#include <QTextDocument>
#include <QtConcurrent/qtconcurrenttask.h>

PreparedDescriptions::PreparedDescriptions(QObject *parent)
    : PreparedDescriptions(&JobDescriptionDocument::renderedHTML, parent)
{
}

PreparedDescriptions::PreparedDescriptions(Render render, QObject *parent)
    : QObject(parent)
    , m_render(std::move(render))
{
    // One description at a time: read-ahead is a few rows, and the main thread keeps the
    // other cores for the frames.
    m_pool.setMaxThreadCount(1);
}

PreparedDescriptions::~PreparedDescriptions()
{
    // Nothing on the worker outlives this object. The watchers, children of this object,
    // go after it, so a page finished meanwhile is never handed over.
    m_pool.clear();
    m_pool.waitForDone();
}

void PreparedDescriptions::prepareDetail(const APIJobDetail &job)
{
    const JobDescriptionState description = JobDescriptionState::resolve(job.description, job.descriptionHtml);
    const std::optional<QString> content = description.content();
    if (!content)
        return;
    // The evidence the detail screen configures its highlight with, found as it finds it.
    prepare(*content, description.isHTML(), [posting = JobPosting(job)](const QString &plain) {
        return SponsorshipEvidenceResolver::resolve(posting, plain).matchCandidates;
    });
}

qsizetype PreparedDescriptions::indexOf(const QList<Entry> &entries, const QString &text, bool isHTML)
{
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries.at(i).isHTML == isHTML && entries.at(i).text == text)
            return i;
    }
    return -1;
}

void PreparedDescriptions::prepare(const QString &text, bool isHTML, Evidence evidence)
{
    if (text.isEmpty() || indexOf(m_pages, text, isHTML) >= 0 || isPreparing(text, isHTML))
        return;
    m_pending.append(Entry{text, isHTML, {}});
    auto *watcher = new QFutureWatcher<PreparedDescription>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, text, isHTML, evidence = std::move(evidence)] {
        watcher->deleteLater();
        if (watcher->future().resultCount() == 0)
            return;
        const PreparedDescription made = watcher->result();
        adopt(text, isHTML, made);
        if (evidence)
            searchEvidence(text, isHTML, made.page, evidence);
    });
    // Pages first: a page is what the user waits for, the evidence's place only once the
    // whole page is laid out.
    watcher->setFuture(QtConcurrent::task([render = m_render, text, isHTML] { return make(render, text, isHTML); })
                           .onThreadPool(m_pool)
                           .withPriority(pagePriority)
                           .spawn());
}

void PreparedDescriptions::searchEvidence(const QString &text, bool isHTML, const QString &page, const Evidence &evidence)
{
    auto *watcher = new QFutureWatcher<PreparedHighlight>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, text, isHTML, page] {
        watcher->deleteLater();
        if (watcher->future().resultCount() == 0)
            return;
        // Kept with its page, unless that page has gone from here meanwhile.
        if (const qsizetype at = indexOf(m_pages, text, isHTML); at >= 0 && m_pages.at(at).prepared.page == page)
            m_pages[at].prepared.highlight = watcher->result();
    });
    watcher->setFuture(
        QtConcurrent::task([page, text, isHTML, evidence] { return highlightOf(page, text, isHTML, evidence); })
            .onThreadPool(m_pool)
            .withPriority(pagePriority - 1)
            .spawn());
}

PreparedDescription PreparedDescriptions::make(const Render &render, const QString &text, bool isHTML)
{
    PreparedDescription out;
    out.page = render(text, isHTML);
    out.plainText = JobDescriptionTextFormatter::htmlToPlainText(out.page, true);
    return out;
}

PreparedHighlight PreparedDescriptions::highlightOf(const QString &page, const QString &text, bool isHTML,
                                                    const Evidence &evidence)
{
    PreparedHighlight highlight;
    highlight.candidates = evidence(JobDescriptionTextFormatter::htmlToPlainText(text, isHTML));
    // The page's text as a view's document holds it; a document made, used and dropped
    // here, never shared. Parsed only when there is evidence to look for: a hostile page
    // costs its parse here once, on this thread.
    if (!highlight.candidates.isEmpty()) {
        QTextDocument document;
        document.setHtml(page);
        highlight.documentLength = document.characterCount();
        highlight.match = SponsorshipHighlightLocator::find(document, highlight.candidates);
    }
    return highlight;
}

void PreparedDescriptions::adopt(const QString &text, bool isHTML, PreparedDescription made)
{
    if (const qsizetype pending = indexOf(m_pending, text, isHTML); pending >= 0)
        m_pending.removeAt(pending);
    m_pages.append(Entry{text, isHTML, std::move(made)});
    if (m_pages.size() > capacity)
        m_pages.removeFirst();
    emit prepared();
}

std::optional<PreparedDescription> PreparedDescriptions::description(const QString &text, bool isHTML) const
{
    const qsizetype at = indexOf(m_pages, text, isHTML);
    if (at < 0)
        return std::nullopt;
    return m_pages.at(at).prepared;
}

std::optional<QString> PreparedDescriptions::page(const QString &text, bool isHTML) const
{
    const std::optional<PreparedDescription> made = description(text, isHTML);
    return made ? std::optional(made->page) : std::nullopt;
}

bool PreparedDescriptions::isPreparing(const QString &text, bool isHTML) const
{
    return indexOf(m_pending, text, isHTML) >= 0;
}
