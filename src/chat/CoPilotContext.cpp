/*
 * Derives a context's key, preamble and analytics type from its kind.
 */
#include "chat/CoPilotContext.h"

#include "chat/AutoContext.h"

// The prefix keeps job 7 ("job:7") and company 7 ("company:7") apart.
QString CoPilotContext::key() const
{
    return (kind == Kind::Job ? u"job:"_qs : u"company:"_qs) + QString::number(id);
}

QString CoPilotContext::preamble() const
{
    return kind == Kind::Job ? AutoContext::jobPreamble(id) : AutoContext::companyPreamble(id);
}

ChatContextType CoPilotContext::analyticsContextType() const
{
    return kind == Kind::Job ? ChatContextType::Job : ChatContextType::Company;
}
