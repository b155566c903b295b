/*
 * Builds each kind of destination through a named factory and compares two of them by the fields
 * their kind uses.
 */
#include "state/PendingNavigation.h"

PendingNavigation PendingNavigation::job(qint64 id, std::optional<QString> jobUrl)
{
    PendingNavigation n;
    n.m_kind = Kind::Job;
    n.m_id = id;
    n.m_jobUrl = std::move(jobUrl);
    return n;
}

PendingNavigation PendingNavigation::company(qint64 id)
{
    PendingNavigation n;
    n.m_kind = Kind::Company;
    n.m_id = id;
    return n;
}

PendingNavigation PendingNavigation::infoMessage(QString message)
{
    PendingNavigation n;
    n.m_kind = Kind::InfoMessage;
    n.m_message = std::move(message);
    return n;
}

PendingNavigation PendingNavigation::jobsInbox()
{
    // The member defaults already describe the inbox: kind JobsInbox, id 0, no URL.
    return PendingNavigation();
}

bool PendingNavigation::operator==(const PendingNavigation &other) const
{
    if (m_kind != other.m_kind)
        return false;
    // job(7) and company(7) were told apart by kind above. With no default label, a compiler can
    // warn about a kind that has no case.
    switch (m_kind) {
    case Kind::Job:
        return m_id == other.m_id && m_jobUrl == other.m_jobUrl;
    case Kind::Company:
        return m_id == other.m_id;
    case Kind::InfoMessage:
        return m_message == other.m_message;
    case Kind::JobsInbox:
        return true;
    }
    return false;
}
