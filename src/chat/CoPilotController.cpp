/*
 * Keeps the panel's open state and works out its context afresh on each read, from the bound
 * selection reader and the company-detail job. rawContext() gives what is in view, activeContext()
 * hides it while dismissed, and notifyContext() signals only when the result differs from the last
 * one announced. Selection changes are not observed here, so contextDidChange() has to be called
 * after each.
 */
#include "chat/CoPilotController.h"

#include "chat/ChatAnalytics.h"
#include "chat/ChatConversation.h"

namespace {
// Open controllers across all windows; setOpen() alone changes it.
int openDocks = 0;
}

// Leaves the conversation null and has no title fetcher, so job labels are never looked up.
CoPilotController::CoPilotController(QObject *parent)
    : QObject(parent)
{
}

CoPilotController::CoPilotController(std::shared_ptr<ChatService> service, JobTitleFetcher fetchJobTitle,
                                     QObject *parent)
    : QObject(parent)
    , m_conversation(new ChatConversation(std::move(service), ChatReducer(), std::nullopt, ChatSurface::Copilot,
                                          nullptr, this))
    , m_fetchJobTitle(std::move(fetchJobTitle))
{
}

CoPilotController::~CoPilotController()
{
    // Gives back this controller's count in openDocks; otherwise isAnyDockOpen() would stay true
    // after an open window is gone.
    setOpen(false);
}

bool CoPilotController::isAnyDockOpen()
{
    return openDocks > 0;
}

bool CoPilotController::canDock(double windowWidth, bool sidebarVisible)
{
    // A window 1200 wide can dock with the sidebar hidden but not with it shown.
    return windowWidth >= (sidebarVisible ? dockMinWindowWidth : dockMinContentWidth);
}

void CoPilotController::setOpen(bool open)
{
    // Keeps the count balanced: opening twice adds one, and closing a closed panel subtracts
    // nothing.
    if (m_isOpen == open)
        return;
    m_isOpen = open;
    openDocks += open ? 1 : -1;
    emit isOpenChanged();
}

void CoPilotController::open()
{
    // Comes first because the label refresh in recordOpening() does nothing while the panel is
    // closed.
    setOpen(true);
    recordOpening();
}

void CoPilotController::close()
{
    setOpen(false);
}

void CoPilotController::toggle()
{
    setOpen(!m_isOpen);
    if (m_isOpen)
        recordOpening();
}

void CoPilotController::recordOpening()
{
    const std::optional<CoPilotContext> active = activeContext();
    ChatAnalytics::coPilotOpened(active ? active->analyticsContextType() : ChatContextType::None);
    refreshActiveJobLabel();
}

void CoPilotController::bind(QObject *selectionSource, SelectionReader read)
{
    m_readSelection = [source = QPointer<QObject>(selectionSource), read = std::move(read)]() -> std::optional<Selection> {
        if (!source)
            return std::nullopt;
        return read(*source);
    };
    contextDidChange();
}

void CoPilotController::bind(SelectedJobSource selectedJob)
{
    m_readSelection = [selectedJob = std::move(selectedJob)]() -> std::optional<Selection> {
        return Selection{selectedJob(), std::nullopt, {}};
    };
    contextDidChange();
}

// The most specific thing wins: the detail job, then the job opened inside a company, then the
// company. With company 5 selected and job 9 opened inside it, the context is job 9. Without a
// readable selection there is none.
std::optional<CoPilotContext> CoPilotController::rawContext() const
{
    const std::optional<Selection> selection = m_readSelection ? m_readSelection() : std::nullopt;
    if (!selection)
        return std::nullopt;
    const auto jobContext = [this](qint64 id) {
        return CoPilotContext{CoPilotContext::Kind::Job, id, m_resolvedJobLabels.value(id, u"this job"_qs)};
    };
    if (selection->detailJobId)
        return jobContext(*selection->detailJobId);
    if (m_companyDetailJobId)
        return jobContext(*m_companyDetailJobId);
    if (selection->companyId)
        return CoPilotContext{CoPilotContext::Kind::Company, *selection->companyId, selection->companyName};
    return std::nullopt;
}

std::optional<CoPilotContext> CoPilotController::activeContext() const
{
    std::optional<CoPilotContext> raw = rawContext();
    if (raw && m_dismissedContextKey == raw->key())
        return std::nullopt;
    return raw;
}

void CoPilotController::notifyContext()
{
    const std::optional<CoPilotContext> active = activeContext();
    const std::optional<qint64> job = contextJobId();
    // The job is compared as well because it ignores dismissal, so it can change while the active
    // context stays absent. Labels count in the context's equality, so a fetched title also
    // signals.
    if (active == m_lastActiveContext && job == m_lastContextJobId)
        return;
    m_lastActiveContext = active;
    m_lastContextJobId = job;
    emit contextChanged();
}

void CoPilotController::contextDidChange()
{
    // After dismissing "job:7", moving to job 8 drops the dismissal, so returning to job 7 shows
    // its context again.
    const std::optional<CoPilotContext> raw = rawContext();
    if (!raw || m_dismissedContextKey != raw->key())
        m_dismissedContextKey.reset();
    notifyContext();
}

void CoPilotController::dismissContext(const QString &key)
{
    m_dismissedContextKey = key;
    notifyContext();
}

void CoPilotController::refreshActiveJobLabel()
{
    // Uses the raw context, so a dismissed job still gets its title.
    const std::optional<CoPilotContext> raw = rawContext();
    if (m_isOpen && raw && raw->kind == CoPilotContext::Kind::Job)
        resolveJobLabelIfNeeded(raw->id);
}

void CoPilotController::resolveJobLabelIfNeeded(qint64 jobId)
{
    if (!m_fetchJobTitle || m_resolvedJobLabels.contains(jobId) || m_inFlightLabelJobIds.contains(jobId))
        return;
    // Marked before the call because the coroutine starts at once and could finish before
    // returning; its removal must come after this insert.
    m_inFlightLabelJobIds.insert(jobId);
    fetchLabel(this, m_fetchJobTitle, jobId);
}

// Static, with parameters by value, so the fetcher and the weak pointer live in the coroutine's
// frame while it waits. The controller may be destroyed meanwhile, hence the check after the
// await.
QCoro::Task<> CoPilotController::fetchLabel(QPointer<CoPilotController> self, JobTitleFetcher fetch, qint64 jobId)
{
    auto request = fetch(jobId);
    const std::optional<QString> title = co_await request;
    if (!self)
        co_return;
    self->m_inFlightLabelJobIds.remove(jobId);
    // Without a title nothing is stored, so a later refresh tries this job again.
    if (title) {
        self->m_resolvedJobLabels.insert(jobId, *title);
        self->notifyContext();
    }
}

// Disregards dismissal, and falls back to the company-detail job even when no selection can be
// read.
std::optional<qint64> CoPilotController::contextJobId() const
{
    const std::optional<Selection> selection = m_readSelection ? m_readSelection() : std::nullopt;
    if (selection && selection->detailJobId)
        return selection->detailJobId;
    return m_companyDetailJobId;
}

// Signals only its own property; the callers below follow with contextDidChange() to update the
// context.
void CoPilotController::setCompanyDetailJobId(std::optional<qint64> jobId)
{
    if (m_companyDetailJobId == jobId)
        return;
    m_companyDetailJobId = jobId;
    emit companyDetailJobIdChanged();
}

void CoPilotController::setCompanyDetailJob(qint64 jobId)
{
    setCompanyDetailJobId(jobId);
    contextDidChange();
    refreshActiveJobLabel();
}

void CoPilotController::clearCompanyDetailJob(qint64 jobId)
{
    // A late leave for job 8 must not clear job 9 if that has already taken its place.
    if (m_companyDetailJobId != jobId)
        return;
    setCompanyDetailJobId(std::nullopt);
    contextDidChange();
}

QVariant CoPilotController::companyDetailJobIdValue() const
{
    return m_companyDetailJobId ? QVariant(*m_companyDetailJobId) : QVariant();
}

QVariant CoPilotController::contextJobIdValue() const
{
    const std::optional<qint64> job = contextJobId();
    return job ? QVariant(*job) : QVariant();
}

QVariant CoPilotController::activeContextValue() const
{
    const std::optional<CoPilotContext> active = activeContext();
    if (!active)
        return {};
    const QString contextType = active->kind == CoPilotContext::Kind::Job ? u"job"_qs : u"company"_qs;
    return QVariantMap{{u"kind"_qs, contextType},     {u"id"_qs, active->id},
                       {u"label"_qs, active->label},  {u"key"_qs, active->key()},
                       {u"preamble"_qs, active->preamble()}, {u"contextType"_qs, contextType}};
}
