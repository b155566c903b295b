/*
 * Forms the access-request mail draft with an empty body, either as an address or opened at once
 * through the gate.
 */
#include "chatscreens/ChatErrorActions.h"

#include "core/ApplicationInfo.h"
#include "core/LinkGate.h"

QUrl ChatErrorActions::requestAccessUrl()
{
    return LinkGate::mailDraftTo(ApplicationInfo::supportMailbox(), requestAccessSubject.toString(), QString());
}

bool ChatErrorActions::requestAccess()
{
    return LinkGate::openMailDraftTo(ApplicationInfo::supportMailbox(), requestAccessSubject.toString(), QString());
}
