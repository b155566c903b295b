/*
 * Asks the request policy for the feed headers anew at each check.
 */
#include "settings/PelloraUpdaterDelegate.h"

#include "settings/UpdateEngine.h"

bool PelloraUpdaterDelegate::updaterMayCheck(UpdateEngine &engine) const
{
    engine.setFeedRequestHeaders(m_policy.feedAuthorizationHeaders());
    return true;
}
