#include "description/PreparedDescriptions.h"

#include "description/JobDescriptionDocument.h"
#include "description/JobDescriptionState.h"
#include "jobs/APIJobDetail.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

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
    if (const std::optional<QString> content = description.content())
        prepare(*content, description.isHTML());
}

qsizetype PreparedDescriptions::indexOf(const QList<Entry> &entries, const QString &text, bool isHTML)
{
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries.at(i).isHTML == isHTML && entries.at(i).text == text)
            return i;
    }
    return -1;
}

void PreparedDescriptions::prepare(const QString &text, bool isHTML)
{
    if (text.isEmpty() || indexOf(m_pages, text, isHTML) >= 0 || isPreparing(text, isHTML))
        return;
    m_pending.append(Entry{text, isHTML, {}});
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, text, isHTML] {
        watcher->deleteLater();
        if (watcher->future().resultCount() > 0)
            adopt(text, isHTML, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, [render = m_render, text, isHTML] { return render(text, isHTML); }));
}

void PreparedDescriptions::adopt(const QString &text, bool isHTML, QString page)
{
    if (const qsizetype pending = indexOf(m_pending, text, isHTML); pending >= 0)
        m_pending.removeAt(pending);
    m_pages.append(Entry{text, isHTML, std::move(page)});
    if (m_pages.size() > capacity)
        m_pages.removeFirst();
    emit prepared();
}

std::optional<QString> PreparedDescriptions::page(const QString &text, bool isHTML) const
{
    const qsizetype at = indexOf(m_pages, text, isHTML);
    if (at < 0)
        return std::nullopt;
    return m_pages.at(at).page;
}

bool PreparedDescriptions::isPreparing(const QString &text, bool isHTML) const
{
    return indexOf(m_pending, text, isHTML) >= 0;
}
