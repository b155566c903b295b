/*
 * Pairs each way an update check can end early with a domain, a code and a fixed sentence. The two
 * domains number their codes separately: code 1 is a refused download address in one and an
 * unreachable server in the other, so both fields are needed to tell errors apart.
 */
#include "settings/UpdateError.h"

namespace {

const QString feedDomain = QStringLiteral("PelloraUpdateFeed");
const QString engineDomain = QStringLiteral("PelloraUpdateEngine");

} // namespace

UpdateError UpdateError::refusedEnclosure()
{
    return {feedDomain, 1, QStringLiteral("The update source did not pass validation.")};
}

UpdateError UpdateError::feedUnreachable()
{
    return {engineDomain, 1, QStringLiteral("The update server could not be reached.")};
}

UpdateError UpdateError::feedStatus(int httpStatus)
{
    return {engineDomain, 2, QStringLiteral("The update server answered with status %1.").arg(httpStatus)};
}

UpdateError UpdateError::feedTooLarge()
{
    return {engineDomain, 3, QStringLiteral("The update feed is too large to read.")};
}

UpdateError UpdateError::feedMalformed()
{
    return {engineDomain, 4, QStringLiteral("The update feed could not be read.")};
}

UpdateError UpdateError::feedRedirectRefused()
{
    return {engineDomain, 5, QStringLiteral("The update feed moved to an address that is not allowed.")};
}

UpdateError UpdateError::feedTimedOut()
{
    return {engineDomain, 6, QStringLiteral("The update server did not answer in time.")};
}

UpdateError UpdateError::noUpdate()
{
    // Shares the engine's domain with real failures, so only code 7 sets this ordinary result
    // apart.
    return {engineDomain, 7, QStringLiteral("No update is available.")};
}
