#include "chat/CoPilotController.h"

#include "chat/ChatAnalytics.h"

namespace {
int openDocks = 0;
}

CoPilotController::CoPilotController(QObject *parent)
    : QObject(parent)
{
}

CoPilotController::~CoPilotController()
{
    setOpen(false);
}

bool CoPilotController::isAnyDockOpen()
{
    return openDocks > 0;
}

bool CoPilotController::canDock(double windowWidth, bool sidebarVisible)
{
    return windowWidth >= (sidebarVisible ? 1480.0 : 1160.0);
}

void CoPilotController::setOpen(bool open)
{
    if (m_isOpen == open)
        return;
    m_isOpen = open;
    openDocks += open ? 1 : -1;
    emit isOpenChanged();
}

void CoPilotController::toggle()
{
    if (!m_isOpen)
        ChatAnalytics::coPilotOpened(m_contextJobId ? ChatContextType::Job : ChatContextType::None);
    setOpen(!m_isOpen);
}

void CoPilotController::bind(SelectedJobSource selectedJob)
{
    m_selectedJob = std::move(selectedJob);
    contextDidChange();
}

void CoPilotController::contextDidChange()
{
    const std::optional<qint64> job = contextJobId();
    if (job == m_contextJobId)
        return;
    m_contextJobId = job;
    emit contextChanged();
}

std::optional<qint64> CoPilotController::contextJobId() const
{
    if (m_selectedJob) {
        if (const std::optional<qint64> job = m_selectedJob())
            return job;
    }
    return m_companyDetailJobId;
}

void CoPilotController::setCompanyDetailJobId(std::optional<qint64> jobId)
{
    if (m_companyDetailJobId == jobId)
        return;
    m_companyDetailJobId = jobId;
    emit companyDetailJobIdChanged();
}

void CoPilotController::showCompanyDetailJob(qint64 jobId)
{
    setCompanyDetailJobId(jobId);
    contextDidChange();
}

void CoPilotController::leaveCompanyDetailJob(qint64 jobId)
{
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
    return m_contextJobId ? QVariant(*m_contextJobId) : QVariant();
}
